#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

namespace qub {

// The playing time of an MPEG audio elementary stream (MP1, MP2, MP3), found by walking its frame
// headers. GStreamer cannot tell the length of an MP3 without a Xing or VBRI header until the end
// of the stream, and a bit-rate estimate is wrong for variable bit rates; counting the frames is
// exact and takes milliseconds for a large file. A leading ID3v2 tag is skipped, a Xing, Info or
// VBRI frame is not counted, and the walk stops at a trailing tag. Returns nullopt when the bytes
// are not such a stream (fewer than two chained frames at the start).
std::optional<qint64> mpeg_audio_length_ms(QByteArrayView bytes);

} // namespace qub
