/*
 * Reads config.ini into a Settings model and, as each value is read, into the player's state,
 * options, repeat controls and windows. SettingsText hands out the first 11 lines whole and then
 * fields ended by a comma or a line end. SettingsReader takes the values in file order, checks
 * each against its control's range and applies most at once; the 11 head lines are applied only
 * after every value passed. A missing file or the first fault calls recover, which puts back the
 * default skin, no current file and the default places. save_settings copies the live state back
 * into a Settings and writes it atomically.
 */
#include "app/settings/settings_reader.h"

#include "common/file_io.h"
#include "common/numbers.h"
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
constexpr int kWholeLines = kFirstValueLine - 1;
constexpr int kMediaFlags = 9;
constexpr int kSystemFlags = 3;

// What a value's control can hold.
enum class Kind { Check, Int16, Int32, KaraokeSpeed };

// Lines not listed here are checks accepting only 0 or 1. That covers every box and all twelve
// association flags.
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

bool holds(Kind kind, qint64 v) {
    switch (kind) {
    case Kind::Check:
        return v == 0 || v == 1;
    case Kind::Int16:
        return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
    case Kind::Int32:
        return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    case Kind::KaraokeSpeed:
        // The karaoke scroll bar's range. An empty field reads as 0, so it fails here.
        return v >= 100 && v <= 200;
    }
    // Reached by none of the four kinds; it gives the function a return after the switch.
    return false;
}

// A number written alone (blanks around it allowed): decimal, "&H" hexadecimal or "&O" octal.
// Anything else is text where a number is expected.
std::optional<double> strict_number(const QString& text) {
    // Accepts text such as "12", "-3." and ".5" with blanks around it. An exponent, a lone sign or
    // a lone dot does not match.
    static const QRegularExpression decimal(
        QStringLiteral(R"(^[ \t]*[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)[ \t]*$)"));
    static const QRegularExpression based(
        QStringLiteral(R"(^[ \t]*(?:&[Hh][0-9A-Fa-f]+|&[Oo][0-7]+)[ \t]*$)"));
    if (decimal.match(text).hasMatch())
        return text.trimmed().toDouble(); // correctly rounded, so floats read back exactly
    if (based.match(text).hasMatch())
        return leading_number(text);
    return std::nullopt;
}

