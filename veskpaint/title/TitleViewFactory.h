#pragma once

#include <memory>

#include "veskpaint/shell/InitialViewFactory.h"

namespace veskpaint {

// Makes the start screen the engine's first screen.
class TitleViewFactory : public InitialViewFactory {
public:
    std::unique_ptr<brelo::EngineView> createInitialView() override;
};

}  // namespace veskpaint
