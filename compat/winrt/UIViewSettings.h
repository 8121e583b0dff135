#pragma once

#include <cstdint>

// How the user interacts with the current view: mouse unless a test (or, later, the
// desktop's tablet setting) says touch.

namespace winrt::Windows::UI::ViewManagement {

enum class UserInteractionMode : int32_t {
    Mouse = 0,
    Touch = 1,
};

class UIViewSettings {
public:
    static UIViewSettings GetForCurrentView();
    ViewManagement::UserInteractionMode UserInteractionMode() const;
};

}  // namespace winrt::Windows::UI::ViewManagement

namespace compat::winrt {

void setUserInteractionMode(::winrt::Windows::UI::ViewManagement::UserInteractionMode mode);

}  // namespace compat::winrt
