/*
 * Parses a settings text into a Settings model and, as each value is accepted, passes it on to the
 * player state and a SettingsHost; save_settings later writes the model back. SettingsText hands
 * out the leading whole lines, then comma-separated values. SettingsReader checks each value
 * against the range of its control (kind_of, holds) and stops at the first one it rejects, keeping
 * that line number for the log. The head lines are collected first but applied last, so after a
 * fault among the values, recover() supplies the skin, current file and window places.
 * save_settings lets the host fill the model before the player state overwrites its own fields.
 */
#include "app/settings_apply.h"

#include "common/file_io.h"
#include "common/number_rule.h"
#include "common/text_codec.h"
#include "common/text_util.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace qub {

namespace {

Q_LOGGING_CATEGORY(lcSettings, "qub.app.settings")

// A settings file is a few kilobytes; only its start is read, so a huge file costs nothing.
constexpr qint64 kReadLimit = qint64(1) << 20;
// The whole lines (skin, window places, file names) come before the comma-separated values, so
// there is one fewer of them than the first value's line number.
constexpr int kWholeLines = kFirstValueLine - 1;
// There are twelve association values, media types first and then the system flags;
// set_association_box gets the same 0-based index for both groups.
constexpr int kMediaFlags = 9;
constexpr int kSystemFlags = 3;

// What a value's control can hold.
enum class Kind { Check, Int16, Int32, KaraokeSpeed };

// Any line not listed here is a check box value and must be 0 or 1. This includes the association
// lines, so a 2 there stops the reading.
Kind kind_of(int line) {
    switch (line) {
    case kRepeatChoiceLine:
    case kMixerDeviceLine:
        return Kind::Int32;
    case kHourStyleLine:
    case kWeekdayLanguageLine:
        return Kind::Int16;
    case kKaraokeSpeedLine:
        return Kind::KaraokeSpeed;
    default:
        return Kind::Check;
    }
}

// This tests the rounded value. Karaoke speed allows only 100 to 200, so an empty karaoke field,
// which take reads as 0, is a fault.
bool holds(Kind kind, qint64 v) {
    switch (kind) {
    case Kind::Check:
        return v == 0 || v == 1;
    case Kind::Int16:
        return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
    case Kind::Int32:
        return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    case Kind::KaraokeSpeed:
        return v >= 100 && v <= 200;
    }
    return false;
}

// A number written alone (blanks around it allowed): decimal, "&H" hexadecimal or "&O" octal.
// Anything else is text where a number is expected.
std::optional<double> strict_number(const QString& text) {
    // No exponent is accepted, so "1e3" counts as text. Forms such as "5." and ".5" pass, and so
    // does a leading sign; the "&H" and "&O" forms take no sign.
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[ \t]*[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)[ \t]*$)"));
    static const QRegularExpression based(
        QStringLiteral(R"(^[ \t]*(?:&[Hh][0-9A-Fa-f]+|&[Oo][0-7]+)[ \t]*$)"));
    if (decimal.match(text).hasMatch())
        return text.trimmed().toDouble(); // correctly rounded, so floats read back exactly
    if (based.match(text).hasMatch())
        return number_rule(text);
    return std::nullopt;
}

