#include "tests/support/skin_input_exerciser.h"

#include "common/text_codec.h"
#include "skin/face_value.h"
#include "skin/field_reader.h"
#include "skin/skin_check.h"

namespace qub::test {

bool exercise_skin_input(QByteArrayView bytes, const QString& skin_folder) {
    const QString text = decode_text(bytes);

    // Alternate fields and whole lines, as "#font" does in the middle of a skin. Every read
    // consumes at least one character, so there are at most size + 1 of them.
    FieldReader reader(text);
    int last_line = 1;
    for (qsizetype reads = 0; !reader.at_end(); ++reads) {
        const std::optional<SkinField> field =
            reads % 3 == 2 ? reader.next_line() : reader.next_field();
        if (!field || field->line < last_line || reads > text.size())
            return false;
        last_line = field->line;
    }

    for (const QString& body : {text, QString(u"#qubskin\r\n" + text)}) {
        const ParsedSkin skin = parse_skin(body, skin_folder);
        check_skin(skin, [](const QString&) { return PictureStatus::Ok; });
        int line = 1;
        for (const SkinDirective& d : skin.directives) {
            if (directive_line(d) < line)
                return false;
            line = directive_line(d);
            if (const auto* event = std::get_if<EventDirective>(&d))
                parse_face_value(event->face);
        }
        if (skin.load_error && skin.load_error->line < line)
            return false;
    }
    return true;
}

} // namespace qub::test
