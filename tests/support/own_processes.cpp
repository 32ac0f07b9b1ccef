/*
 * Finds what one process owns on shared servers by running pactl and wmctrl and parsing their text
 * output. Both lookups answer an empty list when the tool fails, times out or exits non-zero,
 * because output_of then gives no text.
 */
#include "tests/support/own_processes.h"

#include <QProcess>
#include <QRegularExpression>

namespace qub::test {

namespace {

QString output_of(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // At most 5 seconds are waited; a timeout or a non-zero exit yields an empty string, so
    // callers see no matches rather than an error.
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QList<int> sink_inputs_of(qint64 pid) {
    // Blocks of "Sink Input #N" followed by their properties, one a line.
    static const QRegularExpression header(QStringLiteral("^Sink Input #(\\d+)"),
                                           QRegularExpression::MultilineOption);
    const QString text = output_of(QStringLiteral("pactl"), {"list", "sink-inputs"});
    // The quotes around the pid keep pid 123 from matching a block owned by 1234.
    const QString owner = QStringLiteral("application.process.id = \"%1\"").arg(pid);
    QList<int> found;
    auto match = header.globalMatch(text);
    QList<QRegularExpressionMatch> blocks;
    while (match.hasNext())
        blocks.append(match.next());
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // Each block runs from its header to the next header, or to the end of the text for the
        // last, so the owner is matched only within its own sink input.
        const qsizetype end = i + 1 < blocks.size() ? blocks[i + 1].capturedStart() : text.size();
        const QStringView block =
            QStringView(text).sliced(blocks[i].capturedStart(), end - blocks[i].capturedStart());
        if (block.contains(owner))
            found.append(blocks[i].captured(1).toInt());
    }
    return found;
}

QStringList windows_of(qint64 pid) {
    // wmctrl -lp: "0x01200003  0 12345  host title"
    QStringList found;
    const QString text = output_of(QStringLiteral("wmctrl"), {"-lp"});
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        // simplified collapses the column padding so fields split on single spaces; the third
        // field is the pid, and a non-numeric pid column reads as 0.
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() >= 3 && fields[2].toLongLong() == pid)
            found.append(fields[0]);
    }
    return found;
}

} // namespace qub::test
