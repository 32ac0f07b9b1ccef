// The Debian package of this build: packed by CPack, its dependencies listed, and its files
// unpacked into a temporary root, where the desktop files validate and the player runs; lintian
// finds no fault in it, Debian 12's archive has all it depends on, and dpkg installs and removes
// it without a trace in a root of its own.
#include "tests/install/user_home.h"
#include "tests/support/desktop_program.h"
#include "tests/support/program_folder.h"
#include "tests/support/sound_recorder.h"
#include "tests/support/wav_file.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qub::test::RunningProgram;

struct Finished {
    int exit_code = -1;
    QString output;
};

// Runs a program to its end (bounded) with its output and error output together, with extra
// environment ("NAME=value").
Finished run(const QString& program, const QStringList& arguments, int timeout_ms = 60000,
             const QStringList& environment = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeout_ms)) {
        process.kill();
        process.waitForFinished();
        return {-1, "timed out: " + QString::fromUtf8(process.readAll())};
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAll())};
}

// The files of a folder matching pattern, by full path.
QStringList files_in(const QString& folder, const QString& pattern) {
    QStringList found;
    for (const QString& name : QDir(folder).entryList({pattern}, QDir::Files))
        found << folder + "/" + name;
    return found;
}

// The package of this build, packed once for every test of the suite.
class DebianPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const QString build = qEnvironmentVariable("QUB_BUILD_DIR");
        ASSERT_FALSE(build.isEmpty());
        packed_ = new QTemporaryDir;
        const Finished pack = run(
            "cpack", {"-G", "DEB", "-B", packed_->path(), "--config", build + "/CPackConfig.cmake"},
            300000);
        ASSERT_EQ(pack.exit_code, 0) << pack.output.toStdString();
        const QStringList debs = files_in(packed_->path(), "qubmp_*.deb");
        ASSERT_EQ(debs.size(), 1) << pack.output.toStdString();
        deb_ = debs[0];
    }
    static void TearDownTestSuite() { delete packed_; }

    void SetUp() override { ASSERT_FALSE(deb_.isEmpty()) << "the package was not made"; }

    static inline QTemporaryDir* packed_ = nullptr;
    static inline QString deb_;
};

// The lines of a report that start with one of the given one-letter tags ("E: ", "W: ").
QStringList tagged_lines(const QString& report, const QString& tags) {
    QStringList found;
    for (const QString& line : report.split(u'\n')) {
        if (line.size() > 2 && tags.contains(line[0]) && line.mid(1, 2) == ": ")
            found << line;
    }
    return found;
}

TEST_F(DebianPackage, PacksListsItsDependenciesAndRunsFromAnUnpackedTree) {
    QTemporaryDir work;
    const QStringList debs{deb_};

    const Finished info = run("dpkg-deb", {"--field", debs[0], "Depends"});
    ASSERT_EQ(info.exit_code, 0) << info.output.toStdString();
    for (const char* package :
         {"libqt6widgets6", "libgstreamer1.0-0", "libarchive13", "libpulse0", "libsodium23",
          "gstreamer1.0-plugins-good", "gstreamer1.0-plugins-ugly", "gstreamer1.0-libav",
          "timgm6mb-soundfont", "fonts-ipafont-gothic", "fonts-dseg", "qt6-qpa-plugins"})
        EXPECT_TRUE(info.output.contains(package))
            << package << " in " << info.output.toStdString();

    const QString root = work.filePath("root");
    const Finished unpack = run("dpkg-deb", {"-x", debs[0], root});
    ASSERT_EQ(unpack.exit_code, 0) << unpack.output.toStdString();
    const QString share = root + "/usr/share";
    const QStringList desktop = files_in(share + "/applications", "*.desktop");
    const QStringList metainfo = files_in(share + "/metainfo", "*.metainfo.xml");
    ASSERT_EQ(desktop.size(), 1);
    ASSERT_EQ(metainfo.size(), 1);
    const Finished entry = run("desktop-file-validate", desktop);
    EXPECT_EQ(entry.exit_code, 0) << entry.output.toStdString();
    const Finished appstream = run("appstreamcli", {"validate", "--no-net", metainfo[0]});
    EXPECT_EQ(appstream.exit_code, 0) << appstream.output.toStdString();
    EXPECT_EQ(files_in(share + "/mime/packages", "*.xml").size(), 1);
    for (const char* size :
         {"16x16", "22x22", "24x24", "32x32", "48x48", "64x64", "128x128", "256x256", "scalable"})
        EXPECT_EQ(QDir(share + "/icons/hicolor/" + size + "/apps").entryList(QDir::Files).size(), 1)
            << size;

    // The unpacked player: started through its link, it plays a file and keeps its settings
    // in the user's folder.
    const QString player_link = root + "/usr/bin/qubmp";
    ASSERT_TRUE(QFileInfo(player_link).isSymLink());
    const QString program_folder = QFileInfo(QFileInfo(player_link).canonicalFilePath()).path();
    // The icon of the entries the player writes itself.
    EXPECT_EQ(QImage(program_folder + "/QUBmp.png").size(), QSize(256, 256));
    const auto before = qub::test::folder_contents(program_folder);
    qub::test::SoundRecorder recorder;
    ASSERT_TRUE(recorder.problem().isEmpty()) << recorder.problem().toStdString();
    qub::test::UserHome home;
    const QString song = home.path() + "/tone.wav";
    ASSERT_TRUE(qub::test::write_tone_wav(song, 1500, 200));
    RunningProgram player(player_link, {song});
    ASSERT_TRUE(player.wait_for_log("is an installation")) << player.log().toStdString();
    ASSERT_TRUE(player.wait_for_log("main window shown")) << player.log().toStdString();
    EXPECT_TRUE(qub::test::wait_for(
        [&] {
            const auto sounds = recorder.sounds();
            return !sounds.empty() && sounds.front().length_ms() >= 1000;
        },
        20000))
        << "no sound from the player";
    player.process().terminate();
    ASSERT_TRUE(player.wait_for_exit(15000)) << player.log().toStdString();
    EXPECT_EQ(qub::test::text_lines(home.config_file("config.ini")).value(9), song);
    EXPECT_EQ(qub::test::folder_contents(program_folder), before);
}

