/*
 * Tests the problems and verdict that check_skin gives for skins parsed from text under a fixed
 * folder, and also the qubtool "skin-check" verb on real files. check() puts a "#qubskin" header
 * line in front of each body and passes a picture lookup that judges a path only by its name under
 * kFolder. summary reduces each problem to its line and whether it is fatal, so the tables compare
 * positions and severity, never message text. The verdicts seen are Loads, LoadError and Rejected.
 */
#include "skin/skin_check.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kFolder = QStringLiteral("/skins/check/");

qub::SkinCheck check(const char* body) {
    const qub::ParsedSkin skin =
        qub::parse_skin(QStringLiteral("#qubskin\r\n") + QString::fromUtf8(body), kFolder);
    // Pictures whose names start with "ok" exist and read; "bad" ones exist but do not read.
    return qub::check_skin(skin, [](const QString& path) {
        // Examples: "/skins/check/ok1.bmp" gives "ok1.bmp" and counts as Ok, "bad.bmp" as
        // Unreadable, and "gone.bmp" or "back.bmp" as Missing.
        const QString name = path.mid(kFolder.size());
        if (name.startsWith(u"ok"))
            return qub::PictureStatus::Ok;
        return name.startsWith(u"bad") ? qub::PictureStatus::Unreadable
                                       : qub::PictureStatus::Missing;
    });
}

// "line:E" for a fatal problem, "line:W" for a warning.
std::vector<std::string> summary(const qub::SkinCheck& c) {
    std::vector<std::string> out;
    for (const qub::SkinProblem& p : c.problems)
        out.push_back(std::to_string(p.line) + (p.fatal ? ":E" : ":W"));
    return out;
}

TEST(SkinCheck, FindsEachKindOfProblemWhereItStands) {
    using V = qub::SkinVerdict;
    // Each case pairs a skin body with its expected problem positions and verdict. A fatal problem
    // alone gives LoadError, not Rejected.
    const struct {
        const char* skin;
        std::vector<std::string> problems;
        qub::SkinVerdict verdict;
    } cases[] = {
        {"#form=ok.bmp\r\n#face=1,ok1.bmp\r\n#play,1,hi,#/", {}, V::Loads},
        {"#form=back.bmp", {"2:E"}, V::LoadError},
        {"#form=bad.bmp", {"2:E"}, V::LoadError},
        {"#icon=..\\..\\etc\\x.ico", {"2:E"}, V::LoadError},
        {"#anime=1,2,100,0,ok.bmp,gone.bmp", {"2:W"}, V::Loads},
        {"#font\r\nnone.ttf\r\n#/", {"3:W"}, V::Loads},
        {"#system=201\r\n#form=gone.bmp", {"2:E", "3:E"}, V::Rejected},
        {"#form=gone.bmp\r\n#system=999", {"2:E", "3:E"}, V::LoadError},
        {"#touch,0\r\n#touch,0", {"2:W", "3:E"}, V::LoadError},
        {"#play\r\n1", {"2:E"}, V::LoadError},
        {"#anime=1,1,100,0,ok.bmp\r\n#start_anime\r\n1", {"3:W"}, V::Loads},
        {"#start_anime,1\r\n#anime=1,1,100,0,ok.bmp", {}, V::Loads},
        {"#start_anime,2\r\n#anime=1,1,100,0,ok.bmp", {"2:W"}, V::Loads},
        {"#buttonpositon\r\n#tm_flag=1", {"2:W"}, V::Loads},
        {"#face=1,ok.bmp\r\n#stop\r\n2a5\r\n#/", {"3:W", "3:W"}, V::Loads},
        {"#touch,1,a,0,0,5,5,0\r\n01:x,0\r\n03:y,0\r\n%/", {"2:W"}, V::Loads},
        {"#anime=1,0,100,0", {"2:W"}, V::Loads},
        // The beat face: a sequence that is defined, never a still picture.
        {"#anime=5,1,60,60,ok.bmp\r\n#beat=a5", {}, V::Loads},
        {"#anime=5,1,60,60,ok.bmp\r\n#beat=a6", {"3:W"}, V::Loads},
        {"#face=1,ok.bmp\r\n#beat=1", {"3:W"}, V::Loads},
    };
    // Order matters in several cases. "#system=201" before a missing form gives Rejected, but
    // "#system=999" after it gives LoadError. "#start_anime" after the "#anime=" lines only warns,
    // while before them it is clean. One face value, "2a5", raises two warnings on the same line.
    // The beat face passes only as a defined sequence.
    for (const auto& c : cases) {
        const qub::SkinCheck result = check(c.skin);
        EXPECT_EQ(summary(result), c.problems) << c.skin;
        EXPECT_EQ(result.verdict, c.verdict) << c.skin;
    }
}

