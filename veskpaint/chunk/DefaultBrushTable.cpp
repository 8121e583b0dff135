#include "veskpaint/chunk/DefaultBrushTable.h"

#include <atomic>

namespace veskpaint {

namespace {

std::shared_ptr<const DefaultBrushTable>& installedTable() {
    static std::shared_ptr<const DefaultBrushTable> table;
    return table;
}

}  // namespace

void DefaultBrushTable::install(std::shared_ptr<const DefaultBrushTable> table) {
    std::atomic_store(&installedTable(), std::move(table));
}

std::shared_ptr<const DefaultBrushTable> DefaultBrushTable::getInstalled() {
    return std::atomic_load(&installedTable());
}

}  // namespace veskpaint