// Used for the playlist head lines, which are checked only against the 32-bit range; "3000000000"
// fails here instead of being clamped.
std::optional<int> strict_int32(const QString& text) {
    const auto n = strict_number(text);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    const qint64 v = nearest_int(*n);
    if (!holds(Kind::Int32, v))
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> strict_float(const QString& text) {
    const auto n = strict_number(text);
    // The test is made on the float, so a decimal that fits a double but overflows a float, such
    // as 1e39 written out in digits, is rejected.
    if (!n || !std::isfinite(static_cast<float>(*n)))
        return std::nullopt;
    return static_cast<float>(*n);
}

// The file's lines: first whole lines, then values, each ending at a comma or a line end.
class SettingsText {
public:
    explicit SettingsText(QStringView text) : lines_(split_lines(text)) {}

    std::optional<QString> whole_line() {
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }

    // A line is split only when it is reached, so all values of one line are handed out in order
    // before the next line is read. An empty line yields a single empty value, which take reads as
    // 0.
    std::optional<QString> field() {
        if (fields_.isEmpty()) {
            const auto line = whole_line();
            if (!line)
                return std::nullopt;
            fields_ = line->split(u',');
        }
        return fields_.takeFirst();
    }

private:
    QStringList lines_;
    qsizetype next_ = 0;
    QStringList fields_;
};

// One read of config.ini. Each step returns false at a fault; what it applied before stays.
class SettingsReader {
public:
    SettingsReader(const SettingsEnvironment& env, PlayerState& state, SettingsHost& host)
        : env_(env), state_(state), host_(host), model_(default_settings(env)) {}

    // All three paths (no file, fault, success) end by placing the windows from the model, and
    // this happens after any recovery, so the default places take effect.
    Settings read(const QString& path) {
        const auto text = read_text(path);
        if (!text) {
            qCInfo(lcSettings) << "no settings file; defaults apply:" << path;
            recover();
        } else if (!apply(*text)) {
            qCWarning(lcSettings) << "settings unreadable from line" << fault_line_
                                  << "on; defaults apply to the rest:" << path;
            recover();
        }
        host_.place_windows(model_);
        return model_;
    }

private:
    static std::optional<QString> read_text(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Bytes past kReadLimit are never read, and a read error is handled like a missing file.
        const QByteArray bytes = file.read(kReadLimit);
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return decode_text(bytes);
    }

    bool apply(QStringView text) {
        SettingsText in(text);
        // These lines are collected now but applied by apply_whole_lines only after every value
        // has been accepted. A file shorter than the head faults at the first missing line,
        // counted from 1.
        std::array<QString, kWholeLines> head;
        for (int i = 0; i < kWholeLines; ++i) {
            const auto line = in.whole_line();
            if (!line)
                return fault(i + 1);
            head[static_cast<std::size_t>(i)] = *line;
        }
        // Each check box in this range goes to the host one by one, firing its click handler,
        // before any window is placed.
        for (int line = kAlwaysOnTopLine; line <= kZipFolderLine; ++line) {
            if (!take_box(in, line))
                return false;
        }
        state_.options.main_shaping_off = model_.value(kMainShapingOffLine);
        state_.options.movie_shaping_off = model_.value(kMovieShapingOffLine);
        host_.place_start_windows();
        // Only a stored 1 makes the windows topmost; the box for this line was already set by the
        // loop above.
        if (model_.value(kAlwaysOnTopLine) == 1)
            host_.start_on_top();
        host_.hide_full_screen_window();

        if (!take(in, kRepeatChoiceLine) || !take_box(in, kKaraokeOffLine) ||
            !take(in, kKaraokeSpeedLine))
            return false;
        host_.set_karaoke_speed(model_.value(kKaraokeSpeedLine));
        // A nonzero choice selects all tracks. show_repeat_box reads that selection back from the
        // repeat controls, so this call must come first.
        host_.select_repeat_choice(model_.value(kRepeatChoiceLine) != 0);
        // This is whatever the model holds for kRepeatLine at this point. When it is clear, the
        // playback's repeat index is reset to 0.
        const bool repeat = model_.value(kRepeatLine) != 0;
        if (!repeat)
            state_.playback.repeat_index = 0;
        host_.show_repeat_box(repeat);

        if (!take(in, kMixerDeviceLine))
            return false;
        // A negative device index is stored as 0 in the model as well, so -1 becomes 0 and the
        // next save writes 0.
        int& mixer = model_.value(kMixerDeviceLine);
        mixer = std::max(mixer, 0);
        state_.options.mixer_device_index = mixer;
        if (!take(in, kHourStyleLine))
            return false;
        state_.options.hour_style = model_.value(kHourStyleLine);
        if (!take(in, kWeekdayLanguageLine))
            return false;
        state_.options.weekday_language = model_.value(kWeekdayLanguageLine);
        host_.select_clock_choices(state_.options.hour_style, state_.options.weekday_language);

        // While this is -1 the association boxes' click handlers do nothing.
        state_.options.association_loading = true;
        // The twelve lines follow one another from kMediaAssociationLine: i from 0 to 8 goes to
        // the media flags, and 9 to 11 go to the system flags at i - 9.
        for (int i = 0; i < kMediaFlags + kSystemFlags; ++i) {
            const int line = kMediaAssociationLine + i;
            if (!take(in, line))
                return false;
            const int v = model_.value(line);
            if (i < kMediaFlags)
                state_.options.media_association_flags[static_cast<std::size_t>(i)] = v;
            else
                state_.options.system_association_flags[static_cast<std::size_t>(i - kMediaFlags)] =
                    v;
            host_.set_association_box(i, v);
        }
        state_.options.association_loading = false;
        // Reached only when every value has been accepted, so the head lines are never applied
        // after a fault.
        return apply_whole_lines(head);
    }

    bool apply_whole_lines(const std::array<QString, kWholeLines>& head) {
        model_.skin_file_path = state_.skin.file_path = head[0];
        // The main window places are clamped to 32 bits rather than rejected, so 3000000000
        // becomes 2147483647.
        model_.main_left = clamp_int(whole_number(head[1]));
        model_.main_top = clamp_int(whole_number(head[2]));
        const std::array<int*, 3> playlist = {&model_.playlist_left, &model_.playlist_top,
                                              &model_.playlist_width};
        for (std::size_t i = 0; i < playlist.size(); ++i) {
            const auto v = strict_int32(head[3 + i]);
            if (!v)
                return fault(static_cast<int>(4 + i));
            *playlist[i] = *v;
        }
        const std::array<float*, 2> option = {&model_.option_left, &model_.option_top};
        for (std::size_t i = 0; i < option.size(); ++i) {
            const auto v = strict_float(head[6 + i]);
            if (!v)
                return fault(static_cast<int>(7 + i));
            *option[i] = *v;
        }
        model_.current_file = state_.playback.current_file = head[9];
        model_.skin_file_name = state_.skin.file_name = head[8];
        model_.current_file_name = state_.playback.current_file_name = head[10];
        return true;
    }

    // Reads the next value into the model; an empty value counts as 0.
    bool take(SettingsText& in, int line) {
        // Running out of values is a fault for this line, and so is text that is not a number or a
        // number outside the control's range.
        const auto field = in.field();
        if (!field)
            return fault(line);
        qint64 v = 0;
        if (!field->trimmed().isEmpty()) {
            const auto n = strict_number(*field);
            if (!n || !std::isfinite(*n))
                return fault(line);
            v = nearest_int(*n);
        }
        if (!holds(kind_of(line), v))
            return fault(line);
        // The value is stored only after the range check, so a rejected value leaves the default
        // or earlier value in the model.
        model_.value(line) = static_cast<int>(v);
        return true;
    }

    bool take_box(SettingsText& in, int line) {
        if (!take(in, line))
            return false;
        // The host sees the value only after the model holds it.
        host_.set_box(line, model_.value(line));
        return true;
    }

    // Records the line for the log and returns false, so a step can end with return fault(n).
    bool fault(int line) {
        fault_line_ = line;
        return false;
    }

    static int clamp_int(qint64 v) {
        return static_cast<int>(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(),
                                                   std::numeric_limits<qint32>::max()));
    }

    // The default skin, no current file, the default window places. Values applied before the
    // fault stay.
    void recover() {
        // The defaults are computed again, because model_ began as the defaults but the head lines
        // may have overwritten some of these fields before the fault.
        const Settings defaults = default_settings(env_);
        model_.skin_file_path = state_.skin.file_path = defaults.skin_file_path;
        model_.skin_file_name = state_.skin.file_name = defaults.skin_file_name;
        model_.current_file = state_.playback.current_file = QString();
        model_.main_left = defaults.main_left;
        model_.main_top = defaults.main_top;
        model_.playlist_left = defaults.playlist_left;
        model_.playlist_top = defaults.playlist_top;
        model_.option_left = defaults.option_left;
        model_.option_top = defaults.option_top;
        // A fault among the association values must not leave their boxes dead for the run.
        state_.options.association_loading = false;
    }

    const SettingsEnvironment& env_;
    PlayerState& state_;
    SettingsHost& host_;
    Settings model_;
    int fault_line_ = 0;
};

} // namespace

