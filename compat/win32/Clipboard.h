#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "compat/win32/GlobalMemory.h"
#include "compat/win32/Types.h"

// The clipboard: one per process here, shared by its threads, with the Windows rules the
// callers rely on (one opener at a time, EmptyClipboard before SetClipboardData, data
// handles owned by the clipboard once set). With a desktop behind it (ClipboardBackend)
// the content is offered to other applications when the clipboard is closed, and their
// content is read through the back end; without one the clipboard lives in the process.

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_DIBV5 = 17;

// The same id for the same name in any letter case; ids start at 0xC000. 0 with
// ERROR_INVALID_PARAMETER for a null or empty name.
UINT RegisterClipboardFormatW(const char16_t* name);
// FALSE with ERROR_ACCESS_DENIED while another thread has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Drops the content and makes the opener its writer.
BOOL EmptyClipboard();
// Takes ownership of a GlobalAlloc block; a block set earlier for the format is freed.
// Null with ERROR_CLIPBOARD_NOT_OPEN unless this thread opened and emptied the clipboard.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's own block (valid until the clipboard is closed or emptied); null when
// the format is not there or the clipboard is not open on this thread.
HANDLE GetClipboardData(UINT format);
// CF_BITMAP is offered whenever a device-independent bitmap is, as Windows converts.
BOOL IsClipboardFormatAvailable(UINT format);

namespace compat::win32 {

// One format with its bytes, as the back end publishes them.
using ClipboardContent = std::vector<std::pair<UINT, std::vector<uint8_t>>>;

// The desktop's clipboard. Called without the clipboard's lock held, from any thread.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // The process's content replaces the desktop's.
    virtual void publish(const ClipboardContent& content) = 0;
    virtual bool isForeignFormatAvailable(UINT format) = 0;
    // False when the format cannot be had.
    virtual bool readForeignFormat(UINT format, std::vector<uint8_t>* bytes) = 0;
};

// Null returns to the in-process clipboard. The back end is borrowed.
void setClipboardBackend(ClipboardBackend* backend);
// The back end tells that another application took the clipboard: the process's own
// content is dropped, later reads go to the back end.
void onClipboardTakenByOtherApplication();
// The registered name of a format; empty for the standard formats and unknown ids.
std::u16string getClipboardFormatName(UINT format);

}  // namespace compat::win32
