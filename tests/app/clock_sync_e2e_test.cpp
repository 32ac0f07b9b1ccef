#include "app/application.h"
#include "common/file_io.h"
#include "tests/support/chrony_server.h"
#include "tests/support/fake_system_clock.h"
#include "tests/support/program_folder.h"
#include "tests/support/sntp_rig.h"
#include "time/clock_speech.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using qub::test::wait_for;

// The whole player in this process on the test run's X server. Its clock is a fake; the time
// server box gets an entry naming a relay on 127.0.0.1 that holds the request until the start line
// has been said in full, then passes it to a real chronyd and brings the answer back.
TEST(ClockSyncInThePlayer, TheMenuItemUsesTheTypedServerSaysWhatItSetAndKeepsTheServer) {
    qub::test::ChronyServer chrony;
    ASSERT_TRUE(chrony.running()) << chrony.error().toStdString();
    qub::test::FakeSystemClock clock;
    qub::test::ProgramFolder folder;
    auto player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                     qub::real_player_services());
    ASSERT_TRUE(player->start());
    ASSERT_TRUE(wait_for([&] { return player->main_window().isVisible(); }));
    player->sntp().use_clock(clock);

    QUdpSocket relay;
    ASSERT_TRUE(relay.bind(QHostAddress::LocalHost, 0));
    const QString box = "127.0.0.1:" + QString::number(relay.localPort());
    // The time server box offers the public servers, the first chosen; the user types their own.
    player->menus().options->trigger();
    auto* servers = player->options_dialog().findChild<QComboBox*>("time_server");
    ASSERT_TRUE(servers);
    ASSERT_EQ(servers->count(), 8);
    EXPECT_EQ(servers->currentText(), "pool.ntp.org");
    ASSERT_TRUE(servers->isEditable());
    servers->setCurrentText(box);
    player->options_dialog().ok();
    const std::array<QString, 5>& texts = player->state().skin.adjust_texts;
    ASSERT_FALSE(texts[0].isEmpty()) << "the default skin has adjust texts";
    const QLabel* speech = player->main_window().speech();

    QAction* item = player->menus().clock_adjust;
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(wait_for([&] { return relay.hasPendingDatagrams(); }));
    const QNetworkDatagram request = relay.receiveDatagram();
    EXPECT_TRUE(wait_for([&] { return speech->text() == qub::adjust_start_text(box, texts); }))
        << speech->text().toStdString();

    QUdpSocket upstream;
    ASSERT_TRUE(upstream.bind(QHostAddress::LocalHost, 0));
    upstream.writeDatagram(request.data(), QHostAddress::LocalHost, chrony.port());
    ASSERT_TRUE(wait_for([&] { return upstream.hasPendingDatagrams(); }));
    relay.writeDatagram(upstream.receiveDatagram().data(), request.senderAddress(),
                        static_cast<quint16>(request.senderPort()));

    ASSERT_TRUE(wait_for([&] { return !clock.moves.empty(); }));
    EXPECT_LE(std::abs(clock.moves.front()), 1000000) << "chronyd serves this computer's clock";
    const QString moved = qub::clock_moved_text(clock.moves.front());
    EXPECT_TRUE(wait_for([&] {
        return speech->text().startsWith(texts[3] + u'"') && speech->text().endsWith(moved);
    })) << speech->text().toStdString();
    EXPECT_EQ(clock.moves.size(), 1u);

    // The typed server is kept in options.ini and chosen again at the next start.
    player->shutdown();
    player.reset();
    const QString kept = QString::fromUtf8(
        qub::read_file_bytes(folder.file(QStringLiteral("options.ini"))).value_or(""));
    EXPECT_TRUE(kept.contains(u"time_server=" + box + u"\r\n")) << kept.toStdString();
    player = std::make_unique<qub::Application>(folder.path(), qub::CommandLine{},
                                                qub::real_player_services());
    ASSERT_TRUE(player->start());
    player->menus().options->trigger();
    EXPECT_EQ(player->options_dialog().findChild<QComboBox*>("time_server")->currentText(), box);
    player->options_dialog().ok();
}

} // namespace
