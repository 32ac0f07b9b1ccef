#pragma once

#include "playback/media_engine.h"

#include <QPointer>
#include <QString>
#include <map>
#include <memory>

namespace qub {

class VideoSurface;

// Error numbers of the command-string device; 0 is success. Callers judge the outcome by the
// replies that follow, so these serve logs and tests.
enum class DeviceError {
    None = 0,
    UnknownCommand,
    BadArgument,
    UnknownAlias, // the command names an alias that is not open
    AliasInUse,   // open while an item is open: close it first
    OpenFailed,
    Refused, // the item cannot do this (a seek outside it, a picture for sound)
};

struct DeviceReply {
    DeviceError error = DeviceError::None;
    QString text; // at most 255 characters; empty on failure
};

// The command-string media device. It holds at most one item, under the alias its open named, and
// answers these commands (words are not case-sensitive):
//   open "PATH" type mpegvideo alias A       set A time format milliseconds
//   status A length | status A position       play A   pause A   stop A   close A
//   seek A to start | seek A to MS            where A source
//   window A handle N                         put A destination at X Y W H
// Numeric replies are decimal; "where A source" answers "0 0 W H" for a picture, "0 0 0 0" for
// sound only. "stop" and "pause" keep the position; "seek" halts at its target and refuses one
// outside [0, length]; after the end of the item its position is its length.
// Pictures go to the VideoSurface registered under the handle named by "window".
class MediaDevice {
public:
    explicit MediaDevice(std::unique_ptr<MediaEngine> engine);
    MediaDevice(); // on GStreamer

    DeviceReply send(QStringView command);

    // The surface that "window A handle N" chooses; it unregisters itself when destroyed.
    void register_surface(quintptr handle, VideoSurface* surface);

    const MediaEngine& engine() const { return *engine_; }
    // See MediaEngine::warm_up and warm_up_for.
    void warm_up() { engine_->warm_up(); }
    void warm_up_for(const QStringList& paths) { engine_->warm_up_for(paths); }

    // For what the command strings do not reach: the low band and the stream's own volume.
    MediaEngine& engine() { return *engine_; }

private:
    DeviceReply open(const QStringList& words);
    DeviceReply command(const QStringList& words);

    std::unique_ptr<MediaEngine> engine_;
    QString alias_; // empty while nothing is open
    std::map<quintptr, QPointer<VideoSurface>> surfaces_;
};

} // namespace qub
