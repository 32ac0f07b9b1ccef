#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>

namespace qub::test {

// HOME, XDG_DATA_HOME and XDG_CONFIG_HOME of this process (and the programs it starts) in a
// folder of the test's own while it lives, so desktop files land there and never in a shared
// or real home; the old values come back at the end.
class DesktopHome {
public:
    DesktopHome();
    ~DesktopHome();
    DesktopHome(const DesktopHome&) = delete;
    DesktopHome& operator=(const DesktopHome&) = delete;

    QString path() const { return dir_.path(); }
    QString data_home() const { return dir_.filePath(QStringLiteral(".local/share")); }
    QString config_home() const { return dir_.filePath(QStringLiteral(".config")); }

private:
    QTemporaryDir dir_;
    std::map<QByteArray, QByteArray> saved_;
};

// Runs a program with arguments and extra environment ("NAME=value"); its output, trimmed, or
// "<failed>" when it does not end well.
QString run_tool(const QString& program, const QStringList& arguments,
                 const QStringList& environment = {});

} // namespace qub::test
