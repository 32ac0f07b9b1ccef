/*
 * Holds the fuzz targets' shared helpers: the input view, which silences Qt messages once per
 * process; one temporary scratch folder kept for the whole process; and an abort that the fuzzer
 * records as a finding.
 */
#include "tests/fuzz/fuzz_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace qub::fuzz {

namespace {

void quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg)
        return;
    // Fatal messages still print and abort, so the fuzzer sees them as crashes.
    std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    std::abort();
}

} // namespace

QByteArrayView input(const std::uint8_t* data, std::size_t size) {
    // The comma expression installs the handler once, during the static's first initialization.
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    Q_UNUSED(silenced);
    return {reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)};
}

const QString& scratch_folder() {
    static const QTemporaryDir dir;
    static const QString path = dir.path() + u'/';
    return path;
}

QString scratch_file(QByteArrayView bytes, const QString& name) {
    const QString path = scratch_folder() + name;
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(bytes.data(), bytes.size()) == bytes.size(),
            "cannot write the scratch file");
    return path;
}

void require(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace qub::fuzz
