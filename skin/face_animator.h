#pragma once

#include "common/time_source.h"
#include "skin/skin_file.h"

#include <QStringList>
#include <QStringView>
#include <array>
#include <memory>

namespace qub {

class RandomSource;

// Where the face is drawn (the main window's face picture).
class FaceView {
public:
    virtual ~FaceView() = default;
    // Face picture n: 0 is the empty picture, 1 to the face picture count come from "#face=".
    virtual void show_face_picture(int number) = 0;
    // A frame picture from its file. An empty path shows an empty face; a file that cannot be
    // read leaves the face as it is. The view may keep decoded frames until forget_frames().
    virtual void show_frame_file(const QString& path) = 0;
    // The skin's frames are about to be replaced: kept pictures are dropped.
    virtual void forget_frames() {}
};

// How apply_face_value starts a new sequence.
enum class SwitchMode {
    Restart,   // after the animation wait, whatever the face was doing
    IfRunning, // after 16 seconds, and only when the face is animating or pausing
};

// The face animation: sequences of frames, the frame timer and the pause timer
// `animeTim`. The skin loader fills it; play, pause, stop, errors, touches and the clock
// announcements change it through apply_face_value. At most one of the two timers runs.
class FaceAnimator {
public:
    static constexpr int kPauseTickMs = 1000;
    static constexpr int kSwitchWait = 16; // seconds before a switch-if-running sequence starts
    static constexpr int kDefaultAnimationWait = 16;

    FaceAnimator(TimeSource& time, FaceView& view, RandomSource& random);

    // The reset of a skin load: no sequence has frames any more and both timers stop. Frame
    // intervals, pause rules and pictures stay until a new "#anime=" replaces them.
    void reset();
    void set_animation_wait(int seconds) { animation_wait_ = seconds; }
    void set_face_picture_count(int count) { face_picture_count_ = count; }
    // "#anime=": stores the sequence, draws its first pause and sets the frame counter to 0.
    void define_sequence(const AnimeDirective& anime);
    // "#start_anime": the sequence that start() runs.
    void set_animation_sequence(int sequence) { animation_sequence_ = sequence; }
    // Runs the animation sequence after its pause (an "#anime=" line after "#start_anime").
    void start();

    // The face of an event, a touch or a clock announcement. It runs until its sequence has
    // gone once through its frames; beats leave it alone until then.
    void apply_face_value(QStringView value, SwitchMode mode);
    // A beat of the music with the skin's beat face. Like a switch-if-running it does nothing
    // while the face stands still, and nothing while an event's face runs; otherwise the
    // beat's picture shows and its sequence starts at once from its first frame (a beat cannot
    // wait the 16 seconds of a switch), then pauses by its own rule until the next beat.
    void apply_beat(QStringView value);
    bool event_face_running() const { return event_face_running_; }

    int animation_sequence() const { return animation_sequence_; }
    qint64 frame_counter() const { return frame_counter_; }
    int animation_wait() const { return animation_wait_; }
    int sequence_pause(int sequence) const { return sequence_at(sequence).pause; }
    bool frame_timer_enabled() const { return frame_timer_on_; }
    bool pause_timer_running() const { return anime_tim_->is_active(); }
    int frame_interval() const { return frame_interval_ms_; }

private:
    struct Sequence {
        int frame_count = 0;
        int interval = 0; // ms
        QString pause_rule;
        int pause = 0; // seconds now in force after a run
        QStringList frames;
    };

    const Sequence& sequence_at(int sequence) const;
    void frame_tick();
    void pause_tick();
    void switch_to(SwitchMode mode);
    void show_face(int number);
    // The frame timer as the face knows it: enabled or not; a zero interval keeps it silent.
    void set_anime(bool enabled);
    int random_below(double n); // Int(r × n)

    FaceView& view_;
    RandomSource& random_;
    std::unique_ptr<Timer> anime_;
    std::unique_ptr<Timer> anime_tim_;
    std::array<Sequence, kSequenceCount> sequences_;
    bool frame_timer_on_ = false;
    int frame_interval_ms_ = 0;
    int animation_sequence_ = 0;
    qint64 frame_counter_ = 0;
    int animation_wait_ = kDefaultAnimationWait;
    int face_picture_count_ = 0;
    bool event_face_running_ = false;
};

} // namespace qub
