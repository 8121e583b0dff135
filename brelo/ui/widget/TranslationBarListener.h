#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"

namespace brelo {

class TranslationBar;

// Hears the touches on a translation bar, to move the window the bar belongs to. The
// touch count of the event stands in the last argument of press, release and cancel.
class TranslationBarListener {
public:
    virtual ~TranslationBarListener() = default;
    virtual void onTranslationBarTouchPress(TranslationBar* bar, const PointerPosition& position, double time,
                                            int32_t touchCount) {}
    virtual void onTranslationBarTouchRelease(TranslationBar* bar, const PointerPosition& position, double time,
                                              int32_t touchCount) {}
    virtual void onTranslationBarTouchCancel(TranslationBar* bar, const PointerPosition& position, double time,
                                             int32_t touchCount) {}
    virtual void onTranslationBarTouchMove(TranslationBar* bar, const PointerPosition& position, double time) {}
    virtual void onTranslationBarTap(TranslationBar* bar, const Vector& position, double time) {}
};

}  // namespace brelo
