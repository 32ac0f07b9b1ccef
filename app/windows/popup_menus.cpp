/*
 * Builds the program's five pop-up menus as children of the owner widget and holds their items for
 * the player. Items come from two helpers: posting() stores a command word on the action and posts
 * it through the player when triggered, while own() leaves the item for the player to connect.
 * Items made by either helper start disabled. refresh_enabled() later turns on the posting items
 * whose word the player handles, and set_main_hidden() runs it again after changing the
 * main-hidden flag. follow_play_state(), set_transport_items_visible() and prepare_tray_menu()
 * change only the text, enabled state or visibility of a few items.
 */
#include "app/windows/popup_menus.h"

#include <QActionGroup>
#include <QMenu>

namespace qub {

namespace {
// Property holding a posting item's command word; refresh_enabled() recognises posting items by
// its presence.
const char* const kWordProperty = "qub_command_word";

// Parented to the owner widget, so Qt deletes the menu, its submenus and its actions together with
// the owner.
QMenu* make_menu(QWidget* owner, const char16_t* title, const char16_t* name) {
    auto* menu = new QMenu(QString::fromUtf16(title), owner);
    menu->setObjectName(QString::fromUtf16(name));
    return menu;
}

// Items of which exactly one carries the check mark.
void make_choice(QMenu* menu, const QList<QAction*>& items, QAction* checked) {
    // The group is a child of the menu and exclusive by default, so checking one item unchecks the
    // others; `checked` must be one of `items` and is the starting choice.
    auto* group = new QActionGroup(menu);
    for (QAction* item : items) {
        item->setCheckable(true);
        group->addAction(item);
    }
    checked->setChecked(true);
}

QMenu* submenu(QMenu* parent, const char16_t* title, const char16_t* name) {
    QMenu* menu = parent->addMenu(QString::fromUtf16(title));
    menu->setObjectName(QString::fromUtf16(name));
    return menu;
}
} // namespace

QAction* PopupMenus::posting(QMenu* menu, const char16_t* caption, const char16_t* word) {
    QAction* action = menu->addAction(QString::fromUtf16(caption));
    const QString command = QString::fromUtf16(word);
    action->setProperty(kWordProperty, command);
    action->setEnabled(false); // until refresh_enabled() finds an action for the word
    // The action is the connection's context, so the connection ends when the action is destroyed;
    // `command` is a QString copy, so nothing points into the caption literal afterwards.
    QObject::connect(action, &QAction::triggered, action,
                     [this, command] { player_.post_word(command); });
    return action;
}

// Has no word property, so refresh_enabled() never touches these items; their enabled state
// belongs to the player alone.
QAction* PopupMenus::own(QMenu* menu, const char16_t* caption, const char16_t* name) {
    QAction* action = menu->addAction(QString::fromUtf16(caption));
    action->setObjectName(QString::fromUtf16(name));
    action->setEnabled(false); // enabled by the player once it connects the item
    return action;
}

PopupMenus::PopupMenus(QWidget* owner, PlayerActions& player) : player_(player) {
    main = make_menu(owner, u"ポップアップ", u"ポップアップ");
    play_pause = posting(main, u"再生", u"MCI_PLAY");
    // Given object names on top of their word property, unlike the other posting items.
    play_pause->setObjectName(QStringLiteral("play_pause"));
    stop = posting(main, u"停止", u"MCI_STOP");
    stop->setObjectName(QStringLiteral("stop"));
    next_track = posting(main, u"次の曲", u"MCI_NEXT");
    previous_track = posting(main, u"前の曲", u"MCI_BACK");
    QMenu* open_in_main = submenu(main, u"開く", u"open_main");
    // The submenu's own action is kept so that set_transport_items_visible() can hide the whole
    // "開く" entry at once.
    open_submenu = open_in_main->menuAction();
    posting(open_in_main, u"ファイルを開く", u"oppfile");
    posting(open_in_main, u"フォルダを開く", u"oppfolder");
    transport_separator = main->addSeparator();
    playlist = posting(main, u"プレイリスト(&P)", u"GHQ");
    options = own(main, u"オプション(&O)", u"options");
    QMenu* skin = submenu(main, u"スキンオプション(&S)", u"skin_options");
    skin_change = posting(skin, u"スキンの変更", u"1");
    skin_install = posting(skin, u"スキンのインストール", u"7");
    follow_beat = own(skin, u"リズムに乗る", u"follow_beat");
    // Checkable without a group: it toggles on its own and starts checked.
    follow_beat->setCheckable(true);
    follow_beat->setChecked(true);
    main->addSeparator();
    QMenu* tools = submenu(main, u"機能", u"functions");
    information = own(tools, u"MP3/MIDI 情報(&I)", u"information");
    zip = posting(tools, u"ZIP解凍(&R)", u"16");
    time_item = posting(tools, u"時刻表示(&T)", u"2");
    date_item = posting(tools, u"日付表示(&D)", u"3");
    tools->addSeparator();
    clock_adjust = posting(tools, u"時刻合わせ(&A)", u"128");
    network_update = own(tools, u"ネットワーク更新", u"network_update");
    sleep_timer = submenu(tools, u"おやすみタイマー", u"sleep_timer");
    // Each entry of kSleepMinutes gives one item, e.g. 15 becomes "15分" named "sleep_15", and 0
    // becomes "オフ" named "sleep_0".
    for (std::size_t i = 0; i < kSleepMinutes.size(); ++i) {
        const int minutes = kSleepMinutes[i];
        const QString caption =
            minutes > 0 ? QString::number(minutes) + u"分" : QStringLiteral("オフ");
        sleep_choices[i] = sleep_timer->addAction(caption);
        sleep_choices[i]->setObjectName(u"sleep_" + QString::number(minutes));
        sleep_choices[i]->setEnabled(false); // enabled by the player once it connects the item
    }
    // back() is the 0-minute "オフ" item, so the timer starts off.
    make_choice(sleep_timer, QList<QAction*>(sleep_choices.begin(), sleep_choices.end()),
                sleep_choices.back());
    QMenu* repeat = submenu(main, u"リピート再生", u"repeat");
    repeat_off = own(repeat, u"通常再生", u"repeat_off");
    repeat_one = own(repeat, u"一曲のみ", u"repeat_one");
    repeat_all = own(repeat, u"全曲再生", u"repeat_all");
    make_choice(repeat, {repeat_off, repeat_one, repeat_all}, repeat_off);
    always_on_top = own(main, u"常に手前に表示(&F)", u"always_on_top");
    always_on_top->setCheckable(true);
    minimise = own(main, u"最小化(&M)", u"minimise");
    main->addSeparator();
    help = own(main, u"ヘルプ(&H)", u"help");
    skin_version = posting(main, u"スキンのバージョン", u"5");
    player_version = posting(main, u"プレイヤーのバージョン(&V)", u"4");
    main->addSeparator();
    exit = own(main, u"終了(&E)", u"exit");

    movie = make_menu(owner, u"ポップアップ2", u"ポップアップ2");
    movie_full_screen = posting(movie, u"フルスクリーン(&F)", u"8");
    movie_minimise = own(movie, u"最小化(&M)", u"movie_minimise");
    lyrics = make_menu(owner, u"ポップアップ3", u"ポップアップ3");
    lyrics_minimise = own(lyrics, u"最小化(&M)", u"lyrics_minimise");
    open = make_menu(owner, u"ポップアップ4", u"ポップアップ4");
    posting(open, u"ファイルを開く(&O)", u"oppfile");
    posting(open, u"フォルダを開く(&F)", u"oppfolder");
    priority = make_menu(owner, u"ポップアップ5", u"ポップアップ5");
    priority_high = own(priority, u"高い", u"priority_high");
    priority_normal = own(priority, u"通常", u"priority_normal");
    priority_low = own(priority, u"低い", u"priority_low");
    make_choice(priority, {priority_high, priority_normal, priority_low}, priority_normal);
}

void PopupMenus::follow_play_state(PlayState state) {
    // Only the text changes; the item keeps posting the same word in both states.
    play_pause->setText(state == PlayState::Playing ? QStringLiteral("一時停止")
                                                    : QStringLiteral("再生"));
    // refresh_enabled() skips this item so it never overrides the state set here.
    stop->setEnabled(playing_or_paused(state));
}

void PopupMenus::set_transport_items_visible(bool visible) {
    for (QAction* item :
         {play_pause, stop, next_track, previous_track, open_submenu, transport_separator})
        item->setVisible(visible);
}

// All six transport items are shown first, then the two track items are hidden again unless there
// is more than one entry: 1 entry hides them, 2 entries show them.
void PopupMenus::prepare_tray_menu(int applied_entries) {
    set_transport_items_visible(true);
    next_track->setVisible(applied_entries > 1);
    previous_track->setVisible(applied_entries > 1);
}

void PopupMenus::refresh_enabled() {
    for (QMenu* menu : {main, movie, lyrics, open, priority}) {
        // findChildren() searches recursively, so it also reaches the posting items inside
        // submenus, which are children of their parent menu.
        for (QAction* item : menu->findChildren<QAction*>()) {
            const QVariant word = item->property(kWordProperty);
            if (word.isValid() && item != stop)
                item->setEnabled(player_.handles_word(word.toString()));
        }
    }
    // Applied after the word check, so these two stay disabled while the main window is hidden,
    // and un-hiding restores whatever the word check gave.
    for (QAction* item : {time_item, date_item})
        item->setEnabled(item->isEnabled() && !main_hidden_);
}

void PopupMenus::set_main_hidden(bool hidden) {
    // Set before refresh_enabled() so that its final check sees the new value.
    main_hidden_ = hidden;
    minimise->setText(hidden ? QStringLiteral("元に戻す(&M)") : QStringLiteral("最小化(&M)"));
    refresh_enabled();
}

} // namespace qub
