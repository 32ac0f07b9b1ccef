/*
 * Plays scripted items without sound. open() accepts a path only if it was scripted and its file
 * still exists. The position is a stored point plus, while playing, the time elapsed on the shared
 * time source since play started, capped at the item's length. play, halt and seek report through
 * note(), which logs the call and passes the result back, so the log matches what each returned.
 * ScriptedPlayer builds one engine on its stepping time, gives its ownership to the media device,
 * and writes empty files so that added items pass open's file check.
 */
#include "tests/support/scripted_engine.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace qub::test {

void ScriptedEngine::script(const QString& path, qint64 length_ms, QSize picture) {
    // Scripting a path again replaces its length and picture; an item already open sees the change
    // at once, since item() looks it up on every call.
    items_[path] = {length_ms, picture};
}

const ScriptedEngine::Item* ScriptedEngine::item() const {
    if (!open_)
        return nullptr;
    const auto found = items_.find(path_);
    return found == items_.end() ? nullptr : &found->second;
}

qint64 ScriptedEngine::position_now() const {
    const Item* open = item();
    if (!open)
        return 0;
    // Example: position_ 2000, play started at 5000, clock now 6500: run is 1500 and the result
    // 3500, unless the item's length is smaller.
    const qint64 run = playing_ ? time_.now_ms() - started_at_ : 0;
    return std::min(position_ + run, open->length_ms);
}

bool ScriptedEngine::note(const QString& call, bool ok) {
    // A refused call is logged with the " refused" suffix and false is returned, so callers can
    // return note(...) directly.
    calls_.append(ok ? call : call + QStringLiteral(" refused"));
    return ok;
}

void ScriptedEngine::end_now() {
    if (const Item* open = item()) {
        // Does nothing when nothing is open; the next position_ms() reads the length.
        position_ = open->length_ms;
        playing_ = false;
    }
}

bool ScriptedEngine::open(const QString& path) {
    // Clearing first means a failed open leaves nothing open; failure_ is set after the clear, so
    // state() reports Failed.
    forget();
    calls_.append(u"open " + QFileInfo(path).fileName());
    // Both checks matter: a test can delete the file after scripting it to make open fail.
    if (!items_.count(path) || !QFileInfo::exists(path)) {
        failure_ = QStringLiteral("not a scripted item, or its file is gone");
        return false;
    }
    path_ = path;
    open_ = true;
    return true;
}

void ScriptedEngine::close() {
    calls_.append(QStringLiteral("close"));
    // forget() also clears failure_, so state() goes from Failed back to Closed.
    forget();
}

void ScriptedEngine::forget() {
    open_ = false;
    playing_ = false;
    position_ = 0;
    path_.clear();
    failure_.clear();
}

MediaEngine::State ScriptedEngine::state() const {
    if (open_)
        return State::Open;
    return failure_.isEmpty() ? State::Closed : State::Failed;
}

qint64 ScriptedEngine::length_ms() const {
    const Item* open = item();
    return open ? open->length_ms : 0;
}

qint64 ScriptedEngine::position_ms() {
    // Playing up to the end stops there, as a stream that has run out does.
    const qint64 now = position_now();
    // Storing the capped position stops the clock from adding run time to later reads.
    if (playing_ && now >= length_ms()) {
        playing_ = false;
        position_ = now;
    }
    return now;
}

QSize ScriptedEngine::picture_size() const {
    const Item* open = item();
    return open ? open->picture : QSize();
}

void ScriptedEngine::lose_output() {
    if (!open_)
        return;
    // The elapsed run time is folded into position_ before playing_ is cleared; otherwise it would
    // be lost.
    position_ = position_ms();
    playing_ = false;
    output_gone_ = true;
}

bool ScriptedEngine::play() {
    // Reading the position may already stop playback at the end, and play is then refused. Play
    // while already playing keeps started_at_, so the running clock is not restarted.
    const qint64 at = position_ms();
    if (!open_ || at >= length_ms() || output_gone_)
        return note(QStringLiteral("play"), false);
    if (!playing_) {
        position_ = at;
        started_at_ = time_.now_ms();
        playing_ = true;
    }
    return note(QStringLiteral("play"), true);
}

bool ScriptedEngine::halt() {
    if (!open_)
        return note(QStringLiteral("halt"), false);
    position_ = position_ms();
    playing_ = false;
    return note(QStringLiteral("halt"), true);
}

bool ScriptedEngine::seek(qint64 ms) {
    const QString call = u"seek " + QString::number(ms);
    // A seek to exactly the length is accepted. Any seek stops playback, so the caller must play
    // again.
    if (!open_ || ms < 0 || ms > length_ms())
        return note(call, false);
    position_ = ms;
    playing_ = false;
    return note(call, true);
}

bool ScriptedEngine::show_on(VideoSurface*) {
    // Only an open item with a picture can be shown; sound-only items refuse. Nothing is logged.
    return open_ && !picture_size().isEmpty();
}

bool ScriptedEngine::set_destination(const QRect&) {
    return open_ && !picture_size().isEmpty();
}

ScriptedPlayer::ScriptedPlayer()
    : owned_(std::make_unique<ScriptedEngine>(time)), engine(*owned_), device(std::move(owned_)) {}

QString ScriptedPlayer::add(const QString& name, qint64 length_ms, QSize picture) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // When the file cannot be created, the path is empty and nothing is scripted.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    engine.script(path, length_ms, picture);
    return path;
}

} // namespace qub::test
