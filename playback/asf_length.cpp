/*
 * Estimates the playing time of an ASF file held in memory. asf_length_ms first walks the header
 * objects to find the preroll and a fixed packet size. It then reads each data packet with
 * read_packet, which records, per stream, the last two distinct presentation times in a
 * StreamTimes. The length is the latest last time plus that stream's final spacing, less the
 * preroll. Packets are read only while whole ones fit, so a cut-off file gives the time of what it
 * holds.
 */
#include "playback/asf_length.h"

#include <map>

namespace qub {

namespace {

// Object GUIDs as they are stored (little-endian fields).
constexpr char kHeaderObject[] = "\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c";
constexpr char kFileProperties[] =
    "\xa1\xdc\xab\x8c\x47\xa9\xcf\x11\x8e\xe4\x00\xc0\x0c\x20\x53\x65";
constexpr char kDataObject[] = "\x36\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c";
// Every object starts with its 16-byte GUID and an 8-byte little-endian size that includes these
// 24 bytes.
constexpr qsizetype kGuid = 16;
constexpr qsizetype kObjectHeader = kGuid + 8;

bool is_guid(QByteArrayView bytes, qsizetype i, const char* guid) {
    return i >= 0 && i + kGuid <= bytes.size() && bytes.sliced(i, kGuid) == QByteArrayView(guid, kGuid);
}

// Builds the value from the highest byte down: the bytes 34 12 with size 2 give 0x1234, and size 0
// gives 0.
quint64 le(QByteArrayView bytes, qsizetype i, int size) {
    quint64 value = 0;
    for (int k = size - 1; k >= 0; --k)
        value = (value << 8) | static_cast<quint8>(bytes[i + k]);
    return value;
}

// Reads the fields of one data packet, each of a size its type bits give (0, 1, 2 or 4 bytes).
class PacketReader {
public:
    PacketReader(QByteArrayView packet) : p_(packet) {}
    bool fits(qsizetype n) const { return i_ + n <= p_.size(); }
    quint64 take(int size) {
        const quint64 v = le(p_, i_, size);
        i_ += size;
        return v;
    }
    // The two type bits select a width of 0, 1, 2 or 4 bytes. Type 0 reads nothing and sets value
    // to 0.
    bool take_typed(int type_bits, quint64& value) {
        static constexpr int kSizes[4] = {0, 1, 2, 4};
        const int size = kSizes[type_bits & 3];
        if (!fits(size))
            return false;
        value = take(size);
        return true;
    }
    void skip(qsizetype n) { i_ += n; }

private:
    QByteArrayView p_;
    qsizetype i_ = 0;
};

// A value of -1 means no time has been seen yet. A time equal to last is skipped, so fragments of
// one object count once.
struct StreamTimes {
    qint64 last = -1;
    qint64 before_last = -1;
    void add(qint64 time) {
        if (time == last)
            return; // another piece of the same object
        before_last = last;
        last = time;
    }
};

// The presentation times of the media objects in one packet, by stream. False when it cannot be
// read.
bool read_packet(QByteArrayView packet, std::map<int, StreamTimes>& streams) {
    PacketReader r(packet);
    if (!r.fits(1))
        return false;
    const auto first = static_cast<quint8>(packet[0]);
    // When the top bit is set, the low four bits give the length of error correction data that
    // follows this byte.
    if (first & 0x80)
        r.skip(1 + (first & 0x0f)); // error correction data
    if (!r.fits(2))
        return false;
    const auto length_types = quint8(r.take(1));
    const auto property_types = quint8(r.take(1));
    quint64 ignored = 0;
    // These read the packet length, sequence and padding length, whose widths come from bits 5, 1
    // and 3. All three are discarded because packets are stepped by the fixed size.
    if (!r.take_typed(length_types >> 5, ignored) || !r.take_typed(length_types >> 1, ignored) ||
        !r.take_typed(length_types >> 3, ignored) || !r.fits(6))
        return false;
    r.skip(6); // send time and duration
    // With several payloads, one byte gives their count in its low six bits and the width of their
    // length fields in its top two.
    const bool multiple = length_types & 1;
    quint64 count = 1;
    int payload_length_type = 0;
    if (multiple) {
        if (!r.fits(1))
            return false;
        const auto flags = quint8(r.take(1));
        count = flags & 0x3f;
        payload_length_type = flags >> 6;
    }
    for (quint64 n = 0; n < count; ++n) {
        if (!r.fits(1))
            return false;
        const int stream = int(r.take(1) & 0x7f);
        quint64 replicated = 0;
        if (!r.take_typed(property_types >> 4, ignored) ||
            !r.take_typed(property_types >> 2, ignored) ||
            !r.take_typed(property_types, replicated) || !r.fits(qsizetype(replicated)))
            return false;
        // Eight or more bytes of replicated data begin with the object size and then its
        // presentation time.
        if (replicated >= 8) {
            r.skip(4); // object size
            streams[stream].add(qint64(r.take(4)));
            r.skip(qsizetype(replicated) - 8);
        } else {
            r.skip(qsizetype(replicated)); // compressed payloads: not measured
        }
        // A single payload fills the rest of the packet and has no length field.
        if (!multiple)
            break;
        quint64 length = 0;
        if (!r.take_typed(payload_length_type, length) || !r.fits(qsizetype(length)))
            return false;
        r.skip(qsizetype(length));
    }
    return true;
}

} // namespace

std::optional<qint64> asf_length_ms(QByteArrayView bytes) {
    if (!is_guid(bytes, 0, kHeaderObject) || bytes.size() < 30)
        return std::nullopt;
    const qsizetype header_size = qsizetype(le(bytes, kGuid, 8));
    const int objects = int(le(bytes, kObjectHeader, 4));
    qint64 preroll = -1;
    qsizetype packet_size = 0;
    qsizetype i = 30;
    for (int n = 0; n < objects && i + kObjectHeader <= bytes.size(); ++n) {
        const qsizetype size = qsizetype(le(bytes, i + kGuid, 8));
        if (size < kObjectHeader)
            return std::nullopt;
        if (size > bytes.size() - i)
            break; // the object runs past what is there
        // After the 16-byte file id, the preroll lies at 40 and the minimum and maximum packet
        // sizes at 52 and 56. Only equal sizes give a packet size.
        if (is_guid(bytes, i, kFileProperties) && i + 100 <= bytes.size()) {
            const qsizetype fields = i + kObjectHeader + kGuid; // after the file id
            preroll = qint64(le(bytes, fields + 40, 8));
            const qsizetype min_packet = qsizetype(le(bytes, fields + 52, 4));
            const qsizetype max_packet = qsizetype(le(bytes, fields + 56, 4));
            if (min_packet == max_packet)
                packet_size = min_packet;
        }
        i += size;
    }
    i = header_size;
    if (preroll < 0 || packet_size <= 0 || !is_guid(bytes, i, kDataObject) ||
        i + 50 > bytes.size())
        return std::nullopt;
    // The packet count follows the data object's 24-byte head and 16-byte file id. Packets start
    // at offset 50, and a count of 0 reads until the bytes end.
    const quint64 packets = le(bytes, i + kObjectHeader + kGuid, 8);
    std::map<int, StreamTimes> streams;
    qsizetype at = i + 50;
    for (quint64 n = 0; at + packet_size <= bytes.size() && (packets == 0 || n < packets); ++n) {
        if (!read_packet(bytes.sliced(at, packet_size), streams))
            break;
        at += packet_size;
    }
    qint64 end = -1;
    for (const auto& [stream, times] : streams) {
        if (times.last < 0)
            continue;
        // A stream whose last objects start at 183000 and 183046 ends at 183092, so a preroll of
        // 3000 gives 180092. A stream with one object adds nothing.
        const qint64 lasts = times.before_last >= 0 ? times.last - times.before_last : 0;
        end = std::max(end, times.last + lasts);
    }
    // This covers the case where no object was read (end stays -1) as well as a preroll at or past
    // the end.
    if (end - preroll <= 0)
        return std::nullopt;
    return end - preroll;
}

} // namespace qub
