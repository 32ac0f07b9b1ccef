// libFuzzer target over the skin reader. Build with clang, all code instrumented:
//   CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DQUB_FUZZ=ON \
//     -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined
//   ninja -C build-fuzz skin_fuzz && build-fuzz/tests/skin/skin_fuzz CORPUS_FOLDER
#include "tests/skin/skin_input_exerciser.h"

#include <QDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const QString folder = QDir::tempPath() + QStringLiteral("/qub-skin-fuzz/");
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!qub::test::exercise_skin_input(bytes, folder))
        std::abort();
    return 0;
}
