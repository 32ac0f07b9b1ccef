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
} // namespace

VolumeControls::VolumeControls(Mixer& mixer, OptionState& options, VolumeView& view,
                               MessageBoxes& program_box, MessageBoxes& standard_box)
    : mixer_(mixer), options_(options), view_(view), program_box_(program_box),
      standard_box_(standard_box) {}

bool VolumeControls::open_chosen() {
    close();
    const auto opened = mixer_.mixer_open(options_.mixer_device_index);
    if (!opened)
        return false;
    handle_ = opened->handle;
    list_devices(*opened);
    return true;
}

void VolumeControls::list_devices(const MixerOpened& opened) {
    open_device_ = opened.device_id;
    const MixerDevices devices =
        mixer_.mixer_list_devices(opened.handle, kSpeakersComponent, opened.highest_destination);
    lines_ = devices.lines;
    menu_ = device_menu(devices.names);
    view_.show_device_menu(menu_);
    const auto chosen = static_cast<std::size_t>(options_.mixer_device_index);
    if (chosen < menu_.captions.size()) {
        view_.show_device_caption(menu_.captions[chosen]);
        view_.show_device_name(kChosenDevicePrefix + menu_.names[chosen]);
    }
}

void VolumeControls::start_up() {
    slider_lock_ = true;
    if (!open_chosen()) {
        mixer_message(kChosenDeviceUnusable, program_box_);
        options_.mixer_device_index = 0;
    }
    volume_line_ = 0;
    slider_lock_ = false;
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

void VolumeControls::prepare() {
    // A device that fails once is asked a second time before the controls go dark.
    if (!open_chosen() && !open_chosen()) {
        mixer_message(kChosenDeviceUnusable, program_box_);
        options_.mixer_device_index = 0;
        disable();
        return;
    }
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

void VolumeControls::remember_start_volume(quint32 line_id) {
    if (open_device_.isEmpty() || start_volumes_.count(open_device_) != 0)
        return;
    if (const auto reading = mixer_.mixer_get_volume(handle_, line_id))
        start_volumes_.emplace(open_device_, *reading);
}

void VolumeControls::slider_moved(int value) {
    if (slider_lock_)
        return;
    const auto line = static_cast<std::size_t>(volume_line_);
    if (line >= lines_.size()) {
        standard_box_.message_box(kVolumeRefused, kStyleExclamation, kErrorTitle);
        return;
    }
    const quint32 id = lines_[line].id;
    remember_start_volume(id);
    if (!mixer_.mixer_set_volume(handle_, id, value)) {
        standard_box_.message_box(kVolumeRefused, kStyleExclamation, kErrorTitle);
        return;
    }
    if (const auto reading = mixer_.mixer_get_volume(handle_, id))
        view_.show_percentage(QString::number(volume_percent(reading->value)));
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
    remember_start_volume(id);
    if (!mixer_.mixer_set_volume(handle_, id, value))
        return false;
    view_.show_volume(reading->minimum, reading->maximum, value);
    view_.show_percentage(QString::number(volume_percent(value)));
    return true;
}

void VolumeControls::choose_device(int index) {
    options_.mixer_device_index = index;
    view_.show_device_caption(menu_.captions.at(static_cast<std::size_t>(index)));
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
                if (!devices.lines.empty() &&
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
