// The updater's HTTP reply header, fed whole and in blocks as a socket may deliver it: the
// outcome must not depend on where the blocks break.
#include "tests/fuzz/fuzz_support.h"
#include "updater/http_fetch.h"

namespace {

struct Outcome {
    upd::ReplyHeaderReader::Step step = upd::ReplyHeaderReader::Step::More;
    int status = 0;
    qint64 content_length = -1;
    QByteArray body;
    bool operator==(const Outcome&) const = default;
};

Outcome read(QByteArrayView reply, qsizetype block) {
    upd::ReplyHeaderReader reader;
    Outcome outcome;
    qsizetype at = 0;
    do {
        outcome.step =
            reader.take(reply.sliced(at, std::min(block, reply.size() - at)).toByteArray());
        at += block;
    } while (outcome.step == upd::ReplyHeaderReader::Step::More && at < reply.size());
    outcome.status = reader.header().status;
    outcome.content_length = reader.header().content_length;
    if (outcome.step == upd::ReplyHeaderReader::Step::Done)
        outcome.body = reader.take_body() + reply.sliced(std::min(at, reply.size())).toByteArray();
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses the block size, the rest is the reply.
    const QByteArrayView input = qub::fuzz::input(data, size);
    const QByteArrayView reply = input.sliced(1);
    const qsizetype block = static_cast<unsigned char>(input[0]) % 32 + 1;
    const Outcome whole = read(reply, std::max<qsizetype>(reply.size(), 1));
    const Outcome blocks = read(reply, block);
    qub::fuzz::require(whole == blocks, "the header reads otherwise in blocks");
    return 0;
}
