#pragma once

#include "compat/win32/Error.h"

// The Windows Runtime for the calling thread: initialisations nest in one apartment kind.

enum RO_INIT_TYPE {
    RO_INIT_SINGLETHREADED = 0,
    RO_INIT_MULTITHREADED = 1,
};

constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);

// S_OK for the thread's first initialisation, S_FALSE for a nested one of the same kind,
// RPC_E_CHANGED_MODE for one of the other kind.
HRESULT RoInitialize(RO_INIT_TYPE initType);
void RoUninitialize();

namespace compat::winrt {

// How many RoInitialize calls of the calling thread are not yet released.
int getRoInitializeDepth();
// Test control: while result is a failure, RoInitialize returns it and initialises nothing.
void setRoInitializeFailure(HRESULT result);

}  // namespace compat::winrt
