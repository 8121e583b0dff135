#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandListener.h"

namespace brelo {
class CommandManager;
class Slider;
}  // namespace brelo

namespace veskpaint {

class CanvasView;

// The editing screen's 25 key commands: tool switching, stepping the brush size and opacity
// sliders, the tool, layer, colour, settings and shortcut windows, the brush and eraser swap
// and the toolbar layout. Registers them with the user's key bindings, answers whether each
// may run now and runs it. Owned by the screen; main thread only.
class CanvasViewCommand : public brelo::CommandListener {
public:
    static constexpr int32_t kCommandBrush = 6;
    static constexpr int32_t kCommandEraser = 7;
    static constexpr int32_t kCommandBrushSizeUp = 8;
    static constexpr int32_t kCommandBrushSizeDown = 9;
    static constexpr int32_t kCommandLiquify = 11;
    static constexpr int32_t kCommandEffect = 21;
    static constexpr int32_t kCommandBrushOpacityDown = 24;
    static constexpr int32_t kCommandBrushOpacityUp = 25;
    static constexpr int32_t kCommandLayerWindow = 26;
    static constexpr int32_t kCommandColorWindow = 27;
    static constexpr int32_t kCommandToolWindow = 28;
    static constexpr int32_t kCommandSwapBrushEraser = 29;
    static constexpr int32_t kCommandSettings = 32;
    static constexpr int32_t kCommandToolbarLayout = 72;
    static constexpr int32_t kCommandShortcutWindow = 83;
    static constexpr int32_t kCommandCount = 25;
    // The special tool's liquify mode.
    static constexpr int32_t kSpecialModeLiquify = 5;

    explicit CanvasViewCommand(CanvasView* view);
    ~CanvasViewCommand() override;

    // The ids in the order they are registered.
    static const std::vector<int32_t>& getCommandIds();
    // The records with the user's key bindings (the defaults when none are loaded).
    static std::vector<brelo::CommandKeybindInfo> createRecords();

    void registerCommands(brelo::CommandManager* manager);
    void unregisterCommands(brelo::CommandManager* manager);
    // After the key bindings changed: only the new keys repeat.
    void reregisterCommands(brelo::CommandManager* manager);
    const std::unordered_set<int32_t>& getRepeatKeys() const { return repeatKeys; }

    void onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) override;
    brelo::CommandState getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                        int trigger) override;
    void onCommandMessage(brelo::CommandManager* manager, const brelo::String& message) override;

    // The state from the screen's situation alone: 3 may run, 2 disabled, 0 not a command here.
    int32_t getDefaultCommandState(int32_t commandId) const;
    // The slider step for the n-th repeat of a held key: 1, then 10 from the 20th, 25 from the 40th.
    static int32_t getRepeatStep(int32_t repeatCount);

    void changeTool(int32_t toolType);
    void toggleToolWindow();
    void toggleConfigurationWindow();

private:
    void stepSlider(brelo::CommandManager* manager, brelo::Slider* slider, bool up);
    void runLiquify();
    void removeRepeatKeys(brelo::CommandManager* manager);

    CanvasView* view;
    const bool snapToSteps = true;
    std::unordered_set<int32_t> repeatKeys;
    brelo::CommandManager* registeredWith = nullptr;
};

}  // namespace veskpaint
