#include "system/volume_controls.h"

#include "common/numbers.h"

#include <algorithm>

namespace qub {

namespace {
const QString kErrorTitle = QStringLiteral("エラー");
const QString kChosenDeviceUnusable =
    QStringLiteral("選択されたミキサーデバイスを取得できませんでした。");
const QString kDeviceUnusable =
    QStringLiteral("ミキサーデバイスを取得できませんでした。\r\n音量の設定が出来なくなりますが、動"
                   "作には問題ありません。");
const QString kVolumeRefused = QStringLiteral("ボリュームを設定できませんでした。");
const QString kChosenDevicePrefix = QStringLiteral("現在選択されているオーディオデバイス：　");

QString missing_device_text(const QString& name) {
    return u"選択されたオーディオデバイス「" + name +
           u"」が見つかりません。\r\n見つかるまで、既定のデバイスで再生します。";
}
} // namespace

VolumeControls::VolumeControls(Mixer& mixer, OptionState& options, VolumeView& view,
                               MessageBoxes& program_box, MessageBoxes& standard_box,
                               SoundOutputPort& output, TimeSource& time)
    : mixer_(mixer), options_(options), view_(view), program_box_(program_box),
      standard_box_(standard_box), output_(output), watch_(time.make_timer()) {
    watch_->set_callback([this] { watch_chosen(); });
}

// The chosen device by its name when the options know one. Without a name, a number other than
// the first is a choice kept by a version that knew numbers only and becomes the choice; else
// nothing was chosen and the device that plays is the server's default, as while the chosen one
// is missing.
bool VolumeControls::open_chosen() {
    close();
    device_missing_ = false;
    if (!options_.audio_device.isEmpty()) {
        if (const auto index = mixer_.mixer_device_named(options_.audio_device))
            options_.mixer_device_index = *index;
        else
            device_missing_ = true;
    }
    const bool follow_default =
        device_missing_ || (options_.audio_device.isEmpty() && options_.mixer_device_index == 0);
    int device = options_.mixer_device_index;
    if (follow_default) {
        const auto name = mixer_.default_device_name();
        device = (name ? mixer_.mixer_device_named(*name) : std::nullopt).value_or(0);
    }
    const auto opened = mixer_.mixer_open(device);
    if (!opened)
        return false;
    handle_ = opened->handle;
    if (!follow_default && options_.audio_device.isEmpty())
        options_.audio_device = opened->device_id;
    list_devices(*opened, device);
    return true;
}

void VolumeControls::list_devices(const MixerOpened& opened, int shown) {
    open_device_ = opened.device_id;
    const MixerDevices devices =
        mixer_.mixer_list_devices(opened.handle, kSpeakersComponent, opened.highest_destination);
    lines_ = devices.lines;
    menu_ = device_menu(devices.names);
    view_.show_device_menu(menu_);
    const auto at = static_cast<std::size_t>(shown);
    if (at < menu_.captions.size()) {
        view_.show_device_caption(menu_.captions[at]);
        view_.show_device_name(kChosenDevicePrefix + menu_.names[at]);
    }
}

// The sound goes to the chosen device, or to the default one while it is missing (said once) or
// when none was chosen. A chosen device is watched for going and coming back.
void VolumeControls::route_sound() {
    output_.play_on(device_missing_ ? QString() : options_.audio_device);
    if (options_.audio_device.isEmpty())
        watch_->stop();
    else if (!watch_->is_active())
        watch_->start(kLookAgainMs);
    if (!device_missing_) {
        missing_said_ = false;
        return;
    }
    if (missing_said_)
        return;
    missing_said_ = true;
    // At start-up the message waits for the main window.
    if (slider_lock_)
        missing_untold_ = true;
    else
        program_box_.message_box(missing_device_text(options_.audio_device), kStyleExclamation,
                                 kErrorTitle);
}

// Follows the chosen device going away or coming back. Without a server there is nothing to
// tell (the sound output says so itself).
void VolumeControls::watch_chosen() {
    if (!mixer_.default_device_name())
        return;
    const bool present = mixer_.mixer_device_named(options_.audio_device).has_value();
    if (present != device_missing_)
        return;
    const bool was_open = handle_ != 0;
    if (open_chosen()) {
        route_sound();
        if (!was_open)
            close();
    }
}

void VolumeControls::start_up() {
    slider_lock_ = true;
    if (open_chosen()) {
        route_sound();
    } else {
        start_up_problem_ = kChosenDeviceUnusable;
        // A number kept by an older version that names no device of the server: the first
        // device, which follows the server's default. Without a server nothing is changed.
        if (mixer_.default_device_name())
            options_.mixer_device_index = 0;
    }
    volume_line_ = 0;
    slider_lock_ = false;
}

void VolumeControls::tell_start_up_problem() {
    if (missing_untold_)
        program_box_.message_box(missing_device_text(options_.audio_device), kStyleExclamation,
                                 kErrorTitle);
    missing_untold_ = false;
    if (!start_up_problem_.isEmpty())
        mixer_message(start_up_problem_, program_box_);
    start_up_problem_.clear();
}

void VolumeControls::mixer_message(const QString& text, MessageBoxes& box) {
    if (error_shown_)
        return;
    error_shown_ = true;
    box.message_box(text, kStyleExclamation, kErrorTitle);
}

void VolumeControls::disable() {
    view_.show_volume(0, kMixerVolumeMax, 0);
    view_.set_volume_enabled(false);
    view_.show_percentage(QStringLiteral("0"));
}

void VolumeControls::show_open_volume() {
    const auto reading =
        lines_.empty() ? std::nullopt : mixer_.mixer_get_volume(handle_, lines_[0].id);
    if (!reading) {
        mixer_message(kChosenDeviceUnusable, program_box_);
        disable();
        return;
    }
    view_.show_volume(reading->minimum, reading->maximum, reading->value);
    view_.set_volume_enabled(true);
    view_.show_percentage(QString::number(volume_percent(reading->value)));
}

void VolumeControls::prepare() {
    // A device that fails once is asked a second time before the controls go dark.
    if (!open_chosen() && !open_chosen()) {
        mixer_message(kChosenDeviceUnusable, program_box_);
        disable();
        return;
    }
    route_sound();
    show_open_volume();
}

void VolumeControls::remember_start_volume(quint32 line_id) {
    if (open_device_.isEmpty() || start_volumes_.count(open_device_) != 0)
        return;
    if (const auto reading = mixer_.mixer_get_volume(handle_, line_id))
        start_volumes_.emplace(open_device_, *reading);
}

// The device takes the value; what it now holds is remembered as the player's own setting.
bool VolumeControls::apply_volume(quint32 line_id, int value) {
    remember_start_volume(line_id);
    if (!mixer_.mixer_set_volume(handle_, line_id, value))
        return false;
    if (const auto reading = mixer_.mixer_get_volume(handle_, line_id)) {
        set_volumes_[open_device_] = *reading;
        view_.show_percentage(QString::number(volume_percent(reading->value)));
    }
    return true;
}

void VolumeControls::slider_moved(int value) {
    if (slider_lock_)
        return;
    const auto line = static_cast<std::size_t>(volume_line_);
    if (line >= lines_.size() || !apply_volume(lines_[line].id, value))
        standard_box_.message_box(kVolumeRefused, kStyleExclamation, kErrorTitle);
}

std::optional<double> VolumeControls::volume_share() {
    const auto line = static_cast<std::size_t>(volume_line_);
    if (handle_ == 0 || line >= lines_.size())
        return std::nullopt;
    const auto reading = mixer_.mixer_get_volume(handle_, lines_[line].id);
    if (!reading || reading->maximum <= reading->minimum)
        return std::nullopt;
    return double(reading->value - reading->minimum) / (reading->maximum - reading->minimum);
}

bool VolumeControls::set_volume_share(double share) {
    const auto line = static_cast<std::size_t>(volume_line_);
    if (handle_ == 0 || line >= lines_.size())
        return false;
    const quint32 id = lines_[line].id;
    const auto reading = mixer_.mixer_get_volume(handle_, id);
    if (!reading)
        return false;
    const int value = int(nearest_int(
        reading->minimum + std::clamp(share, 0.0, 1.0) * (reading->maximum - reading->minimum)));
    if (!apply_volume(id, value))
        return false;
    view_.show_volume(reading->minimum, reading->maximum, value);
    return true;
}

void VolumeControls::choose_device(int index) {
    const auto opened = mixer_.mixer_open(index);
    if (!opened)
        return;
    mixer_.mixer_close(opened->handle);
    options_.mixer_device_index = index;
    options_.audio_device = opened->device_id;
    if (!open_chosen()) {
        mixer_message(kChosenDeviceUnusable, program_box_);
        disable();
        return;
    }
    route_sound();
    show_open_volume();
}

void VolumeControls::reopen() {
    if (open_chosen())
        return;
    mixer_message(kDeviceUnusable, standard_box_);
    disable();
}

void VolumeControls::restore_volumes() {
    if (error_shown_ || start_volumes_.empty())
        return;
    auto waiting = start_volumes_;
    const auto first = mixer_.mixer_open(0);
    if (first) {
        mixer_.mixer_close(first->handle);
        std::map<QString, VolumeReading> present;
        for (int d = 0; d <= first->highest_destination; ++d) {
            const auto opened = mixer_.mixer_open(d);
            if (!opened)
                continue;
            const auto it = waiting.find(opened->device_id);
            if (it != waiting.end()) {
                const MixerDevices devices =
                    mixer_.mixer_list_devices(opened->handle, kSpeakersComponent, 0);
                const auto now = devices.lines.empty()
                                     ? std::nullopt
                                     : mixer_.mixer_get_volume(opened->handle, devices.lines[0].id);
                const auto set = set_volumes_.find(opened->device_id);
                // A volume changed from outside since the player last set it stays as the user
                // left it.
                const bool ours =
                    now && set != set_volumes_.end() && now->channels == set->second.channels;
                if (!ours ||
                    mixer_.mixer_restore_volume(opened->handle, devices.lines[0].id, it->second))
                    waiting.erase(it);
                else
                    present.insert(*it);
            }
            mixer_.mixer_close(opened->handle);
        }
        // A device that has gone since has no volume left to give back.
        waiting = present;
    }
    if (!waiting.empty()) {
        mixer_message(kDeviceUnusable, program_box_);
        disable();
    }
}

void VolumeControls::close() {
    if (handle_ == 0)
        return;
    mixer_.mixer_close(handle_);
    handle_ = 0;
}

} // namespace qub
