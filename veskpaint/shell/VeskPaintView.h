#pragma once

#include <memory>

#include "brelo/platform/win32/BreloView.h"

namespace brelo {
class BreloWindow;
}

namespace veskpaint {

class DigitalStylusControllerAdapter;

// The application's GL view: the framework's view with the digital-stylus adapter, which
// reads the pen devices' raw values that the platform's pointer information does not carry
// and tells the engine about styluses.
class VeskPaintView : public brelo::BreloView {
public:
    VeskPaintView(HINSTANCE module, brelo::BreloWindow* window);
    ~VeskPaintView() override;

    // A new adapter replaces any earlier one; an initialised engine hears of it.
    void startStylusAdapter();
    void stopStylusAdapter();
    DigitalStylusControllerAdapter* getStylusAdapter() const { return stylusAdapter.get(); }

    void setEngine(brelo::FrameEngine* engine) override;

protected:
    void onTouchPointerRead(uint32_t pointerId, const POINTER_TOUCH_INFO& info, brelo::ActivePointer& pointer) override;
    void onPenPointerRead(uint32_t pointerId, const POINTER_PEN_INFO& info, brelo::ActivePointer& pointer) override;
    void makePointerPosition(uint32_t pointerId, const brelo::ActivePointer& current,
                             const brelo::ActivePointer& previous, brelo::PointerPosition& position) override;

private:
    void tellEngine(brelo::FrameEngine* engine, DigitalStylusControllerAdapter* adapter);

    std::unique_ptr<DigitalStylusControllerAdapter> stylusAdapter;
};

}  // namespace veskpaint
