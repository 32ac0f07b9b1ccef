/*
 * Registers font substitutions with QFont, so a request for one of the listed Windows names falls
 * back to the installed families in the list, tried in order.
 */
#include "app/windows/fonts.h"

#include <QFont>
#include <QStringList>

namespace qub {

void install_font_substitutions() {
    const QStringList proportional = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                      QStringLiteral("Noto Sans CJK JP"),
                                      QStringLiteral("DejaVu Sans")};
    const QStringList fixed = {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                               QStringLiteral("DejaVu Sans Mono")};
    const QStringList mincho = {QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho")};
    // Rows hold references to the three lists above, which outlive the loop that reads them.
    // Full-width and ASCII spellings of the same font each get their own row, sharing one list.
    const struct {
        const char16_t* name;
        const QStringList& fonts;
    } table[] = {
        {u"ＭＳ Ｐゴシック", proportional}, {u"MS PGothic", proportional},
        {u"ＭＳ ゴシック", fixed},          {u"MS Gothic", fixed},
        {u"MS UI Gothic", proportional},    {u"メイリオ", proportional},
        {u"Meiryo", proportional},          {u"System", proportional},
        {u"ＭＳ Ｐ明朝", mincho},           {u"ＭＳ 明朝", mincho},
    };
    for (const auto& row : table)
        QFont::insertSubstitutions(QString::fromUtf16(row.name), row.fonts);
}

} // namespace qub
