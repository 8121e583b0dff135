#pragma once

#include <cstdint>

namespace brelo::FileErrorCodes {

// Failure codes of the path, file and file-system classes (their texts are looked up
// by code when an exception is shown to the user).
constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
constexpr uint64_t kOpen = 0x1001000100000000ULL;
constexpr uint64_t kNotOpen = 0x1001000200000000ULL;
constexpr uint64_t kFlush = 0x1001000300000000ULL;
constexpr uint64_t kWrite = 0x1001002100000000ULL;
constexpr uint64_t kRead = 0x1001002200000000ULL;
constexpr uint64_t kSeek = 0x1001002300000000ULL;
constexpr uint64_t kRemove = 0x1001002400000000ULL;
constexpr uint64_t kGetInfo = 0x1001002500000000ULL;
constexpr uint64_t kCreateDirectory = 0x1001002600000000ULL;
constexpr uint64_t kMove = 0x1001002700000000ULL;
constexpr uint64_t kStorageFull = 0x1001002900000000ULL;
constexpr uint64_t kTruncate = 0x1001002B00000000ULL;
constexpr uint64_t kCopy = 0x1001002C00000000ULL;
constexpr uint64_t kFileSystem = 0x4001001000000000ULL;

}  // namespace brelo::FileErrorCodes
