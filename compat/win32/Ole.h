#pragma once

#include "compat/win32/Error.h"

// COM and OLE for the calling thread: initialisations nest and each needs its own release.

// S_OK for the thread's first initialisation, S_FALSE for a nested one.
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

namespace compat::win32 {

// How many OleInitialize calls of the calling thread are not yet released.
int getOleInitializeDepth();
// Test control: while result is a failure, OleInitialize returns it and initialises nothing.
void setOleInitializeFailure(HRESULT result);

}  // namespace compat::win32
