/*
 * Builds inputs for the archive tests. write_zip writes entries through libarchive under gtest
 * checks, and incompressible() makes repeatable random bytes. cut_before_central_directory()
 * truncates an archive at the offset its end record gives. sample_package() finds the build's
 * sample package from an environment variable.
 */
#include "tests/support/system_fixture.h"

#include "system/archive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace qub::test {

void write_zip(const QString& path, const std::vector<ZipItem>& items, NameBytes names) {
    // Names go in as UTF-8; the writer converts them to the header charset of each entry.
    const Utf8LocaleScope utf8;
    archive* zip = archive_write_new();
    // ASSERT_EQ ends the function at the first failing setup step; the per-entry steps use
    // EXPECT_EQ, so later entries are still written.
    ASSERT_EQ(archive_write_set_format_zip(zip), ARCHIVE_OK);
    ASSERT_EQ(archive_write_set_format_option(zip, "zip", "hdrcharset",
                                              names == NameBytes::Cp932 ? "CP932" : "UTF-8"),
              ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(zip, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const ZipItem& item : items) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, item.name.toUtf8().constData());
        archive_entry_set_perm(entry, 0644);
        switch (item.type) {
        case ZipItem::Type::File:
            archive_entry_set_filetype(entry, AE_IFREG);
            // A regular file's size goes into its header before the data is written; folders and
            // links carry no data.
            archive_entry_set_size(entry, item.data.size());
            break;
        case ZipItem::Type::Folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ZipItem::Type::Link:
            archive_entry_set_filetype(entry, AE_IFLNK);
            // The link target is read from data as a UTF-8 C string.
            archive_entry_set_symlink_utf8(entry, item.data.constData());
            break;
        }
        EXPECT_EQ(archive_write_header(zip, entry), ARCHIVE_OK) << archive_error_string(zip);
        if (item.type == ZipItem::Type::File) {
            // write_data returns the number of bytes written, compared against the whole content.
            EXPECT_EQ(archive_write_data(zip, item.data.constData(), item.data.size()),
                      item.data.size());
        }
        archive_entry_free(entry);
    }
    EXPECT_EQ(archive_write_close(zip), ARCHIVE_OK);
    archive_write_free(zip);
}

QByteArray incompressible(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so a failing test repeats exactly.
    QRandomGenerator generator(20240601);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

QByteArray cut_before_central_directory(const QByteArray& zip) {
    // The end record gives the directory's offset, four little-endian bytes at its byte 16.
    const qsizetype end = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    EXPECT_GE(end, 0) << "not a ZIP archive";
    // The offset needs bytes 16 to 19 of the record, so end + 20 must lie within the data.
    if (end < 0 || end + 20 > zip.size())
        return {};
    const auto byte = [&zip](qsizetype at) { return static_cast<quint32>(quint8(zip[at])); };
    // Example: bytes 10 02 00 00 give 0x210, so the archive is cut to its first 528 bytes.
    const quint32 offset =
        byte(end + 16) | byte(end + 17) << 8 | byte(end + 18) << 16 | byte(end + 19) << 24;
    EXPECT_GT(offset, 0u);
    return zip.left(offset);
}

QString sample_package() {
    // The package is looked up in the parent of the folder that QUB_DIST_DIR names.
    return QDir(qEnvironmentVariable("QUB_DIST_DIR") + QStringLiteral("/.."))
        .filePath(QStringLiteral("sample.qzp"));
}

} // namespace qub::test
