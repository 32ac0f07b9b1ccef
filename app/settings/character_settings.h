#pragma once

#include <QString>

namespace qub {

// character.ini beside config.ini: the character's own options, kept apart so that config.ini
// stays as every version of the player reads it. Lines "name=value"; unknown lines are ignored.
struct CharacterSettings {
    bool follow_beat = true; // "リズムに乗る"
    int sleep_minutes = 0;   // the last "おやすみタイマー" choice; 0 "オフ"
};

inline constexpr auto kCharacterSettingsName = u"character.ini";

CharacterSettings read_character_settings(const QString& path); // defaults when unreadable
bool write_character_settings(const QString& path, const CharacterSettings& settings);

} // namespace qub
