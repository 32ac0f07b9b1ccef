/*
 * Turns a press and click on an area over the character into a randomly drawn line. set_areas
 * stores the areas and their lines keyed by area × 100 + line number, and mouse_down records the
 * button. click acts only on areas of kind 0 and double_click only on kind 1, after which touch
 * draws a line, sets its face and speaks it.
 */
#include "skin/touch_areas.h"

#include "skin/face_animator.h"
#include "skin/random_source.h"
#include "skin/speech_writer.h"

#include <cmath>

namespace qub {

TouchAreas::TouchAreas(RandomSource& random, FaceAnimator& face, SpeechWriter& speech)
    : random_(random), face_(face), speech_(speech) {}

void TouchAreas::set_areas(const TouchDirective& touch) {
    areas_ = touch.areas;
    for (int i = 1; i <= count(); ++i) {
        for (const TouchLine& line : area(i).lines)
            lines_.insert(key(i, line.number), {line.text, line.face});
    }
}

int TouchAreas::area_at(QPoint point) const {
    // Scanning from the last area means the later of two overlapping areas takes the click.
    for (int i = count(); i >= 1; --i) {
        if (area(i).rect.contains(point))
            return i;
    }
    return 0;
}

void TouchAreas::mouse_down(int button) {
    button_ = button;
}

void TouchAreas::click(int area_number) {
    if (area_number >= 1 && area_number <= count() && area(area_number).kind == 0)
        touch(area_number, false);
}

void TouchAreas::double_click(int area_number) {
    if (area_number >= 1 && area_number <= count() && area(area_number).kind == 1)
        touch(area_number, true);
}

int TouchAreas::pick(int area_number, bool double_click) {
    const int lines = area(area_number).line_count;
    // With few lines a repeat is allowed, else the draw would take long or never end.
    const int no_repeat_above = double_click ? 2 : 3;
    const int previous = last_choice_;
    do {
        // A unit value of 0.72 with 5 lines gives floor(3.6) + 1 = 4.
        last_choice_ = static_cast<int>(std::floor(random_.next_unit() * lines)) + 1;
    } while (lines > no_repeat_above && last_choice_ == previous);
    return last_choice_;
}

void TouchAreas::touch(int area_number, bool double_click) {
    if (button_ != kLeftButton)
        return;
    // An area and line pair with no stored line yields an empty text and face.
    const Line line = lines_.value(key(area_number, pick(area_number, double_click)));
    face_.apply_face_value(line.face, SwitchMode::IfRunning);
    speech_.speak(line.text);
}

} // namespace qub
