#include "brelo/net/BreloCookieManager.h"

namespace brelo {

BreloCookieManager::~BreloCookieManager() {
    // Requests holding a weak reference must see the jar gone before its map goes.
    setDestroyed<CookieManager>();
}

}  // namespace brelo
