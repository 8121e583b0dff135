#pragma once

#include <string>
#include <vector>

#include "compat/win32/Com.h"
#include "compat/win32/Error.h"
#include "compat/win32/GlobalMemory.h"
#include "compat/win32/Window.h"

// OLE drag and drop of files onto a window: drop targets registered per window, the
// dragged data object with its file list (CF_HDROP in global memory). Nothing drags here
// by itself: tests (and later the display back end) play the drag through the target
// registered for a window (compat::win32::getDropTarget).

constexpr IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr uint16_t CF_HDROP = 15;
constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1;

struct POINTL {
    LONG x;
    LONG y;
};

struct FORMATETC {
    uint16_t cfFormat;
    void* ptd;
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};

using HDROP = void*;

struct STGMEDIUM {
    DWORD tymed;
    void* hGlobal;
    void* pUnkForRelease;
};

class IDataObject : public IUnknown {
public:
    // CF_HDROP with TYMED_HGLOBAL: the medium's global memory is an HDROP.
    virtual HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
};

class IDropTarget : public IUnknown {
public:
    virtual HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DROPEFFECT* effect) = 0;
    virtual HRESULT DragOver(DWORD keyState, POINTL point, DROPEFFECT* effect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DROPEFFECT* effect) = 0;
};

// Takes a reference on the target until RevokeDragDrop.
HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target);
HRESULT RevokeDragDrop(HWND hwnd);
// index 0xFFFFFFFF: the number of files; otherwise the length of file index (without
// terminator) and, with a buffer, the name copied into it (cut to size - 1 units).
UINT DragQueryFileW(HDROP drop, UINT index, char16_t* file, UINT size);
void ReleaseStgMedium(STGMEDIUM* medium);

namespace compat::win32 {

// A data object holding a file list, as a drag from the desktop carries it (reference
// count 1; Release deletes it).
IDataObject* createFileDataObject(const std::vector<std::u16string>& paths);
// Data without a file list.
IDataObject* createEmptyDataObject();
// The target registered for the window, or null.
IDropTarget* getDropTarget(HWND hwnd);

}  // namespace compat::win32
