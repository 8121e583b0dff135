#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class Sprite;
class TranslationBarListener;

// The grip strip by which a floating window is dragged: drawn from a left cap, a stretched
// middle and a right cap, it moves nothing itself and hands every touch to its listeners.
// Main thread only.
class TranslationBar : public Control {
public:
    TranslationBar();
    explicit TranslationBar(int32_t id);
    ~TranslationBar() override;

    // Once per listener object; an expired reference is not added. Listeners stay for the
    // bar's life; those that are gone are skipped.
    void addTranslationBarListener(const Weak<TranslationBarListener>& listener);
    size_t getListenerCount() const { return listeners.size(); }
    // -1 leaves that part without a sprite.
    void setSprites(int32_t leftSpriteId, const Color& leftColor, int32_t rightSpriteId, const Color& rightColor,
                    int32_t middleSpriteId, const Color& middleColor);
    void clearSprites();
    Sprite* getLeftSprite() const { return leftSprite.get(); }
    Sprite* getRightSprite() const { return rightSprite.get(); }
    Sprite* getMiddleSprite() const { return middleSprite.get(); }

    void setView(ComponentView* view) override;
    void setVisible(bool value, bool notify) override;
    void layoutSubComponents() override;
    void drawContent() override;
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void onTap(const PointerPosition& position, double time) override;

private:
    template <typename Call>
    void notify(Call call);

    std::vector<Weak<TranslationBarListener>> listeners;
    std::unique_ptr<Sprite> leftSprite;
    std::unique_ptr<Sprite> rightSprite;
    std::unique_ptr<Sprite> middleSprite;
};

}  // namespace brelo
