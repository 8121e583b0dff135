#include "compat/win32/Rpc.h"

#include <sys/random.h>

#include <cerrno>
#include <cstddef>
#include <new>

namespace {

constexpr size_t kUuidTextLength = 36;

bool fillRandom(uint8_t* bytes, size_t count) {
    size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

RPC_STATUS UuidCreate(UUID* uuid) {
    if (uuid == nullptr) {
        return RPC_S_INVALID_ARG;
    }
    uint8_t bytes[16];
    if (!fillRandom(bytes, sizeof(bytes))) {
        return RPC_S_UUID_NO_ADDRESS;
    }
    uuid->Data1 = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
                  (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
    uuid->Data2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    // Version 4 (random) and the standard variant.
    uuid->Data3 = static_cast<uint16_t>((((bytes[6] & 0x0F) | 0x40) << 8) | bytes[7]);
    uuid->Data4[0] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    for (int i = 1; i < 8; ++i) {
        uuid->Data4[i] = bytes[8 + i];
    }
    return RPC_S_OK;
}

RPC_STATUS UuidToStringW(const UUID* uuid, RPC_WSTR* text) {
    if (uuid == nullptr || text == nullptr) {
        return RPC_S_INVALID_ARG;
    }
    auto* out = new (std::nothrow) WCHAR[kUuidTextLength + 1];
    if (out == nullptr) {
        return RPC_S_OUT_OF_MEMORY;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    size_t at = 0;
    const auto put = [&](uint64_t value, int digits) {
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            out[at++] = static_cast<WCHAR>(kDigits[(value >> shift) & 0xF]);
        }
    };
    put(uuid->Data1, 8);
    out[at++] = u'-';
    put(uuid->Data2, 4);
    out[at++] = u'-';
    put(uuid->Data3, 4);
    out[at++] = u'-';
    put(uuid->Data4[0], 2);
    put(uuid->Data4[1], 2);
    out[at++] = u'-';
    for (int i = 2; i < 8; ++i) {
        put(uuid->Data4[i], 2);
    }
    out[at] = 0;
    *text = out;
    return RPC_S_OK;
}

RPC_STATUS RpcStringFreeW(RPC_WSTR* text) {
    if (text == nullptr) {
        return RPC_S_INVALID_ARG;
    }
    delete[] *text;
    *text = nullptr;
    return RPC_S_OK;
}
