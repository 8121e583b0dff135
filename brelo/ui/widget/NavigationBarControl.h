#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/control/ScrollableControl.h"

namespace brelo {

class AnimationManager;
class Button;
class Label;
class NavigationControl;

// The bar over a navigation stack: the top page's title and number and a back button.
// Its labels slide out and the new ones slide in on every push and pop.
class NavigationBarControl : public ScrollableControl {
public:
    static constexpr float kHeight = 38.0f;
    static constexpr float kTitleFontSize = 15.0f;
    static constexpr float kNumberFontSize = 14.0f;
    static constexpr float kBackButtonWidth = 94.0f;
    static constexpr int32_t kBackSprite = 979;
    static constexpr int32_t kInsetSprite = 978;
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemeLabelPadding = 100010;
    static constexpr double kDuration = 0.2;
    static constexpr int32_t kPopTitleId = 4096;
    static constexpr int32_t kPushTitleId = 4097;
    static constexpr int32_t kPopNumberId = 4098;
    static constexpr int32_t kNumberId = 4099;

    NavigationBarControl(float width, NavigationControl* owner);
    ~NavigationBarControl() override;

    virtual void setNavigationControl(NavigationControl* control) { owner = control; }
    void layoutSubComponents() override;

    void setTitle(String title);
    void setNumber(int32_t number);
    void pushTitle(String title, bool animated, int32_t number);
    void popTitle(String title, bool isRoot, int32_t number);
    // Ends a running label transition at once: animations stopped, outgoing labels gone.
    void finishTransition();

    Label* getTitleLabel() const { return titleLabel; }
    Label* getNumberLabel() const { return numberLabel; }
    Label* getOutgoingTitleLabel() const { return outgoingTitleLabel; }
    Label* getOutgoingNumberLabel() const { return outgoingNumberLabel; }
    Button* getBackButton() const { return backButton; }
    bool isTransitionRunning() const { return expectedCount > 0; }

    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onAnimationEnded(Animation* animation) override;

private:
    std::unique_ptr<Label> makeTitleLabel(const String& title) const;
    std::unique_ptr<Label> makeNumberLabel(int32_t number) const;
    float labelInset() const;
    void runAnimation(AnimationManager* manager, std::unique_ptr<Animation> animation);
    void removeLabel(Label*& label);
    void endTransition();

    Label* titleLabel = nullptr;
    Label* numberLabel = nullptr;
    Label* outgoingTitleLabel = nullptr;
    Label* outgoingNumberLabel = nullptr;
    Button* backButton = nullptr;
    int finishedCount = 0;
    int expectedCount = 0;
    bool hideBackButtonAtEnd = false;
    NavigationControl* owner = nullptr;
    AnimationManager* runningManager = nullptr;
    std::vector<Animation*> running;
};

}  // namespace brelo
