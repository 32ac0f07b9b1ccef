/*
 * Checks the player's shell commands: the version box, starting the network updater, the question
 * asked before a network update, and word "4" travelling from a CommandMailbox through a
 * Dispatcher to a real MessageBox. The first three tests use a qub::test::MessageRecorder, which
 * keeps every box shown and returns a preset answer. The update commands also get callbacks that
 * append to a calls vector, so the order of launching, preparing, posting and shutting down can be
 * compared with an expected list.
 */
#include "app/process/shell_commands.h"
#include "app/windows/message_box.h"
#include "common/dispatcher.h"
#include "tests/support/system_fixture.h"

#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ShellCommands, PlayerVersionShowsTheVersionWithTheInformationIcon) {
    qub::test::MessageRecorder boxes;
    boxes.answer = 7; // whatever the user pressed, the word succeeds
    EXPECT_TRUE(qub::show_player_version(boxes));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Only text, style and title are checked; the fourth field of the recorded box is bound but
    // unused.
    const auto& [text, style, title, note] = boxes.shown[0];
    EXPECT_EQ(style, 64);
    EXPECT_EQ(title, QStringLiteral("本体のバージョン"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("QUBmp Ver2.00\r\n"))) << text.toStdString();
    // Splitting on CRLF must give more than one piece, so the version line is followed by further
    // text.
    EXPECT_GT(text.split(QStringLiteral("\r\n")).size(), 1);
}

TEST(ShellCommands, NetworkUpdateStartsTheUpdaterWhenPresentThenShutsDown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The true round runs first and creates the updater; the false round removes that same file,
    // so QFile::remove would fail if the order were reversed.
    for (const bool present : {true, false}) {
        const QString updater = dir.path() + QStringLiteral("/update");
        if (present) {
            QFile file(updater);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QFile::remove(updater));
        }
        std::vector<QString> calls;
        const bool ok = qub::start_network_update(
            qub::FilePlaces(dir.path()),
            [&calls](const QString& program) { calls.push_back(program); },
            [&calls] { calls.push_back(QStringLiteral("shutdown")); });
        EXPECT_TRUE(ok);
        std::vector<QString> expected;
        if (present)
            expected.push_back(updater);
        expected.push_back(QStringLiteral("shutdown"));
        // When the updater is present, its path is launched and then shutdown runs. When it is
        // absent, shutdown runs alone, and the call returns true either way.
        EXPECT_EQ(calls, expected) << "updater present: " << present;
    }
}

TEST(ShellCommands, NetworkUpdateMenuAsksFirstAndPostsTwoFiftySixOnYes) {
    using Box = std::tuple<QString, int, QString>;
    const Box missing{"アップデーターがありません。", 48, "エラー"};
    const Box question{"アップデートのためにいったん終了します。\r\nよろしいですか？", 36,
                       "ネットワーク更新"};
    const Box package_manager{"このQUBmpはシステムにインストールされています。\r\n"
                              "更新はパッケージマネージャーで行ってください。",
                              64, "ネットワーク更新"};
    const struct {
        const char* what;
        bool installed;
        bool updater_present;
        int answer;
        std::vector<Box> boxes;
        std::vector<QString> calls;
    } cases[] = {
        {"no updater", false, false, 6, {missing}, {}},
        {"the user says no", false, true, 7, {question}, {}},
        {"the user says yes", false, true, 6, {question}, {"prepare", "post 256"}},
        {"an installed copy", true, true, 6, {package_manager}, {}},
    };
    // Both XDG homes point inside a temporary folder for the rest of the process, so settings and
    // data paths resolved while asking land there.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    for (const auto& c : cases) {
        QTemporaryDir dir;
        if (c.updater_present) {
            QFile updater(dir.filePath("update"));
            ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        }
        qub::test::MessageRecorder recorder;
        recorder.answer = c.answer;
        std::vector<QString> calls;
        qub::ask_network_update(
            c.installed ? qub::FilePlaces::installed(dir.path()) : qub::FilePlaces(dir.path()),
            recorder, [&calls] { calls.push_back("prepare"); },
            [&calls](const QString& word) { calls.push_back("post " + word); });
        std::vector<Box> boxes;
        for (const auto& shown : recorder.shown)
            boxes.emplace_back(shown.text, shown.style, shown.title);
        EXPECT_EQ(boxes, c.boxes) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST(ShellCommands, WordFourPostedFromAMenuShowsTheVersionBox) {
    // The real clock and the real box, wired as the main window wires them.
    qub::MessageBox box;
    // The result is preset so the last check can show that hiding the box from outside leaves it
    // unchanged.
    box.set_result(6);
    qub::CommandMailbox mailbox(qub::real_time_source());
    qub::Dispatcher dispatcher(mailbox);
    QEventLoop done;
    dispatcher.set_action(qub::CommandWord::PlayerVersion, [&](const QString&) {
        const bool ok = qub::show_player_version(box);
        done.quit();
        return ok;
    });
    QString title;
    QString text;
    QTimer watch; // looks at the box while it is up, then hides it from outside
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!box.isVisible())
            return;
        title = box.windowTitle();
        text = box.findChild<QLabel*>(QStringLiteral("text"))->text();
        box.hide();
    });
    watch.start(1);
    // A ten-second guard fails the test and ends the loop, so a word that never runs cannot hang
    // it.
    QTimer::singleShot(10000, &done, [&done] {
        ADD_FAILURE() << "the posted word never ran";
        done.quit();
    });

    mailbox.post(QStringLiteral("4"));
    // Right after post the box must still be hidden; the action only runs once done.exec() spins
    // the event loop.
    EXPECT_FALSE(box.isVisible()) << "the word runs from the event loop, not inside post";
    done.exec();
    EXPECT_EQ(title, QStringLiteral("本体のバージョン"));
    // The label shows the version message with its CRLF breaks turned into plain LF.
    EXPECT_EQ(text, qub::version_message().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(box.result(), 6) << "hidden from outside: the result stays";
}

} // namespace
