/*
 * Wraps the media device's command-string interface for the player. Each media_* primitive builds
 * one command under the alias "media" and hands it to send, which counts the non-status commands,
 * stores the reply text in reply_ and returns the device error as an int. The numeric queries and
 * media_source read that stored reply right after their own send. media_load chains the
 * primitives: open, switch to milliseconds, then store the length in playback_.track_length. When
 * that length is 0 it may retry once from a scratch copy, after closing the first open and hiding
 * the lyrics window.
 */
#include "playback/media_ops.h"

#include "common/numbers.h"
#include "common/player_state.h"
#include "playback/media_device.h"
#include "playback/player_ports.h"

#include <QFile>
#include <array>

namespace qub {

namespace {

QString num(qint64 value) {
    return QString::number(value);
}

} // namespace

SourceReading read_source_rectangle(QStringView reply) {
    SourceReading r;
    // When the reply read as one number is 0, the default NoPicture reading is returned with all
    // four values 0.
    if (leading_number(reply) == 0)
        return r;
    // s1 before the first blank, s2 before the second, s3 before the third, s4 the rest.
    std::array<QStringView, 4> parts;
    QStringView rest = reply;
    // The reply is split at most three times, so the fourth part keeps any further blanks; a reply
    // with fewer blanks leaves the later parts as empty views.
    for (int i = 0; i < 3; ++i) {
        const qsizetype blank = rest.indexOf(u' ');
        parts[i] = blank < 0 ? rest : rest.first(blank);
        rest = blank < 0 ? QStringView() : rest.sliced(blank + 1);
    }
    parts[3] = rest;
    r.s1 = leading_integer(parts[0]);
    r.s2 = leading_integer(parts[1]);
    r.s3 = leading_integer(parts[2]);
    r.s4 = leading_integer(parts[3]);
    // Example: "10 20 650 500" gives width 640 and height 480, so Picture. "5 5 5 5" has a nonzero
    // leading number but width 0, so Neither.
    r.kind = r.width() > 0 && r.height() > 0 ? SourceReading::Kind::Picture
                                             : SourceReading::Kind::Neither;
    return r;
}

QRect full_screen_aspect_rect(QSize screen, QSize picture) {
    if (picture.width() <= 0 || picture.height() <= 0)
        return {};
    const double pw = picture.width();
    const double ph = picture.height();
    // Example: screen 1920x1080 and picture 640x480 give k = 3, a 1920x1440 picture and y = (1080
    // - 1440) / 2 = -180.
    if (pw > ph) {
        const double k = screen.width() / pw;
        return QRect(0, int(nearest_int((screen.height() - k * ph) / 2)), int(nearest_int(k * pw)),
                     int(nearest_int(k * ph)));
    }
    const double k = screen.height() / ph;
    return QRect(int(nearest_int((screen.width() - k * pw) / 2)), 0, int(nearest_int(k * pw)),
                 int(nearest_int(k * ph)));
}

MediaOps::MediaOps(MediaDevice& device, PlaybackState& playback, const ProgramState& program,
                   LyricsPort& lyrics)
    : device_(device), playback_(playback), program_(program), lyrics_(lyrics) {}

int MediaOps::send(const QString& command) {
    // Status queries are left out of the count, so commands_sent changes only on commands that may
    // have moved the position.
    if (!command.startsWith(u"status "))
        ++commands_sent_;
    const DeviceReply reply = device_.send(command);
    reply_ = reply.text;
    return int(reply.error);
}

qint64 MediaOps::numeric(const QString& command) {
    send(command);
    return leading_integer(reply_);
}

int MediaOps::media_open(const QString& path) {
    // A double quotation mark would end the quoted path early and let the rest of the name act
    // as words of the command; such a path is not sent (its load goes on to the scratch copy).
    if (path.contains(u'"')) {
        // Clearing the reply keeps a later read of last_reply from returning an earlier command's
        // text.
        reply_.clear();
        return int(DeviceError::BadArgument);
    }
    return send(u"open \"" + path + u"\" type mpegvideo alias media");
}

int MediaOps::media_time_ms() {
    return send(QStringLiteral("set media time format milliseconds"));
}

qint64 MediaOps::media_length() {
    return numeric(QStringLiteral("status media length"));
}

qint64 MediaOps::media_position() {
    return numeric(QStringLiteral("status media position"));
}

bool MediaOps::media_output_lost() {
    send(QStringLiteral("status media ready"));
    return reply_ == u"false";
}

int MediaOps::media_play() {
    return send(QStringLiteral("play media"));
}

int MediaOps::media_pause() {
    return send(QStringLiteral("pause media"));
}

int MediaOps::media_stop() {
    return send(QStringLiteral("stop media"));
}

int MediaOps::media_seek(qint64 ms) {
    return send(u"seek media to " + num(ms));
}

int MediaOps::media_rewind() {
    return send(QStringLiteral("seek media to start"));
}

int MediaOps::media_close() {
    return send(QStringLiteral("close media"));
}

SourceReading MediaOps::media_source() {
    send(QStringLiteral("where media source"));
    return read_source_rectangle(reply_);
}

int MediaOps::media_attach(quintptr handle) {
    return send(u"window media handle " + QString::number(handle));
}

int MediaOps::media_place(int x, int y, int w, int h) {
    return send(u"put media destination at " + num(x) + u' ' + num(y) + u' ' + num(w) + u' ' +
                num(h));
}

int MediaOps::media_fill(int w, int h) {
    return send(u"put media destination at 0 0 " + num(w) + u' ' + num(h));
}

int MediaOps::media_place_aspect(QSize screen, QSize picture) {
    const QRect r = full_screen_aspect_rect(screen, picture);
    return media_place(r.x(), r.y(), r.width(), r.height());
}

bool MediaOps::open_and_measure(const QString& path) {
    media_open(path);
    // The time format is set before the length is read, so that track_length is in milliseconds. A
    // length of 0 counts as a failed open; the results of the open and the format command are not
    // checked.
    media_time_ms();
    playback_.track_length = media_length();
    return playback_.track_length != 0;
}

bool MediaOps::media_load(const QString& path, bool allow_retry) {
    if (open_and_measure(path))
        return true;
    if (!allow_retry)
        return false;
    // A stale copy must not stand in for a file that cannot be copied.
    const QString scratch = program_.places.user_file(QStringLiteral("temp.dat"));
    QFile::remove(scratch);
    QFile::copy(path, scratch);
    // The first open is closed before the copy is opened under the same alias.
    media_close();
    lyrics_.hide_window();
    // The load's result comes only from this second open, and track_length keeps whatever it
    // measured.
    return open_and_measure(scratch);
}

} // namespace qub
