#include "veskpaint/title/TitleViewFactory.h"

#include "veskpaint/title/TitleView.h"

namespace veskpaint {

std::unique_ptr<brelo::EngineView> TitleViewFactory::createInitialView() {
    return std::make_unique<TitleView>();
}

}  // namespace veskpaint
