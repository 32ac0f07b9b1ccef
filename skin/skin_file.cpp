/*
 * Reads a skin file: decodes its bytes, cuts the text into fields and turns each recognised
 * directive into a typed SkinDirective. SkinParser::run checks the first field, then matches each
 * field against kDirectives. The matched reader pulls as many further fields as its directive
 * takes, so the next name is looked for only after those values are used up. Unknown fields get a
 * misspelling note and are skipped one at a time. Running out of data or passing a hard limit
 * throws StopReading, which becomes the load error.
 */
#include "skin/skin_file.h"

#include "common/file_io.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "common/text_util.h"
#include "skin/field_reader.h"

#include <algorithm>
#include <array>

namespace qub {

using namespace Qt::StringLiterals;

// Red sits in the lowest byte: 0x332211 gives red 0x11, green 0x22 and blue 0x33.
RgbColour skin_colour(qint64 value) {
    return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>((value >> 16) & 0xFF)};
}

QString SystemDirective::message() const {
    // The field's characters from the ninth up to the last two, a comma, the last two.
    const qsizetype middle = std::max<qsizetype>(0, field.size() - 10);
    return u"このスキンは Version" + field.mid(8, middle) + u',' + field.right(2) +
           u" 以上専用です。";
}

// Every directive struct has a line member, so one generic visitor returns it for any alternative.
int directive_line(const SkinDirective& directive) {
    return std::visit([](const auto& d) { return d.line; }, directive);
}

namespace {

constexpr QStringView kMagic = u"#qubskin";
constexpr QStringView kSectionEnd = u"#/";
constexpr QStringView kHalfEnd = u"%";
constexpr QStringView kTouchLinesEnd = u"%/";

// Letters to insert, delete, replace or swap with a neighbour to turn a into b; both are
// directive-sized (at most kMaxWord letters).
constexpr qsizetype kMaxWord = 24;
// Optimal string alignment distance over a fixed table: "#fomr=" against "#form=" is 1, one swap
// of neighbours. The caller calls it only when head is within two letters of a name's length, and
// the longest name has 14 letters, so both strings fit the table.
qsizetype edit_distance(QStringView a, QStringView b) {
    std::array<std::array<qsizetype, kMaxWord + 1>, kMaxWord + 1> d; // filled before it is read
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min(std::min(d[i - 1][j], d[i][j - 1]) + 1,
                               d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1));
            // This extra step counts a swap of two neighbouring letters as one edit rather than
            // two replacements.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

// Reading stops: the message becomes the load error.
struct StopReading {
    SkinProblem problem;
};

QString quoted(QStringView text) {
    return u'"' + text.toString() + u'"';
}

// Holds the field reader, the parse result and the directive being read. run drives the loop, and
// every read_ member appends at most one directive, pushed only once all its values are read.
class SkinParser {
public:
    SkinParser(const QString& text, const QString& skin_folder)
        : reader_(text), folder_(skin_folder) {}

    ParsedSkin run();

private:
    // A whole name must equal the field. Any other name need only start the field, and the rest of
    // the field is handed over as glued, for example "a.bmp" from "#form=a.bmp".
    struct Directive {
        QStringView name;
        bool whole;
        void (*read)(SkinParser& parser, const SkinField& field, const QString& glued);
    };
    static const Directive kDirectives[];

    // Entries of the directive table.
    template <void (SkinParser::*read)(const SkinField&, const QString&)>
    static void call(SkinParser& parser, const SkinField& field, const QString& glued) {
        (parser.*read)(field, glued);
    }
    template <WindowButton button>
    static void window_button(SkinParser& parser, const SkinField& field, const QString& glued) {
        parser.read_window_button(field, glued, button);
    }
    template <SkinEvent which>
    static void event(SkinParser& parser, const SkinField& field, const QString&) {
        parser.read_event(field, which);
    }
    template <ClockAnnouncement which>
    static void clock(SkinParser& parser, const SkinField& field, const QString&) {
        parser.read_clock(field, which);
    }

    const Directive* match(const QString& field) const;
    void note(int line, const QString& message) { out_.notes.push_back({line, message, false}); }
    void note_misspelling(const SkinField& field);

