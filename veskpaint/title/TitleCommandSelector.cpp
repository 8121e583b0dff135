#include "veskpaint/title/TitleCommandSelector.h"

#include "veskpaint/title/TitleTutorialTool.h"

namespace veskpaint {

std::vector<int> TitleCommandSelector::getViewConditions() {
    return {TitleTutorialTool::kTipCondition};
}

}  // namespace veskpaint
