#pragma once

#include <cstdint>

#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/view/CommandListener.h"

namespace brelo {
class Component;
class MessagePopupWindow;
}  // namespace brelo

namespace veskpaint {

class TitleView;

// The first-time tip that points at the start screen's "My Gallery" button. It shows while no
// other window is open, follows the button through layout changes, gives way to other windows
// and comes back after them, and once acknowledged (its "OK", Esc, Backspace, Back or Enter, or
// opening the gallery) never returns. A user who has already seen the gallery's own tip never
// gets it.
class TitleTutorialTool : public brelo::ButtonBaseEventListener, public brelo::CommandListener {
public:
    static constexpr int32_t kTipWindowId = 100;
    static constexpr int32_t kOkButtonId = 101;
    static constexpr float kTipWidth = 300.0f;
    // The tip's arrow points up at the button, below which it opens; it may flip.
    static constexpr int kArrowDirection = 1;
    // Configuration tips flags.
    static constexpr uint64_t kTitleTipSeen = 0x200000;
    static constexpr uint64_t kGalleryTipSeen = 0x100000;
    // The start screen's own command condition: met while the tip shows.
    static constexpr int kTipCondition = 0;

    // A null view only ever closes its tip.
    explicit TitleTutorialTool(TitleView* view);
    ~TitleTutorialTool() override;
    TitleTutorialTool(const TitleTutorialTool&) = delete;
    TitleTutorialTool& operator=(const TitleTutorialTool&) = delete;

    // Shows, re-anchors or hides the tip as the screen's windows allow.
    void updateTutorialTip(brelo::Component* anchor);
    void showTutorialTip(bool create, brelo::Component* anchor);
    void closeTutorialTip(bool markAsSeen);
    bool isTutorialTipShowing() const;
    void registerTutorialCommands();
    brelo::MessagePopupWindow* getTutorialTipWindow() const { return tutorialTipWindow; }

    // ButtonBaseEventListener: "OK" goes the way of the Enter key.
    void onButtonTap(brelo::ButtonBase* button, const brelo::PointerPosition& position) override;
    // CommandListener.
    brelo::CommandState getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                        int trigger) override;
    void onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) override;

private:
    bool isOwnCommand(brelo::CommandManager* manager, int commandId, int condition) const;
    // Fades the tip out where it stands and drops its key bindings.
    void removeTip();
    void unregisterTutorialCommands();

    TitleView* titleView = nullptr;
    // Owned by the screen's window stack while it exists.
    brelo::MessagePopupWindow* tutorialTipWindow = nullptr;
};

}  // namespace veskpaint
