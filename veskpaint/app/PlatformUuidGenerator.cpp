#include "veskpaint/app/PlatformUuidGenerator.h"

#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

brelo::String PlatformUuidGenerator::generateUuid() const { return ApplicationUtil::generateUuid(); }

}  // namespace veskpaint
