#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace brelo {

// Where swapped-out framebuffers keep their pixels: a directory and the file name pattern
// prefix + number + suffix.
struct SwapFilePathInfo {
    SwapFilePathInfo(File directory, String fileNamePrefix, String fileNameSuffix);
    virtual ~SwapFilePathInfo() = default;

    bool operator!=(const SwapFilePathInfo& other) const;
    String getSwapFilePath(int32_t number) const;
    void removeDirectory() const;
    void createDirectory() const;

    File directory;
    String fileNamePrefix;
    String fileNameSuffix;
};

}  // namespace brelo
