#include "veskpaint/app/ApplicationUtil.h"

#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"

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
    // The greeting and other pages are addressed by appending a path.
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

brelo::String ApplicationUtil::getLanguage() {
    brelo::String language = brelo::StringUtil::localize(brelo::String(kLanguageKey));
    if (language.empty() || language == brelo::String(kLanguageKey)) {
        return brelo::String(kDefaultLanguage);
    }
    return language;
}

}  // namespace veskpaint
