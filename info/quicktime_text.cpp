#include "info/quicktime_text.h"

#include "common/text_codec.h"
#include "info/tag_text.h"

#include <QFile>
#include <QtEndian>
#include <optional>
#include <vector>

namespace qub {

namespace {

// Enough for every real file, and a bound on the work a made-up one causes.
constexpr std::size_t kMaxAtoms = 1024;
constexpr qint64 kMaxTextAtom = 64 * 1024;
constexpr quint16 kMacJapanese = 11;
constexpr quint16 kFirstPackedLanguage = 0x400; // ISO 639 codes, whose texts are Unicode

struct Atom {
    QByteArray type;
    qint64 body = 0;
    qint64 end = 0;
};

// The atoms one after another from begin to end, up to the first whose size does not fit.
std::vector<Atom> atoms_between(QFile& file, qint64 begin, qint64 end) {
    std::vector<Atom> atoms;
    for (qint64 at = begin; at + 8 <= end && atoms.size() < kMaxAtoms;) {
        if (!file.seek(at))
            break;
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            break;
        quint64 size = qFromBigEndian<quint32>(header.constData());
        qint64 header_size = 8;
        if (size == 1) { // a 64-bit size follows the type
            if (header.size() < 16)
                break;
            size = qFromBigEndian<quint64>(header.constData() + 8);
            header_size = 16;
        } else if (size == 0) { // up to the end
            size = quint64(end - at);
        }
        if (size < quint64(header_size) || size > quint64(end - at))
            break;
        atoms.push_back({header.mid(4, 4), at + header_size, at + qint64(size)});
        at += qint64(size);
    }
    return atoms;
}

std::optional<TagField> field_of(const QByteArray& type) {
    static const struct {
        const char* type;
        TagField field;
    } kTextAtoms[] = {
        {"\xA9nam", TagField::Title},
        {"\xA9"
         "ART",
         TagField::Artist},
        {"\xA9"
         "aut",
         TagField::Artist},
        {"\xA9"
         "alb",
         TagField::Album},
        {"\xA9"
         "cmt",
         TagField::Comment},
        {"\xA9"
         "des",
         TagField::Comment},
        {"\xA9"
         "day",
         TagField::Year},
        {"\xA9"
         "gen",
         TagField::Genre},
    };
    for (const auto& atom : kTextAtoms) {
        if (type == atom.type)
            return atom.field;
    }
    return std::nullopt;
}

// The first entry of a text atom: a 16-bit size, a 16-bit language and the text.
QString first_text(const QByteArray& body) {
    if (body.size() < 4)
        return {};
    const quint16 size = qFromBigEndian<quint16>(body.constData());
    const quint16 language = qFromBigEndian<quint16>(body.constData() + 2);
    const QByteArrayView text =
        QByteArrayView(body).sliced(4).first(std::min<qsizetype>(size, body.size() - 4));
    if (language == kMacJapanese)
        return decode_cp932(text);
    if (language >= kFirstPackedLanguage)
        return QString::fromUtf8(text);
    return decode_tag_text(text);
}

} // namespace

std::array<QString, kTagFieldCount> read_quicktime_text(QFile& file) {
    std::array<QString, kTagFieldCount> fields;
    const std::vector<Atom> top = atoms_between(file, 0, file.size());
    const auto movie =
        std::find_if(top.begin(), top.end(), [](const Atom& atom) { return atom.type == "moov"; });
    if (movie == top.end())
        return fields;
    // Muxers and editors may each add a user data atom of their own.
    for (const Atom& user_data : atoms_between(file, movie->body, movie->end)) {
        if (user_data.type != "udta")
            continue;
        for (const Atom& atom : atoms_between(file, user_data.body, user_data.end)) {
            const std::optional<TagField> field = field_of(atom.type);
            if (!field || atom.end - atom.body > kMaxTextAtom)
                continue;
            QString& text = fields[static_cast<std::size_t>(*field)];
            if (text.isEmpty() && file.seek(atom.body))
                text = first_text(file.read(atom.end - atom.body));
        }
    }
    // A date ("2004-05-01") gives its year.
    QString& year = fields[static_cast<std::size_t>(TagField::Year)];
    qsizetype digits = 0;
    while (digits < year.size() && year[digits].isDigit())
        ++digits;
    year.truncate(digits);
    return fields;
}

} // namespace qub
