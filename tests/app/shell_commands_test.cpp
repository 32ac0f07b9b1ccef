#include "app/shell_commands.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ShellCommands, PlayerVersionShowsTheVersionWithTheInformationIcon) {
    std::vector<std::tuple<QString, int, QString>> shown;
    const bool ok =
        qub::show_player_version([&shown](const QString& text, int style, const QString& title) {
            shown.emplace_back(text, style, title);
            return 7; // whatever the user pressed, the word succeeds
        });
    EXPECT_TRUE(ok);
    ASSERT_EQ(shown.size(), 1u);
    const auto& [text, style, title] = shown[0];
    EXPECT_EQ(style, 64);
    EXPECT_EQ(title, QStringLiteral("本体のバージョン"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("QUBmp Ver2.00\r\n"))) << text.toStdString();
    EXPECT_GT(text.split(QStringLiteral("\r\n")).size(), 1);
}

TEST(ShellCommands, NetworkUpdateStartsTheUpdaterWhenPresentThenShutsDown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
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
            dir.path(), [&calls](const QString& program) { calls.push_back(program); },
            [&calls] { calls.push_back(QStringLiteral("shutdown")); });
        EXPECT_TRUE(ok);
        std::vector<QString> expected;
        if (present)
            expected.push_back(updater);
        expected.push_back(QStringLiteral("shutdown"));
        EXPECT_EQ(calls, expected) << "updater present: " << present;
    }
}

} // namespace
