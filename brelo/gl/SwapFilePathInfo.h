#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// Where framebuffer swap files go: a directory and the name around the texture id.
class SwapFilePathInfo {
public:
    SwapFilePathInfo(String directory, String prefix, String suffix);

    const String& getDirectory() const { return directory; }
    // directory/prefix<id>suffix
    String getSwapFilePath(int32_t id) const;

private:
    String directory;
    String prefix;
    String suffix;
};

}  // namespace brelo
