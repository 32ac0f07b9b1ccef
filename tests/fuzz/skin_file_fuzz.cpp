// The skin reader: field reader, directive parser, checker and face values.
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/skin_input_exerciser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qub::fuzz::require(
        qub::test::exercise_skin_input(qub::fuzz::input(data, size), qub::fuzz::scratch_folder()),
        "the skin reader went backwards or read nothing");
    return 0;
}
