#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "veskpaint/shell/BaseView.h"

namespace veskpaint {

// The screen shown first while no initial view factory is installed: the theme's
// background and nothing on it.
class BlankScreenView : public BaseView {
public:
    static constexpr char32_t kIdentifier[] = U"Blank";

    void openArt(const brelo::File& folder, const brelo::String& artName) override {}
    bool canSaveWindow(brelo::ViewWindow* window) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow* window) override { return brelo::String(); }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String& className) override { return nullptr; }
    std::unique_ptr<brelo::ViewData> createViewData(int type) override { return nullptr; }
};

}  // namespace veskpaint
