/*
 * Tests path helpers and file placement. path_separator and program_file join names without a
 * doubled slash at the root. resolve_inside accepts a name only if it resolves inside its base
 * folder. write_file_atomic replaces a file whole or leaves the old one. FilePlaces::decide keeps
 * files beside the program or, for an installed copy, under the XDG folders.
 */
#include "common/file_io.h"
#include "common/file_places.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

TEST(Paths, SeparatorIsEmptyOnlyAtTheRoot) {
    // At "/" the separator is empty, so program_file gives "/temp.dat" rather than "//temp.dat".
    EXPECT_EQ(qub::path_separator(QStringLiteral("/")), QString());
    EXPECT_EQ(qub::path_separator(QStringLiteral("/opt/qubmp")), QStringLiteral("/"));
    EXPECT_EQ(qub::program_file(QStringLiteral("/"), QStringLiteral("temp.dat")),
              QStringLiteral("/temp.dat"));
    EXPECT_EQ(qub::program_file(QStringLiteral("/opt/q"), QStringLiteral("config.ini")),
              QStringLiteral("/opt/q/config.ini"));
}

TEST(Paths, NamesResolveOnlyInsideTheirFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.path() + QStringLiteral("/skin");
    ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/faces")));
    // out is a symbolic link from inside the skin folder to its parent, so names through it
    // resolve outside the base.
    ASSERT_TRUE(QFile::link(dir.path(), base + QStringLiteral("/out")));

    // Backslashes count as separators, and .. is allowed while the path stays inside. Absolute
    // paths, escapes, names through the out link and the empty name give an empty result.
    const std::pair<const char*, bool> cases[] = {
        {"back.bmp", true},          {"faces\\1.bmp", true},
        {"faces/../back.bmp", true}, {"..\\secret.txt", false},
        {"/etc/passwd", false},      {"faces/../../x", false},
        {"out/x.bmp", false},        {"", false},
    };
    // A name with an embedded NUL character is refused.
    EXPECT_TRUE(qub::resolve_inside(base, QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"))
                    .isEmpty());
    for (const auto& [name, inside] : cases) {
        const QString got = qub::resolve_inside(base, QString::fromLatin1(name));
        EXPECT_EQ(!got.isEmpty(), inside) << name << " -> " << got.toStdString();
        if (inside) {
            EXPECT_TRUE(got.startsWith(base + QLatin1Char('/')));
        }
    }
}

TEST(FileIo, AtomicWriteReplacesWholeOrLeavesOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    ASSERT_TRUE(qub::write_file_atomic(path, "old\r\n"));
    ASSERT_TRUE(qub::write_file_atomic(path, "new\r\n"));
    EXPECT_EQ(qub::read_file_bytes(path).value(), QByteArray("new\r\n"));

    // A disk that fills up half-way (a file size limit, which binds root too): the write
    // reports failure and the old file stays whole.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // The file size limit drops to 8 bytes and SIGXFSZ is ignored, so the 4096-byte write fails
    // with an error instead of killing the test process.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = qub::write_file_atomic(path, QByteArray(4096, 'x'));
    // Limit and handler are restored right after the write, before any check, so the rest of the
    // run writes normally.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(qub::read_file_bytes(path).value(), QByteArray("new\r\n"));
    // No temporary file is left beside config.ini after the failed write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});

    // A missing file reads as no value rather than as empty bytes.
    EXPECT_FALSE(qub::read_file_bytes(dir.filePath(QStringLiteral("missing"))).has_value());
}

TEST(FilePlaces, AWritableFolderKeepsEverythingBesideTheProgram) {
    QTemporaryDir program;
    // A writable temporary folder is judged portable, so the user files, the updater and the skins
    // all live inside it.
    const qub::FilePlaces places = qub::FilePlaces::decide(program.path());
    EXPECT_TRUE(places.portable());
    EXPECT_EQ(places.user_file(QStringLiteral("config.ini")), program.filePath("config.ini"));
    EXPECT_EQ(places.program_file(QStringLiteral("update")), program.filePath("update"));
    EXPECT_EQ(places.skin_install_folder(), program.filePath("skin"));
    EXPECT_EQ(places.skin_folders(), QStringList{program.filePath("skin")});
    EXPECT_TRUE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                               QDir::Hidden)
                    .isEmpty())
        << "the check left its file behind";
}

// An installed copy (marked by its installation; a read-only folder is shown end to end) keeps
// its files under the XDG folders, or under the home's defaults when they are not set.
TEST(FilePlaces, AnInstalledCopyKeepsItsFilesInTheUsersFolders) {
    QTemporaryDir program;
    QTemporaryDir home;
    // The installed marker file is what makes decide choose the user's folders.
    ASSERT_TRUE(qub::write_file_atomic(program.filePath("installed"), "installed\n"));
    // HOME and both XDG variables are saved here and restored after the loop, because the cases
    // overwrite them.
    const QByteArray old_home = qgetenv("HOME");
    const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray old_data = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", home.path().toUtf8());
    const struct {
        const char* config_home;
        const char* data_home;
        QString config;
        QString skins;
    } cases[] = {
        {"/xdg/c", "/xdg/d", "/xdg/c/QUBmp", "/xdg/d/QUBmp/skin"},
        {nullptr, nullptr, "/.config/QUBmp", "/.local/share/QUBmp/skin"},
    };
    for (const auto& c : cases) {
        const auto set = [&home](const char* name, const char* value) {
            if (value)
                qputenv(name, (home.path() + QString::fromLatin1(value)).toUtf8());
            else
                qunsetenv(name);
        };
        set("XDG_CONFIG_HOME", c.config_home);
        set("XDG_DATA_HOME", c.data_home);
        const qub::FilePlaces places = qub::FilePlaces::decide(program.path());
        EXPECT_FALSE(places.portable());
        EXPECT_EQ(places.user_file(QStringLiteral("mvwin.dat")),
                  home.path() + c.config + QStringLiteral("/mvwin.dat"));
        EXPECT_EQ(places.skin_install_folder(), home.path() + c.skins);
        // decide creates the config and skin folders when it picks them.
        EXPECT_TRUE(QFileInfo(home.path() + c.config).isDir());
        EXPECT_TRUE(QFileInfo(home.path() + c.skins).isDir());
        // The shipped skins are still offered, after the user's; shipped files stay in place.
        EXPECT_EQ(places.skin_folders(), (QStringList{home.path() + c.skins, program.filePath("skin")}));
        EXPECT_EQ(places.program_file(QStringLiteral("skin/default/default.qsf")),
                  program.filePath("skin/default/default.qsf"));
    }
    qputenv("HOME", old_home);
    qputenv("XDG_CONFIG_HOME", old_config);
    qputenv("XDG_DATA_HOME", old_data);
    // Only the marker remains, so nothing was written into an installed copy's program folder.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                             QDir::Hidden),
              QStringList{"installed"});
}

} // namespace
