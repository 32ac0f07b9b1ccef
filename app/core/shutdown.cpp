/*
 * Runs the closing steps once, in a fixed order, and deletes the two scratch files.
 */
#include "app/core/shutdown.h"

#include <QFile>

namespace qub {

void Shutdown::run() {
    // started_ is set before any step runs, so a request made from inside a step also returns
    // here.
    if (started_)
        return;
    started_ = true;
    steps_.normal_priority();
    steps_.let_events_run();
    steps_.close_media();
    steps_.delete_scratch_files();
    steps_.write_settings();
    steps_.write_playlist();
    steps_.restore_mixer();
    steps_.close_mixer();
    steps_.remove_tray_icon();
    steps_.end_program();
}

void delete_scratch_files(const FilePlaces& places) {
    for (const char16_t* name : {u"mvwin.dat", u"temp.dat"})
        QFile::remove(places.user_file(QString::fromUtf16(name)));
}

} // namespace qub
