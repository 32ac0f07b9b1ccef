/*
 * Measures the playing time of MPEG video elementary streams and MPEG program streams.
 * PictureCounter scans for start codes across any split of its input, counts pictures in
 * half-frame units and takes the frame rate from the first sequence header. mpeg_program_length_ms
 * walks the pack headers and PES packets and groups the audio and video packets by stream id. For
 * each stream it keeps the first presentation time stamp, feeds video payloads to a PictureCounter
 * and collects audio payloads for mpeg_audio_length_ms. The result spans the earliest stream start
 * to the latest start plus length.
 */
#include "playback/mpeg_video_frames.h"

#include "playback/mpeg_audio_frames.h"

#include <QByteArray>
#include <array>
#include <map>

namespace qub {

namespace {

constexpr quint8 kPicture = 0x00;
constexpr quint8 kSequenceHeader = 0xb3;
constexpr quint8 kExtension = 0xb5;
constexpr quint8 kPack = 0xba;
constexpr quint8 kSystemHeader = 0xbb;
constexpr quint8 kProgramEnd = 0xb9;

// Frames per second by frame_rate_code 1..8, as numerator and denominator.
constexpr std::array<std::array<int, 2>, 9> kFrameRates = {{
    {0, 1},
    {24000, 1001},
    {24, 1},
    {25, 1},
    {30000, 1001},
    {30, 1},
    {50, 1},
    {60000, 1001},
    {60, 1},
}};

quint8 at(QByteArrayView bytes, qsizetype i) {
    return static_cast<quint8>(bytes[i]);
}

// Counts the pictures of a video stream handed over in pieces (a start code may span two).
class PictureCounter {
public:
    void feed(QByteArrayView bytes) {
        for (const char c : bytes) {
            const auto b = static_cast<quint8>(c);
            // While a header is pending, the next four bytes are stored, and start codes inside
            // them are not acted on.
            if (pending_ > 0) {
                header_[kHeaderBytes - pending_] = b;
                if (--pending_ == 0)
                    finish_header();
            } else if ((window_ & 0xffffff) == 0x000001) {
                start_code(b);
            }
            window_ = (window_ << 8) | b;
        }
    }

    std::optional<qint64> length_ms() const {
        if (rate_code_ == 0 || halves_ == 0)
            return std::nullopt;
        const auto [num, den] = kFrameRates[rate_code_];
        // Example: 50 frame pictures give 100 halves; at code 3 (25/1) the length is 100 * 1000 *
        // 1 / (2 * 25) = 2000 ms.
        return halves_ * 1000 * den / (2 * qint64(num));
    }

private:
    static constexpr int kHeaderBytes = 4;

    void start_code(quint8 code) {
        if (code == kPicture) {
            // Each picture adds two halves and a field picture's coding extension takes one back,
            // so a pair of fields counts as one frame.
            halves_ += 2;
            last_was_picture_ = true;
            return;
        }
        // An extension is read only when it comes straight after a picture start code.
        if (code == kSequenceHeader || (code == kExtension && last_was_picture_)) {
            code_ = code;
            pending_ = kHeaderBytes;
        }
        last_was_picture_ = false;
    }

    void finish_header() {
        if (code_ == kSequenceHeader) {
            // width 12 bits, height 12 bits, aspect ratio 4 bits, frame rate code 4 bits
            const int rate = header_[3] & 0x0f;
            // Only the first frame rate code in 1..8 is kept; later sequence headers and
            // out-of-range codes are ignored.
            if (rate_code_ == 0 && rate >= 1 && rate <= 8)
                rate_code_ = rate;
        } else if ((header_[0] >> 4) == 8 && (header_[2] & 3) != 3) {
            halves_ -= 1; // a picture coding extension of a field picture
        }
    }

