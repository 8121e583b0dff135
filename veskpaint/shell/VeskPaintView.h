#pragma once

#include "brelo/platform/win32/BreloView.h"

namespace veskpaint {

class VeskPaintWindow;

// The application's GL view. The digital-stylus adapter it will own comes with the
// stylus support; until then it is the framework's view.
class VeskPaintView : public brelo::BreloView {
public:
    VeskPaintView(HINSTANCE module, VeskPaintWindow* window);
    ~VeskPaintView() override;

    void startStylusAdapter() {}
    void stopStylusAdapter() {}
};

}  // namespace veskpaint
