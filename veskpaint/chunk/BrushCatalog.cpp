#include "veskpaint/chunk/BrushCatalog.h"

#include <mutex>

namespace veskpaint {

namespace {

struct BrushCatalogHolder {
    std::mutex mutex;
    std::shared_ptr<const BrushCatalog> catalog;
};

BrushCatalogHolder& brushCatalogHolder() {
    static BrushCatalogHolder holder;
    return holder;
}

}  // namespace

float BrushCatalog::toThicknessUnit(float pixels) {
    const std::shared_ptr<const BrushCatalog> catalog = getInstalled();
    return !catalog || catalog->isPixelThicknessUnit() ? pixels : pixels / kThicknessScale;
}

void BrushCatalog::install(std::shared_ptr<const BrushCatalog> catalog) {
    BrushCatalogHolder& holder = brushCatalogHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.catalog = std::move(catalog);
}

std::shared_ptr<const BrushCatalog> BrushCatalog::getInstalled() {
    BrushCatalogHolder& holder = brushCatalogHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.catalog;
}

}  // namespace veskpaint
