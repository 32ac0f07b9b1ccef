#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <optional>

namespace qub {

// Playing times read from what an MPEG video file holds, for files whose length GStreamer cannot
// tell or only estimates.

// An MPEG-1 or MPEG-2 video elementary stream (it begins with a sequence header): its pictures
// counted at the frame rate of that header. Field pictures count half. nullopt when the bytes are
// not such a stream.
std::optional<qint64> mpeg_video_length_ms(QByteArrayView bytes);

// An MPEG program (system) stream (it begins with a pack header): for each MPEG video and audio
// stream in it, the first time stamp plus what its pictures or audio frames last; the latest of
// these ends less the earliest start. nullopt when the bytes are not such a stream or hold no
// stream that can be measured.
std::optional<qint64> mpeg_program_length_ms(QByteArrayView bytes);

} // namespace qub
