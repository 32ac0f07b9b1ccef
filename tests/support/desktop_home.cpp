/*
 * Points HOME and the two XDG variables at folders inside a temporary directory for as long as a
 * DesktopHome lives. It remembers which were set, so the destructor can put them back or unset
 * them. run_tool starts a program under the current environment plus given pairs and returns its
 * trimmed standard output.
 */
#include "tests/support/desktop_home.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace qub::test {

namespace {
const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};
} // namespace

DesktopHome::DesktopHome() {
    for (const char* name : kVariables) {
        if (qEnvironmentVariableIsSet(name))
            saved_[name] = qgetenv(name);
    }
    // The data and config folders exist before the variables point at them.
    QDir().mkpath(data_home());
    QDir().mkpath(config_home());
    qputenv("HOME", QFile::encodeName(path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data_home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_home()));
}

DesktopHome::~DesktopHome() {
    for (const char* name : kVariables) {
        const auto old = saved_.find(name);
        if (old == saved_.end())
            qunsetenv(name);
        else
            qputenv(name, old->second);
    }
}

QString run_tool(const QString& program, const QStringList& arguments,
                 const QStringList& environment) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return QStringLiteral("<failed>");
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

} // namespace qub::test
