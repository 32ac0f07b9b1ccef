/*
 * Publishes the player on the session bus as an MPRIS 2 media player and turns the desktop's
 * requests into the player's own command words, seek calls and volume moves. MediaControls creates
 * both adaptors as its children, registers itself at the fixed object path, and then tries the
 * shared name before a per-process one. Once a name is taken, a 250 ms timer rebuilds the status
 * and metadata from the port and sends PropertiesChanged only for what differs from the last
 * values sent. Volume changes are announced right after the device accepts them.
 */
#include "system/mpris.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLoggingCategory>
#include <QUrl>
#include <algorithm>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcMpris, "qub.system.mpris")

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kServiceBase = QStringLiteral("org.mpris.MediaPlayer2.qubmp");
// How often the status and the track are compared with what the bus was last told.
constexpr int kSampleMs = 250;
// MPRIS times are in microseconds and the port's are in milliseconds: 3000 ms goes out as
// 3,000,000 µs.
constexpr qint64 kUsPerMs = 1000;

// The command words of the buttons these requests stand for.
const QString kPlayWord = QStringLiteral("MCI_PLAY"); // play, or pause while playing
const QString kStopWord = QStringLiteral("MCI_STOP");
const QString kNextWord = QStringLiteral("MCI_NEXT");
const QString kBackWord = QStringLiteral("MCI_BACK");

} // namespace

MediaControls::MediaControls(MediaControlsPort& port) : port_(port) {
    // Both adaptors are parented to this object, so QtDBus exports their interfaces with it at
    // kObjectPath, and they are deleted with it.
    new MprisRoot(this);
    new MprisPlayer(this);
    sampler_.setInterval(kSampleMs);
    connect(&sampler_, &QTimer::timeout, this, &MediaControls::sample);
}

MediaControls::~MediaControls() {
    // An empty service_ means registration never succeeded, so there is nothing on the bus to take
    // down.
    if (service_.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kObjectPath);
    bus.unregisterService(service_);
}

bool MediaControls::register_on_session_bus() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcMpris) << "no session bus: media controls off";
        return false;
    }
    // The object is registered before any name is claimed; when neither name can be had, it is
    // unregistered again below.
    if (!bus.registerObject(kObjectPath, this)) {
        qCWarning(lcMpris) << "media controls object path taken";
        return false;
    }
    // With process id 4321 this gives "org.mpris.MediaPlayer2.qubmp.instance4321".
    const QString second_instance = kServiceBase + QStringLiteral(".instance") +
                                    QString::number(QCoreApplication::applicationPid());
    for (const QString& name : {kServiceBase, second_instance}) {
        if (bus.registerService(name)) {
            service_ = name;
            // The current values become the baseline before the sampler starts, so its first tick
            // announces only real changes.
            sent_status_ = playback_status();
            sent_metadata_ = metadata();
            sampler_.start();
            qCInfo(lcMpris) << "media controls on the session bus as" << name;
            return true;
        }
    }
    bus.unregisterObject(kObjectPath);
    qCWarning(lcMpris) << "media controls name refused:" << bus.lastError().message();
    return false;
}

QString MediaControls::playback_status() const {
    switch (port_.play_state()) {
    case PlayState::Playing:
        return QStringLiteral("Playing");
    case PlayState::Paused:
        return QStringLiteral("Paused");
    default:
        // Covers Stopped and every other state, Resume included.
        return QStringLiteral("Stopped");
    }
}

QDBusObjectPath MediaControls::track_id() const {
    const QString file = port_.current_file();
    if (file.isEmpty())
        return QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"));
    // The hex digest uses only characters an object path allows, and the same file always yields
    // the same id, so the id changes only when the file does.
    const QByteArray digest = QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1);
    return QDBusObjectPath(QStringLiteral("/org/qubmp/track/t") +
                           QString::fromLatin1(digest.toHex()));
}

QVariantMap MediaControls::metadata() const {
    QVariantMap map;
    const QString file = port_.current_file();
    map.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(track_id()));
    // With no file, the map holds only the NoTrack id.
    if (file.isEmpty())
        return map;
    // A URI as the desktop's own libraries write it: every byte outside the plain ASCII set
    // percent-encoded.
    map.insert(QStringLiteral("xesam:url"),
               QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded(QUrl::FullyEncoded)));
    map.insert(QStringLiteral("xesam:title"), port_.title());
    const QString artist = port_.artist();
    if (!artist.isEmpty())
        map.insert(QStringLiteral("xesam:artist"), QStringList{artist});
    if (const QString album = port_.album(); !album.isEmpty())
        map.insert(QStringLiteral("xesam:album"), album);
    if (const int track = port_.track_number(); track > 0)
        map.insert(QStringLiteral("xesam:trackNumber"), track);
    if (const qint64 length = port_.length_ms(); length > 0)
        map.insert(QStringLiteral("mpris:length"), qlonglong(length * kUsPerMs));
    if (const QString art = port_.art_url(); !art.isEmpty())
        map.insert(QStringLiteral("mpris:artUrl"), art);
    return map;
}

