// libFuzzer target over the skin reader. Build with clang, all code instrumented:
//   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUB_FUZZ=ON \
//     -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   ninja -C build-fuzz skin_fuzz && build-fuzz/tests/skin/skin_fuzz CORPUS_FOLDER
#include "tests/skin/skin_input_exerciser.h"

#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    // A folder of this run's own: fuzzers often run side by side.
    static const QTemporaryDir scratch;
    static const QString folder = scratch.path() + u'/';
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!qub::test::exercise_skin_input(bytes, folder))
        std::abort();
    return 0;
}
