// The information window's readers: the ID3 version 1 block at a file's end and a MIDI file's
// title.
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
    info.id3_read(path);
    info.midi_read(path);
    for (int box = 0; box < qub::MediaInfo::kBoxCount; ++box) {
        const qub::InfoBox& shown = info.box(static_cast<qub::MediaInfo::Box>(box));
        qub::fuzz::require(shown.white == !shown.text.isEmpty(), "a white box without a value");
    }
    return 0;
}
