#include <cstddef>
#include <cstdint>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"

using namespace veskpaint;

// The input is the chunk part of a palette exchange payload, as a scanned code hands it over:
// the compact palette set is read, dumped and exported again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChunkInputStream in(new brelo::ByteArrayInputStream(data, static_cast<int32_t>(size)),
                        static_cast<int64_t>(size));
    try {
        if (!in.canRead(12) || in.startChunk() != ColorPaletteSetSubChunk::kChunkId) {
            return 0;
        }
        ColorPaletteSetSubChunk palette;
        palette.deserializeFromExport(in);
        in.endChunk();
        palette.toString();
        palette.toShortString();
        ChunkOutputStream out;
        palette.serializeForExport(out);
        palette.serialize(out);
    } catch (const brelo::Exception&) {
        // Damaged payloads end here, as they must.
    }
    return 0;
}
