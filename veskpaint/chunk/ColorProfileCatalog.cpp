#include "veskpaint/chunk/ColorProfileCatalog.h"

#include <mutex>

namespace veskpaint {

namespace {

struct ColorProfileCatalogHolder {
    std::mutex mutex;
    std::shared_ptr<const ColorProfileCatalog> catalog;
};

ColorProfileCatalogHolder& colorProfileCatalogHolder() {
    static ColorProfileCatalogHolder holder;
    return holder;
}

}  // namespace

void ColorProfileCatalog::install(std::shared_ptr<const ColorProfileCatalog> catalog) {
    ColorProfileCatalogHolder& holder = colorProfileCatalogHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.catalog = std::move(catalog);
}

std::shared_ptr<const ColorProfileCatalog> ColorProfileCatalog::getInstalled() {
    ColorProfileCatalogHolder& holder = colorProfileCatalogHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.catalog;
}

}  // namespace veskpaint
