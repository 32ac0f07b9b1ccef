/*
 * Maps a GStreamer missing-plugin installer detail to a Debian package by matching the need's caps
 * text against an ordered prefix table, with libav as the fallback. It also looks for a General
 * MIDI soundfont under the standard data folders.
 */
#include "playback/missing_parts.h"

#include <QDir>
#include <QStandardPaths>
#include <array>

namespace qub {

namespace {

struct PackageRow {
    const char* caps; // media type, or the start of the caps text where one type has two homes
    const char* package;
};

// Most specific first.
constexpr std::array<PackageRow, 17> kPackages = {{
    {"video/mpeg, systemstream=(boolean)true", "gstreamer1.0-plugins-bad"},
    {"audio/mpeg, mpegversion=(int)4", "gstreamer1.0-libav"},
    {"audio/midi", "gstreamer1.0-plugins-bad"},
    {"audio/riff-midi", "gstreamer1.0-plugins-bad"},
    {"audio/x-midi-event", "gstreamer1.0-plugins-bad"},
    {"audio/mpeg", "gstreamer1.0-plugins-good"},
    {"audio/x-au", "gstreamer1.0-plugins-good"},
    {"audio/x-wav", "gstreamer1.0-plugins-good"},
    {"audio/x-aiff", "gstreamer1.0-plugins-bad"},
    {"video/x-msvideo", "gstreamer1.0-plugins-good"},
    {"video/quicktime", "gstreamer1.0-plugins-good"},
    {"video/x-ms-asf", "gstreamer1.0-plugins-ugly"},
    {"application/ogg", "gstreamer1.0-plugins-base"},
    {"audio/x-vorbis", "gstreamer1.0-plugins-base"},
    {"video/x-theora", "gstreamer1.0-plugins-base"},
    {"audio/x-wma", "gstreamer1.0-libav"},
    {"video/x-wmv", "gstreamer1.0-libav"},
}};

} // namespace

QString package_for_missing_plugin(QStringView installer_detail) {
    // The last field names the need: "decoder-<caps>", "demuxer-<caps>", "element-<name>" ...
    QStringView need = installer_detail.sliced(installer_detail.lastIndexOf(u'|') + 1);
    need = need.sliced(need.indexOf(u'-') + 1);
    // Rows are tried in order and matched by prefix. For example, "audio/mpeg, mpegversion=(int)4,
    // ..." reaches the libav row before the plain "audio/mpeg" row catches the other audio/mpeg
    // caps.
    for (const PackageRow& row : kPackages) {
        if (need.startsWith(QLatin1String(row.caps)))
            return QLatin1String(row.package);
    }
    // Decoders for the remaining formats of a media player mostly come from libav.
    return QStringLiteral("gstreamer1.0-libav");
}

QString find_soundfont() {
    const QStringList folders =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("sounds/sf2"),
                                  QStandardPaths::LocateDirectory);
    // Folders are taken in the order locateAll returns them, so any font in an earlier folder wins
    // over a default-GM file in a later one.
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (dir.exists(QStringLiteral("default-GM.sf2")))
            return dir.filePath(QStringLiteral("default-GM.sf2"));
        const QStringList fonts =
            dir.entryList({QStringLiteral("*.sf2")}, QDir::Files | QDir::Readable, QDir::Name);
        if (!fonts.isEmpty())
            return dir.filePath(fonts.first());
    }
    return {};
}

} // namespace qub
