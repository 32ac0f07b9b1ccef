#include "system/desktop_entry.h"

#include <algorithm>

namespace qub {

namespace {

// Escapes of a string value: backslash and line breaks.
QString escaped_value(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

bool needs_quotes(const QString& argument) {
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(),
                                             [](QChar c) { return kReserved.contains(c); });
}

// One argument of Exec: as it is when it holds none of the characters the format reserves, else
// in double quotes with those that stay special inside them escaped; "%" doubled either way,
// since a single one starts a field code.
QString exec_argument(const QString& argument) {
    const bool quote = needs_quotes(argument);
    QString out = quote ? QStringLiteral("\"") : QString();
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        out += c;
        if (c == u'%')
            out += u'%';
    }
    return quote ? out + u'"' : out;
}

} // namespace

QByteArray desktop_entry_text(const DesktopEntry& entry) {
    // The program Exec names first is looked for as it is written: by GLib with "%%" and all,
    // by the xdg-utils scripts up to the first blank, quotes and all; either refuses the entry
    // when no such file exists. A program path that must be quoted or escaped therefore goes
    // to env as an argument, which gets it whole.
    QString exec = exec_argument(entry.program);
    if (needs_quotes(entry.program) || entry.program.contains(u'%'))
        exec = QStringLiteral("env ") + exec;
    if (entry.takes_files)
        exec += QStringLiteral(" %F");
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += u"Name=" + escaped_value(entry.name) + u'\n';
    if (!entry.comment.isEmpty())
        text += u"Comment=" + escaped_value(entry.comment) + u'\n';
    text += u"Exec=" + escaped_value(exec) + u'\n';
    if (!entry.working_folder.isEmpty())
        text += u"Path=" + escaped_value(entry.working_folder) + u'\n';
    if (!entry.icon.isEmpty())
        text += u"Icon=" + escaped_value(entry.icon) + u'\n';
    text += QStringLiteral("Terminal=false\nCategories=AudioVideo;Audio;Video;Player;\n");
    if (!entry.in_menus)
        text += QStringLiteral("NoDisplay=true\n");
    if (!entry.mime_types.isEmpty())
        text += u"MimeType=" + entry.mime_types.join(u';') + u";\n";
    return text.toUtf8();
}

} // namespace qub
