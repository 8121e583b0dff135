#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/config/ConfigurationChunk.h"

// Arbitrary bytes read as a settings file's record, and what was read written again.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Protected credentials in the input make the user's key; it belongs in a folder of the run.
    char folder[] = "/tmp/fuzz-configuration-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
        setenv("XDG_DATA_HOME", folder, 1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    try {
        veskpaint::ChunkInputStream in(
            new brelo::ByteArrayInputStream(bytes.data(), static_cast<int32_t>(bytes.size())),
            static_cast<int64_t>(bytes.size()));
        if (in.startChunk() != veskpaint::ConfigurationChunk::kChunkId) {
            return 0;
        }
        veskpaint::ConfigurationChunk record;
        record.deserialize(in, veskpaint::ChunkReadStopPositionType::StopAtEnd);
        in.endChunk();
        veskpaint::ChunkOutputStream out;
        record.serialize(out);
        record.toString();
    } catch (const brelo::Exception&) {
    }
    return 0;
}
