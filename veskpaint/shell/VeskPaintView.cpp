#include "veskpaint/shell/VeskPaintView.h"

#include "veskpaint/shell/VeskPaintWindow.h"

namespace veskpaint {

VeskPaintView::VeskPaintView(HINSTANCE module, VeskPaintWindow* window) : BreloView(module, window) {}

VeskPaintView::~VeskPaintView() = default;

}  // namespace veskpaint
