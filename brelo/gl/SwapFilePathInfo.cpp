#include "brelo/gl/SwapFilePathInfo.h"

#include <utility>

namespace brelo {

SwapFilePathInfo::SwapFilePathInfo(String directoryValue, String prefixValue, String suffixValue)
    : directory(std::move(directoryValue)), prefix(std::move(prefixValue)), suffix(std::move(suffixValue)) {}

String SwapFilePathInfo::getSwapFilePath(int32_t id) const {
    String path = directory;
    if (!path.empty() && path.back() != U'/') {
        path += U'/';
    }
    return path + prefix + String::fromInt(id) + suffix;
}

}  // namespace brelo
