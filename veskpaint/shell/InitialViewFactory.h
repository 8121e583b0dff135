#pragma once

#include <memory>

namespace brelo {
class EngineView;
}

namespace veskpaint {

// Makes the screen the engine shows first on a start without saved screens. The title
// screen installs its factory; until one is installed the engine shows a blank screen.
class InitialViewFactory {
public:
    virtual ~InitialViewFactory() = default;
    virtual std::unique_ptr<brelo::EngineView> createInitialView() = 0;
};

}  // namespace veskpaint
