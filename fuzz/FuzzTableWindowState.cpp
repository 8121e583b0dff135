#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/ui/window/TableWindow.h"

using namespace brelo;

namespace {

class FixedTableWindow : public TableWindow {
public:
    FixedTableWindow() : TableWindow(nullptr) {}
    Rectangle calculateFrame() override { return Rectangle(0.0f, 0.0f, 200.0f, 300.0f); }
};

}  // namespace

// A table window's saved state ends in its table's scroll state: any bytes either restore
// a finite offset and a finite, non-negative content size, or end in the framework's
// Exception; they never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FixedTableWindow window;
    ByteArrayInputStream source(data, static_cast<int32_t>(size));
    DataInputStream in(&source, false);
    try {
        window.restoreState(&in);
    } catch (const Exception&) {
        return 0;
    }
    const Vector offset = window.getTableContentOffset();
    const Vector content = window.getTableContentSize();
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(content.x) ||
        !std::isfinite(content.y) || content.x < 0.0f || content.y < 0.0f) {
        std::abort();
    }
    window.updateLayout();
    window.layoutSubComponents();
    return 0;
}
