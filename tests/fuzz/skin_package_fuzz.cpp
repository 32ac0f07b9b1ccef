// Skin packages: the entry names a package lists before installing (ZIP, names in Shift_JIS or
// UTF-8), then the extraction itself into a folder of its own.
#include "system/archive.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>

using qub::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString package =
        qub::fuzz::scratch_file(qub::fuzz::input(data, size), QStringLiteral("in.qzp"));
    if (const auto items = qub::archive_items(package)) {
        for (const qub::ArchiveItem& item : *items) {
            require(!item.name.isEmpty(), "an empty entry name");
            require(!item.name.startsWith(u'/') && item.name != u".." &&
                        !item.name.startsWith(u"../") && !item.name.contains(u"/../"),
                    "an entry name leading out of the skin folder");
        }
    }
    QDir out(qub::fuzz::scratch_folder() + QStringLiteral("out"));
    QString report;
    qub::UnZip(qub::unzip_command_line(package, out.path() + u'/'), report);
    // Whatever the package holds lands under out/ or nowhere.
    const QStringList beside =
        QDir(qub::fuzz::scratch_folder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    require(beside.size() <= 2 && beside.contains(QStringLiteral("in.qzp")),
            "the extraction wrote beside its folder");
    out.removeRecursively();
    return 0;
}
