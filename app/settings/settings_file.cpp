/*
 * Builds the config.ini model and its bytes. default_settings derives the starting model from the
 * program folder and screen size. encode_settings turns a Settings into the 39 lines.
 * saved_window_coordinate chooses which main window coordinate is stored.
 */
#include "app/settings/settings_file.h"

#include "common/numbers.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "common/text_util.h"

#include <QStringList>
#include <charconv>

namespace qub {

namespace {

constexpr int kCheckSet = 1;
constexpr int kDefaultKaraokeSpeed = 150;

// The shortest decimal text without an exponent that reads back as the same 32-bit float.
QString float_text(float value) {
    // With the fixed format and no precision, to_chars writes the shortest text that reads back as
    // the same float.
    std::array<char, 64> buffer{}; // room for the largest and the smallest float in this form
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length is taken from result.ptr.
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

// A path holding a line end cannot stand on one line; it would shift every later line.
QString one_line(const QString& text) {
    // Example: "a\nb.mp3" is written as an empty line, so the file keeps exactly 39 lines.
    return text.contains(u'\r') || text.contains(u'\n') ? QString() : text;
}

} // namespace

Settings default_settings(const SettingsEnvironment& env) {
    Settings s;
    s.skin_file_path = program_file(env.program_folder, QStringLiteral("skin/default/default.qsf"));
    // Example: a screen 19200 twips wide puts the main window's left edge at 6400.
    s.main_left = static_cast<int>(nearest_int(env.screen_width_twips / 3));
    s.main_top = static_cast<int>(nearest_int(env.screen_height_twips / 3));
    s.playlist_left = s.main_left;
    s.playlist_top = s.main_top;
    s.playlist_width = kPlaylistDesignedWidth;
    s.option_left = static_cast<float>(s.main_left);
    s.option_top = static_cast<float>(s.main_top);
    s.skin_file_name = QStringLiteral("default.qsf");
    s.value(kKeepAspectLine) = kCheckSet;
    s.value(kExtensionFilterLine) = kCheckSet;
    s.value(kSmoothingLine) = kCheckSet;
    s.value(kKaraokeSpeedLine) = kDefaultKaraokeSpeed;
    return s;
}

QByteArray encode_settings(const Settings& s) {
    QStringList lines = {
        one_line(s.skin_file_path),
        QString::number(s.main_left),
        QString::number(s.main_top),
        QString::number(s.playlist_left),
        QString::number(s.playlist_top),
        QString::number(s.playlist_width),
        float_text(s.option_left),
        float_text(s.option_top),
        one_line(s.skin_file_name),
        one_line(s.current_file),
        one_line(file_name_part(s.current_file)),
    };
    for (int line = kFirstValueLine; line <= kSettingsLineCount; ++line) {
        int v = s.value(line);
        if (line == kRepeatChoiceLine)
            v = v != 0 ? 1 : 0;
        lines.append(QString::number(v));
    }
    return encode_text(join_crlf(lines));
}

int saved_window_coordinate(double current_twips, int restore_twips) {
    // Example: -120 with restore 1500 gives 1500. -120 with restore 0 gives -120, and 350.6 rounds
    // to 351.
    if (current_twips < 0 && restore_twips != 0)
        return restore_twips;
    return static_cast<int>(nearest_int(current_twips));
}

} // namespace qub