void MediaControls::sample() {
    QVariantMap changed;
    const QString status = playback_status();
    if (status != sent_status_) {
        sent_status_ = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    const QVariantMap now = metadata();
    // The whole map is compared, so a changed tag or picture counts as a change even when the file
    // stays the same.
    if (now != sent_metadata_) {
        sent_metadata_ = now;
        changed.insert(QStringLiteral("Metadata"), now);
    }
    if (!changed.isEmpty())
        announce(changed);
}

double MediaControls::volume() const {
    return port_.volume().value_or(1.0);
}

void MediaControls::set_volume(double share) {
    // The volume is read back after the device accepts the change, so the bus sees the device's
    // value rather than the requested share.
    if (port_.set_volume(share))
        announce({{QStringLiteral("Volume"), volume()}});
}

void MediaControls::announce(const QVariantMap& changed) {
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments are the interface name, the changed values and an empty list of invalidated
    // properties.
    signal << kPlayerInterface << changed << QStringList{};
    QDBusConnection::sessionBus().send(signal);
}

MprisRoot::MprisRoot(MediaControls* controls)
    : QDBusAbstractAdaptor(controls), controls_(controls) {}

QString MprisRoot::identity() const {
    return QStringLiteral("QUBmp");
}

// The application entry the package installs, which gives shells the player's name and icon.
QString MprisRoot::desktop_entry() const {
    return QStringLiteral("io.github.qubmp.qubmp");
}

void MprisRoot::Raise() {
    controls_->port().raise();
}

void MprisRoot::Quit() {
    controls_->port().quit();
}

MprisPlayer::MprisPlayer(MediaControls* controls)
    : QDBusAbstractAdaptor(controls), controls_(controls) {}

qlonglong MprisPlayer::position() const {
    MediaControlsPort& port = controls_->port();
    if (port.current_file().isEmpty())
        return 0;
    // With no track loaded the position is 0, whatever the device reports.
    return port.position_ms() * kUsPerMs;
}

void MprisPlayer::Play() {
    // The play word toggles, so Play posts it only when not playing and Pause only when playing.
    if (controls_->port().play_state() != PlayState::Playing)
        controls_->port().post(kPlayWord);
}

void MprisPlayer::Pause() {
    if (controls_->port().play_state() == PlayState::Playing)
        controls_->port().post(kPlayWord);
}

void MprisPlayer::PlayPause() {
    controls_->port().post(kPlayWord);
}

void MprisPlayer::Stop() {
    controls_->port().post(kStopWord);
}

void MprisPlayer::Next() {
    controls_->port().post(kNextWord);
}

void MprisPlayer::Previous() {
    controls_->port().post(kBackWord);
}

// Past the end counts as the next track; before the start as the start.
void MprisPlayer::Seek(qlonglong offset_us) {
    MediaControlsPort& port = controls_->port();
    // The offset is truncated to ms and the target clamped at 0: from 10000 ms, an offset of
    // -15,000,000 µs gives -5000, so the target becomes 0.
    const qint64 target = std::max<qint64>(0, port.position_ms() + offset_us / kUsPerMs);
    if (target > port.length_ms()) {
        Next();
        return;
    }
    port.seek_to(target);
    // Seeked reports the target that was asked for, not a fresh reading of the position.
    Q_EMIT Seeked(target * kUsPerMs);
}

// Only for the loaded track and a place inside it.
void MprisPlayer::SetPosition(const QDBusObjectPath& track, qlonglong position_us) {
    MediaControlsPort& port = controls_->port();
    const qint64 target = position_us / kUsPerMs;
    // A request naming an older track id, or a place outside 0 to the length, is dropped silently.
    if (track != controls_->track_id() || target < 0 || target > port.length_ms())
        return;
    port.seek_to(target);
    Q_EMIT Seeked(target * kUsPerMs);
}

void MprisPlayer::OpenUri(const QString&) {}

} // namespace qub
