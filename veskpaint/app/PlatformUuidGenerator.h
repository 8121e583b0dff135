#pragma once

#include "veskpaint/chunk/UuidGenerator.h"

namespace veskpaint {

// The platform's generator behind the records' identifiers; the application installs it at
// start (UuidGenerator::install) so records older than their identifier field get a new one.
class PlatformUuidGenerator : public UuidGenerator {
public:
    brelo::String generateUuid() const override;
};

}  // namespace veskpaint
