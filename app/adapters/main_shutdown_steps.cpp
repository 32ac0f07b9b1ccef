/*
 * Supplies each shutdown step as one action on the player's parts. The order of the steps is set
 * by whichever ShutdownSteps caller runs them; each step here does only its own part. Write
 * failures are logged and do not stop the later steps.
 */
#include "app/adapters/main_shutdown_steps.h"

#include "app/core/player_core.h"
#include "app/core/playlist_default.h"
#include "app/settings/options_file.h"
#include "app/settings/settings_reader.h"
#include "app/windows/loading_window.h"
#include "app/windows/main_window.h"
#include "app/windows/message_box.h"
#include "app/windows/tray_icon.h"
#include "info/lyrics_window.h"
#include "system/options_dialog.h"
#include "system/process_priority.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QThread>

namespace qub {

namespace {
// Warnings about unwritten settings files are logged under this category.
Q_LOGGING_CATEGORY(lcShutdown, "qub.app.shutdown")
} // namespace

void MainShutdownSteps::normal_priority() {
    set_normal_priority();
}

void MainShutdownSteps::let_events_run() {
    QApplication::processEvents();
    // After processing pending events, the thread sleeps 1 ms before the next step.
    QThread::msleep(1);
}

void MainShutdownSteps::close_media() {
    parts_.core.media().media_close();
    // Closing the media also hides the lyrics window.
    parts_.lyrics_window.hide_window();
}

void MainShutdownSteps::delete_scratch_files() {
    qub::delete_scratch_files(parts_.state.program.places);
}

void MainShutdownSteps::write_settings() {
    const FilePlaces& places = parts_.state.program.places;
    // config.ini is built from the settings read at start-up, the current state, the repeat mode
    // and the windows' places through settings_windows.
    if (!save_settings(places.user_file(QStringLiteral("config.ini")), parts_.settings,
                       parts_.state, parts_.core.repeat(), parts_.settings_windows))
        qCWarning(lcShutdown) << "config.ini could not be written";
    // options.ini is written even when config.ini failed; each failure gets its own warning.
    if (!write_options_file(places.user_file(QString::fromUtf16(kOptionsFileName)),
                            parts_.state.options))
        qCWarning(lcShutdown) << "options.ini could not be written";
}

void MainShutdownSteps::write_playlist() {
    // default.m3u holds the applied entries and the last playlist index, so the next run can
    // resume from them.
    save_default_playlist(parts_.state.program.places.user_file(QStringLiteral("default.m3u")),
                          parts_.core.playlist().applied(),
                          parts_.state.playback.playlist_last_index);
}

void MainShutdownSteps::restore_mixer() {
    // The mixer's volumes are restored before close_mixer closes it, when the caller keeps that
    // order.
    parts_.options.volume().restore_volumes();
}

void MainShutdownSteps::close_mixer() {
    parts_.options.volume().close();
}

void MainShutdownSteps::remove_tray_icon() {
    parts_.tray.remove();
}

void MainShutdownSteps::end_program() {
    // The windows are hidden before the event loop is told to end.
    parts_.message_box.hide();
    parts_.main_window.hide();
    parts_.loading_window.hide();
    // Not quit(): that first closes the windows, and the options dialog takes a close as its
    // OK, which shows the main window again; Qt then refuses the quit and the player would run
    // on with its media closed.
    QCoreApplication::exit(0);
}

} // namespace qub
