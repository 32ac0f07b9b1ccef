// qubtool: checks the player's formats without a window, for skin authors and for tests.
#include "tools/qubtool/verbs.h"

#include <QCoreApplication>
#include <QTextStream>
#include <array>
#include <span>

namespace {

// Each verb lives in a file of its own and adds its row here.
const auto kVerbs = std::to_array<QubtoolVerb>({
    {"playlist", "FILE [--append]", run_playlist_verb},
    {"probe", "FILE...", run_probe},
    {"skin-check", "FILE.qsf", run_skin_check},
    {"sntp", "HOST[:PORT]", run_sntp},
});

int usage(std::span<const QubtoolVerb> verbs) {
    QTextStream err(stderr);
    err << "usage: qubtool VERB [ARGS...]\n";
    for (const QubtoolVerb& verb : verbs)
        err << "  qubtool " << verb.name << ' ' << verb.usage << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage(kVerbs);
    const QString verb = args.takeFirst();
    for (const QubtoolVerb& candidate : kVerbs) {
        if (verb == QLatin1String(candidate.name))
            return candidate.run(args);
    }
    return usage(kVerbs);
}
