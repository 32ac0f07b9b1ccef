#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace qub {

class VideoSurface;

// Hears the beats of the sound that plays, on the UI thread. They are found from the sound on
// its way to the speaker, so each comes a little before it is heard.
class BeatListener {
public:
    virtual ~BeatListener() = default;
    // at_ms: the stream time at which the beat sounds.
    virtual void beat(qint64 at_ms) = 0;
};

// What the command-string device drives: at most one item at a time. Every call comes from the UI
// thread; an engine keeps its own threads to itself.
class MediaEngine {
public:
    // Nothing open (at start, after close) is kept apart from a failed open, whose reason stays
    // readable until the next open or close. An item stopped by an error while open stays Open,
    // with its reason readable through failure().
    enum class State { Closed, Open, Failed };

    virtual ~MediaEngine() = default;
    // Loads beforehand, in the background, what opening the common formats needs; the first
    // open does it too when nobody asked earlier.
    virtual void warm_up() {}
    // The same for what playing these files needs beyond the common formats: called with the
    // list that will play, so that changing to one of them brings no pause.
    virtual void warm_up_for(const QStringList& /*paths*/) {}

    // Opens path and returns once the item stands ready at its start (true) or has failed (false).
    // Bounded: bad input fails within 3 seconds. Closes what was open first.
    virtual bool open(const QString& path) = 0;
    virtual void close() = 0;
    virtual State state() const = 0;
    virtual QString failure() const = 0;

    // The queries below and the commands after them need an open item.
    virtual qint64 length_ms() const = 0;
    // The length once the item has played (or was sought) to its end, and after an error has
    // stopped it while open (failure() then tells why), so that the end-of-track check moves on.
    // While a seek settles, its target.
    virtual qint64 position_ms() = 0;
    virtual QSize picture_size() const = 0; // empty for sound only

    // From the position. Refused (false, nothing changes) at the end, until a seek moves the
    // item back, and after an error has stopped it.
    virtual bool play() = 0;
    virtual bool halt() = 0; // stops where it is, keeping the position
    // Halts at ms; refused outside [0, length]. Returns at once: the item gets there on its own.
    virtual bool seek(qint64 ms) = 0;

    // The surface that shows the picture (nullptr: none), and the picture's rectangle in it.
    virtual bool show_on(VideoSurface* surface) = 0;
    virtual bool set_destination(const QRect& rect) = 0;

    // These two hold for the open item and every item opened after it, and need none open.
    // The beats of the sound go to listener while the item plays; nullptr stops the beat
    // finding (the engine does not own the listener). A pause, a stop or a seek starts the
    // finding afresh: what came before is not the music's tempo.
    virtual void listen_to_beats(BeatListener* listener) = 0;
    // The stream's own loudness, 0 (silent) to 1 (as recorded); the device mixer stays as it is.
    virtual void set_volume(double volume) = 0;
    // The sound server's output the sound plays on, by its name ("" for the server's default):
    // the running stream moves there, and every item opened later plays there.
    virtual void set_output(const QString& /*name*/) {}

    // The sound output of the open item went away (the sound server ended or was restarted).
    // The item keeps its position and stands halted; it is opened afresh there by itself once
    // the server answers again (looked for while the position is asked and on play).
    virtual bool output_lost() const { return false; }
};

} // namespace qub
