#pragma once

#include "app/core/player_actions.h"
#include "common/play_state.h"

#include <QString>
#include <array>

class QAction;
class QMenu;
class QWidget;

namespace qub {

// The program's pop-up menus; they all belong to the loading window and none shows as a
// menu bar. Items that post a command word post it through the player; they start disabled, and
// refresh_enabled() enables those whose word has an action. The menus are built before the
// player's actions, so the player calls it once they are registered. Items with an action of
// their own are reachable by pointer and connected by the player.
struct PopupMenus {
    PopupMenus(QWidget* owner, PlayerActions& player);

    // "ポップアップ": the main menu.
    QMenu* main = nullptr;
    QAction* play_pause = nullptr; // "再生" / "一時停止"
    QAction* stop = nullptr;       // "停止"
    QAction* next_track = nullptr;
    QAction* previous_track = nullptr;
    QAction* open_submenu = nullptr;
    QAction* transport_separator = nullptr;
    QAction* playlist = nullptr; // "プレイリスト(&P)"
    QAction* options = nullptr;
    QAction* skin_change = nullptr;
    QAction* skin_install = nullptr;
    QAction* follow_beat = nullptr; // "リズムに乗る"
    QAction* information = nullptr; // "MP3/MIDI 情報(&I)"
    QAction* zip = nullptr;
    QAction* time_item = nullptr; // "時刻表示(&T)"
    QAction* date_item = nullptr; // "日付表示(&D)"
    QAction* clock_adjust = nullptr;
    QAction* network_update = nullptr;
    // "おやすみタイマー": the minutes of each item ("オフ" is 0), in menu order.
    static constexpr std::array kSleepMinutes = {15, 30, 60, 90, 0};
    QMenu* sleep_timer = nullptr;
    std::array<QAction*, kSleepMinutes.size()> sleep_choices{};
    QAction* repeat_off = nullptr;    // "通常再生"
    QAction* repeat_one = nullptr;    // "一曲のみ"
    QAction* repeat_all = nullptr;    // "全曲再生"
    QAction* always_on_top = nullptr; // "常に手前に表示(&F)"
    QAction* minimise = nullptr;      // "最小化(&M)" / "元に戻す(&M)"
    QAction* help = nullptr;
    QAction* skin_version = nullptr;
    QAction* player_version = nullptr;
    QAction* exit = nullptr;

    // "ポップアップ2" (movie window), "ポップアップ3" (lyrics window), "ポップアップ4" (open),
    // "ポップアップ5" (priority).
    QMenu* movie = nullptr;
    QAction* movie_full_screen = nullptr;
    QAction* movie_minimise = nullptr;
    QMenu* lyrics = nullptr;
    QAction* lyrics_minimise = nullptr;
    QMenu* open = nullptr;
    QMenu* priority = nullptr;
    QAction* priority_high = nullptr;
    QAction* priority_normal = nullptr;
    QAction* priority_low = nullptr;

    // "再生" reads "一時停止" while a track plays; "停止" is enabled while one plays or pauses.
    void follow_play_state(PlayState state);
    // The six transport items of the main menu ("再生" … "開く" and the separator after them).
    void set_transport_items_visible(bool visible);
    // The main menu as the notification-area icon pops it up: the transport items shown, "前の曲"
    // and "次の曲" only when the applied list has more than one entry.
    void prepare_tray_menu(int applied_entries);
    // Re-checks which posting items have an action (after a subsystem registered its words).
    void refresh_enabled();
    // The main window hidden in the notification area: "最小化(&M)" reads "元に戻す(&M)" and
    // the time and date items are disabled.
    void set_main_hidden(bool hidden);
    bool main_hidden() const { return main_hidden_; }

private:
    QAction* posting(QMenu* menu, const char16_t* caption, const char16_t* word);
    QAction* own(QMenu* menu, const char16_t* caption, const char16_t* name);

    PlayerActions& player_;
    bool main_hidden_ = false;
};

} // namespace qub
