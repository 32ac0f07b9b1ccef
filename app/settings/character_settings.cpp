/*
 * Reads and writes character.ini as Latin-1 "name=value" lines. Reading starts from the defaults
 * and changes only known names with usable values. Writing always emits both lines, each ending in
 * CR LF.
 */
#include "app/settings/character_settings.h"

#include "common/file_io.h"
#include "common/numbers.h"

#include <QStringList>
#include <array>

namespace qub {

namespace {
constexpr QStringView kBeat = u"beat";
constexpr QStringView kSleep = u"sleep";
constexpr std::array kSleepChoices = {0, 15, 30, 60, 90};
} // namespace

CharacterSettings read_character_settings(const QString& path) {
    CharacterSettings settings;
    const std::optional<QByteArray> bytes = read_file_bytes(path);
    if (!bytes)
        return settings;
    // Splits on LF only. A CR left at a line's end is removed when the value is trimmed.
    for (const QString& line : QString::fromLatin1(*bytes).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QStringView name = QStringView(line).left(equals).trimmed();
        const int value = whole_int(line.mid(equals + 1).trimmed());
        // Any nonzero beat value means on. When a name appears twice, the later line wins.
        if (name == kBeat)
            settings.follow_beat = value != 0;
        else if (name == kSleep && std::find(kSleepChoices.begin(), kSleepChoices.end(), value) !=
                                       kSleepChoices.end())
            settings.sleep_minutes = value;
    }
    return settings;
}

bool write_character_settings(const QString& path, const CharacterSettings& settings) {
    const QString text = kBeat + u'=' + QString::number(settings.follow_beat ? 1 : 0) + u"\r\n" +
                         kSleep + u'=' + QString::number(settings.sleep_minutes) + u"\r\n";
    // Uses an atomic write, so a failed write leaves the previous file as it was.
    return write_file_atomic(path, text.toLatin1());
}

} // namespace qub
