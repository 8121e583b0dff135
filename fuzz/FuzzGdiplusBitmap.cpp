// Image bytes of the resource module and of other sources are decoded here: damaged
// images must end in a failed status, never a crash or an unbounded allocation.
#include <cstdint>
#include <memory>

#include "compat/gdiplus/Bitmap.h"
#include "compat/win32/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ULONG_PTR token = [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR started = 0;
        Gdiplus::GdiplusStartup(&started, &input, nullptr);
        return started;
    }();
    (void)token;
    IStream* stream = SHCreateMemStream(data, static_cast<UINT>(size));
    if (stream == nullptr) {
        return 0;
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream));
    stream->Release();
    if (bitmap->GetLastStatus() == Gdiplus::Ok && bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0) {
        uint32_t argb = 0;
        bitmap->GetPixel(static_cast<int>(bitmap->GetWidth() - 1), static_cast<int>(bitmap->GetHeight() - 1), &argb);
    }
    return 0;
}