std::optional<int> strict_int32(const QString& text) {
    const auto n = strict_number(text);
    // A result that is not finite is refused before rounding.
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    const qint64 v = nearest_int(*n);
    // Values that do not fit 32 bits are refused, not clamped.
    if (!holds(Kind::Int32, v))
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<float> strict_float(const QString& text) {
    const auto n = strict_number(text);
    // The finite check is made after conversion to float, so text like "1e39" written out as
    // digits, which fits a double but not a float, is refused.
    if (!n || !std::isfinite(static_cast<float>(*n)))
        return std::nullopt;
    return static_cast<float>(*n);
}

// The file's lines: first whole lines, then values, each ending at a comma or a line end.
class SettingsText {
public:
    explicit SettingsText(QStringView text) : lines_(split_lines(text)) {}

    // Each call moves to the next line. After the head lines, only field calls take lines.
    std::optional<QString> whole_line() {
        if (next_ >= lines_.size())
            return std::nullopt;
        return lines_[next_++];
    }

    std::optional<QString> field() {
        // A line is split only when the previous line's fields are used up. Example: lines "1,0"
        // and "1" give the values 1, 0 and 1.
        if (fields_.isEmpty()) {
            const auto line = whole_line();
            if (!line)
                return std::nullopt;
            // An empty line splits into one empty field, which take reads as 0.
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
    // model_ starts from the defaults, so a value that is never reached keeps its default.
    SettingsReader(const SettingsEnvironment& env, const SettingsRecords& records,
                   SettingsPort& windows)
        : env_(env), state_(records.state), options_(records.state.options),
          changes_(records.option_changes), repeat_(records.repeat), windows_(windows),
          model_(default_settings(env)) {}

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
        // The windows are placed in every case, with the model as read or recovered.
        windows_.place_windows(model_);
        return model_;
    }

private:
    static std::optional<QString> read_text(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // Only the first kReadLimit bytes are read. A read error is treated like a missing file.
        const QByteArray bytes = file.read(kReadLimit);
        if (file.error() != QFileDevice::NoError)
            return std::nullopt;
        return decode_text(bytes);
    }

    bool apply(QStringView text) {
        SettingsText in(text);
        // The head lines are only held here. A fault among the values therefore leaves them
        // unapplied.
        std::array<QString, kWholeLines> head;
        for (int i = 0; i < kWholeLines; ++i) {
            const auto line = in.whole_line();
            if (!line)
                return fault(i + 1);
            head[static_cast<std::size_t>(i)] = *line;
        }
        for (int line = kAlwaysOnTopLine; line <= kZipFolderLine; ++line) {
            if (!take_option(in, line))
                return false;
        }
        // The shaping in use is set only after both shaping lines, 17 and 18, are read.
        options_.shaping = options_.shaping_chosen;
        // The start windows are placed after the first ten values and before always-on-top takes
        // effect.
        windows_.place_start_windows();
        if (model_.value(kAlwaysOnTopLine) == 1) {
            changes_.set_always_on_top(true);
            windows_.hide_main_window();
        }

        // The order 22, 23, 24 must match the file, because each take consumes the next field.
        if (!take(in, kRepeatChoiceLine) || !take_option(in, kKaraokeOffLine) ||
            !take(in, kKaraokeSpeedLine))
            return false;
        options_.karaoke_speed = model_.value(kKaraokeSpeedLine);
        if (model_.value(kRepeatChoiceLine) != 0)
            repeat_.select_all();
        else
            repeat_.select_one();
        const bool repeat = model_.value(kRepeatLine) != 0;
        if (!repeat)
            state_.playback.repeat_index = 0;
        // The second argument is true when "全曲" is selected.
        repeat_.restore(repeat, !repeat_.one_selected());

        if (!take(in, kMixerDeviceLine))
            return false;
        int& mixer = model_.value(kMixerDeviceLine);
        // A negative mixer index becomes 0 in both the model and the options, so it is saved as 0.
        mixer = std::max(mixer, 0);
        options_.mixer_device_index = mixer;
        if (!take(in, kHourStyleLine))
            return false;
        options_.twelve_hour_clock = model_.value(kHourStyleLine) != 0;
        if (!take(in, kWeekdayLanguageLine))
            return false;
        options_.japanese_weekdays = model_.value(kWeekdayLanguageLine) != 0;

        // Meanwhile the association boxes' click handlers do nothing.
        options_.association_loading = true;
        // Twelve lines, 28 to 39: i from 0 to 8 are media flags and 9 to 11 system flags. The box
        // index passed to the windows counts across both.
        for (int i = 0; i < kMediaFlags + kSystemFlags; ++i) {
            const int line = kMediaAssociationLine + i;
            if (!take(in, line))
                return false;
            const bool on = model_.value(line) != 0;
            if (i < kMediaFlags)
                options_.media_associations[static_cast<std::size_t>(i)] = on;
            else
                options_.system_associations[static_cast<std::size_t>(i - kMediaFlags)] = on;
            windows_.set_association_box(i, on);
        }
        options_.association_loading = false;
        // The head lines are applied last, only after all 28 values have passed.
        return apply_whole_lines(head);
    }

    bool apply_whole_lines(const std::array<QString, kWholeLines>& head) {
        model_.skin_file_path = state_.skin.file_path = head[0];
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
        const auto field = in.field();
        if (!field)
            return fault(line);
        qint64 v = 0;
        // A blank field counts as 0 and still has to pass the kind check.
        if (!field->trimmed().isEmpty()) {
            const auto n = strict_number(*field);
            if (!n || !std::isfinite(*n))
                return fault(line);
            v = nearest_int(*n);
        }
        // Example: "2" on a check line faults. The cast below cannot narrow, since every kind's
        // range fits 32 bits.
        if (!holds(kind_of(line), v))
            return fault(line);
        model_.value(line) = static_cast<int>(v);
        return true;
    }

    // A box of the options dialog (lines 12 to 21 and 23) goes into the options as it is read;
    // "常に手前に表示", "リピート再生" and the ZIP dialog's line 21 are applied elsewhere.
    bool take_option(SettingsText& in, int line) {
        if (!take(in, line))
            return false;
        const bool on = model_.value(line) != 0;
        switch (line) {
        case kAutoPlayLine:
            options_.auto_play = on;
            break;
        case kTextAtOnceLine:
            options_.text_at_once = on;
            break;
        case kKeepAspectLine:
            options_.keep_aspect = on;
            break;
        case kMainShapingOffLine:
            options_.shaping_chosen.main_off = on;
            break;
        case kMovieShapingOffLine:
            options_.shaping_chosen.movie_off = on;
            break;
        case kExtensionFilterLine:
            options_.extension_filter = on;
            break;
        case kSmoothingLine:
            // Smoothing is set through the option changes, not written into the options directly.
            changes_.set_smoothing(on);
            break;
        case kKaraokeOffLine:
            options_.karaoke_off = on;
            break;
        default:
            break;
        }
        return true;
    }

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
        // The playlist width is not reset here, so a width read before a fault stays.
        const Settings defaults = default_settings(env_);
        model_.skin_file_path = state_.skin.file_path = defaults.skin_file_path;
        model_.skin_file_name = state_.skin.file_name = defaults.skin_file_name;
        // current_file_name needs no reset: it is set only by the head lines, and they are applied
        // only after every value has passed.
        model_.current_file = state_.playback.current_file = QString();
        model_.main_left = defaults.main_left;
        model_.main_top = defaults.main_top;
        model_.playlist_left = defaults.playlist_left;
        model_.playlist_top = defaults.playlist_top;
        model_.option_left = defaults.option_left;
        model_.option_top = defaults.option_top;
        // A fault among the association values must not leave their boxes dead for the run.
        options_.association_loading = false;
    }

    const SettingsEnvironment& env_;
    PlayerState& state_;
    OptionState& options_;
    OptionChanges& changes_;
    RepeatControls& repeat_;
    SettingsPort& windows_;
    Settings model_;
    int fault_line_ = 0;
};

} // namespace