    quint32 window_ = 0xffffffff;
    int pending_ = 0;
    quint8 code_ = 0;
    std::array<quint8, kHeaderBytes> header_{};
    bool last_was_picture_ = false;
    int rate_code_ = 0;
    qint64 halves_ = 0;
};

bool starts_with_code(QByteArrayView bytes, quint8 code) {
    return bytes.size() >= 4 && at(bytes, 0) == 0 && at(bytes, 1) == 0 && at(bytes, 2) == 1 &&
           at(bytes, 3) == code;
}

// A 33-bit time stamp in 90 kHz units from its five bytes.
qint64 time_stamp(QByteArrayView bytes, qsizetype i) {
    // The marker bits are masked off, leaving 3 + 15 + 15 bits that form the 33-bit value.
    return (qint64(at(bytes, i) & 0x0e) << 29) | (qint64(at(bytes, i + 1)) << 22) |
           (qint64(at(bytes, i + 2) & 0xfe) << 14) | (qint64(at(bytes, i + 3)) << 7) |
           (at(bytes, i + 4) >> 1);
}

struct ElementaryStream {
    std::optional<qint64> first_pts;
    PictureCounter pictures; // video
    QByteArray audio;        // audio frames
};

// The payload of a PES packet (the bytes after its length field), and its presentation time
// stamp when it carries one. False when the header does not fit.
bool pes_payload(QByteArrayView packet, QByteArrayView& payload, std::optional<qint64>& pts) {
    qsizetype i = 0;
    // In an MPEG-2 header the third byte is the length of the header data, so the payload starts 3
    // + that many bytes in. The PTS is read only when its flag is set and all eight bytes are
    // present.
    if (!packet.isEmpty() && (at(packet, 0) & 0xc0) == 0x80) { // MPEG-2 PES header
        if (packet.size() < 3)
            return false;
        const qsizetype header_end = 3 + at(packet, 2);
        if ((at(packet, 1) & 0x80) && packet.size() >= 8)
            pts = time_stamp(packet, 3);
        if (header_end > packet.size())
            return false;
        payload = packet.sliced(header_end);
        return true;
    }
    while (i < packet.size() && at(packet, i) == 0xff) // MPEG-1: stuffing
        ++i;
    // A '01' prefix marks the two-byte buffer size field.
    if (i < packet.size() && (at(packet, i) & 0xc0) == 0x40) // buffer size
        i += 2;
    if (i >= packet.size())
        return false;
    const quint8 flags = at(packet, i) & 0xf0;
    // 0x20 carries a PTS (5 bytes); 0x30 carries a PTS and a DTS (10 bytes), and only the PTS is
    // read.
    if (flags == 0x20 || flags == 0x30) {
        if (i + 5 > packet.size())
            return false;
        pts = time_stamp(packet, i);
        i += flags == 0x20 ? 5 : 10;
    } else {
        i += 1; // 0x0f: no time stamps
    }
    // When 0x30 is given with fewer than ten bytes, i passes the end and the packet is refused.
    if (i > packet.size())
        return false;
    payload = packet.sliced(i);
    return true;
}

} // namespace

std::optional<qint64> mpeg_video_length_ms(QByteArrayView bytes) {
    if (!starts_with_code(bytes, kSequenceHeader))
        return std::nullopt;
    PictureCounter counter;
    counter.feed(bytes);
    return counter.length_ms();
}

std::optional<qint64> mpeg_program_length_ms(QByteArrayView bytes) {
    if (!starts_with_code(bytes, kPack))
        return std::nullopt;
    std::map<quint8, ElementaryStream> streams;
    qsizetype i = 0;
    // Outside a start code, i advances one byte at a time until it reaches a 00 00 01 prefix.
    while (i + 4 <= bytes.size()) {
        if (at(bytes, i) != 0 || at(bytes, i + 1) != 0 || at(bytes, i + 2) != 1) {
            ++i; // not at a start code: look for the next one
            continue;
        }
        const quint8 id = at(bytes, i + 3);
        if (id == kProgramEnd)
            break;
        if (id == kPack) {
            if (i + 5 > bytes.size())
                break;
            // An MPEG-2 pack has '01' in the top bits of its fifth byte, and the low three bits of
            // its fourteenth byte count the stuffing bytes. An MPEG-1 pack is a fixed 12 bytes.
            if ((at(bytes, i + 4) & 0xc0) == 0x40) { // MPEG-2 pack: 14 bytes and stuffing
                if (i + 14 > bytes.size())
                    break;
                i += 14 + (at(bytes, i + 13) & 7);
            } else {
                i += 12;
            }
            continue;
        }
        // Ids below the system header are not packets, so the scan moves on one byte. Every id
        // from the system header up is read with a two-byte length.
        if (id < kSystemHeader || i + 6 > bytes.size()) {
            ++i;
            continue;
        }
        const qsizetype length = (qsizetype(at(bytes, i + 4)) << 8) | at(bytes, i + 5);
        // A packet cut short by the end of the bytes is clamped, so its partial payload is still
        // used.
        const qsizetype end = std::min(i + 6 + length, bytes.size());
        const bool video = (id & 0xf0) == 0xe0;
        const bool audio = (id & 0xe0) == 0xc0;
        QByteArrayView payload;
        std::optional<qint64> pts;
        if ((video || audio) && pes_payload(bytes.sliced(i + 6, end - i - 6), payload, pts)) {
            ElementaryStream& stream = streams[id];
            // first_pts is set by the first packet of the stream that carries a time stamp; later
            // ones do not move it.
            if (!stream.first_pts)
                stream.first_pts = pts;
            if (video)
                stream.pictures.feed(payload);
            else
                stream.audio.append(payload);
        }
        i = end;
    }
    std::optional<qint64> start, finish;
    for (const auto& [id, stream] : streams) {
        const std::optional<qint64> lasts =
            (id & 0xf0) == 0xe0 ? stream.pictures.length_ms() : mpeg_audio_length_ms(stream.audio);
        if (!lasts || !stream.first_pts)
            continue;
        // 90 kHz units divided by 90 give milliseconds. Example: video from PTS 90000 (1000 ms)
        // lasting 5000 ms, and audio from 99000 (1100 ms) lasting 4800 ms, give start 1000 and
        // finish 6000, so 5000 ms.
        const qint64 from = *stream.first_pts / 90;
        start = std::min(start.value_or(from), from);
        finish = std::max(finish.value_or(0), from + *lasts);
    }
    // Streams without a length or a time stamp were skipped. No stream left, or a finish not after
    // the start, gives nullopt.
    if (!start || !finish || *finish <= *start)
        return std::nullopt;
    return *finish - *start;
}

} // namespace qub
