#pragma once

#include "common/dialogs.h"
#include "common/player_state.h"
#include "common/time_source.h"
#include "system/device_menu.h"
#include "system/mixer.h"

#include <map>
#include <memory>
#include <optional>

namespace qub {

// The volume part of the options dialog: the volume slider with "音量：" and its percentage, the
// device button, its menu of devices and the chosen device's name.
class VolumeView {
public:
    virtual ~VolumeView() = default;
    // Range and position of the slider; showing them is not a move of the user's.
    virtual void show_volume(int minimum, int maximum, int value) = 0;
    virtual void set_volume_enabled(bool on) = 0; // the slider and both labels
    virtual void show_percentage(const QString& text) = 0;
    virtual void show_device_menu(const DeviceMenu& menu) = 0;
    // The device button's caption and the chosen device's name.
    virtual void show_device_caption(const QString& caption) = 0;
    virtual void show_device_name(const QString& name) = 0;
};

// Where the sound plays: the sound server's device of this name ("" for its default).
class SoundOutputPort {
public:
    virtual ~SoundOutputPort() = default;
    virtual void play_on(const QString& device_name) = 0;
};

// The chosen audio device and its volume through the run. The device is kept by its name (the
// options' audio_device; its number, the mixer device index, follows the name and is what
// config.ini keeps): the sound plays on it and the slider drives it from the moment it is chosen.
// Without a choice the sound and the slider follow the server's default device. A chosen device
// that is missing, at start or later, is said once; meanwhile the sound plays on the server's
// default device, and goes back to the chosen one as soon as it is there again. The choice is
// never overwritten by an absence. At exit a device gets back the volume it had before this run
// changed it, unless someone changed it since the player last set it. Messages go through
// program_box (the program's own box) or standard_box (the desktop's), as each case has it; after
// the first one no further mixer message is shown.
class VolumeControls {
public:
    static constexpr int kLookAgainMs = 2000; // how often the chosen device is looked for

    VolumeControls(Mixer& mixer, OptionState& options, VolumeView& view, MessageBoxes& program_box,
                   MessageBoxes& standard_box, SoundOutputPort& output, TimeSource& time);

    // Start-up: opens the chosen device, lists the devices and sends the sound there. A device
    // that cannot be used is said by tell_start_up_problem, once the main window shows.
    void start_up();
    void tell_start_up_problem();
    // The options dialog opens: the chosen device's volume and range on the slider, or the
    // controls disabled with the message.
    void prepare();
    // The user moved the slider: the device takes the value and the label shows what it holds.
    void slider_moved(int value);
    // A device menu entry was chosen: the sound moves there and the slider drives it at once.
    void choose_device(int index);
    // The dialog's OK: the chosen device is opened again.
    void reopen();
    // Exit: every device whose volume this run changed, and which still has the volume the
    // player last set, gets back what it had before.
    void restore_volumes();
    // The open device's volume as a share of its full volume (0 silent, 1 full), for the
    // desktop's media controls; nothing while no device can be read.
    std::optional<double> volume_share();
    // Sets it as the slider would (outside 0..1 it is held to the nearer end; the slider and its
    // percentage follow); false when no device is open or it refuses.
    bool set_volume_share(double share);
    void close();

    bool is_open() const { return handle_ != 0; }
    bool error_shown() const { return error_shown_; }

private:
    bool open_chosen();
    void list_devices(const MixerOpened& opened, int shown);
    void show_open_volume();
    void route_sound();
    void watch_chosen();
    void disable();
    void mixer_message(const QString& text, MessageBoxes& box);
    void remember_start_volume(quint32 line_id);
    bool apply_volume(quint32 line_id, int value);

    Mixer& mixer_;
    OptionState& options_;
    VolumeView& view_;
    MessageBoxes& program_box_;
    MessageBoxes& standard_box_;
    SoundOutputPort& output_;
    std::unique_ptr<Timer> watch_; // while a device is chosen
    DeviceMenu menu_;
    std::vector<MixerLine> lines_; // the mixer line table of the open device
    QString open_device_;          // its id
    int volume_line_ = 0;          // index into lines_
    bool slider_lock_ = true;      // until start-up has set the mixer up
    quintptr handle_ = 0;          // of the open mixer; 0 when none is open
    bool error_shown_ = false;
    bool device_missing_ = false; // the chosen device is not there; the default one plays
    bool missing_said_ = false;
    // Said once the main window shows: a mixer that cannot be used, a chosen device missing.
    QString start_up_problem_;
    bool missing_untold_ = false;
    // The volume each device had before this run first changed it, and what the player last
    // set it to, by device id.
    std::map<QString, VolumeReading> start_volumes_;
    std::map<QString, VolumeReading> set_volumes_;
};

} // namespace qub
