#pragma once

namespace brelo {

class TranslationBar;
class Vector;
struct PointerPosition;

// What a drag grip reports: every touch of its pointer, with the grip, the point in the
// grip's coordinates and the time. The windows that move with a grip implement it.
class TranslationBarListener {
public:
    virtual ~TranslationBarListener() = default;

    virtual void onTranslationBarTouchPress(TranslationBar* bar, const PointerPosition& position, double time,
                                            int buttonType) {}
    virtual void onTranslationBarTouchRelease(TranslationBar* bar, const PointerPosition& position, double time,
                                              int buttonType) {}
    virtual void onTranslationBarTouchCancel(TranslationBar* bar, const PointerPosition& position, double time,
                                             int buttonType) {}
    virtual void onTranslationBarTouchMove(TranslationBar* bar, const PointerPosition& position, double time) {}
    virtual void onTranslationBarTap(TranslationBar* bar, const Vector& position, double time) {}
};

}  // namespace brelo
