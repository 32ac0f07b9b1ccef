#pragma once

#include "app/settings/character_settings.h"
#include "playback/sleep_timer.h"
#include "skin/beat_follower.h"

#include <QObject>

namespace qub {

class FaceAnimator;
class MediaEngine;
class SpeechWriter;
class TimeSource;
class Transport;
struct PlayerState;
struct PopupMenus;
struct SkinTables;

// The character living with the music: "リズムに乗る" and "おやすみタイマー", their menu
// items and character.ini, which remembers them.
class CharacterMenu final : public QObject, public SleepTimerPort {
public:
    struct Parts {
        PlayerState& state;
        const SkinTables& skin;
        MediaEngine& engine;
        FaceAnimator& face;
        SpeechWriter& speech;
        Transport& transport;
        PopupMenus& menus;
        TimeSource& time;
    };
    explicit CharacterMenu(const Parts& parts);

    // Reads character.ini from the program folder and sets the menu items by it; the sleep
    // timer stays off whatever was chosen last.
    void load_settings();

    void say_good_night() override;
    void set_stream_volume(double volume) override;
    void stop_playback() override;
    void timer_ended() override;

private:
    void save_settings();
    void choose_sleep(int minutes);
    void mark_last_sleep_choice();

    Parts parts_;
    BeatFollower beat_;
    SleepTimer sleep_;
    CharacterSettings settings_;
};

} // namespace qub
