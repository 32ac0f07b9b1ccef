#include "system/options_tooltips.h"

#include <QWidget>

namespace qub {

QString balloon_text(const QString& title, const QString& text) {
    QString body = text.toHtmlEscaped();
    body.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    const QString head =
        title.trimmed().isEmpty()
            ? QString()
            : u"<p style=\"white-space:pre\"><b>ⓘ " + title.trimmed().toHtmlEscaped() + u"</b></p>";
    // Lines break where the text breaks them, at the end of a phrase: left to itself, the tooltip
    // narrows its text and breaks Japanese between any two characters.
    return QStringLiteral("<qt>") + head + QStringLiteral("<p style=\"white-space:pre\">") + body +
           QStringLiteral("</p></qt>");
}

void add_options_tooltips(QWidget* dialog) {
    for (const OptionsTooltip& tip : kOptionsTooltips) {
        if (auto* control = dialog->findChild<QWidget*>(QString::fromUtf16(tip.control)))
            control->setToolTip(
                balloon_text(QString::fromUtf16(tip.title), QString::fromUtf16(tip.text)));
    }
}

} // namespace qub
