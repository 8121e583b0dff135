#include "brelo/ui/view/ViewThemeMetrics.h"

#include "brelo/engine/ThemeValueTable.h"

namespace brelo {

float ViewThemeMetrics::getFloat(int key) {
    return ThemeValueTable::getInstance()->getFloat(key);
}

}  // namespace brelo
