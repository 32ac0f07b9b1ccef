/*
 * Checks a parsed skin without loading it. A Checker turns parser notes, missing or unreadable
 * files, out-of-range face values, gaps in touch lines and a misplaced "#start_anime" into
 * problems, and picks a verdict. run() makes two passes over the directives. The first checks
 * files and collects the defined sequences and the face count. The second checks face values
 * against them, so a face value may name a sequence defined further down. The first fatal finding
 * fixes the verdict, and later ones only add problems.
 */
#include "skin/skin_check.h"

#include "skin/face_value.h"

#include <algorithm>
#include <set>

namespace qub {

namespace {

using namespace Qt::StringLiterals;

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

class Checker {
public:
    Checker(const ParsedSkin& skin, const PictureProbe& probe) : skin_(skin), probe_(probe) {}
    SkinCheck run();

private:
    enum class Need { Required, Frame, Font };

    // Prefixes the message with its severity word and keeps the fatal flag, so fatal problems can
    // be told apart from warnings.
    void problem(int line, const QString& message, bool fatal);
    void file(const SkinFileRef& ref, Need need);
    void face_value(int line, const QString& value);
    void touch_lines(const TouchDirective& touch);
    void directive(const SkinDirective& d);

    const ParsedSkin& skin_;
    const PictureProbe& probe_;
    SkinCheck out_;
    std::set<int> defined_;
    int face_count_ = 0;
};

void Checker::problem(int line, const QString& message, bool fatal) {
    out_.problems.push_back({line, (fatal ? u"error: "_s : u"warning: "_s) + message, fatal});
}

// The reason comes from the first failing test: an empty name, then an empty resolved path (taken
// as lying outside the skin folder), then the probe. An unreadable font file is not reported; only
// a missing one is.
void Checker::file(const SkinFileRef& ref, Need need) {
    const QString what = (need == Need::Font ? u"font file "_s : u"picture "_s) + quoted(ref.name);
    QString why;
    if (ref.name.isEmpty()) {
        why = (need == Need::Font ? u"font file"_s : u"picture"_s) + u" with no name";
    } else if (ref.path.isEmpty()) {
        why = what + u" lies outside the skin folder";
    } else {
        const PictureStatus status = probe_(ref.path);
        if (status == PictureStatus::Missing)
            why = what + u" is missing";
        else if (status == PictureStatus::Unreadable && need != Need::Font)
            why = what + u" cannot be read";
    }
    if (why.isEmpty())
        return;
    // Only Required pictures are fatal. A missing frame or font gets a warning, and the skin still
    // loads.
    if (need == Need::Frame)
        why += u" (that frame shows an empty face)";
    else if (need == Need::Font)
        why += u" (the font is not installed)";
    const bool fatal = need == Need::Required;
    problem(ref.line, why, fatal);
    // A fatal file problem turns Loads into LoadError but leaves an earlier Rejected or LoadError
    // as it is.
    if (fatal && out_.verdict == SkinVerdict::Loads)
        out_.verdict = SkinVerdict::LoadError;
}

void Checker::face_value(int line, const QString& value) {
    const FaceValue face = parse_face_value(value);
    // Face picture 0 is the empty picture, so only numbers above the count are reported.
    // face_count_ holds the count from the last "#face=" line in the file.
    if (face.picture && *face.picture > face_count_) {
        problem(line,
                u"face value " + quoted(value) + u" shows face picture " +
                    QString::number(*face.picture) + u" but the skin has " +
                    QString::number(face_count_),
                false);
    }
    // defined_ holds only sequences whose "#anime=" had at least one frame, so a frameless
    // sequence counts as undefined here.
    if (face.sequence && !defined_.contains(*face.sequence)) {
        problem(line,
                u"face value " + quoted(value) + u" names sequence " +
                    QString::number(*face.sequence) + u", which no \"#anime=\" defines",
                false);
    }
}

void Checker::touch_lines(const TouchDirective& touch) {
    for (std::size_t i = 0; i < touch.areas.size(); ++i) {
        const TouchArea& area = touch.areas[i];
        std::set<int> numbers;
        for (const TouchLine& line : area.lines)
            numbers.insert(line.number);
        const bool gapless =
            numbers.size() == static_cast<std::size_t>(area.line_count) &&
            (numbers.empty() || (*numbers.begin() == 1 && *numbers.rbegin() == area.line_count));
        if (!gapless) {
            problem(touch.line,
                    u"the lines of touch area " + QString::number(i + 1) +
                        u" are not numbered 01 to " + QString::number(area.line_count) +
                        u" without gaps: a touch may pick a line that is not there",
                    false);
        }
    }
}

void Checker::directive(const SkinDirective& d) {
    // A rejected "#system=" is fatal and sets Rejected, unless an earlier fatal file problem
    // already set LoadError.
    if (const auto* system = std::get_if<SystemDirective>(&d); system && system->rejected()) {
        problem(system->line, u"the skin needs a newer program: " + system->message(), true);
        if (out_.verdict == SkinVerdict::Loads)
            out_.verdict = SkinVerdict::Rejected;
    } else if (const auto* font = std::get_if<FontDirective>(&d)) {
        for (const SkinFileRef& ref : font->fonts)
            file(ref, Need::Font);
    } else if (const auto* anime = std::get_if<AnimeDirective>(&d)) {
        for (const SkinFileRef& ref : anime->frames)
            file(ref, Need::Frame);
    } else if (const auto* repeat = std::get_if<RepeatDirective>(&d)) {
        for (const SkinFileRef& ref : repeat->pictures)
            file(ref, Need::Required);
    } else if (const auto* mov = std::get_if<MovieFrameDirective>(&d)) {
        for (const SkinFileRef& ref : mov->pictures)
            file(ref, Need::Required);
    } else if (const auto* face = std::get_if<FaceDirective>(&d)) {
        for (const SkinFileRef& ref : face->pictures)
            file(ref, Need::Required);
    } else if (const auto* images = std::get_if<ButtonImageDirective>(&d)) {
        for (const ButtonPictures& button : images->buttons) {
            file(button.normal, Need::Required);
            file(button.pressed, Need::Required);
        }
    } else if (const auto* seekbar = std::get_if<SeekbarDirective>(&d)) {
        file(seekbar->bar, Need::Required);
        file(seekbar->knob.normal, Need::Required);
        file(seekbar->knob.pressed, Need::Required);
    } else if (const auto* button = std::get_if<WindowButtonDirective>(&d)) {
        file(button->pictures.normal, Need::Required);
        file(button->pictures.pressed, Need::Required);
    } else if (const auto* form = std::get_if<FormDirective>(&d)) {
        file(form->picture, Need::Required);
    } else if (const auto* icon = std::get_if<IconDirective>(&d)) {
        file(icon->icon, Need::Required);
    }
}

SkinCheck Checker::run() {
    if (!skin_.is_skin) {
        // A file that is not a skin gets only this one problem; nothing else is checked.
        problem(1, u"the first field is not \"#qubskin\": this is no skin file"_s, true);
        out_.verdict = SkinVerdict::Rejected;
        return std::move(out_);
    }
    // The parser's notes become warnings at their own lines.
    for (const SkinProblem& note : skin_.notes)
        problem(note.line, note.message, false);

    // start ends up pointing at the last "#start_anime". A later "#start_anime" clears
    // anime_after_start, so only "#anime=" lines after the last one count. anime_before_start is
    // set only by lines read before the first "#start_anime".
    const StartAnimeDirective* start = nullptr;
    bool anime_before_start = false;
    bool anime_after_start = false;
    for (const SkinDirective& d : skin_.directives) {
        directive(d);
        if (const auto* anime = std::get_if<AnimeDirective>(&d)) {
            if (anime->frame_count > 0)
                defined_.insert(anime->sequence);
            (start ? anime_after_start : anime_before_start) = true;
        } else if (const auto* s = std::get_if<StartAnimeDirective>(&d)) {
            start = s;
            anime_after_start = false;
        } else if (const auto* face = std::get_if<FaceDirective>(&d)) {
            face_count_ = static_cast<int>(face->pictures.size());
        }
    }
    // The parser's load error is added after the directive problems. It sets LoadError only when
    // no earlier fatal problem set the verdict.
    if (skin_.load_error) {
        problem(skin_.load_error->line, skin_.load_error->message, true);
        if (out_.verdict == SkinVerdict::Loads)
            out_.verdict = SkinVerdict::LoadError;
    }

    // What the face will do is known only once the whole file is read.
    if (start && !anime_after_start) {
        problem(start->line,
                anime_before_start
                    ? u"\"#start_anime\" comes after the \"#anime=\" lines it should start: the "
                      u"face does not animate after loading"_s
                    : u"no \"#anime=\" line follows \"#start_anime\": the face does not animate "
                      u"after loading"_s,
                false);
    } else if (start && !defined_.contains(start->sequence)) {
        // This is reached only when "#anime=" lines do follow. The named sequence must still be
        // one with frames, wherever in the file it was defined.
        problem(start->line,
                u"\"#start_anime\" names sequence " + QString::number(start->sequence) +
                    u", which no \"#anime=\" defines",
                false);
    }
    // This second pass runs after defined_ and face_count_ are complete, so face values are judged
    // against the whole file.
    for (const SkinDirective& d : skin_.directives) {
        if (const auto* event = std::get_if<EventDirective>(&d)) {
            face_value(event->line, event->face);
        } else if (const auto* clock = std::get_if<ClockDirective>(&d)) {
            face_value(clock->line, clock->face);
        } else if (const auto* beat = std::get_if<BeatDirective>(&d)) {
            face_value(beat->line, beat->face);
            // This is in addition to the range checks above. A beat face that is only a picture,
            // or that asks for nothing, gets one more warning.
            if (!parse_face_value(beat->face).sequence) {
                problem(beat->line,
                        u"beat face " + quoted(beat->face) +
                            u" names no sequence: the face only moves to the beat while a "
                            u"sequence runs, and a still picture stops it"_s,
                        false);
            }
        } else if (const auto* touch = std::get_if<TouchDirective>(&d)) {
            touch_lines(*touch);
            for (const TouchArea& area : touch->areas) {
                for (const TouchLine& line : area.lines)
                    face_value(line.line, line.face);
            }
        }
    }
    // The sort is stable so that findings on one line keep the order in which they were found, for
    // example a missing frame before a bad face value.
    std::stable_sort(out_.problems.begin(), out_.problems.end(),
                     [](const SkinProblem& a, const SkinProblem& b) { return a.line < b.line; });
    return std::move(out_);
}

} // namespace

// A fresh Checker is made on each call, so defined sequences and face counts never carry over from
// one skin to the next.
SkinCheck check_skin(const ParsedSkin& skin, const PictureProbe& probe) {
    return Checker(skin, probe).run();
}

} // namespace qub
