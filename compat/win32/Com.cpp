#include "compat/win32/Com.h"

#include <cstdlib>

#include "compat/win32/FileDialog.h"

HRESULT CoCreateInstance(const CLSID& classId, IUnknown* outer, DWORD context, const IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    if ((context & CLSCTX_INPROC_SERVER) == 0) {
        return REGDB_E_CLASSNOTREG;
    }
    if (classId == CLSID_FileOpenDialog || classId == CLSID_FileSaveDialog) {
        return compat::win32::createFileDialog(classId == CLSID_FileSaveDialog, iid, object);
    }
    return REGDB_E_CLASSNOTREG;
}

void* CoTaskMemAlloc(size_t bytes) {
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void CoTaskMemFree(void* memory) {
    std::free(memory);
}
