#include "brelo/ui/table/TableItemControlFactory.h"

namespace brelo {

namespace {
TableItemControlFactory* installedFactory = nullptr;
}  // namespace

void TableItemControlFactory::install(TableItemControlFactory* factory) { installedFactory = factory; }

TableItemControlFactory* TableItemControlFactory::get() { return installedFactory; }

}  // namespace brelo
