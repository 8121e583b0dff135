#include <string>

#include "brelo/io/FileUtil.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

bool isLineSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

brelo::String readServiceUrl() {
    int32_t count = 0;
    auto bytes = brelo::FileUtil::readAssetFile(brelo::String(ApplicationUtil::kServiceUrlFile), &count);
    brelo::String text;
    if (bytes && count > 0) {
        text = brelo::String::fromUtf8Text(
            std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(count)));
    }
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isLineSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isLineSpace(text[end - 1])) {
        --end;
    }
    brelo::String url(text.substr(begin, end - begin));
    if (!url.empty() && url.back() != U'/') {
        url.push_back(U'/');
    }
    return url;
}

}  // namespace

brelo::String ApplicationUtil::getServiceUrl() {
    static const brelo::String url = readServiceUrl();
    return url;
}

}  // namespace veskpaint
