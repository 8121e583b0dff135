#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/view/CommandListener.h"

namespace brelo {

class AnimationManager;
class CommandManager;
class NavigationBarControl;
class NavigationControlHolder;

// A stack of pages shown one at a time under a navigation bar: a pushed page slides in from
// the right, a pop brings the page below back from the left. Owns its holders; the back
// command and the bar's back button pop the top page.
class NavigationControl : public ScrollableControl, public CommandListener {
public:
    static constexpr double kDuration = 0.2;
    static constexpr int32_t kPushOutId = 12288;
    static constexpr int32_t kPopOutId = 12289;
    static constexpr int32_t kPushInId = 12290;
    static constexpr int32_t kPopInId = 12291;
    static constexpr int kBackspaceKey = 2;
    static constexpr int kBackKey = 225;

    NavigationControl(int32_t id, float x, float y, float width, float height);
    ~NavigationControl() override;

    void setView(ComponentView* view) override;
    void layoutSubComponents() override;
    virtual void setTitle(String title);

    // Takes the holder. A push while a transition runs finishes that transition first.
    void pushHolder(NavigationControlHolder* holder, bool animated);
    void pushHolder(std::unique_ptr<NavigationControlHolder> holder, bool animated);
    void popHolder();
    void setIsClippingContent(bool value);
    void setIsNavigationBarVisible(bool value);
    bool isNavigationBarVisible() const { return navigationBarVisible; }

    NavigationBarControl* getNavigationBar() const { return bar; }
    Control* getCurrentPage() const { return currentPage; }
    Control* getIncomingPage() const { return incomingPage; }
    Control* getContentContainer() const;
    int getHolderCount() const { return static_cast<int>(holders.size()); }
    NavigationControlHolder* getHolder(int index) const;

    void onCommand(CommandManager* manager, int commandId, int condition, int trigger) override;
    CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) override;
    void onAnimationEnded(Animation* animation) override;

private:
    enum class Transition { None, Push, Pop };

    void registerBackCommand();
    void unregisterCommands();
    CommandManager* viewCommandManager() const;
    int backCommandState();
    void startPageAnimation(AnimationManager* manager, Control* page, Vector from, Vector to, int32_t id);
    void finishRunningTransition();
    void finishPush();
    void finishPop();
    void destroyPage(Control*& page);

    NavigationBarControl* bar = nullptr;
    Control* currentPage = nullptr;
    Control* incomingPage = nullptr;
    Weak<Component> contentContainer;
    std::vector<NavigationControlHolder*> holders;
    int finishedCount = 0;
    bool navigationBarVisible = true;
    Transition transition = Transition::None;
    ComponentView* commandView = nullptr;
    AnimationManager* runningManager = nullptr;
    std::vector<Animation*> running;
};

}  // namespace brelo
