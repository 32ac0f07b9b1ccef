#pragma once

#include "tests/support/print_qstring.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qub::test {

// A temporary folder for media, tag and lyrics files made by the tests.
class InfoFiles {
public:
    QString write(const QString& name, const QByteArray& bytes) const;
    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// The 128-byte ID3 version 1 block: each field given as raw bytes, padded with pad to its width
// (a longer value is cut).
struct Id3Fields {
    QByteArray marker = "TAG";
    QByteArray title{};
    QByteArray artist{};
    QByteArray album{};
    QByteArray comment{}; // 30 bytes with the last two
    char pad = '\0';
};
QByteArray id3_block(const Id3Fields& fields);

// Some sound-like bytes for a file's body.
QByteArray body_bytes(int size);

// A standard MIDI file: the header chunk and one track chunk per entry of tracks, each holding
// the given event bytes (no checks, as the readers expect none).
QByteArray midi_file(const QList<QByteArray>& tracks);
// A meta event FF type with a one-byte length.
QByteArray meta_event(int type, const QByteArray& text);
// An event after `delta` ticks (the delta written as a variable-length number).
QByteArray at(quint32 delta, const QByteArray& event);
// A meta event without its delta, its length written as a variable-length number.
QByteArray meta(int type, const QByteArray& data);

// Runs the built qubtool; stdout decoded as UTF-8 and split into lines.
struct ToolRun {
    int exit_code = -1;
    QStringList lines;
    QString errors;
};
ToolRun run_qubtool(const QStringList& args);

} // namespace qub::test
