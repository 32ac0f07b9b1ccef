// The information window's readers: every tag of a media file (the container is recognised by
// its first bytes, so one file name serves every kind) and a MIDI file's title.
#include "common/player_state.h"
#include "info/media_info.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class NoView : public qub::InfoView {
public:
    void show_caption(const QString&) override {}
    void show_box(int, const qub::InfoBox&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        qub::fuzz::scratch_file(qub::fuzz::input(data, size), QStringLiteral("in.mid"));
    qub::PlayerState state;
    NoView view;
    qub::MediaInfo info(state.info, view);
    info.read_tags(path);
    info.midi_read(path);
    for (int box = 0; box < qub::MediaInfo::kBoxCount; ++box) {
        const qub::InfoBox& shown = info.box(static_cast<qub::MediaInfo::Box>(box));
        qub::fuzz::require(shown.white || shown.text.isEmpty(), "a grey box with a value");
        qub::fuzz::require(shown.text.isEmpty() || !shown.source.isEmpty(), "a value from no tag");
    }
    return 0;
}
