#pragma once

#include "tests/support/print_qstring.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace qub::test {

// A short media file made at test time, and how long it truly plays.
struct Clip {
    QString path;
    qint64 truth_ms = 0;
    bool picture = false;
};

// The clips of the format matrix, each made at its first use in a temporary folder with
// GStreamer's encoders, Python's aifc module or MIDI bytes written here.
class MediaClips {
public:
    static MediaClips& get();

    // Every clip, in the matrix's order; those that could not be made are left out (and named
    // by problems()).
    std::vector<Clip> all();
    // The clip with this file name; an empty path when it cannot be made.
    Clip clip(const QString& name);
    const QString& folder() const { return folder_; }
    const QStringList& problems() const { return problems_; }

private:
    MediaClips();
    struct Recipe {
        QString name;
        qint64 truth_ms;
        bool picture;
        std::function<bool(const QString& path)> writer;
    };
    void add(const QString& name, qint64 truth_ms, bool picture,
             std::function<bool(const QString& path)> writer);
    std::function<bool(const QString& path)> copy_of(const QString& name);

    QString folder_;
    std::vector<Recipe> recipes_;
    std::map<QString, Clip> made_;
    QStringList problems_;
};

// Runs the event loop until done() holds or timeout_ms pass; returns done().
bool run_until(const std::function<bool()>& done, int timeout_ms);

// Collects what the playback code logs while it lives.
class PlaybackLog {
public:
    PlaybackLog();
    ~PlaybackLog();
    PlaybackLog(const PlaybackLog&) = delete;
    PlaybackLog& operator=(const PlaybackLog&) = delete;
    QStringList warnings() const;
};

} // namespace qub::test
