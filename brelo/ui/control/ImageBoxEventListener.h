#pragma once

#include <cstdint>

namespace brelo {

class ImageBox;
class Vector;
struct PointerPosition;

// The pointer events and focus changes an image box passes on, so that its owner decides
// what a tap means. Held as a plain pointer: whoever sets it clears it before dying.
class ImageBoxEventListener {
public:
    virtual ~ImageBoxEventListener() = default;
    virtual void onImageBoxPress(ImageBox* box, const PointerPosition& position, uint64_t pointerCount) {}
    virtual void onImageBoxRelease(ImageBox* box, const PointerPosition& position, uint64_t pointerCount) {}
    virtual void onImageBoxCancel(ImageBox* box, const PointerPosition& position, uint64_t pointerCount) {}
    virtual void onImageBoxTap(ImageBox* box, const PointerPosition& position) {}
    virtual void onImageBoxMove(ImageBox* box, const PointerPosition& position) {}
    virtual void onImageBoxMultiTouchMoving(ImageBox* box) {}
    virtual void onImageBoxTwoTouchesMove(ImageBox* box, const PointerPosition& first, const PointerPosition& second,
                                          bool close) {}
    virtual void onImageBoxTwoTouchesRotate(ImageBox* box, float degrees, const Vector& centre, bool close) {}
    virtual void onImageBoxTwoTouchesCentreMove(ImageBox* box, const PointerPosition& centre, bool close) {}
    virtual void onImageBoxLongPress(ImageBox* box, const PointerPosition& position) {}
    virtual void onImageBoxFocusChanged(ImageBox* box, bool focused) {}
};

}  // namespace brelo