    // Values: each read ends the file's reading with a load error when no data is left.
    [[noreturn]] void unfinished() const;
    SkinField value();
    int whole() { return whole_int(value().text); }
    QPoint point() { return point(value().text); }
    // X (glued or the next field), Y, W and H.
    // Pixels, held to a range where rectangle arithmetic cannot overflow.
    static int pixels(const QString& text) {
        // kLimit is 2^24, so a coordinate plus a size stays within 2^25, far inside int.
        constexpr int kLimit = 1 << 24;
        return std::clamp(whole_int(text), -kLimit, kLimit);
    }
    // X comes from the text given, which is the glued text or a field already read; Y comes from
    // the next field.
    QPoint point(const QString& x) {
        const int left = pixels(x);
        return {left, pixels(value().text)};
    }
    // The fields are read in file order: X (given), Y, W, then H.
    QRect rect(const QString& x) {
        const QPoint at = point(x);
        const int w = pixels(value().text);
        return {at.x(), at.y(), w, pixels(value().text)};
    }
    // The name is kept as written, for messages. The resolved path is what gets probed, and the
    // checker reads an empty path as lying outside the skin folder.
    SkinFileRef file(const SkinField& field) const {
        return {field.text, resolve_inside(folder_, field.text), field.line};
    }
    SkinFileRef file() { return file(value()); }
    // The normal picture is the earlier field and the pressed picture the next one.
    ButtonPictures pictures() {
        SkinFileRef normal = file();
        return {normal, file()};
    }
    QString section(QStringView end);

    void read_system(const SkinField& field, const QString& glued);
    void read_form(const SkinField& field, const QString& glued);
    void read_font(const SkinField& field, const QString& glued);
    void read_animewait(const SkinField& field, const QString& glued);
    void read_repeat(const SkinField& field, const QString& glued);
    void read_seekbar(const SkinField& field, const QString& glued);
    void read_tm_flag(const SkinField& field, const QString& glued);
    void read_understick(const SkinField& field, const QString& glued);
    void read_touch(const SkinField& field, const QString& glued);
    void read_adjust(const SkinField& field, const QString& glued);
    void read_start_anime(const SkinField& field, const QString& glued);
    void read_anime(const SkinField& field, const QString& glued);
    void read_mov(const SkinField& field, const QString& glued);
    void read_icon(const SkinField& field, const QString& glued);
    void read_face(const SkinField& field, const QString& glued);
    void read_buttonimage(const SkinField& field, const QString& glued);
    void read_text(const SkinField& field, const QString& glued);
    void read_number(const SkinField& field, const QString& glued);
    void read_faceposition(const SkinField& field, const QString& glued);
    void read_buttonposition(const SkinField& field, const QString& glued);
    void read_version(const SkinField& field, const QString& glued);
    void read_beat(const SkinField& field, const QString& glued);
    void read_goodnight(const SkinField& field, const QString& glued);

    void read_window_button(const SkinField& field, const QString& glued, WindowButton button);
    void read_event(const SkinField& field, SkinEvent event);
    void read_clock(const SkinField& field, ClockAnnouncement which);
    TouchArea read_touch_area();

