// update.ini beside the updater: its server and public key.
#include "tests/fuzz/fuzz_support.h"
#include "updater/update_config.h"

using qub::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const upd::UpdateConfig config = upd::read_update_config(
        qub::fuzz::scratch_file(qub::fuzz::input(data, size), QStringLiteral("update.ini")));
    // An empty key means none was read, and any key that was read must be exactly 32 bytes long,
    // whatever the file held.
    require(config.public_key.isEmpty() || config.public_key.size() == 32, "a key of 32 bytes");
    // A server flagged valid must carry a nonzero port.
    require(!config.server_valid || config.port != 0, "a server on port 0");
    return 0;
}
