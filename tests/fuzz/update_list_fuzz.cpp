// list.txt and its signature as the updater takes them: the signature checked against a key,
// the version and the entries read, and each name turned into a place inside the program
// folder, which holds a link leading out of it.
#include "tests/fuzz/fuzz_support.h"
#include "updater/text_file.h"
#include "updater/update_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The public key of the seeds' signatures.
const QByteArray kPublicKey =
    QByteArray::fromBase64("X6WAKvDwYidxXcA5A2DPmb0670oAwarSs/WaAifUCLs=");

// The program folder, its real path: a skin folder inside, a link "out" to the folder above.
const QString& program_root() {
    static const QString root = [] {
        const QString folder = qub::fuzz::scratch_folder() + QStringLiteral("prog");
        QDir().mkpath(folder + QStringLiteral("/skin/default"));
        QFile::link(qub::fuzz::scratch_folder(), folder + QStringLiteral("/out"));
        QFile::link(folder + QStringLiteral("/skin"), folder + QStringLiteral("/skins"));
        return QFileInfo(folder).canonicalFilePath();
    }();
    return root;
}

// Whether the path stays inside root when every part of it that exists is resolved.
bool stays_inside(const QString& path, const QString& root) {
    QString probe = path;
    while (!QFileInfo::exists(probe) && !QFileInfo(probe).isSymLink())
        probe = QFileInfo(probe).path();
    const QString real = QFileInfo(probe).canonicalFilePath();
    return real == root || real.startsWith(root + u'/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line is list.txt.sig, the rest list.txt.
    const QByteArray input = qub::fuzz::input(data, size).toByteArray();
    const qsizetype end = input.indexOf('\n');
    const QByteArray signature = end < 0 ? input : input.left(end);
    const QByteArray list = end < 0 ? QByteArray() : input.mid(end + 1);
    upd::signature_valid(list, signature, kPublicKey);
    const QString& root = program_root();
    const upd::UpdateList parsed = upd::parse_update_list(upd::decode_text(list));
    qub::fuzz::require(!parsed.version.isEmpty() || parsed.entries.isEmpty(),
                       "entries only under a version line");
    for (const upd::ListEntry& entry : parsed.entries) {
        qub::fuzz::require(entry.sha256.isEmpty() || entry.sha256.size() == 32,
                           "a hash of 32 bytes");
        qub::fuzz::require(entry.size >= -1, "a size, or -1 for none");
        const QString path = upd::install_path(root, entry.name);
        qub::fuzz::require(path.isEmpty() ||
                               (path.startsWith(root + u'/') && stays_inside(path, root)),
                           "a listed name leads out of the program folder");
    }
    return 0;
}
