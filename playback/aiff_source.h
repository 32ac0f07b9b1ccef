#pragma once

#include <QByteArray>
#include <QFile>
#include <memory>
#include <optional>

namespace qub {

// Where the samples of an AIFF or AIFF-C file are and how they are stored.
struct AiffLayout {
    enum class Coding { BigEndianPcm, LittleEndianPcm, UnsignedPcm, MuLaw, ALaw, BigEndianFloat };
    Coding coding = Coding::BigEndianPcm;
    int channels = 0;
    int sample_bytes = 0; // container bytes per sample
    quint32 sample_rate = 0;
    qint64 data_offset = 0; // first sample byte in the file
    qint64 data_size = 0;   // whole frames only, cut to what the file holds
};

// Reads the chunks of an AIFF or AIFF-C file. nullopt when the bytes are no such file or use a
// compression this reader does not know.
std::optional<AiffLayout> read_aiff_layout(QFile& file);

// An AIFF or AIFF-C file presented as the bytes of an equivalent WAVE file (a RIFF header
// followed by the samples turned little-endian), so that GStreamer's WAVE parser times, seeks and
// decodes it. GStreamer's own AIFF parser fails on A-law, mu-law and little-endian ('sowt') data.
// Created on the UI thread; after that only the streaming thread reads from it.
class AiffWavStream {
public:
    // nullptr when the file is not an AIFF this reader handles.
    static std::unique_ptr<AiffWavStream> open(const QString& path);

    qint64 size() const { return header_.size() + layout_.data_size; }
    // Up to length bytes of the WAVE image from offset; fewer at its end or on a read error.
    QByteArray read(qint64 offset, qint64 length);

private:
    AiffWavStream(const AiffLayout& layout, QByteArray header);
    QFile file_;
    AiffLayout layout_;
    QByteArray header_;
};

} // namespace qub