    FieldReader reader_;
    QString folder_;
    ParsedSkin out_;
    // unfinished() names this directive, and current_line_ gives its line.
    const Directive* current_ = nullptr; // the directive whose values are being read
    int current_line_ = 0;
    // This allows one "#touch" per file; a second one stops reading.
    bool touch_seen_ = false;
};

// match returns the first entry the field fits. No entry's name is a prefix of another's, so the
// order only affects which near name a misspelling note offers first.
const SkinParser::Directive SkinParser::kDirectives[] = {
    {u"#system=", false, &call<&SkinParser::read_system>},
    {u"#form=", false, &call<&SkinParser::read_form>},
    {u"#font", true, &call<&SkinParser::read_font>},
    {u"#animewait=", false, &call<&SkinParser::read_animewait>},
    {u"#repeat=", false, &call<&SkinParser::read_repeat>},
    {u"#seekbar=", false, &call<&SkinParser::read_seekbar>},
    {u"#tm_flag=", false, &call<&SkinParser::read_tm_flag>},
    {u"#understick", true, &call<&SkinParser::read_understick>},
    {u"#touch", true, &call<&SkinParser::read_touch>},
    {u"#adjust=", false, &call<&SkinParser::read_adjust>},
    {u"#vskin=", false, &window_button<WindowButton::SkinVersion>},
    {u"#start_anime", true, &call<&SkinParser::read_start_anime>},
    {u"#anime=", false, &call<&SkinParser::read_anime>},
    {u"#mov=", false, &call<&SkinParser::read_mov>},
    {u"#icon=", false, &call<&SkinParser::read_icon>},
    {u"#min=", false, &window_button<WindowButton::Minimise>},
    {u"#exit=", false, &window_button<WindowButton::Exit>},
    {u"#menu=", false, &window_button<WindowButton::Menu>},
    {u"#face=", false, &call<&SkinParser::read_face>},
    {u"#buttonimage", false, &call<&SkinParser::read_buttonimage>},
    {u"#text=", false, &call<&SkinParser::read_text>},
    {u"#number=", false, &call<&SkinParser::read_number>},
    {u"#faceposition=", false, &call<&SkinParser::read_faceposition>},
    {u"#buttonposition", false, &call<&SkinParser::read_buttonposition>},
    {u"#error", false, &event<SkinEvent::Error>},
    {u"#time", false, &clock<ClockAnnouncement::Time>},
    {u"#date", false, &clock<ClockAnnouncement::Date>},
    {u"#play", false, &event<SkinEvent::Play>},
    {u"#pause", false, &event<SkinEvent::Pause>},
    {u"#stop", false, &event<SkinEvent::Stop>},
    {u"#version", false, &call<&SkinParser::read_version>},
    {u"#beat=", false, &call<&SkinParser::read_beat>},
    {u"#goodnight", false, &call<&SkinParser::read_goodnight>},
};

const SkinParser::Directive* SkinParser::match(const QString& field) const {
    for (const Directive& d : kDirectives) {
        if (d.whole ? field == d.name : field.startsWith(d.name))
            return &d;
    }
    return nullptr;
}

ParsedSkin SkinParser::run() {
    // An empty text or a wrong first field means this is no skin. The result is returned with
    // is_skin false and nothing more is read.
    const std::optional<SkinField> first = reader_.next_field();
    out_.is_skin = first && first->text == kMagic;
    if (!out_.is_skin)
        return std::move(out_);
    try {
        while (!reader_.at_end()) {
            // at_end was checked just above, so next_field has data to return here.
            const SkinField field = *reader_.next_field();
            current_ = match(field.text);
            if (!current_) {
                // Only this one field is skipped. Fields meant as its values are then tried as
                // directive names in turn, and each is skipped or matched on its own.
                note_misspelling(field);
                continue;
            }
            current_line_ = field.line;
            // The glued text is the rest of the field after the matched name, so a field that is
            // exactly the name gives an empty glued text.
            current_->read(*this, field, field.text.mid(current_->name.size()));
        }
    } catch (const StopReading& stop) {
        // Directives read before the stop stay in the result. The half-read directive is lost,
        // because its reader had not pushed it yet.
        out_.load_error = stop.problem;
    }
    return std::move(out_);
}

void SkinParser::unfinished() const {
    throw StopReading{{current_line_,
                       u"the file ends inside " + quoted(current_->name) +
                           u" before all its values or its end field were read",
                       true}};
}

SkinField SkinParser::value() {
    std::optional<SkinField> field = reader_.next_field();
    if (!field)
        unfinished();
    return std::move(*field);
}

// Collects fields up to the end field and joins them with CR LF. Empty fields before the first
// non-empty one are dropped, and later empty ones stay as blank lines: "", "a", "", "b", "#/"
// gives "a\r\n\r\nb". A comma in unquoted text also splits it, so the parts end up on separate
// lines.
QString SkinParser::section(QStringView end) {
    QString text;
    bool started = false;
    for (;;) {
        const SkinField field = value();
        if (field.text == end)
            return text;
        if (started) {
            text += u"\r\n" + field.text;
        } else if (!field.text.isEmpty()) {
            text = field.text;
            started = true;
        }
    }
}

// A field that starts like a directive but matches none is skipped; tell the author when it
// is one or two letters away from a real one.
void SkinParser::note_misspelling(const SkinField& field) {
    const QString& text = field.text;
    // Fields that do not start with '#', and the two known non-directive markers, get no note.
    if (!text.startsWith(u'#') || text == kSectionEnd || text == kMagic)
        return;
    const qsizetype equals = text.indexOf(u'=');
    // The head is lower-cased up to and including the first '=', so "#FORM=x.bmp" becomes "#form="
    // and is caught below as a wrong case.
    const QString head = (equals < 0 ? text : text.left(equals + 1)).toLower();
    for (const Directive& d : kDirectives) {
        const QStringView name = d.name; // directive names are lower case
        const bool wrong_case = d.whole ? head == name : head.startsWith(name);
        // Names of seven or more letters allow two edits and shorter ones allow one: "#tiem" is
        // one swap from "#time" and gets a note.
        const qsizetype allowed = name.size() >= 7 ? 2 : 1;
        const bool near =
            std::abs(head.size() - name.size()) <= allowed && edit_distance(head, name) <= allowed;
        // Only the first table entry within reach is named, and then the search ends.
        if (wrong_case || near) {
            note(field.line, quoted(text) + u" is no directive (is it " + quoted(d.name) +
                                 u"?); it and the values after it are skipped");
            return;
        }
    }
}

void SkinParser::read_system(const SkinField& field, const QString& glued) {
    // The whole field text is kept for message(), and the number after "#system=" is read from the
    // glued text.
    out_.directives.push_back(SystemDirective{field.line, field.text, leading_number(glued)});
}

void SkinParser::read_form(const SkinField& field, const QString& glued) {
    out_.directives.push_back(FormDirective{field.line, file({glued, field.line})});
}

// Font names are read as whole lines, so they may hold commas. Only a line that is exactly "#/"
// ends the list, and empty lines are skipped.
void SkinParser::read_font(const SkinField& field, const QString&) {
    FontDirective font{field.line, {}};
    for (;;) {
        const std::optional<SkinField> line = reader_.next_line();
        if (!line)
            unfinished();
        if (line->text == kSectionEnd)
            break;
        if (!line->text.isEmpty())
            font.fonts.push_back(file(*line));
    }
    out_.directives.push_back(std::move(font));
}

void SkinParser::read_animewait(const SkinField& field, const QString& glued) {
    out_.directives.push_back(AnimeWaitDirective{field.line, whole_int(glued)});
}

void SkinParser::read_repeat(const SkinField& field, const QString& glued) {
    // X is glued to "#repeat=" and Y is the next field. Then one picture is read per slot of the
    // fixed pictures array.
    RepeatDirective repeat{field.line, point(glued), {}};
    for (SkinFileRef& picture : repeat.pictures)
        picture = file();
    out_.directives.push_back(std::move(repeat));
}

void SkinParser::read_seekbar(const SkinField& field, const QString& glued) {
    SeekbarDirective seekbar{field.line, point(glued), {}, {}};
    seekbar.bar = file();
    seekbar.knob = pictures();
    out_.directives.push_back(std::move(seekbar));
}

void SkinParser::read_tm_flag(const SkinField& field, const QString& glued) {
    out_.directives.push_back(TimeFlagDirective{field.line, whole_int(glued)});
}

void SkinParser::read_understick(const SkinField& field, const QString&) {
    out_.directives.push_back(UnderstickDirective{field.line});
}

void SkinParser::read_touch(const SkinField& field, const QString&) {
    if (touch_seen_)
        throw StopReading{{field.line, u"a second \"#touch\": a skin has one at most"_s, true}};
    touch_seen_ = true;
    const int count = whole();
    // A count above the limit stops reading. A count below 1 reads no areas and only adds a note.
    if (count > kMaxTouchAreas) {
        throw StopReading{{field.line,
                           u"\"#touch\" names " + QString::number(count) +
                               u" touch areas; at most 99 are allowed",
                           true}};
    }
    if (count < 1)
        note(field.line, u"\"#touch\" defines no touch area"_s);
    TouchDirective touch{field.line, {}};
    for (int i = 0; i < count; ++i)
        touch.areas.push_back(read_touch_area());
    out_.directives.push_back(std::move(touch));
}

TouchArea SkinParser::read_touch_area() {
    // The field is still consumed, so the rectangle is read from the field after it.
    value(); // the area's name is not used
    TouchArea area;
    area.rect = rect(value().text);
    const SkinField kind = value();
    area.kind = whole_int(kind.text);
    // The area is still stored whatever its kind, with only a note for a kind other than 0 or 1.
    if (area.kind != 0 && area.kind != 1) {
        note(kind.line, u"touch kind " + QString::number(area.kind) +
                            u" is neither 0 (click) nor 1 (double click): the area never answers");
    }
    for (;;) {
        const SkinField line = value();
        if (line.text == kTouchLinesEnd)
            break;
        const int number = whole_int(QStringView(line.text).left(2));
        // Any number outside 0 to kMaxTouchLine stops reading. 0 is kept, with only a note.
        if (number < 0 || number > kMaxTouchLine) {
            throw StopReading{
                {line.line,
                 u"touch line number " + QString::number(number) + u" is outside 01 to 99", true}};
        }
        if (number == 0)
            note(line.line, u"touch line 00 is never picked (lines count from 01)"_s);
        QString text = line.text.mid(3);
        text.replace(u"\\n"_s, u"\r\n"_s);
        // The field after each line holds that line's face value. line_count counts every line
        // read, duplicates included, which the checker relies on.
        area.lines.push_back({line.line, number, text, value().text});
        ++area.line_count;
    }
    return area;
}

void SkinParser::read_adjust(const SkinField& field, const QString& glued) {
    // The first text is the glued one, and each further slot of the fixed array takes the next
    // field.
    AdjustDirective adjust{field.line, {glued}};
    for (std::size_t i = 1; i < adjust.texts.size(); ++i)
        adjust.texts[i] = value().text;
    out_.directives.push_back(std::move(adjust));
}

void SkinParser::read_window_button(const SkinField& field, const QString& glued,
                                    WindowButton button) {
    WindowButtonDirective d{field.line, button, {}, {}};
    const SkinField first{glued, field.line};
    // The menu button reads its position first (X glued) and then its two pictures. The other
    // buttons take the normal picture from the glued text, then the pressed picture, then X and Y.
    if (button == WindowButton::Menu) {
        d.position = point(glued);
        d.pictures = pictures();
    } else {
        d.pictures = {file(first), file()};
        d.position = point();
    }
    out_.directives.push_back(std::move(d));
}

void SkinParser::read_start_anime(const SkinField& field, const QString&) {
    out_.directives.push_back(StartAnimeDirective{field.line, whole()});
}

void SkinParser::read_anime(const SkinField& field, const QString& glued) {
    // Only the one character after "=" numbers the sequence: "#anime=12" defines sequence 1.
    AnimeDirective anime{field.line, whole_int(QStringView(glued).left(1)), 0, 0, {}, {}};
    const SkinField count = value();
    anime.frame_count = whole_int(count.text);
    // A count above the limit stops reading. A count below 1 is noted and set to 0, so no frame
    // files are read, but the interval and pause rule fields are still read.
    if (anime.frame_count > kMaxFrames) {
        throw StopReading{{count.line,
                           u"sequence " + QString::number(anime.sequence) + u" has " +
                               QString::number(anime.frame_count) +
                               u" frames; at most 255 are allowed",
                           true}};
    }
    if (anime.frame_count < 1) {
        note(count.line, u"sequence " + QString::number(anime.sequence) +
                             u" has no frames (the count must be 1 to 255)");
        anime.frame_count = 0;
    }
    anime.interval = whole();
    anime.pause_rule = value().text;
    for (int i = 0; i < anime.frame_count; ++i)
        anime.frames.push_back(file());
    out_.directives.push_back(std::move(anime));
}

void SkinParser::read_mov(const SkinField& field, const QString& glued) {
    MovieFrameDirective mov{field.line, {}};
    // The first picture is glued to "#mov=", and the rest of the fixed slots come from the
    // following fields.
    mov.pictures[0] = file({glued, field.line});
    for (std::size_t i = 1; i < mov.pictures.size(); ++i)
        mov.pictures[i] = file();
    out_.directives.push_back(std::move(mov));
}

void SkinParser::read_icon(const SkinField& field, const QString& glued) {
    out_.directives.push_back(IconDirective{field.line, file({glued, field.line})});
}

void SkinParser::read_face(const SkinField& field, const QString& glued) {
    FaceDirective face{field.line, {}};
    // The count is glued to "#face=", and a count of 0 or below reads no pictures.
    const int count = whole_int(glued);
    for (int i = 0; i < count; ++i)
        face.pictures.push_back(file());
    out_.directives.push_back(std::move(face));
}

void SkinParser::read_buttonimage(const SkinField& field, const QString&) {
    ButtonImageDirective images{field.line, {}};
    // Each slot of the fixed buttons array reads one normal and one pressed picture, in that
    // order.
    for (ButtonPictures& button : images.buttons)
        button = pictures();
    out_.directives.push_back(std::move(images));
}

void SkinParser::read_text(const SkinField& field, const QString& glued) {
    TextDirective text{field.line, rect(glued), 0, 0};
    // The rectangle's X is glued and its Y, W and H follow, then the colour and the font size
    // fields.
    text.colour = whole_number(value().text);
    text.font_size = leading_number(value().text);
    out_.directives.push_back(std::move(text));
}

void SkinParser::read_number(const SkinField& field, const QString& glued) {
    NumberDirective number{field.line, rect(glued), 0, {}, 0};
    number.colour = whole_number(value().text);
    number.font_name = value().text;
    number.font_size = leading_number(value().text);
    out_.directives.push_back(std::move(number));
}

void SkinParser::read_faceposition(const SkinField& field, const QString& glued) {
    out_.directives.push_back(FacePositionDirective{field.line, point(glued)});
}

void SkinParser::read_buttonposition(const SkinField& field, const QString&) {
    ButtonPositionDirective positions{field.line, {}};
    for (QPoint& position : positions.positions)
        position = point();
    out_.directives.push_back(std::move(positions));
}

void SkinParser::read_event(const SkinField& field, SkinEvent event) {
    // The face value is the field right after the name, and the text section runs from the next
    // field up to "#/".
    EventDirective d{field.line, event, value().text, {}};
    d.text = section(kSectionEnd);
    out_.directives.push_back(std::move(d));
}

void SkinParser::read_clock(const SkinField& field, ClockAnnouncement which) {
    ClockDirective d{field.line, which, value().text, {}, {}};
    // Two sections follow the face value: the text before the "%" field, then the text after it up
    // to "#/".
    d.before = section(kHalfEnd);
    d.after = section(kSectionEnd);
    out_.directives.push_back(std::move(d));
}

void SkinParser::read_version(const SkinField& field, const QString&) {
    out_.directives.push_back(VersionTextDirective{field.line, section(kSectionEnd)});
}

void SkinParser::read_beat(const SkinField& field, const QString& glued) {
    // The beat's face value is glued to "#beat=" and takes no further fields.
    out_.directives.push_back(BeatDirective{field.line, glued});
}

void SkinParser::read_goodnight(const SkinField& field, const QString&) {
    out_.directives.push_back(GoodNightDirective{field.line, section(kSectionEnd)});
}

} // namespace

ParsedSkin parse_skin(const QString& text, const QString& skin_folder) {
    return SkinParser(text, skin_folder).run();
}

QString skin_folder_of(const QString& skin_file_path) {
    // Cuts the file name part off the end, so the folder keeps whatever precedes the name,
    // separator included.
    return skin_file_path.left(skin_file_path.size() - file_name_part(skin_file_path).size());
}

std::optional<ParsedSkin> read_skin_file(const QString& skin_file_path) {
    const std::optional<QByteArray> bytes = read_file_bytes(skin_file_path);
    // An unreadable file gives nullopt rather than a ParsedSkin, so callers can tell it apart from
    // a file that is no skin.
    if (!bytes)
        return std::nullopt;
    return parse_skin(decode_text(*bytes), skin_folder_of(skin_file_path));
}

} // namespace qub
