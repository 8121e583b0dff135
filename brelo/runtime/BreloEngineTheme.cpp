// The theme table's colour value and the drawing colour of the GL layer share a name, so
// the engine's theme steps are compiled apart from its drawing.
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/EngineView.h"

namespace brelo {

void BreloEngine::updateThemeValues(EngineView* view) { ThemeValueTable::getInstance()->fill(themeVariant, view); }

void BreloEngine::releaseThemeValues() { ThemeValueTable::destroyInstance(); }

}  // namespace brelo
