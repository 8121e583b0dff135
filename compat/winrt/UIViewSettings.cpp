#include "compat/winrt/UIViewSettings.h"

#include <atomic>

namespace {

std::atomic<winrt::Windows::UI::ViewManagement::UserInteractionMode> interactionMode{
    winrt::Windows::UI::ViewManagement::UserInteractionMode::Mouse};

}  // namespace

namespace winrt::Windows::UI::ViewManagement {

UIViewSettings UIViewSettings::GetForCurrentView() {
    return UIViewSettings();
}

ViewManagement::UserInteractionMode UIViewSettings::UserInteractionMode() const {
    return interactionMode.load();
}

}  // namespace winrt::Windows::UI::ViewManagement

namespace compat::winrt {

void setUserInteractionMode(::winrt::Windows::UI::ViewManagement::UserInteractionMode mode) {
    interactionMode.store(mode);
}

}  // namespace compat::winrt
