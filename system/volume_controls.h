#pragma once

#include "common/dialogs.h"
#include "common/player_state.h"
#include "system/device_menu.h"
#include "system/mixer.h"

#include <map>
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

// The chosen mixer device and its volume through the run: opened at start-up, prepared when the
// options dialog opens, set from the slider, opened again after the dialog's OK, and at exit the
// volumes this run changed are given back. Keeps the open mixer and whether a mixer message was
// shown; the `mixer device index` is the settings' and the device menu's. Messages go through
// program_box (the program's own box) or standard_box (the desktop's), as each case has it; after
// the first one no further mixer message is shown.
class VolumeControls {
public:
    VolumeControls(Mixer& mixer, OptionState& options, VolumeView& view, MessageBoxes& program_box,
                   MessageBoxes& standard_box);

    // Start-up: opens the chosen device and lists the devices. When it cannot be used, says so,
    // falls back to device 0 and sets the error flag.
    void start_up();
    // The options dialog opens: the chosen device's volume and range on the slider, or the
    // controls disabled with the message.
    void prepare();
    // The user moved the slider: the device takes the value and the label shows what it holds.
    void slider_moved(int value);
    // A device menu entry was chosen; it is opened by reopen().
    void choose_device(int index);
    // The dialog's OK: the chosen device is opened again.
    void reopen();
    // Exit: every device whose volume this run changed gets back what it had before.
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
    void list_devices(const MixerOpened& opened);
    void disable();
    bool open_chosen();
    void mixer_message(const QString& text, MessageBoxes& box);
    void remember_start_volume(quint32 line_id);

    Mixer& mixer_;
    OptionState& options_;
    VolumeView& view_;
    MessageBoxes& program_box_;
    MessageBoxes& standard_box_;
    DeviceMenu menu_;
    std::vector<MixerLine> lines_; // the mixer line table of the open device
    QString open_device_;          // its id
    int volume_line_ = 0;          // index into lines_
    bool slider_lock_ = true;      // until start-up has set the mixer up
    quintptr handle_ = 0;          // of the open mixer; 0 when none is open
    bool error_shown_ = false;
    // The volume each device had before this run first changed it, by device id.
    std::map<QString, VolumeReading> start_volumes_;
};

} // namespace qub
