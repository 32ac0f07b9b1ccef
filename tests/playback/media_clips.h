#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace qub::test {

// A short media file made at test time, and how long it truly plays.
struct Clip {
    QString path;
    qint64 truth_ms = 0;
    bool picture = false;
};

// Every clip of the format matrix, made once per test process in a temporary folder with
// GStreamer's encoders, Python's aifc module and MIDI bytes written here. A clip that could not
// be made is missing from the set; the tests that need it fail on that.
class MediaClips {
public:
    static const MediaClips& get();

    const std::vector<Clip>& all() const { return clips_; }
    // The clip whose file name is name; a default Clip (empty path) when it is missing.
    Clip clip(const QString& name) const;
    const QString& folder() const { return folder_; }
    const QStringList& problems() const { return problems_; }

private:
    MediaClips();
    void make(const QString& name, qint64 truth_ms, bool picture,
              const std::function<bool(const QString& path)>& writer);

    QString folder_;
    std::vector<Clip> clips_;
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
