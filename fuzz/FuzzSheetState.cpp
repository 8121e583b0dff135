#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/window/TableModalBar.h"

using namespace brelo;

// A settings sheet's saved state: any bytes either restore finite, non-negative sizes and
// values in range, or end in the framework's Exception; they never crash, and the sheet
// never comes back closing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TableModalBar bar(nullptr, nullptr, 200.0f, std::numeric_limits<float>::infinity(), TableModalBar::kBottomNone);
    for (int i = 0; i < 4; ++i) {
        bar.getTableLayout()->addItem(std::make_unique<TableItem>(i + 1, 0.0f, 0.0f, 120.0f, 35.0f), -1, 0.0f);
    }
    ByteArrayInputStream source(data, static_cast<int32_t>(size));
    DataInputStream in(&source, false);
    try {
        bar.restoreState(&in);
    } catch (const Exception&) {
        return 0;
    }
    const int place = bar.getBarPosition();
    const int mode = bar.getBarButtonMode();
    if (place < 0 || place > 8 || mode < 0 || mode > 2 || bar.getCancelButtonStyle() < 0 ||
        bar.getCancelButtonStyle() > 1 || bar.getKeyboardAvoidance() < 0 || bar.getKeyboardAvoidance() > 2 ||
        bar.getIsClosingSheet() || bar.getIsClosing() || !(bar.getTableHeight() >= 0.0f) ||
        !std::isfinite(bar.getTableHeight())) {
        std::abort();
    }
    bar.layoutSubComponents();
    return 0;
}
