#pragma once

#include "brelo/engine/Weak.h"

namespace brelo {

class Scrollbar;
struct PointerPosition;

// Told about the touch that grabs, drags and lets go of a scrollbar's knob. Held weakly by
// the bar, so implementers are WeakProviders.
class ScrollbarListener {
public:
    virtual ~ScrollbarListener() = default;
    virtual void onScrollbarTouchStart(Weak<Scrollbar> bar, const PointerPosition& position, double time) {}
    virtual void onScrollbarTouchMove(Weak<Scrollbar> bar, const PointerPosition& position, double time) {}
    virtual void onScrollbarTouchEnd(Weak<Scrollbar> bar, const PointerPosition& position, double time) {}
};

}  // namespace brelo
