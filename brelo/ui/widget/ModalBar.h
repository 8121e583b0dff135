#pragma once

#include <cstdint>
#include <memory>

#include "brelo/ui/toolbar/Toolbar.h"

namespace brelo {

class Component;
class ComponentView;
class Sprite;

// A toolbar with a background behind its items: a translucent frame, the theme's frame that
// stands out a little beyond the bar, or a sprite of the owner's.
class ModalBar : public Toolbar {
public:
    static constexpr int kStyleNone = 0;
    static constexpr int kStyleTranslucent = 1;
    static constexpr int kStyleThemeFrame = 2;
    static constexpr int kStyleSprite = 3;
    static constexpr int32_t kTranslucentFrameSprite = 303;
    static constexpr int kThemeFrameSprite = 9;
    static constexpr int kThemeFrameOutset = 100008;
    static constexpr float kTranslucentAlpha = 0.5f;

    ModalBar();
    explicit ModalBar(int32_t id);
    ModalBar(int32_t id, float x, float y, float width, float height);
    ~ModalBar() override;

    virtual void setBackgroundStyle(int style);
    virtual void setBackgroundSprite(std::unique_ptr<Sprite> sprite);

    int getBackgroundStyle() const { return backgroundStyle; }
    Component* getBackground() const { return background.get(); }

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void drawBackground() override;
    void layoutSubComponents() override;

private:
    float backgroundAlphaFactor() const { return backgroundStyle == kStyleTranslucent ? kTranslucentAlpha : 1.0f; }

    int backgroundStyle = kStyleNone;
    std::unique_ptr<Component> background;
};

}  // namespace brelo
