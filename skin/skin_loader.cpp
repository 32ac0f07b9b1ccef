/*
 * Loads a skin file into the running player and falls back to the default skin when the chosen one
 * cannot be used. load_skin clears what the last skin set and calls try_load in a loop. try_load
 * reads and parses the file, then apply hands each directive in file order to apply_one, which
 * passes it on to the window, face animator, touch areas, skin tables or shared skin state. A
 * clean load ends in finish, which shows the window. A load error ends the program, and a default
 * skin that is missing or invalid ends in give_up.
 */
#include "skin/skin_loader.h"

#include "common/text_util.h"
#include "skin/face_animator.h"
#include "skin/touch_areas.h"

#include <QFileInfo>

namespace qub {

namespace {

const QString kMissing = QStringLiteral("設定されたスキンがありません。");
const QString kInvalid = QStringLiteral("設定されたスキンが不正です");
const QString kFallingBack = QStringLiteral("デフォルトスキン Now Loading...");
const QString kDefaultInvalid = QStringLiteral("デフォルトスキンが不正です");
const QString kDefaultMissing = QStringLiteral("デフォルトスキンがありません");
// The file name stored whenever the loader switches to the default skin; it matches the last part
// of default_skin_path.
const QString kDefaultName = QStringLiteral("default.qsf");

// Splits the packed value with skin_colour; for example 197121 = 1 + 256 × 2 + 65536 × 3 gives red
// 1, green 2, blue 3.
QColor colour_of(qint64 value) {
    const RgbColour rgb = skin_colour(value);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Overloaded lambdas for std::visit.
template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
// The deduction guide lets Overloaded{...} take its base types from the lambdas passed in, so
// apply_one never names them.
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

SkinLoader::SkinLoader(const SkinLoaderState& state, SkinTables& tables, FaceAnimator& face,
                       TouchAreas& touch, SkinWindow& window)
    : state_(state), tables_(tables), face_(face), touch_(touch), window_(window) {}

QString SkinLoader::default_skin_path() const {
    return state_.places.program_file(QStringLiteral("skin/default/default.qsf"));
}

// Clears what a previous skin may have set, so the new file's directives start from a blank state.
// start_sequence_seen_ goes back to false, so an "#anime=" read before this file's "#start_anime"
// only defines a sequence. tables_ = {} empties the movie frames, beat face and good-night text.
void SkinLoader::reset() {
    window_.let_events_run();
    start_sequence_seen_ = false;
    state_.skin.loading_flag = true;
    state_.skin.time_without_length = false;
    face_.set_animation_wait(FaceAnimator::kDefaultAnimationWait);
    window_.reset_controls();
    face_.reset();
    touch_.clear();
    state_.skin.adjust_texts = {};
    tables_ = {};
    state_.skin.stick_to_bottom = false;
}

// The default skin cannot be used: the log turns red and a click on it ends the program.
void SkinLoader::give_up(const QString& line) {
    window_.log(line);
    window_.set_log_red();
    window_.set_load_failed();
}

// Tells apart four results. A path that is not a regular file is missing. An unreadable file, a
// file without the magic, or one refused by "#system=" is invalid. A failed directive or a parser
// load_error is a load error. In every case, directives applied before the stop stay applied.
SkinLoader::Attempt SkinLoader::try_load(const QString& path) {
    if (!QFileInfo(path).isFile())
        return Attempt::missing;
    const std::optional<ParsedSkin> skin = read_skin_file(path);
    // A file that cannot be read counts as one that is no skin.
    if (!skin || !skin->is_skin)
        return Attempt::invalid;
    switch (apply(*skin)) {
    case Outcome::loaded:
        return Attempt::loaded;
    case Outcome::load_error:
        return Attempt::load_error;
    case Outcome::rejected:
        break;
    }
    return Attempt::invalid;
}

// Records the new path and name and sets the changed flag before loading. A fallback inside
// load_skin then overwrites the path with the default skin's.
void SkinLoader::change_skin(const QString& path) {
    window_.show_loading_window();
    state_.skin.file_path = path;
    state_.skin.file_name = QFileInfo(path).fileName();
    state_.skin.changed_flag = true;
    load_skin();
}

// Each pass tries the current path. Missing or invalid switches to the default skin and loops once
// more, unless the default file is not there. An invalid default gives up at once, so the loop
// cannot repeat on the same file.
void SkinLoader::load_skin() {
    reset();
    for (;;) {
        // Taken before the attempt, because the fallback step below rewrites file_path.
        const bool is_default = state_.skin.file_path == default_skin_path();
        switch (try_load(state_.skin.file_path)) {
        case Attempt::loaded:
            finish();
            return;
        case Attempt::load_error:
            load_error();
            return;
        case Attempt::missing:
            window_.log(kMissing);
            window_.log(kFallingBack);
            break;
        case Attempt::invalid:
            // A default skin that is no skin, or needs a newer program, cannot be fallen back
            // from: trying it again would only loop.
            if (is_default) {
                give_up(kDefaultInvalid);
                return;
            }
            window_.log(kInvalid);
            window_.log(kFallingBack);
            break;
        }
        window_.let_events_run();
        // Later attempts, and the path kept in state, now name the default skin.
        state_.skin.file_path = default_skin_path();
        state_.skin.file_name = kDefaultName;
        if (!QFileInfo(state_.skin.file_path).isFile()) {
            give_up(kDefaultMissing);
            return;
        }
    }
}

// "#system=" is handled here and not in apply_one, because a version refusal must end as rejected,
// which falls back to the default skin. A failing directive ends as load_error, which ends the
// program. The parser's own load_error counts only after every parsed directive has been applied.
SkinLoader::Outcome SkinLoader::apply(const ParsedSkin& skin) {
    for (const SkinDirective& directive : skin.directives) {
        if (const auto* system = std::get_if<SystemDirective>(&directive)) {
            if (system->rejected()) {
                window_.show_message(system->message(), 16, QString::fromUtf16(kVersionErrorTitle));
                return Outcome::rejected;
            }
            continue;
        }
        if (!apply_one(directive))
            return Outcome::load_error;
    }
    return skin.load_error ? Outcome::load_error : Outcome::loaded;
}

// Returns false only when one of the window setters or the movie-frame loading reports a failure.
// The other directives only store values and always succeed.
bool SkinLoader::apply_one(const SkinDirective& directive) {
    return std::visit(
        Overloaded{
            [](const SystemDirective&) { return true; },
            [this](const FormDirective& d) { return window_.set_background(d.picture.path); },
            [this](const FontDirective& d) {
                for (const SkinFileRef& font : d.fonts)
                    window_.install_font(font.path);
                return true;
            },
            [this](const AnimeWaitDirective& d) {
                face_.set_animation_wait(d.seconds);
                return true;
            },
            [this](const RepeatDirective& d) {
                std::array<QString, 6> paths;
                for (size_t i = 0; i < paths.size(); ++i)
                    paths[i] = d.pictures[i].path;
                return window_.set_repeat_button(d.position, paths);
            },
            [this](const SeekbarDirective& d) {
                return window_.set_seek_bar(d.position, d.bar.path, d.knob.normal.path,
                                            d.knob.pressed.path);
            },
            [this](const TimeFlagDirective& d) {
                state_.skin.time_without_length = d.value != 0;
                return true;
            },
            [this](const UnderstickDirective&) {
                state_.skin.stick_to_bottom = true;
                return true;
            },
            [this](const TouchDirective& d) {
                touch_.set_areas(d);
                for (const TouchArea& area : d.areas)
                    window_.add_touch_area(area.rect);
                return true;
            },
            [this](const AdjustDirective& d) {
                state_.skin.adjust_texts = d.texts;
                return true;
            },
            [this](const WindowButtonDirective& d) {
                return window_.set_window_button(d.button, d.position, d.pictures.normal.path,
                                                 d.pictures.pressed.path);
            },
            [this](const StartAnimeDirective& d) {
                // Picks the sequence that later "#anime=" directives start. Once this has been
                // seen, each "#anime=" after it calls start on the animator as soon as its
                // sequence is defined.
                start_sequence_seen_ = true;
                face_.set_animation_sequence(d.sequence);
                return true;
            },
            [this](const AnimeDirective& d) {
                face_.define_sequence(d);
                if (start_sequence_seen_)
                    face_.start();
                return true;
            },
            [this](const MovieFrameDirective& d) {
                // All nine frames must decode. The first null image stops the loop with false, and
                // the frames read before it stay in the table.
                for (size_t i = 0; i < d.pictures.size(); ++i) {
                    tables_.movie_frames[i] = QImage(d.pictures[i].path);
                    if (tables_.movie_frames[i].isNull())
                        return false;
                }
                return true;
            },
            [this](const IconDirective& d) { return window_.set_window_icon(d.icon.path); },
            [this](const FaceDirective& d) {
                QStringList paths;
                for (const SkinFileRef& picture : d.pictures)
                    paths.append(picture.path);
                // The animator is told how many face names the skin gave, before the window loads
                // them, so the count stands even when set_face_pictures fails.
                face_.set_face_picture_count(static_cast<int>(paths.size()));
                return window_.set_face_pictures(paths);
            },
            [this](const ButtonImageDirective& d) {
                // Button i takes slots 2i (normal) and 2i+1 (pressed); for example kStopb, value
                // 2, fills slots 4 and 5.
                std::array<QString, 16> paths;
                for (size_t i = 0; i < d.buttons.size(); ++i) {
                    paths[2 * i] = d.buttons[i].normal.path;
                    paths[2 * i + 1] = d.buttons[i].pressed.path;
                }
                return window_.set_transport_pictures(paths);
            },
            [this](const TextDirective& d) {
                window_.set_speech_area(d.rect, colour_of(d.colour), d.font_size);
                return true;
            },
            [this](const NumberDirective& d) {
                window_.set_number_display(d.rect, colour_of(d.colour), d.font_name, d.font_size);
                return true;
            },
            [this](const FacePositionDirective& d) {
                window_.set_face_position(d.position);
                return true;
            },
            [this](const ButtonPositionDirective& d) {
                window_.place_transport_buttons(d.positions);
                return true;
            },
            [this](const EventDirective& d) {
                // SkinEvent values equal the player state's event constants, so the enum value is
                // used directly as the index into event_faces and event_texts.
                const auto event = static_cast<size_t>(d.event);
                state_.skin.event_faces[event] = d.face;
                state_.skin.event_texts[event] = d.text;
                return true;
            },
            [this](const ClockDirective& d) {
                if (d.which == ClockAnnouncement::Time) {
                    state_.skin.time_face = d.face;
                    state_.skin.time_texts = {d.before, d.after};
                } else {
                    state_.skin.date_face = d.face;
                    state_.skin.date_texts = {d.before, d.after};
                }
                return true;
            },
            [this](const VersionTextDirective& d) {
                state_.skin.version_text = d.text;
                return true;
            },
            [this](const BeatDirective& d) {
                tables_.beat_face = d.face;
                return true;
            },
            [this](const GoodNightDirective& d) {
                tables_.good_night_text = d.text;
                return true;
            },
        },
        directive);
}

// Points the stored skin back at the default file before ending the program, so that stored path
// names the default skin and not the one that failed.
void SkinLoader::load_error() {
    window_.show_message(QStringLiteral("ロードエラーが発生しました。終了します。\r\n"
                                        "このソフトを再起動してもこのエラーが出る場合、"
                                        "再インストールしてください。"),
                         48, QStringLiteral("エラー"));
    state_.skin.file_path = default_skin_path();
    state_.skin.file_name = kDefaultName;
    window_.end_program();
}

void SkinLoader::finish() {
    window_.let_events_run();
    window_.refresh_movie_window();
    // With "#tm_flag=" non-zero the display starts at "0:00"; otherwise the current track length
    // is added, as in "0:00/" followed by time_text(track_length).
    window_.set_number_text(state_.skin.time_without_length
                                ? QStringLiteral("0:00")
                                : QStringLiteral("0:00/") +
                                      time_text(state_.playback.track_length));
    window_.shape_and_show();
}

} // namespace qub
