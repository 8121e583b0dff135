// Messages of the window directory come from other processes: every decoder must refuse
// bad input without reading past it, and what it accepts must encode back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "compat/win32/WindowDirectory.h"

using namespace compat::win32;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WindowRequest request;
    if (decodeWindowRequest(data, size, &request)) {
        std::vector<uint8_t> again = encodeWindowRequest(request);
        if (again != std::vector<uint8_t>(data, data + size)) {
            abort();
        }
    }
    std::vector<ListedWindow> windows;
    if (decodeWindowList(data, size, &windows)) {
        std::vector<uint8_t> again = encodeWindowList(windows);
        if (again != std::vector<uint8_t>(data, data + size)) {
            abort();
        }
    }
    int64_t result = 0;
    decodeWindowResult(data, size, &result);
    return 0;
}
