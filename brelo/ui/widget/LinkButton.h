#pragma once

#include <cstdint>

#include "brelo/ui/control/Button.h"

namespace brelo {

// A text-only button in its own colours and without a frame, used like a hyperlink.
class LinkButton : public Button {
public:
    static constexpr int32_t kThemeLinkColor = 200010;
    static constexpr int32_t kThemeLinkPressedColor = 200001;

    explicit LinkButton(int32_t id);
    ~LinkButton() override;

    void layoutSubComponents() override;
};

}  // namespace brelo