Settings read_settings(const QString& path, const SettingsEnvironment& env, PlayerState& state,
                       SettingsHost& host) {
    // A fresh reader is made for each call, so neither fault_line_ nor the model carries over
    // between reads.
    return SettingsReader(env, state, host).read(path);
}

bool save_settings(const QString& path, Settings& settings, const PlayerState& state,
                   const SettingsHost& host) {
    // The fields copied from the player state below are set after this call, so they override
    // anything the host wrote to them.
    host.store_values(settings);
    settings.skin_file_path = state.skin.file_path;
    settings.skin_file_name = state.skin.file_name;
    settings.current_file = state.playback.current_file;
    settings.value(kMixerDeviceLine) = state.options.mixer_device_index;
    settings.value(kHourStyleLine) = state.options.hour_style;
    settings.value(kWeekdayLanguageLine) = state.options.weekday_language;
    for (int i = 0; i < kMediaFlags; ++i)
        settings.value(kMediaAssociationLine + i) =
            state.options.media_association_flags[static_cast<std::size_t>(i)];
    for (int i = 0; i < kSystemFlags; ++i)
        settings.value(kSystemAssociationLine + i) =
            state.options.system_association_flags[static_cast<std::size_t>(i)];
    // Only a failed write is logged; the model holds the collected values either way.
    if (!write_file_atomic(path, encode_settings(settings))) {
        qCWarning(lcSettings) << "could not write the settings:" << path;
        return false;
    }
    return true;
}

} // namespace qub
