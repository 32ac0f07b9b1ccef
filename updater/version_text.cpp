/*
 * Formats this updater's version and builds the greeting text shown in the log.
 */
#include "updater/version_text.h"

namespace upd {

QString version_text(int major, int minor, int revision) {
    // For version 2, 0, 0 this gives "2." + "0" + "0" = "2.00", with no revision part.
    QString text = QString::number(major) + u'.' + (minor <= 9 ? QStringLiteral("0") : QString()) +
                   QString::number(minor);
    if (revision >= 100)
        text += u'.' + QString::number(revision);
    else if (revision >= 10)
        text += u".0" + QString::number(revision);
    else if (revision >= 1)
        text += u".00" + QString::number(revision);
    return text;
}

QString greeting() {
    // The lines are joined with CRLF, which the window turns into LF before showing them.
    return u"QUBmp アップグレーダー Ver" + version_text(kMajor, kMinor, kRevision) +
           u"\r\n\r\nネットワーク更新を開始するには「開始」をクリックしてください。";
}

} // namespace upd
