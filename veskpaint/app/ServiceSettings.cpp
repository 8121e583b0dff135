#include "veskpaint/app/ServiceSettings.h"

#include <cstdint>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileUtil.h"
#include "brelo/net/Url.h"
#include "brelo/util/StringUtil.h"

namespace veskpaint {

namespace {

std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return std::string();
    }
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

ServiceSettings ServiceSettings::parse(const std::string& text) {
    ServiceSettings settings;
    size_t lineStart = 0;
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        const std::string line = trimmed(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) {
            continue;
        }
        const std::string name = trimmed(line.substr(0, equals));
        const brelo::String value = brelo::String::fromUtf8Text(trimmed(line.substr(equals + 1)));
        if (name == "domain") {
            settings.domain = value;
            brelo::StringUtil::toLowerCase(settings.domain);
        } else if (name == "base_url") {
            settings.baseUrl = value;
            // The service's pages are addressed by appending a path.
            if (!settings.baseUrl.empty() && settings.baseUrl.back() != U'/') {
                settings.baseUrl.push_back(U'/');
            }
        } else if (name == "support_url") {
            settings.supportUrlFormat = value;
        } else if (name == "store_product_id") {
            settings.storeProductId = value;
        } else if (name == "facebook_application_id") {
            settings.facebookApplicationId = value;
        } else if (name == "resource_key_seed") {
            settings.resourceKeySeed = value;
        }
    }
    return settings;
}

bool ServiceSettings::isDeployed() const {
    if (baseUrl.empty()) {
        return false;
    }
    brelo::String host;
    try {
        host = brelo::Url(baseUrl).getHost();
    } catch (const brelo::Exception&) {
        return false;
    }
    brelo::StringUtil::toLowerCase(host);
    while (!host.empty() && host.back() == U'.') {
        host.pop_back();
    }
    if (host.empty()) {
        return false;
    }
    static constexpr const char32_t* kReservedNames[] = {U"example", U"invalid", U"test"};
    for (const char32_t* name : kReservedNames) {
        const brelo::String reserved(name);
        const brelo::String suffix = brelo::String(U".") + reserved;
        if (host == reserved || (host.size() > suffix.size() &&
                                 host.compare(host.size() - suffix.size(), suffix.size(), suffix) == 0)) {
            return false;
        }
    }
    return true;
}

ServiceSettings ServiceSettings::load() {
    int32_t count = 0;
    const std::unique_ptr<uint8_t[]> bytes = brelo::FileUtil::readAssetFile(brelo::String(kFileName), &count);
    if (!bytes || count <= 0) {
        return ServiceSettings();
    }
    return parse(std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(count)));
}

}  // namespace veskpaint
