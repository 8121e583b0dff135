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
    const std::vector<uint8_t> body = fromHex(bodyHex);
    const int32_t length = static_cast<int32_t>(body.size());
    std::vector<uint8_t> bytes;
    const auto put = [&bytes](int32_t value) {
        for (int shift : {24, 16, 8, 0}) {
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
        }
    };
    put(chunkId);
    put(length);
    bytes.insert(bytes.end(), body.begin(), body.end());
    put(-(length + 8));
    return bytes;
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
