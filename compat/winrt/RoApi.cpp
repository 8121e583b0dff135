#include "compat/winrt/RoApi.h"

#include <atomic>

namespace {

thread_local int roDepth = 0;
thread_local RO_INIT_TYPE roType = RO_INIT_SINGLETHREADED;
std::atomic<HRESULT> injectedFailure{S_OK};

}  // namespace

HRESULT RoInitialize(RO_INIT_TYPE initType) {
    if (initType != RO_INIT_SINGLETHREADED && initType != RO_INIT_MULTITHREADED) {
        return E_INVALIDARG;
    }
    const HRESULT failure = injectedFailure;
    if (failure < 0) {
        return failure;
    }
    if (roDepth > 0 && roType != initType) {
        return RPC_E_CHANGED_MODE;
    }
    roType = initType;
    return roDepth++ == 0 ? S_OK : S_FALSE;
}

void RoUninitialize() {
    if (roDepth > 0) {
        --roDepth;
    }
}

namespace compat::winrt {

int getRoInitializeDepth() {
    return roDepth;
}

void setRoInitializeFailure(HRESULT result) {
    injectedFailure = result;
}

}  // namespace compat::winrt
