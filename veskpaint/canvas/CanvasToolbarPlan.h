#pragma once

#include <cstdint>
#include <vector>

namespace veskpaint {

// Which buttons the editing screen's two bottom toolbars carry, in order, with their icons,
// and which extra toolbar an artwork gets. The toolbars themselves are built from it.
class CanvasToolbarPlan {
public:
    static constexpr int32_t kExtraToolbarNone = 0;
    static constexpr int32_t kExtraToolbarAnimation = 1;
    static constexpr int32_t kExtraToolbarBrushPattern = 2;
    // The tool panel's side that leaves it undocked.
    static constexpr int32_t kToolPanelUndocked = 2;

    struct Button {
        int32_t id;
        // Icons on the lower and on the side toolbar; -1 for none.
        int32_t lowerIcon;
        int32_t sideIcon;
        // A flexible space follows the button.
        bool spaceAfter;
    };

    // Animation artworks (art type 1) get the frame toolbar, brush patterns (2 to 5) the
    // pattern toolbar, every other artwork none.
    static int32_t getExtraToolbarKind(int32_t artType);
    // The tool selection button only while the tool panel is not docked; undo and redo only in
    // the wide layout. The tool button's icons follow the current tool and are left at -1.
    static std::vector<Button> getButtons(bool editMode, int32_t toolPanelSide, bool wideLayout);
};

}  // namespace veskpaint