Settings read_settings(const QString& path, const SettingsEnvironment& env,
                       const SettingsRecords& records, SettingsPort& windows) {
    // Each call builds a fresh reader, so nothing carries over from one read to the next.
    return SettingsReader(env, records, windows).read(path);
}

bool save_settings(const QString& path, Settings& settings, const PlayerState& state,
                   const RepeatControls& repeat, const SettingsPort& windows) {
    // store_places runs first; the value lines are then overwritten from the state.
    windows.store_places(settings);
    const OptionState& options = state.options;
    const std::pair<int, bool> boxes[] = {
        {kAlwaysOnTopLine, options.always_on_top},
        {kAutoPlayLine, options.auto_play},
        {kRepeatLine, repeat.repeat_on()},
        {kTextAtOnceLine, options.text_at_once},
        {kKeepAspectLine, options.keep_aspect},
        {kMainShapingOffLine, options.shaping_chosen.main_off},
        {kMovieShapingOffLine, options.shaping_chosen.movie_off},
        {kExtensionFilterLine, options.extension_filter},
        {kSmoothingLine, options.smoothing},
        {kRepeatChoiceLine, !repeat.one_selected()},
        {kKaraokeOffLine, options.karaoke_off},
        {kHourStyleLine, options.twelve_hour_clock},
        {kWeekdayLanguageLine, options.japanese_weekdays},
    };
    for (const auto& [line, on] : boxes)
        settings.value(line) = on ? 1 : 0;
    settings.value(kKaraokeSpeedLine) = options.karaoke_speed;
    settings.value(kMixerDeviceLine) = options.mixer_device_index;
    for (int i = 0; i < kMediaFlags; ++i)
        settings.value(kMediaAssociationLine + i) =
            options.media_associations[static_cast<std::size_t>(i)] ? 1 : 0;
    for (int i = 0; i < kSystemFlags; ++i)
        settings.value(kSystemAssociationLine + i) =
            options.system_associations[static_cast<std::size_t>(i)] ? 1 : 0;
    settings.skin_file_path = state.skin.file_path;
    settings.skin_file_name = state.skin.file_name;
    settings.current_file = state.playback.current_file;
    // The write is atomic, so a failed write leaves the previous config.ini whole.
    if (!write_file_atomic(path, encode_settings(settings))) {
        qCWarning(lcSettings) << "could not write the settings:" << path;
        return false;
    }
    return true;
}

} // namespace qub
