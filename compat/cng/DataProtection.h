#pragma once

#include <cstdint>

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// The per-user data protection of the cryptography interface: a blob protected by one user
// opens only for the same user. Here the user's key is a random 32-byte secret kept in a file
// of mode 0600 in the user's data folder ($XDG_DATA_HOME, else ~/.local/share), made on first
// use; a blob is AES-256-GCM under that key, so a changed or foreign blob does not open.
//
// Behaviour the callers rely on, kept as the platform has it:
// - TRUE on success; FALSE with the thread's last error set, and the output untouched.
// - The output's pbData is allocated by the call and released with LocalFree.
// - The optional entropy must be given again, byte for byte, to open the blob.
// - The description is not kept: the opener's description pointer receives null.

struct DATA_BLOB {
    DWORD cbData;
    BYTE* pbData;
};

constexpr DWORD CRYPTPROTECT_UI_FORBIDDEN = 0x1;
constexpr DWORD ERROR_INVALID_DATA = 13;

BOOL CryptProtectData(const DATA_BLOB* pDataIn, const char16_t* szDataDescr, const DATA_BLOB* pOptionalEntropy,
                      void* pvReserved, void* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);
BOOL CryptUnprotectData(const DATA_BLOB* pDataIn, char16_t** ppszDataDescr, const DATA_BLOB* pOptionalEntropy,
                        void* pvReserved, void* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut);

namespace compat::cng {

// The file that holds the user's secret, for tests.
const char* dataProtectionKeyFileName();

}  // namespace compat::cng
