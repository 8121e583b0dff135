#include "compat/win32/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <new>

uint32_t IStream::Release() {
    uint32_t left = --references;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT IStream::Read(void* buffer, uint32_t size, uint32_t* read) {
    size_t count = std::min<size_t>(size, bytes.size() - position);
    if (count > 0) {
        std::memcpy(buffer, bytes.data() + position, count);
    }
    position += count;
    if (read != nullptr) {
        *read = static_cast<uint32_t>(count);
    }
    return count == size ? S_OK : S_FALSE;
}

IStream* SHCreateMemStream(const BYTE* data, UINT size) {
    if (data == nullptr && size != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    try {
        return new IStream(std::vector<uint8_t>(data, data + size));
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}
