#pragma once

#include "common/play_state.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>
#include <optional>

namespace qub {

// What the desktop's media controls may ask of the player. Every request goes the way the
// player's own buttons and menu items go (command words, the seek bar's handler); nothing here
// keeps state of its own.
class MediaControlsPort {
public:
    virtual ~MediaControlsPort() = default;
    // Posts a command word to the mailbox ("MCI_PLAY", "MCI_STOP", "MCI_NEXT", "MCI_BACK").
    virtual void post(const QString& word) = 0;
    // Where the transport stands (Resume counts as stopped).
    virtual PlayState play_state() const = 0;
    // The loaded track: its file ("" when none), title by the title rule, artist and album
    // from its tags ("" when none), track number (0 when none), length in ms (0 when unknown),
    // and the URL of a file with its embedded picture ("" when none).
    virtual QString current_file() const = 0;
    virtual QString title() = 0;
    virtual QString artist() const = 0;
    virtual QString album() const = 0;
    virtual int track_number() const = 0;
    virtual qint64 length_ms() const = 0;
    virtual QString art_url() = 0;
    // The media device's position in ms.
    virtual qint64 position_ms() = 0;
    // A jump to ms, as a press on the seek bar there (only while playing or paused).
    virtual void seek_to(qint64 ms) = 0;
    // The volume of the options dialog's device as a share of its full volume (0 to 1);
    // nothing while no device can be read. Setting it is a move of the volume slider; false
    // when the device refuses.
    virtual std::optional<double> volume() = 0;
    virtual bool set_volume(double share) = 0;
    // The main window to the front, as a second start does.
    virtual void raise() = 0;
    // The orderly end of the program.
    virtual void quit() = 0;
};

// The MPRIS 2 interfaces org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player on the
// session bus, under org.mpris.MediaPlayer2.qubmp (a second instance adds ".instance" and its
// process id). Changes of the playback status and the track are sent as PropertiesChanged by a
// slow sampler, since the player announces neither.
class MediaControls : public QObject {
    Q_OBJECT
public:
    explicit MediaControls(MediaControlsPort& port);
    ~MediaControls() override;

    // Registers on the session bus; false (and logged) when there is no bus or the name and
    // path are taken.
    bool register_on_session_bus();

    MediaControlsPort& port() { return port_; }
    QString playback_status() const;
    QVariantMap metadata() const;
    // The object path that names the loaded track; changes with every file.
    QDBusObjectPath track_id() const;
    // The volume the bus is shown (1 while no device can be read), and a change asked on the
    // bus, announced when the device took it.
    double volume() const;
    void set_volume(double share);

private:
    void sample();
    void announce(const QVariantMap& changed);

    MediaControlsPort& port_;
    QString service_;
    QTimer sampler_;
    QString sent_status_;
    QVariantMap sent_metadata_;
};

// org.mpris.MediaPlayer2: the player as an application.
class MprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ can_quit)
    Q_PROPERTY(bool CanRaise READ can_raise)
    Q_PROPERTY(bool HasTrackList READ has_track_list)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktop_entry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supported_uri_schemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supported_mime_types)
public:
    explicit MprisRoot(MediaControls* controls);

    bool can_quit() const { return true; }
    bool can_raise() const { return true; }
    bool has_track_list() const { return false; }
    QString identity() const;
    QString desktop_entry() const;
    // Opening by URI is not offered (files come through the command line and the dialogs), so
    // OpenUri does nothing, as the interface allows for unsupported schemes.
    QStringList supported_uri_schemes() const { return {}; }
    QStringList supported_mime_types() const { return {}; }

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    MediaControls* controls_;
};

// org.mpris.MediaPlayer2.Player: transport, position and the track's metadata.
class MprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playback_status)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE set_volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ can_control)
    Q_PROPERTY(bool CanGoPrevious READ can_control)
    Q_PROPERTY(bool CanPlay READ can_control)
    Q_PROPERTY(bool CanPause READ can_control)
    Q_PROPERTY(bool CanSeek READ can_control)
    Q_PROPERTY(bool CanControl READ can_control)
public:
    explicit MprisPlayer(MediaControls* controls);

    QString playback_status() const { return controls_->playback_status(); }
    double rate() const { return 1.0; }
    QVariantMap metadata() const { return controls_->metadata(); }
    double volume() const { return controls_->volume(); }
    void set_volume(double share) { controls_->set_volume(share); }
    qlonglong position() const;
    bool can_control() const { return true; }

public Q_SLOTS:
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qlonglong offset_us);
    void SetPosition(const QDBusObjectPath& track, qlonglong position_us);
    void OpenUri(const QString& uri);

Q_SIGNALS:
    void Seeked(qlonglong position_us);

private:
    MediaControls* controls_;
};

} // namespace qub
