#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/window/Window.h"

using namespace brelo;

// A framed window's saved state comes back with its screen's: any bytes either restore a
// window that lays itself out and saves what it restored, or end in the framework's
// Exception; they never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Window classes may choose the dim panel before their state is restored.
    Window window(nullptr);
    window.setBackgroundMode(Window::kBackgroundModeDim);
    ByteArrayInputStream source(data, static_cast<int32_t>(size));
    DataInputStream in(&source, false);
    try {
        window.restoreState(&in);
    } catch (const Exception&) {
        return 0;
    }
    window.setAlpha(window.getAlpha());
    window.layoutIfNeeded();
    window.getFrameInset();

    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    window.saveState(&out);
    Window again(nullptr);
    ByteArrayInputStream saved(bytes.getBuffer(), bytes.getLength());
    DataInputStream savedIn(&saved, false);
    try {
        again.restoreState(&savedIn);
    } catch (const Exception&) {
        // What a window saved, a window reads back.
        std::abort();
    }
    if (again.getBackgroundMode() != window.getBackgroundMode() || again.getText() != window.getText()) {
        std::abort();
    }
    return 0;
}
