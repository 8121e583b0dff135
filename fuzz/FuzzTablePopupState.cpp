#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/window/TablePopupWindow.h"

using namespace brelo;

// A list popup's saved state is its table's offset: any bytes either restore a finite
// offset or end in the framework's Exception; they never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TablePopupWindow popup(nullptr, 0, Vector(10.0f, 10.0f), {}, nullptr, 120.0f, 1);
    for (int i = 0; i < 6; ++i) {
        popup.getTableLayout()->addItem(std::make_unique<TableItem>(i + 1, 0.0f, 0.0f, 120.0f, 35.0f), -1, 0.0f);
    }
    popup.getTable()->setSize(120.0f, 70.0f, true);
    ByteArrayInputStream source(data, static_cast<int32_t>(size));
    DataInputStream in(&source, false);
    try {
        popup.restoreState(&in);
    } catch (const Exception&) {
        return 0;
    }
    const Vector offset = popup.getTableContentOffset();
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        std::abort();
    }
    popup.layoutIfNeeded();
    return 0;
}
