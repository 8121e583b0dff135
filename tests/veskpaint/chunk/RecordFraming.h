#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"

namespace veskpaint::test {

// A complete chunk around body bytes given as hex: id, body length, body, trailer.
inline std::vector<uint8_t> frameRecordBody(int32_t chunkId, const std::string& bodyHex) {
    return framedRecord(chunkId, fromHex(bodyHex));
}

inline std::string frameRecordBodyHex(int32_t chunkId, const std::string& bodyHex) {
    return toHex(frameRecordBody(chunkId, bodyHex));
}

// Runs read and expects the exception of a read that ran out of bytes, with its text.
template <typename Read>
void expectRecordReadError(Read read, const char32_t* message) {
    try {
        read();
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
        EXPECT_EQ(e.getMessage(), brelo::String(message));
    }
}

}  // namespace veskpaint::test
