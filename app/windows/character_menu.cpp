/*
 * Connects the beat-follow toggle and the sleep menu items to a BeatFollower and a SleepTimer. The
 * chosen values are kept in CharacterSettings and written to the user settings file on each
 * change. The SleepTimer calls back through the port methods to speak, set the volume, stop
 * playback and mark the menu when it ends. settings_ holds its defaults until load_settings runs.
 */
#include "app/windows/character_menu.h"

#include "app/windows/popup_menus.h"
#include "common/paths.h"
#include "common/player_state.h"
#include "playback/transport.h"
#include "skin/skin_loader.h"
#include "skin/speech_writer.h"

#include <QAction>
#include <QMenu>

namespace qub {

namespace {
const QString kGoodNight = QStringLiteral("そろそろ寝る時間だね。おやすみなさい…");
} // namespace

CharacterMenu::CharacterMenu(const Parts& parts)
    : parts_(parts), beat_(parts.engine, parts.face, parts.state, parts.skin, parts.time),
      sleep_(parts.time, *this) {
    PopupMenus& menus = parts_.menus;
    menus.follow_beat->setEnabled(true);
    // Every toggle updates the follower and rewrites the file, including one caused by setChecked
    // in load_settings.
    connect(menus.follow_beat, &QAction::toggled, this, [this](bool on) {
        beat_.set_enabled(on);
        settings_.follow_beat = on;
        save_settings();
    });
    // Items and kSleepMinutes are matched by index, so the table needs at least as many entries as
    // there are items.
    for (std::size_t i = 0; i < menus.sleep_choices.size(); ++i) {
        QAction* item = menus.sleep_choices[i];
        const int minutes = PopupMenus::kSleepMinutes[i];
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, [this, minutes] { choose_sleep(minutes); });
    }
}

void CharacterMenu::load_settings() {
    settings_ = read_character_settings(
        parts_.state.program.places.user_file(QString::fromUtf16(kCharacterSettingsName)));
    parts_.menus.follow_beat->setChecked(settings_.follow_beat);
    beat_.set_enabled(settings_.follow_beat);
    mark_last_sleep_choice();
}

// The last choice is drawn as the menu's default item, while the check mark shows what runs.
void CharacterMenu::mark_last_sleep_choice() {
    for (std::size_t i = 0; i < parts_.menus.sleep_choices.size(); ++i) {
        // A choice of zero or less never becomes the default item. If several items share the same
        // minutes, the last of them is left as the default.
        if (PopupMenus::kSleepMinutes[i] == settings_.sleep_minutes && settings_.sleep_minutes > 0)
            parts_.menus.sleep_timer->setDefaultAction(parts_.menus.sleep_choices[i]);
    }
}

void CharacterMenu::save_settings() {
    write_character_settings(
        parts_.state.program.places.user_file(QString::fromUtf16(kCharacterSettingsName)),
        settings_);
}

void CharacterMenu::choose_sleep(int minutes) {
    sleep_.set_minutes(minutes);
    // Minutes of zero or less still reach the timer but are neither saved nor marked, so the
    // remembered choice stays.
    if (minutes > 0) {
        settings_.sleep_minutes = minutes;
        save_settings();
        mark_last_sleep_choice();
    }
}

void CharacterMenu::say_good_night() {
    parts_.speech.speak(parts_.skin.good_night_text.isEmpty() ? kGoodNight
                                                              : parts_.skin.good_night_text);
}

void CharacterMenu::set_stream_volume(double volume) {
    parts_.engine.set_volume(volume);
}

// As a click on the stop button: the stop face and line, the rewind.
void CharacterMenu::stop_playback() {
    parts_.transport.stop_press(Qt::LeftButton);
    parts_.transport.stop_release(Qt::LeftButton);
}

void CharacterMenu::timer_ended() {
    parts_.menus.sleep_choices.back()->setChecked(true);
}

} // namespace qub
