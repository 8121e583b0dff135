#include "compat/win32/Ole.h"

#include <atomic>

namespace {

thread_local int oleDepth = 0;
std::atomic<HRESULT> injectedFailure{S_OK};

}  // namespace

HRESULT OleInitialize(void* reserved) {
    if (reserved != nullptr) {
        return E_INVALIDARG;
    }
    const HRESULT failure = injectedFailure;
    if (failure < 0) {
        return failure;
    }
    return oleDepth++ == 0 ? S_OK : S_FALSE;
}

void OleUninitialize() {
    if (oleDepth > 0) {
        --oleDepth;
    }
}

namespace compat::win32 {

int getOleInitializeDepth() {
    return oleDepth;
}

void setOleInitializeFailure(HRESULT result) {
    injectedFailure = result;
}

}  // namespace compat::win32
