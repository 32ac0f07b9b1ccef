/*
 * Reads the chunks of an AIFF or AIFF-C file into an AiffLayout, then serves the file as the bytes
 * of a WAVE file: a 44-byte RIFF header built from the layout, followed by the sound bytes,
 * rewritten as they are read. read_aiff_layout walks the chunks from offset 12 and takes the
 * format from COMM and the first sample byte from SSND, in whichever order they come.
 * AiffWavStream::open reads the layout through one QFile, then opens a second handle of its own
 * for read(). read maps a WAVE offset to header bytes or sample bytes, swapping big-endian samples
 * and flipping the sign bit of signed 8-bit PCM.
 */
#include "playback/aiff_source.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace qub {

namespace {

using Coding = AiffLayout::Coding;

struct CompressionRow {
    const char* id;
    Coding coding;
    int fixed_bytes; // bytes per sample the compression implies; 0 = from the sample size
};

// These are the compressions an AIFF-C file may name. Ids are compared case-sensitively over four
// bytes, so any id that is not listed makes read_comm fail. A nonzero fixed_bytes replaces the
// size derived from COMM's bit count: 'fl64' gives 8 bytes even when COMM says 16 bits.
constexpr std::array<CompressionRow, 12> kCompressions = {{
    {"NONE", Coding::BigEndianPcm, 0},
    {"twos", Coding::BigEndianPcm, 0},
    {"sowt", Coding::LittleEndianPcm, 0},
    {"raw ", Coding::UnsignedPcm, 1},
    {"ulaw", Coding::MuLaw, 1},
    {"ULAW", Coding::MuLaw, 1},
    {"alaw", Coding::ALaw, 1},
    {"ALAW", Coding::ALaw, 1},
    {"fl32", Coding::BigEndianFloat, 4},
    {"FL32", Coding::BigEndianFloat, 4},
    {"fl64", Coding::BigEndianFloat, 8},
    {"FL64", Coding::BigEndianFloat, 8},
}};

// The 80-bit IEEE extended number of the COMM chunk.
double extended_to_double(const uchar* p) {
    // The top bit is the sign and the next 15 bits are the biased exponent. The 64-bit mantissa
    // keeps its integer bit, so the value is mantissa × 2^(exponent − 16383 − 63). A rate of 44100
    // is stored as exponent 16398 and mantissa 44100 × 2^48, which gives ldexp(44100 × 2^48, −48)
    // = 44100.
    const int exponent = ((p[0] & 0x7f) << 8) | p[1];
    const quint64 mantissa = qFromBigEndian<quint64>(p + 2);
    if (exponent == 0 && mantissa == 0)
        return 0;
    const double value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    return (p[0] & 0x80) ? -value : value;
}

void put16(QByteArray& out, quint16 v) {
    const auto le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, quint32 v) {
    const auto le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// The format tag is 7 for mu-law, 6 for A-law, 3 for float and 1 for every PCM kind. Little-endian
// and unsigned PCM also get 1, because read() turns all PCM into WAVE's own form.
QByteArray wav_header(const AiffLayout& l) {
    enum : quint16 { kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7 };
    const quint16 tag = l.coding == Coding::MuLaw            ? kMuLaw
                        : l.coding == Coding::ALaw           ? kALaw
                        : l.coding == Coding::BigEndianFloat ? kFloat
                                                             : kPcm;
    const quint32 block = l.channels * l.sample_bytes;
    QByteArray h;
    h.append("RIFF");
    // The 36 counts the bytes after this field: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk head. The RIFF size is therefore the image's size less 8.
    put32(h, quint32(36 + l.data_size));
    h.append("WAVEfmt ");
    put32(h, 16);
    put16(h, tag);
    put16(h, quint16(l.channels));
    put32(h, l.sample_rate);
    put32(h, l.sample_rate * block);
    put16(h, quint16(block));
    put16(h, quint16(l.sample_bytes * 8));
    h.append("data");
    put32(h, quint32(l.data_size));
    return h;
}

struct Chunk {
    QByteArray id;
    qint64 body = 0; // offset of the chunk's contents
    qint64 size = 0;
};

// Reads the 8-byte head at `at`: the id and a big-endian size that counts only the contents. It
// returns nullopt on a failed seek or a short read, which ends the chunk walk.
std::optional<Chunk> next_chunk(QFile& file, qint64 at) {
    if (!file.seek(at))
        return std::nullopt;
    const QByteArray head = file.read(8);
    if (head.size() < 8)
        return std::nullopt;
    return Chunk{head.left(4), at + 8, qFromBigEndian<quint32>(head.constData() + 4)};
}

// COMM holds 18 bytes in AIFF and 22 in AIFF-C, where a compression id follows the rate. The
// negated range test rejects a NaN rate as well. A plain AIFF is always big-endian PCM.
bool read_comm(QFile& file, const Chunk& comm, bool aifc, AiffLayout& l, qint64& frames) {
    if (!file.seek(comm.body))
        return false;
    const QByteArray c = file.read(aifc ? 22 : 18);
    if (c.size() < (aifc ? 22 : 18))
        return false;
    const auto* p = reinterpret_cast<const uchar*>(c.constData());
    l.channels = qFromBigEndian<quint16>(p);
    frames = qFromBigEndian<quint32>(p + 2);
    const int bits = qFromBigEndian<quint16>(p + 6);
    const double rate = extended_to_double(p + 8);
    if (l.channels < 1 || bits < 1 || bits > 32 || !(rate >= 1 && rate <= 1e6))
        return false;
    l.sample_rate = static_cast<quint32>(std::lround(rate));
    l.sample_bytes = (bits + 7) / 8;
    l.coding = Coding::BigEndianPcm;
    if (!aifc)
        return true;
    const QByteArrayView id(c.constData() + 18, 4);
    for (const CompressionRow& row : kCompressions) {
        if (id == QByteArrayView(row.id)) {
            l.coding = row.coding;
            if (row.fixed_bytes)
                l.sample_bytes = row.fixed_bytes;
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<AiffLayout> read_aiff_layout(QFile& file) {
    if (!file.seek(0))
        return std::nullopt;
    const QByteArray form = file.read(12);
    if (form.size() < 12 || !form.startsWith("FORM"))
        return std::nullopt;
    const QByteArrayView kind = QByteArrayView(form).sliced(8);
    const bool aifc = kind == QByteArrayView("AIFC");
    if (!aifc && kind != QByteArrayView("AIFF"))
        return std::nullopt;
    AiffLayout l;
    qint64 frames = -1;
    qint64 sound_bytes = -1;
    for (qint64 at = 12; at < file.size();) {
        const auto chunk = next_chunk(file, at);
        if (!chunk)
            break;
        if (chunk->id == "COMM" && !read_comm(file, *chunk, aifc, l, frames))
            return std::nullopt;
        if (chunk->id == "SSND") {
            if (!file.seek(chunk->body))
                return std::nullopt;
            const QByteArray offset = file.read(4);
            if (offset.size() < 4)
                return std::nullopt;
            // SSND contents begin with a 4-byte offset and a 4-byte block size. The samples start
            // 8 bytes plus that offset in, and their byte count is cut to what the file holds.
            const qint64 skip = qFromBigEndian<quint32>(offset.constData());
            l.data_offset = chunk->body + 8 + skip;
            sound_bytes = std::min(chunk->size - 8 - skip, file.size() - l.data_offset);
        }
        // Chunks are padded to even lengths. A chunk of size 5 at offset 12 is followed by the
        // next one at 12 + 8 + 5 + 1 = 26.
        at = chunk->body + chunk->size + (chunk->size & 1);
    }
    if (frames < 0 || sound_bytes < 0)
        return std::nullopt;
    const qint64 block = qint64(l.channels) * l.sample_bytes;
    // Whole frames bounded by both COMM and SSND are kept. With 1000 stereo 16-bit frames and 3999
    // bytes present, the size is min(1000, 999) × 4 = 3996.
    l.data_size = std::min(frames, sound_bytes / block) * block;
    if (l.data_size <= 0)
        return std::nullopt;
    return l;
}

std::unique_ptr<AiffWavStream> AiffWavStream::open(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const auto layout = read_aiff_layout(file);
    if (!layout)
        return nullptr;
    std::unique_ptr<AiffWavStream> stream(new AiffWavStream(*layout, wav_header(*layout)));
    stream->file_.setFileName(path);
    if (!stream->file_.open(QIODevice::ReadOnly))
        return nullptr;
    return stream;
}

AiffWavStream::AiffWavStream(const AiffLayout& layout, QByteArray header)
    : layout_(layout), header_(std::move(header)) {}

QByteArray AiffWavStream::read(qint64 offset, qint64 length) {
    length = std::min(length, size() - offset);
    if (offset < 0 || length <= 0)
        return {};
    QByteArray out;
    if (offset < header_.size()) {
        out = header_.mid(offset, length);
        length -= out.size();
        offset = header_.size();
    }
    if (length == 0)
        return out;
    // Samples are turned around whole, so the read starts and ends on sample boundaries.
    const int width = layout_.sample_bytes;
    const qint64 data_pos = offset - header_.size();
    // A range that starts or ends inside a sample widens to whole samples so they can be swapped,
    // and the extra bytes are dropped after. With 3-byte samples, data_pos 4 and length 4, the
    // file read covers bytes 3 to 8, and the copy skips 1 byte and keeps 4.
    const qint64 first = data_pos / width * width;
    const qint64 last =
        std::min(layout_.data_size, (data_pos + length + width - 1) / width * width);
    if (!file_.seek(layout_.data_offset + first))
        return out;
    QByteArray samples = file_.read(last - first);
    // A short read keeps whole samples only, so fewer bytes than asked may come back.
    samples.truncate(samples.size() / width * width);
    char* p = samples.data();
    const bool big_endian =
        layout_.coding == Coding::BigEndianPcm || layout_.coding == Coding::BigEndianFloat;
    if (big_endian && width > 1) {
        for (qsizetype i = 0; i < samples.size(); i += width)
            std::reverse(p + i, p + i + width);
    }
    // WAVE keeps 8-bit PCM unsigned; AIFF's 8-bit PCM is signed.
    const bool signed_bytes =
        layout_.coding == Coding::BigEndianPcm || layout_.coding == Coding::LittleEndianPcm;
    if (signed_bytes && width == 1) {
        for (qsizetype i = 0; i < samples.size(); ++i)
            p[i] = char(p[i] ^ 0x80);
    }
    const qsizetype skip = std::min<qsizetype>(data_pos - first, samples.size());
    out.append(QByteArrayView(samples).sliced(skip).first(
        std::min<qsizetype>(length, samples.size() - skip)));
    return out;
}

} // namespace qub
