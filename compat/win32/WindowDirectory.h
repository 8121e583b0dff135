#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/win32/Types.h"

// Top-level windows across the processes of one user: each process that has a
// top-level window listens on a Unix socket "<runtime folder>/brelo-windows/<pid>.sock"
// (folder mode 0700) and answers only peers of its own user (SO_PEERCRED). Requests list
// the windows, deliver WM_COPYDATA synchronously, restore a window or bring it forward.

namespace compat::win32 {

enum class WindowRequestKind : uint32_t {
    List = 1,
    CopyData = 2,
    Show = 3,
    Foreground = 4,
};

struct WindowRequest {
    WindowRequestKind kind = WindowRequestKind::List;
    uint64_t target = 0;
    uint64_t wParam = 0;
    uint64_t dwData = 0;
    std::vector<uint8_t> data;
};

struct ListedWindow {
    uint64_t handle = 0;
    uint32_t threadId = 0;
    std::u16string className;
};

struct RemoteWindow {
    DWORD processId = 0;
    ListedWindow window;
};

// Limits a message must keep; larger counts or lengths make a message invalid.
constexpr size_t kMaxCopyDataBytes = 16u << 20;
constexpr size_t kMaxListedWindows = 4096;
constexpr size_t kMaxClassNameUnits = 256;

std::vector<uint8_t> encodeWindowRequest(const WindowRequest& request);
// False for anything malformed: unknown kind, a length beyond the bytes or the limits,
// bytes left over.
bool decodeWindowRequest(const uint8_t* bytes, size_t size, WindowRequest* request);
std::vector<uint8_t> encodeWindowList(const std::vector<ListedWindow>& windows);
bool decodeWindowList(const uint8_t* bytes, size_t size, std::vector<ListedWindow>* windows);
std::vector<uint8_t> encodeWindowResult(int64_t result);
bool decodeWindowResult(const uint8_t* bytes, size_t size, int64_t* result);

// The user's runtime folder ($XDG_RUNTIME_DIR, else a private folder under /tmp); empty
// when none can be made safely.
std::string runtimeFolder();

// Starts answering other processes (once); the window manager calls it when it creates
// a top-level window.
void publishWindows();
std::vector<RemoteWindow> listRemoteWindows();
// False when the process cannot be reached or does not answer.
bool sendRemoteRequest(DWORD processId, const WindowRequest& request, int64_t* result);

// Implemented by the window manager for the listener.
std::vector<ListedWindow> listLocalTopLevelWindows();
int64_t handleRemoteRequest(const WindowRequest& request);

}  // namespace compat::win32
