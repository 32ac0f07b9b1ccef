/*
 * Runs a private PulseAudio daemon in the foreground as a child process and talks to it through
 * pactl pointed at its own socket. start builds the daemon's arguments and environment, then polls
 * pactl info until the server answers or the daemon dies. The sink helpers and sink_percent all go
 * through pactl, which answers an empty string on any failure. The destructor asks the daemon to
 * terminate and falls back to kill.
 */
#include "tests/support/private_sound_server.h"

#include "tests/support/event_loop.h"

namespace qub::test {

PrivateSoundServer::PrivateSoundServer(const QStringList& sinks) : sinks_(sinks) {}

PrivateSoundServer::~PrivateSoundServer() {
    if (!running())
        return;
    daemon_.terminate();
    // If the daemon has not ended 5 seconds after terminate, kill ends it.
    if (!daemon_.waitForFinished(5000))
        kill();
}

QString PrivateSoundServer::address() const {
    return u"unix:" + folder_.filePath(QStringLiteral("native"));
}

bool PrivateSoundServer::start() {
    // --daemonize=no keeps the daemon as this QProcess's child so running and kill reach it, an
    // exit idle time of -1 keeps it from quitting when idle, and the native socket in the
    // temporary folder allows anonymous clients.
    QStringList args{"-n",
                     "--daemonize=no",
                     "--exit-idle-time=-1",
                     "--use-pid-file=no",
                     "--disable-shm=yes",
                     "-L",
                     u"module-native-protocol-unix auth-anonymous=1 socket=" +
                         folder_.filePath(QStringLiteral("native"))};
    for (const QString& sink : sinks_)
        args << "-L"
             << u"module-null-sink sink_name=" + sink + u" sink_properties=device.description=" +
                    sink;
    // Its runtime and state files stay in its own folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder_.path());
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder_.path());
    environment.remove(QStringLiteral("PULSE_SERVER"));
    daemon_.setProcessEnvironment(environment);
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start(QStringLiteral("pulseaudio"), args);
    if (!daemon_.waitForStarted(10000))
        return false;
    // The wait also ends when the daemon exits, so a crash at start does not wait out the full 20
    // seconds; answers alone cannot tell the two apart, hence the second running check.
    const bool answers = wait_for(
        [this] { return !running() || !pactl({QStringLiteral("info")}).isEmpty(); }, 20000);
    if (!answers || !running())
        return false;
    // With no sinks given, value(0) is empty, the command fails and its empty answer is ignored.
    pactl({QStringLiteral("set-default-sink"), sinks_.value(0)});
    return true;
}

void PrivateSoundServer::kill() {
    if (!running())
        return;
    daemon_.kill();
    // Waiting lets the process be reaped so running turns false, provided it ends within 5
    // seconds.
    daemon_.waitForFinished(5000);
}

bool PrivateSoundServer::add_sink(const QString& name) const {
    return !pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                   u"sink_name=" + name, u"sink_properties=device.description=" + name})
                .isEmpty();
}

bool PrivateSoundServer::remove_sink(const QString& name) const {
    // The module that made the sink, from lines "index<TAB>name<TAB>arguments…".
    const QString needle = u"sink_name=" + name;
    for (const QString& line :
         pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")})
             .split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        // The sink's module is the module-null-sink whose space-separated arguments include
        // sink_name=name as a whole word, so a sink named a does not match sink_name=ab.
        if (fields.size() >= 3 && fields[1] == u"module-null-sink" &&
            fields[2].split(u' ').contains(needle))
        {
            pactl({QStringLiteral("unload-module"), fields[0]}); // answers nothing either way
            // Success is judged by the name no longer appearing as a tab-separated field of the
            // short sink list.
            return !pactl({QStringLiteral("list"), QStringLiteral("short"),
                           QStringLiteral("sinks")})
                        .split(u'\t')
                        .contains(name);
        }
    }
    // No matching module line, including when pactl failed, gives false.
    return false;
}

QProcessEnvironment PrivateSoundServer::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Clients get this server's socket, and PULSE_SINK is removed so the default sink set in start
    // applies.
    environment.insert(QStringLiteral("PULSE_SERVER"), address());
    environment.remove(QStringLiteral("PULSE_SINK"));
    return environment;
}

int PrivateSoundServer::sink_percent(const QString& sink) const {
    // "Volume: front-left: 39322 /  60% / -13.31 dB, …"
    const QString line = pactl({QStringLiteral("get-sink-volume"), sink});
    const qsizetype at = line.indexOf(u'%');
    bool number = false;
    // For the sample line, left(at) ends in "  60", whose last space-separated section is "60"; a
    // line without % gives at = -1 and so the result -1.
    const int percent = line.left(at).section(u' ', -1).toInt(&number);
    return at > 0 && number ? percent : -1;
}

QString PrivateSoundServer::pactl(const QStringList& arguments) const {
    QProcess p;
    p.start(QStringLiteral("pactl"), QStringList{u"--server=" + address()} + arguments);
    // A 10 second timeout, a crash or a non-zero exit all give an empty string, which callers read
    // as failure; output is trimmed so one-word answers compare as they are.
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace qub::test
