#include "app/core/shutdown.h"

#include <QFile>

namespace qub {

void Shutdown::set_step(ShutdownStep step, std::function<void()> action) {
    steps_[static_cast<std::size_t>(step)] = std::move(action);
}

void Shutdown::run() {
    if (started_)
        return;
    started_ = true;
    for (const auto& step : steps_) {
        if (step)
            step();
    }
}

void delete_scratch_files(const FilePlaces& places) {
    for (const char16_t* name : {u"mvwin.dat", u"temp.dat"})
        QFile::remove(places.user_file(QString::fromUtf16(name)));
}

} // namespace qub
