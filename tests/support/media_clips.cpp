/*
 * Builds the media files that playback tests use, each from a recipe: a name, a true length in ms,
 * whether it has a picture, and a writer that fills a given path. The single MediaClips only
 * registers recipes. clip() runs a writer the first time its name is asked for and caches the
 * result; a failed or empty file is noted once in problems_. Most writers run gst-launch-1.0
 * pipelines, while MIDI and RMI files are assembled here. run_until waits on events, and
 * PlaybackLog gathers qub.playback warnings through a Qt message handler.
 */
#include "tests/support/media_clips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

namespace qub::test {

namespace {

// 44.1 kHz stereo sine in 10 ms buffers: exactly ms milliseconds.
QString tone(qint64 ms) {
    // Each buffer holds 441 samples, 10 ms at 44100 Hz, so 1500 ms gives 150 buffers. A length
    // that is not a multiple of 10 is rounded down by the integer division.
    return QStringLiteral("audiotestsrc num-buffers=%1 samplesperbuffer=441 freq=440 ! "
                          "audio/x-raw,rate=44100,channels=2")
        .arg(ms / 10);
}

QString picture(qint64 ms, int fps, const char* pattern = "smpte") {
    // The frame count is ms times fps over 1000: 3000 ms at 25 fps gives 75 frames, and 1500 ms at
    // 20 fps gives 30.
    return QStringLiteral("videotestsrc num-buffers=%1 pattern=%2 ! "
                          "video/x-raw,width=160,height=120,framerate=%3/1 ! videoconvert")
        .arg(ms * fps / 1000)
        .arg(QLatin1String(pattern))
        .arg(fps);
}

bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    // True only when the program ends on its own within 60 s with exit code 0.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::function<bool(const QString&)> gst(const QString& pipeline) {
    return [pipeline](const QString& path) {
        // The placeholder is swapped in after splitting, so a path containing spaces stays one
        // argument.
        QStringList args = QProcess::splitCommand(QString(pipeline + u" ! filesink location=PATH"));
        args.replaceInStrings(QStringLiteral("location=PATH"), u"location=" + path);
        args.prepend(QStringLiteral("-q"));
        return run(QStringLiteral("gst-launch-1.0"), args);
    };
}

// A muxer with its branches: "MUX name=m ! filesink ..." followed by "BRANCH ! m." each.
std::function<bool(const QString&)> gst_mux(const QString& mux, const QStringList& branches) {
    return [mux, branches](const QString& path) {
        QStringList args = {QStringLiteral("-q")};
        args += QProcess::splitCommand(QString(mux + u" name=m ! filesink"));
        // The location is appended unsplit for the same reason, and each branch ends in "m." to
        // link it to the muxer named m.
        args.append(u"location=" + path);
        for (const QString& branch : branches)
            args += QProcess::splitCommand(QString(branch + u" ! m."));
        return run(QStringLiteral("gst-launch-1.0"), args);
    };
}

std::function<bool(const QString&)> aifc(const char* kind) {
    return [kind](const QString& path) {
        const QString script =
            qEnvironmentVariable("QUB_SOURCE_DIR") + u"/tests/playback/make_aifc.py";
        return run(QStringLiteral("python3"), {script, path, QLatin1String(kind),
                                               QStringLiteral("22050"), QStringLiteral("1.5")});
    };
}

void put_be(QByteArray& out, quint32 value, int bytes) {
    // Writes the lowest bytes of value, most significant first: 480 with bytes 2 gives 0x01 then
    // 0xe0.
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// A Standard MIDI File: one track, 120 beats a minute at 480 ticks a beat (a beat = 500 ms),
// three piano notes of one beat each: 1500 ms.
QByteArray midi_file() {
    QByteArray track;
    track.append("\x00\xff\x51\x03\x07\xa1\x20", 7); // tempo 500000 us per beat
    track.append("\x00\xc0\x00", 3);                 // programme 0 (piano)
    for (const char note : {60, 64, 67}) {
        track.append('\0');
        track.append('\x90').append(note).append('\x64');
        track.append("\x83\x60", 2); // 480 ticks later
        track.append('\x80').append(note).append('\0');
    }
    track.append("\x00\xff\x2f\x00", 4); // end of track
    QByteArray smf("MThd");
    // The header chunk has length 6, then format, track count and division, two bytes each.
    put_be(smf, 6, 4);
    put_be(smf, 0, 2);   // format 0
    put_be(smf, 1, 2);   // one track
    put_be(smf, 480, 2); // ticks per beat
    smf.append("MTrk");
    // The track length is taken after the track is built, so it matches the bytes that follow.
    put_be(smf, quint32(track.size()), 4);
    return smf + track;
}

void put_le32(QByteArray& out, quint32 value) {
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// The same MIDI file wrapped in a RIFF "RMID" form.
QByteArray rmi_file() {
    const QByteArray smf = midi_file();
    QByteArray riff("RIFF");
    // The RIFF size counts the form type (4 bytes), the data chunk header (8) and the SMF, so a
    // 50-byte SMF gives 62.
    put_le32(riff, quint32(4 + 8 + smf.size()));
    riff.append("RMIDdata");
    put_le32(riff, quint32(smf.size()));
    return riff + smf;
}

std::function<bool(const QString&)> bytes(const QByteArray& content) {
    return [content](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    };
}

// The file another writer made, with the play duration in its ASF header raised by extra_ms: a
// header that claims more than the file holds.
std::function<bool(const QString&)> asf_claiming_more(std::function<bool(const QString&)> writer,
                                                      qint64 extra_ms) {
    return [writer, extra_ms](const QString& path) {
        QFile f(path);
        if (!writer(path) || !f.open(QIODevice::ReadWrite))
            return false;
        QByteArray data = f.readAll();
        const QByteArray properties(
            "\xa1\xdc\xab\x8c\x47\xa9\xcf\x11\x8e\xe4\x00\xc0\x0c\x20\x53\x65", 16);
        const qsizetype at = data.indexOf(properties);
        // A file without the 16-byte marker fails the recipe instead of being kept unchanged.
        if (at < 0)
            return false;
        const qsizetype play = at + 24 + 16 + 24; // after the object header, file id and 3 fields
        // The 8-byte field is read and written little-endian in place. Adding extra_ms times 10000
        // counts it in 100 ns units, so 1900 ms adds 19,000,000.
        const quint64 claimed = qFromLittleEndian<quint64>(data.constData() + play);
        qToLittleEndian<quint64>(claimed + quint64(extra_ms) * 10000, data.data() + play);
        // The whole file is written back from offset 0 at the same size, so only those 8 bytes
        // change.
        return f.seek(0) && f.write(data) == data.size();
    };
}

} // namespace

MediaClips& MediaClips::get() {
    // A function-local static, made on the first call and shared by every test in the program.
    static MediaClips clips;
    return clips;
}

MediaClips::MediaClips() {
    // The folder is static too, so the files made there stay until the program ends.
    static QTemporaryDir dir;
    folder_ = dir.path();
    // Lossy audio codecs add encoder delay and pad their last frame (up to about 60 ms for MP3),
    // so those clips are long enough to keep that inside 2 %. MPEG-1 video takes 25 frames a
    // second.
    const QString mp3 = tone(4000) + u" ! lamemp3enc";
    add(QStringLiteral("tone.wav"), 1500, false, gst(tone(1500) + u" ! wavenc"));
    add(QStringLiteral("tone.mid"), 1500, false, bytes(midi_file()));
    add(QStringLiteral("tone.rmi"), 1500, false, bytes(rmi_file()));
    add(QStringLiteral("system.mpg"), 3000, true,
        gst_mux(QStringLiteral("avmux_mpeg"),
                {picture(3000, 25) + u" ! mpeg2enc format=0", tone(3000) + u" ! avenc_mp2"}));
    // copy_of makes system.mpg on demand, so the copies work whichever clip is asked for first.
    add(QStringLiteral("system.mpe"), 3000, true, copy_of(QStringLiteral("system.mpg")));
    add(QStringLiteral("system.mpeg"), 3000, true, copy_of(QStringLiteral("system.mpg")));
    // Lengths GStreamer does not know or only estimates: a video elementary stream, a short
    // system stream whose sound ends before its picture.
    add(QStringLiteral("pictures.mpg"), 3000, true,
        gst(picture(3000, 25) + u" ! mpeg2enc format=0"));
    add(QStringLiteral("short.mpg"), 1000, true,
        gst_mux(QStringLiteral("avmux_mpeg"),
                {picture(1000, 25) + u" ! mpeg2enc format=0", tone(300) + u" ! avenc_mp2"}));
    add(QStringLiteral("tone.mp2"), 3000, false, gst(tone(3000) + u" ! avenc_mp2"));
    add(QStringLiteral("cbr.mp3"), 4000, false, gst(mp3 + u" target=bitrate cbr=true bitrate=128"));
    add(QStringLiteral("vbr.mp3"), 4000, false, gst(mp3 + u" target=quality quality=2"));
    add(QStringLiteral("vbr_header.mp3"), 4000, false,
        gst(mp3 + u" target=quality quality=2 ! xingmux"));
    add(QStringLiteral("tone.ogg"), 1500, false, gst(tone(1500) + u" ! vorbisenc ! oggmux"));
    add(QStringLiteral("movie.avi"), 3000, true,
        gst_mux(QStringLiteral("avimux"),
                {picture(3000, 20) + u" ! avenc_mpeg4", tone(3000) + u" ! lamemp3enc"}));
    add(QStringLiteral("tone.wma"), 3000, false, gst(tone(3000) + u" ! avenc_wmav2 ! asfmux"));
    // The file holds 1900 ms of sound while its header claims 3800 ms.
    add(QStringLiteral("claims.wma"), 1900, false,
        asf_claiming_more(gst(tone(1900) + u" ! avenc_wmav2 ! asfmux"), 1900));
    // The encoder shifts its timestamps by 1000 hours; asfmux writes them as they come, so they
    // are brought back to running time first.
    add(QStringLiteral("movie.wmv"), 3000, true,
        gst_mux(QStringLiteral("asfmux"),
                {picture(3000, 20) + u" ! avenc_wmv2 ! identity single-segment=true",
                 tone(3000) + u" ! avenc_wmav2"}));
    add(QStringLiteral("tone.au"), 1500, false, gst(tone(1500) + u" ! avmux_au"));
    add(QStringLiteral("tone.snd"), 1500, false, copy_of(QStringLiteral("tone.au")));
    add(QStringLiteral("tone.aiff"), 1500, false, gst(tone(1500) + u" ! aiffmux"));
    add(QStringLiteral("ulaw.aif"), 1500, false, aifc("ulaw"));
    add(QStringLiteral("alaw.aif"), 1500, false, aifc("alaw"));
    add(QStringLiteral("sowt.aif"), 1500, false, aifc("sowt"));
    add(QStringLiteral("movie.mov"), 1500, true,
        gst_mux(QStringLiteral("qtmux"),
                {picture(1500, 20) + u" ! jpegenc",
                 tone(1500) + u" ! audioconvert ! audio/x-raw,format=S16LE"}));
    // A video-only clip: a uniform blue picture with no sound branch.
    add(QStringLiteral("blue.avi"), 1000, true,
        gst_mux(QStringLiteral("avimux"), {picture(1000, 20, "blue") + u" ! jpegenc"}));
}

void MediaClips::add(const QString& name, qint64 truth_ms, bool picture,
                     std::function<bool(const QString&)> writer) {
    // Only records the recipe; nothing is written until clip() asks for it.
    recipes_.push_back({name, truth_ms, picture, std::move(writer)});
}

std::function<bool(const QString&)> MediaClips::copy_of(const QString& name) {
    // The source path is looked up when this writer runs, not when the recipe is added.
    return [this, name](const QString& path) {
        const Clip source = clip(name);
        return !source.path.isEmpty() && QFile::copy(source.path, path);
    };
}

Clip MediaClips::clip(const QString& name) {
    // Both made clips and failures are cached by name, so each writer runs at most once.
    if (const auto found = made_.find(name); found != made_.end())
        return found->second;
    for (const Recipe& r : recipes_) {
        if (r.name != name)
            continue;
        const QString path = folder_ + u'/' + name;
        // A writer that reports success but leaves an empty file counts as failed. Because the
        // empty Clip is then cached, the name enters problems_ only once.
        if (!r.writer(path) || QFileInfo(path).size() == 0) {
            problems_.append(name);
            return made_[name] = Clip{};
        }
        return made_[name] = Clip{path, r.truth_ms, r.picture};
    }
    // An unknown name gives an empty Clip without being cached or reported.
    return {};
}

std::vector<Clip> MediaClips::all() {
    std::vector<Clip> clips;
    for (const Recipe& r : recipes_) {
        const Clip c = clip(r.name);
        // Clips that could not be made are left out, so the list may be shorter than the recipes.
        if (!c.path.isEmpty())
            clips.push_back(c);
    }
    return clips;
}

bool run_until(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // Returns false on timeout without asking done() again.
        if (clock.elapsed() > timeout_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

namespace {
QStringList* g_log = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Anything but debug and info counts, including criticals and fatals.
    const bool warning = type != QtDebugMsg && type != QtInfoMsg;
    if (g_log && warning && QByteArrayView(context.category) == "qub.playback")
        g_log->append(text);
    // Every message, collected or not, still goes on to the handler that was installed before.
    g_previous(type, context, text);
}
} // namespace

PlaybackLog::PlaybackLog() {
    // The list and the previous handler sit in globals because collect, a plain function pointer,
    // has no other way to reach them.
    g_log = new QStringList;
    g_previous = qInstallMessageHandler(collect);
}

PlaybackLog::~PlaybackLog() {
    // The old handler is restored before the list is freed, so collect stops appending before
    // g_log is deleted.
    qInstallMessageHandler(g_previous);
    delete g_log;
    g_log = nullptr;
}

QStringList PlaybackLog::warnings() const {
    return *g_log;
}

} // namespace qub::test
