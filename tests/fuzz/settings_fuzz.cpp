// config.ini as the start-up reads it. What was read, written back as the program writes it at
// exit, must read back the same.
#include "app/settings/settings_reader.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/no_settings_windows.h"

namespace {

const qub::SettingsEnvironment kEnv{QStringLiteral("/opt/qub"), 28800, 16200};

qub::Settings read(QByteArrayView bytes) {
    qub::PlayerState state;
    qub::OptionChanges changes(state.options);
    qub::RepeatControls repeat(state.playback);
    qub::test::NoSettingsWindows windows;
    return qub::read_settings(qub::fuzz::scratch_file(bytes, QStringLiteral("config.ini")), kEnv,
                              {state, changes, repeat}, windows);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qub::Settings first = read(qub::fuzz::input(data, size));
    qub::Settings again = read(qub::encode_settings(first));
    again.current_file_name = first.current_file_name; // line 11 is written from line 10
    // The repeat choice is read as any number and written as 0 or 1: both mean the same.
    for (qub::Settings* s : {&first, &again})
        s->value(qub::kRepeatChoiceLine) = s->value(qub::kRepeatChoiceLine) != 0;
    qub::fuzz::require(again == first, "saved settings read back differently");
    return 0;
}
