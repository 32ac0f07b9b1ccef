#include "app/application.h"

#include "app/screen_units.h"
#include "app/updater_handover.h"
#include "common/paths.h"

#include <QApplication>
#include <QLoggingCategory>

namespace qub {

namespace {
Q_LOGGING_CATEGORY(lcApp, "qub.app")

// The main window's size until a skin gives it one.
constexpr QSize kBareWindowSize(300, 280);
} // namespace

Application::Application(const QString& program_folder, const CommandLine& command_line)
    : instance_lock_(program_folder), form1_(state_) {
    state_.program_folder = program_folder;
    state_.started_with_files = command_line.started_with_files;
    state_.command_line_files = command_line.files;
    connect(&form1_, &Form1::close_requested, this, &Application::shutdown);
    connect(&form2_, &Form2::end_requested, this, &Application::shutdown);
}

bool Application::start() {
    // Instance rule: a second start without files ends here; one with files runs on its own.
    if (!instance_lock_.acquire() && state_.started_with_files != 1)
        return false;

    state_.seek_drag_flag = 0;
    state_.repeat_index = 0;
    state_.path_separator = path_separator(state_.program_folder);

    install_new_updater(state_.program_folder);

    state_.loading_flag = 1;
    state_.mixer_device_index = 0;
    state_.weekday_language = 0;
    state_.hour_style = 0;
    state_.tray_icon_present = 0;
    QApplication::processEvents();

    form2_.place(twips_per_pixel(form2_.screen()));
    form1_.hide();
    form2_.show();

    QApplication::processEvents();
    finish_loading();
    return true;
}

void Application::finish_loading() {
    // Until skins load, the main window shows bare at its default size.
    form1_.resize(kBareWindowSize);
    form2_.hide();
    form1_.show();
    state_.loading_flag = 0;
    qCInfo(lcApp) << "main window shown";
}

void Application::shutdown() {
    if (shutting_down_)
        return;
    shutting_down_ = true;
    form1_.hide();
    form2_.hide();
    QApplication::quit();
}

} // namespace qub
