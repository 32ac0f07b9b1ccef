#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace qub {

class VideoSurface;

// What the command-string device drives: at most one item at a time. Every call comes from the UI
// thread; an engine keeps its own threads to itself.
class MediaEngine {
public:
    // Nothing open (at start, after close) is kept apart from a failed open, whose reason stays
    // readable until the next open or close.
    enum class State { Closed, Open, Failed };

    virtual ~MediaEngine() = default;

    // Opens path and returns once the item stands ready at its start (true) or has failed (false).
    // Bounded: bad input fails within 3 seconds. Closes what was open first.
    virtual bool open(const QString& path) = 0;
    virtual void close() = 0;
    virtual State state() const = 0;
    virtual QString failure() const = 0;

    // The queries below and the commands after them need an open item.
    virtual qint64 length_ms() const = 0;
    virtual qint64 position_ms() = 0;       // the length once the item has played to its end
    virtual QSize picture_size() const = 0; // empty for sound only

    virtual bool play() = 0;          // from the position; nothing happens at the end
    virtual bool halt() = 0;          // stops where it is, keeping the position
    virtual bool seek(qint64 ms) = 0; // halts at ms; refused outside [0, length]

    // The surface that shows the picture (nullptr: none), and the picture's rectangle in it.
    virtual bool show_on(VideoSurface* surface) = 0;
    virtual bool set_destination(const QRect& rect) = 0;
};

} // namespace qub
