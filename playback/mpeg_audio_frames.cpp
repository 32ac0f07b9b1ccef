#include "playback/mpeg_audio_frames.h"

#include <array>

namespace qub {

namespace {

struct FrameHeader {
    int version = 0; // 1, 2 or 25 (MPEG 2.5)
    int layer = 0;   // 1, 2 or 3
    int sample_rate = 0;
    int samples = 0; // per frame
    int size = 0;    // bytes, header included
    bool mono = false;
    bool crc = false;

    bool same_stream(const FrameHeader& other) const {
        return version == other.version && layer == other.layer && sample_rate == other.sample_rate;
    }
};

// Bit rates in kbit/s by [row][index]; rows: V1 L1, V1 L2, V1 L3, V2 L1, V2 L2/L3.
constexpr std::array<std::array<int, 15>, 5> kBitRates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<int, 3> kSampleRates = {44100, 48000, 32000};

quint8 byte_at(QByteArrayView bytes, qsizetype i) {
    return static_cast<quint8>(bytes[i]);
}

std::optional<FrameHeader> header_at(QByteArrayView bytes, qsizetype pos) {
    if (pos + 4 > bytes.size())
        return std::nullopt;
    const quint32 h = (quint32(byte_at(bytes, pos)) << 24) |
                      (quint32(byte_at(bytes, pos + 1)) << 16) |
                      (quint32(byte_at(bytes, pos + 2)) << 8) | byte_at(bytes, pos + 3);
    if ((h >> 21) != 0x7ff)
        return std::nullopt;
    const int version_bits = (h >> 19) & 3;
    const int layer_bits = (h >> 17) & 3;
    const int rate_index = (h >> 12) & 15;
    const int sample_index = (h >> 10) & 3;
    // Reserved version or layer; free-format or forbidden bit rate; reserved sample rate.
    if (version_bits == 1 || layer_bits == 0 || rate_index == 0 || rate_index == 15 ||
        sample_index == 3)
        return std::nullopt;
    FrameHeader f;
    f.version = version_bits == 3 ? 1 : version_bits == 2 ? 2 : 25;
    f.layer = 4 - layer_bits;
    f.crc = ((h >> 16) & 1) == 0;
    f.mono = ((h >> 6) & 3) == 3;
    const int padding = (h >> 9) & 1;
    const int divisor = f.version == 1 ? 1 : f.version == 2 ? 2 : 4;
    f.sample_rate = kSampleRates[sample_index] / divisor;
    const int row = f.version == 1 ? f.layer - 1 : f.layer == 1 ? 3 : 4;
    const int bit_rate = kBitRates[row][rate_index] * 1000;
    if (f.layer == 1) {
        f.samples = 384;
        f.size = (12 * bit_rate / f.sample_rate + padding) * 4;
    } else {
        const bool half = f.layer == 3 && f.version != 1;
        f.samples = half ? 576 : 1152;
        f.size = (half ? 72 : 144) * bit_rate / f.sample_rate + padding;
    }
    return f;
}

// A header at pos that the next frame confirms, so that a stray sync pattern inside audio data or
// a tag is not taken for a frame.
std::optional<FrameHeader> chained_header_at(QByteArrayView bytes, qsizetype pos,
                                             const FrameHeader* stream) {
    const auto f = header_at(bytes, pos);
    if (!f || (stream && !f->same_stream(*stream)))
        return std::nullopt;
    const auto next = header_at(bytes, pos + f->size);
    if (!next || !next->same_stream(*f))
        return std::nullopt;
    return f;
}

// Xing, Info and VBRI frames describe the stream and carry no audio.
bool is_info_frame(QByteArrayView bytes, qsizetype pos, const FrameHeader& f) {
    const int side_info = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    const qsizetype xing = pos + 4 + (f.crc ? 2 : 0) + side_info;
    const QByteArrayView frame = bytes.sliced(pos, std::min<qsizetype>(f.size, bytes.size() - pos));
    const auto tag_at = [&](qsizetype at, const char* tag) {
        return at + 4 <= pos + frame.size() && bytes.sliced(at, 4) == QByteArrayView(tag);
    };
    return f.layer == 3 &&
           (tag_at(xing, "Xing") || tag_at(xing, "Info") || tag_at(pos + 36, "VBRI"));
}

bool is_trailing_tag(QByteArrayView rest) {
    return rest.startsWith("TAG") || rest.startsWith("APETAGEX") || rest.startsWith("LYRICS");
}

qsizetype after_id3v2(QByteArrayView bytes) {
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (byte_at(bytes, i) & 0x7f);
    const bool footer = (byte_at(bytes, 5) & 0x10) != 0;
    return 10 + size + (footer ? 10 : 0);
}

// Finds the next confirmed frame at or after pos, looking no further than limit bytes ahead.
qsizetype find_frame(QByteArrayView bytes, qsizetype pos, qsizetype limit,
                     const FrameHeader* stream) {
    const qsizetype end = std::min(bytes.size(), pos + limit);
    for (; pos < end; ++pos) {
        if (byte_at(bytes, pos) == 0xff && chained_header_at(bytes, pos, stream))
            return pos;
    }
    return -1;
}

} // namespace

std::optional<qint64> mpeg_audio_length_ms(QByteArrayView bytes) {
    // Some encoders leave padding between the tag and the first frame; a stream is not searched for
    // further than this.
    constexpr qsizetype kSearchLimit = 64 * 1024;
    qsizetype pos = find_frame(bytes, after_id3v2(bytes), kSearchLimit, nullptr);
    if (pos < 0)
        return std::nullopt;
    const FrameHeader first = *header_at(bytes, pos);
    qint64 samples = 0;
    bool first_frame = true;
    while (pos < bytes.size()) {
        const auto f = header_at(bytes, pos);
        if (f && f->same_stream(first)) {
            if (pos + f->size > bytes.size())
                break; // a cut-off last frame does not play
            if (!(first_frame && is_info_frame(bytes, pos, *f)))
                samples += f->samples;
            first_frame = false;
            pos += f->size;
            continue;
        }
        if (is_trailing_tag(bytes.sliced(pos)))
            break;
        pos = find_frame(bytes, pos + 1, kSearchLimit, &first);
        if (pos < 0)
            break;
    }
    return samples * 1000 / first.sample_rate;
}

} // namespace qub
