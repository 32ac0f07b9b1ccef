/*
 * Turns a transport button's press or release into the matching handler of one of three core
 * parts: the transport, the track changes or the seek bar. press and release both go through
 * handle with a flag saying which one happened. The act helper then picks the press or release
 * member function by that flag, so each button case names its pair of handlers once. The mouse
 * button is passed on unchanged.
 */
#include "app/adapters/main_transport_buttons_port.h"

#include "app/core/player_core.h"

namespace qub {

namespace {

// A part's press and release handlers, called as the button went.
template <class Part>
void act(Part& part, void (Part::*press)(Qt::MouseButton), void (Part::*release)(Qt::MouseButton),
         bool pressed, Qt::MouseButton mouse) {
    (part.*(pressed ? press : release))(mouse);
}

} // namespace

void MainTransportButtonsPort::press(Button button, Qt::MouseButton mouse) {
    handle(button, true, mouse);
}

void MainTransportButtonsPort::release(Button button, Qt::MouseButton mouse) {
    handle(button, false, mouse);
}

// The three parts are fetched from the core on every call rather than held, because only the
// core's reference is kept and it may be taken before the core is built.
void MainTransportButtonsPort::handle(Button button, bool pressed, Qt::MouseButton mouse) {
    Transport& transport = core_.transport();
    TrackChange& tracks = core_.tracks();
    SeekBar& seek_bar = core_.seek_bar();
    switch (button) {
    case Button::Play:
        act(transport, &Transport::play_press, &Transport::play_release, pressed, mouse);
        break;
    case Button::Pause:
        act(transport, &Transport::pause_press, &Transport::pause_release, pressed, mouse);
        break;
    case Button::Stop:
        act(transport, &Transport::stop_press, &Transport::stop_release, pressed, mouse);
        break;
    case Button::Next:
        act(tracks, &TrackChange::next_press, &TrackChange::next_release, pressed, mouse);
        break;
    case Button::Previous:
        act(tracks, &TrackChange::previous_press, &TrackChange::previous_release, pressed, mouse);
        break;
    case Button::Repeat:
        act(tracks, &TrackChange::repeat_press, &TrackChange::repeat_release, pressed, mouse);
        break;
    case Button::Rewind:
        act(seek_bar, &SeekBar::rewind_press, &SeekBar::rewind_release, pressed, mouse);
        break;
    case Button::FastForward:
        act(seek_bar, &SeekBar::fast_forward_press, &SeekBar::fast_forward_release, pressed, mouse);
        break;
    // Any other button value is ignored, so no part is called.
    default:
        break;
    }
}

} // namespace qub