// lintian, AppStream's validator and the desktop's type lookup on the package's own files: no
// error or warning, and of the file types only the media types and the player's own are claimed,
// never every ZIP archive of the system.
TEST_F(DebianPackage, PassesLintianAndClaimsOnlyMediaAndItsOwnTypes) {
    const Finished lintian = run("lintian", {"--tag-display-limit", "0", deb_}, 300000);
    EXPECT_EQ(tagged_lines(lintian.output, "EW"), QStringList()) << lintian.output.toStdString();
    EXPECT_TRUE(lintian.exit_code == 0) << lintian.output.toStdString();

    QTemporaryDir work;
    const QString root = work.filePath("root");
    ASSERT_EQ(run("dpkg-deb", {"-x", deb_, root}).exit_code, 0);
    const QString share = root + "/usr/share";
    const QStringList metainfo = files_in(share + "/metainfo", "*.metainfo.xml");
    ASSERT_EQ(metainfo.size(), 1);
    const Finished appstream =
        run("appstreamcli", {"validate", "--pedantic", "--no-net", metainfo[0]});
    EXPECT_EQ(appstream.exit_code, 0) << appstream.output.toStdString();
    EXPECT_EQ(tagged_lines(appstream.output, "EWIP"), QStringList())
        << appstream.output.toStdString();

    // The desktop's own lookup over the package's entry alone, as its trigger leaves it.
    const QStringList desktop = files_in(share + "/applications", "*.desktop");
    ASSERT_EQ(desktop.size(), 1);
    ASSERT_EQ(run("update-desktop-database", {share + "/applications"}).exit_code, 0);
    const QString entry = QFileInfo(desktop[0]).fileName();
    const QStringList only_the_package = {
        "XDG_DATA_DIRS=" + share, "XDG_DATA_HOME=" + work.filePath("data"),
        "XDG_CONFIG_HOME=" + work.filePath("config"), "XDG_CONFIG_DIRS=" + work.filePath("config")};
    for (const char* type : {"audio/mpeg", "audio/x-wav", "video/quicktime",
                             "application/x-qubmp-skin", "application/x-qubmp-skin-package"}) {
        const Finished answer =
            run("xdg-mime", {"query", "default", type}, 60000, only_the_package);
        EXPECT_EQ(answer.output.trimmed(), entry) << type;
    }
    const Finished zip =
        run("xdg-mime", {"query", "default", "application/zip"}, 60000, only_the_package);
    EXPECT_EQ(zip.output.trimmed(), "") << "the package claims every ZIP archive";
}

// Debian 12's archive holds everything the package depends on, so apt installs it on a fresh
// system (apt's solver over the archive's index with nothing installed: no download). dpkg then
// installs it into an empty root of its own and removes it again: the root is as it was, but for
// dpkg's own records, which no longer hold the package.
TEST_F(DebianPackage, InstallsFromTheArchiveAndRemovesWithoutATrace) {
    QTemporaryDir work;
    const QString nothing_installed = work.filePath("status");
    ASSERT_TRUE(QFile(nothing_installed).open(QIODevice::WriteOnly));
    const Finished solve = run("apt-get",
                               {"--simulate", "-o", "Dir::State::status=" + nothing_installed, "-o",
                                "Debug::NoLocking=1", "install", deb_},
                               300000);
    EXPECT_EQ(solve.exit_code, 0) << "(apt needs the archive's index: apt-get update)\n"
                                  << solve.output.toStdString();
    EXPECT_TRUE(solve.output.contains(
        QRegularExpression("^Inst qubmp ", QRegularExpression::MultilineOption)))
        << solve.output.toStdString();

    const QString root = work.filePath("root");
    const QString admin = root + "/var/lib/dpkg";
    ASSERT_TRUE(QDir().mkpath(admin + "/info") && QDir().mkpath(admin + "/updates"));
    for (const char* file : {"/status", "/available"})
        ASSERT_TRUE(QFile(admin + file).open(QIODevice::WriteOnly));
    const auto outside_dpkg_records = [&root] {
        auto contents = qub::test::folder_contents(root);
        contents.removeIf([](const auto& item) { return item.key().startsWith("var/lib/dpkg"); });
        return contents;
    };
    const auto before = outside_dpkg_records();
    // The root holds none of what the package depends on, so dpkg is told to go on without it.
    const Finished install =
        run("dpkg", {"--root=" + root, "--force-depends", "--install", deb_}, 120000);
    ASSERT_EQ(install.exit_code, 0) << install.output.toStdString();
    EXPECT_TRUE(QFileInfo(root + "/usr/bin/qubmp").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(root + "/usr/share/doc/qubmp/copyright"));
    const Finished remove = run("dpkg", {"--root=" + root, "--remove", "qubmp"}, 120000);
    ASSERT_EQ(remove.exit_code, 0) << remove.output.toStdString();
    EXPECT_EQ(outside_dpkg_records(), before);
    const Finished status = run("dpkg", {"--root=" + root, "--status", "qubmp"});
    EXPECT_NE(status.exit_code, 0) << status.output.toStdString();
}

} // namespace
