// Playlist files (M3U, ASX, WPL) read as the playlist window's load and append read them, beside
// a few real media files so that entries can be accepted.
#include "playlist/playlist_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString& list_folder() {
    static const QString folder = [] {
        const QString lists = qub::fuzz::scratch_folder() + QStringLiteral("lists/");
        QDir().mkpath(lists + QStringLiteral("sub"));
        QDir().mkpath(qub::fuzz::scratch_folder() + QStringLiteral("cwd"));
        for (const QString& name :
             {QStringLiteral("lists/a.mp3"), QStringLiteral("lists/sub/b.mp3"),
              QStringLiteral("lists/曲.mp3"), QStringLiteral("cwd/d.mp3")})
            qub::fuzz::scratch_file({}, name);
        return lists;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString lists = list_folder();
    const QString path =
        qub::fuzz::scratch_file(qub::fuzz::input(data, size), QStringLiteral("lists/in.m3u"));
    for (const qub::ListReadMode mode : {qub::ListReadMode::Load, qub::ListReadMode::Append}) {
        const qub::ListReadResult result = qub::read_playlist_file(
            path, mode, qub::fuzz::scratch_folder() + QStringLiteral("cwd"));
        for (const QString& entry : result.entries)
            qub::fuzz::require(QFileInfo(entry).isFile(), "an accepted entry is no file");
    }
    return 0;
}
