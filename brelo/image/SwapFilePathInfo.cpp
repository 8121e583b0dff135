#include "brelo/image/SwapFilePathInfo.h"

#include <utility>

namespace brelo {

SwapFilePathInfo::SwapFilePathInfo(File directory, String fileNamePrefix, String fileNameSuffix)
    : directory(std::move(directory)),
      fileNamePrefix(std::move(fileNamePrefix)),
      fileNameSuffix(std::move(fileNameSuffix)) {}

bool SwapFilePathInfo::operator!=(const SwapFilePathInfo& other) const {
    return directory != other.directory || fileNamePrefix != other.fileNamePrefix ||
           fileNameSuffix != other.fileNameSuffix;
}

String SwapFilePathInfo::getSwapFilePath(int32_t number) const {
    String name = fileNamePrefix;
    name += String::fromInt(number);
    name += fileNameSuffix;
    return directory.getChild(name).toString();
}

void SwapFilePathInfo::removeDirectory() const {
    if (directory.exists()) {
        directory.remove();
    }
}

void SwapFilePathInfo::createDirectory() const {
    if (!directory.exists()) {
        directory.createDirectories();
    }
}

}  // namespace brelo