TEST(SkinCheck, NotASkinFileIsRejected) {
    const qub::SkinCheck result =
        qub::check_skin(qub::parse_skin(QStringLiteral("#qubskim"), kFolder), {});
    EXPECT_EQ(result.verdict, qub::SkinVerdict::Rejected);
    EXPECT_EQ(summary(result), std::vector<std::string>{"1:E"});
}

// The qubtool verb on real files: pictures that decode, one that does not, one missing.
TEST(SkinCheckTool, PrintsOneLinePerProblemAndASummary) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // In the real folder, back.bmp and faces/1.png decode. 2.png exists but holds plain text, so
    // it cannot be read. x.png and none.bmp are never written, so they count as missing.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("back.bmp"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("faces")));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("faces/1.png"))));
    QFile broken(dir.filePath(QStringLiteral("2.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // Each run truncates and rewrites test.qsf and starts qubtool in the folder, so the relative
    // skin name and picture paths resolve there. The lambda returns standard output together with
    // the exit code.
    const auto run = [&](const QByteArray& skin) {
        QFile file(dir.filePath(QStringLiteral("test.qsf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(skin);
        file.close();
        QProcess tool;
        tool.setWorkingDirectory(dir.path());
        tool.start(qEnvironmentVariable("QUB_DIST_DIR") + QStringLiteral("/qubtool"),
                   {QStringLiteral("skin-check"), QStringLiteral("test.qsf")});
        EXPECT_TRUE(tool.waitForFinished(30000));
        return std::pair{QString::fromUtf8(tool.readAllStandardOutput()), tool.exitCode()};
    };

    const auto [clean, clean_exit] =
        run("#qubskin\r\n#form=back.bmp\r\n#face=1,faces\\1.png\r\n#play,1\r\nhi\r\n#/\r\n");
    EXPECT_EQ(clean, QStringLiteral("test.qsf: 0 problems; the skin loads\n"));
    EXPECT_EQ(clean_exit, 0);

    const auto [broken_out, broken_exit] =
        run("#qubskin\r\n#system=215\r\n#face=2,faces/1.png,2.png\r\n#anime=1,1,100,0,x.png\r\n"
            "#start_anime,1\r\n#pley\r\n#form=none.bmp\r\n");
    // Problems print in line order as "file:line: error" or "warning", and a count line with the
    // verdict comes last. Errors and warnings appear mixed in the same list, and all six are
    // counted.
    EXPECT_EQ(broken_out,
              QStringLiteral(
                  "test.qsf:2: error: the skin needs a newer program: このスキンは Version2,15 "
                  "以上専用です。\n"
                  "test.qsf:3: error: picture \"2.png\" cannot be read\n"
                  "test.qsf:4: warning: picture \"x.png\" is missing (that frame shows an empty "
                  "face)\n"
                  "test.qsf:5: warning: \"#start_anime\" comes after the \"#anime=\" lines it "
                  "should start: the face does not animate after loading\n"
                  "test.qsf:6: warning: \"#pley\" is no directive (is it \"#play\"?); it and the "
                  "values after it are skipped\n"
                  "test.qsf:7: error: picture \"none.bmp\" is missing\n"
                  "test.qsf: 6 problems; the loader rejects it and loads the default skin "
                  "instead\n"));
    // Exit code 1 goes with the verdict that the loader rejects the skin; the clean skin gave 0.
    EXPECT_EQ(broken_exit, 1);
}

} // namespace
