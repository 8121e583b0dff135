#pragma once

#include <cstddef>

#include "compat/win32/Types.h"

// Movable global memory, as the clipboard hands it around: a handle that owns a block,
// locked to get its address. Handles are checked, so a stale or foreign handle fails with
// ERROR_INVALID_HANDLE instead of touching memory.

using HGLOBAL = HANDLE;
using SIZE_T = size_t;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;

// Null with ERROR_NOT_ENOUGH_MEMORY when the block cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Null for a handle that is not a live block, and for a block of 0 bytes.
void* GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked by an earlier lock; FALSE with ERROR_SUCCESS when the
// last lock is released, FALSE with ERROR_NOT_LOCKED when it was not locked.
BOOL GlobalUnlock(HGLOBAL memory);
// 0 with ERROR_INVALID_HANDLE for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL memory);
// Null when freed; the handle back when it was not a live block.
HGLOBAL GlobalFree(HGLOBAL memory);
