#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/ui/window/AbsWindow.h"

namespace brelo {

class Label;
class NinePatchControl;
class ThemeValueTable;

// The framed window: it paints its own background, either as a translucent dark panel or
// as a frame stretched from a theme image that reaches a few points beyond the window, and
// may show a title at its top left. Neither the frame nor the title is a child: the window
// places and draws them itself, so its children keep the window's coordinates.
class Window : public AbsWindow {
public:
    // Background modes; any other value paints no background at all.
    static constexpr int kBackgroundModeDim = 0;
    static constexpr int kBackgroundModeFrame = 1;
    static constexpr int kBackgroundModeAlternativeFrame = 2;

    // Theme values: the first sprite of each mode's frame, the frame's outset, the title colour.
    static constexpr int kThemeFrameSprite = 9;
    static constexpr int kThemeAlternativeFrameSprite = 10;
    static constexpr int kThemeFrameOutset = 100008;
    static constexpr int kThemeTitleColor = 200001;

    // The dim panel at full alpha.
    static constexpr int kDimFillAlpha = 0x7F;
    static constexpr int kDimBorderAlpha = 0xFF;
    static constexpr float kDimBorderWidth = 1.0f;

    // The framework's own window frames; their images carry 2 points of shadow in the corner.
    static constexpr int32_t kFrameSpriteDark = 71;
    static constexpr int32_t kFrameSpriteLight = 80;
    static constexpr int32_t kFrameSpriteAlternative = 89;
    static constexpr float kFrameShadowWidth = 2.0f;

    // The title label's place: its top, height and padding; the height reserved for it.
    static constexpr float kTitleFontSize = 18.0f;
    static constexpr float kTitleLeft = 8.0f;
    static constexpr float kTitleTop = 8.0f;
    static constexpr float kTitleLabelHeight = 30.0f;
    static constexpr float kTitlePadding = 4.0f;
    static constexpr float kTitleHeight = kTitleTop + kTitleLabelHeight;

    explicit Window(View* view);
    Window(View* view, int32_t id);
    ~Window() override;

    // Replaces the background at once.
    void setBackgroundMode(int mode);
    int getBackgroundMode() const { return backgroundMode; }
    void setTitleVisible(bool visible);
    bool getIsBackgroundDrawn() const { return isBackgroundDrawn; }
    // Windows that draw a background of their own switch the frame off.
    void setIsBackgroundDrawn(bool value) { isBackgroundDrawn = value; }
    bool getIsTitleAlwaysDrawn() const { return isTitleAlwaysDrawn; }
    // Drawn even where a visible child overlaps the title text.
    void setIsTitleAlwaysDrawn(bool value) { isTitleAlwaysDrawn = value; }
    NinePatchControl* getBackground() const { return background.get(); }
    Label* getTitleLabel() const { return titleLabel.get(); }

    virtual void setDefaultBackground();
    // In the frame modes, the frame image's corner size (less its shadow for the
    // framework's own frames); 0 otherwise. Floating windows draw their shadow with it.
    virtual float getFrameInset();
    virtual void layoutTitle();
    virtual String getTitle();
    virtual void setTitle(const String& title);
    virtual float getTitleHeight();

    // Control and window operations.
    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void onThemeChanged(ThemeValueTable* table) override;
    void drawContent() override;
    void layoutSubComponents() override;
    using AbsWindow::restoreState;
    void restoreState(DataInputStream* in) override;
    void saveState(DataOutputStream* out) override;

protected:
    // True when a visible child overlaps the title text.
    bool isTitleCovered();

private:
    void initializeBackground();
    void clearBackground();
    void createBackground();
    // The first of the nine sprites of the current mode's frame, from the theme.
    int32_t getFrameSprite() const;
    bool hasFrameMode() const;

    std::unique_ptr<NinePatchControl> background;
    bool isBackgroundDrawn = true;
    bool isTitleAlwaysDrawn = false;
    std::unique_ptr<Label> titleLabel;
    int backgroundMode = kBackgroundModeFrame;
};

}  // namespace brelo
