#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

using brelo::String;
using PatternTable = std::vector<std::regex>;

// The characters of a video identifier.
#define VESK_VIDEO_ID "[\\w.+\\-_!~*'()]"
#define VESK_VIDEO_HOSTS "(www\\.youtube\\.com|www\\.youtube-nocookie\\.com)"

// Each pattern puts the video identifier in capture group 3.
const char* const kVideoPatterns[] = {
    "(https?)://" VESK_VIDEO_HOSTS "/embed/(" VESK_VIDEO_ID "+)([?#].*)?",
    "(https?)://" VESK_VIDEO_HOSTS "/watch\\?(?:[^&#]*&)*v=(" VESK_VIDEO_ID "+)([&#].*)?",
    "(https?)://" VESK_VIDEO_HOSTS "/v/(" VESK_VIDEO_ID "+)([?#].*)?",
    "(https?)://(youtu\\.be)/(" VESK_VIDEO_ID "+)([?#].*)?",
};
constexpr size_t kVideoIdGroup = 3;

// The former data feed of a user's uploads; the identifier is capture group 1.
const char* const kLegacyVideoPatterns[] = {
    "http://gdata\\.youtube\\.com/feeds/api/users/" VESK_VIDEO_ID "+/uploads/(" VESK_VIDEO_ID "+)",
};
constexpr size_t kLegacyVideoIdGroup = 1;

#undef VESK_VIDEO_ID
#undef VESK_VIDEO_HOSTS

constexpr char32_t kWatchUrlFormat[] = U"https://www.youtube.com/watch?v=%ls";

struct VideoPatterns {
    brelo::Lock lock{String(ApplicationUtil::kVideoPatternLockName)};
    std::shared_ptr<const PatternTable> current;
    std::shared_ptr<const PatternTable> legacy;
};

VideoPatterns& videoPatterns() {
    static VideoPatterns instance;
    return instance;
}

// A table that fails to compile stays empty, so that the next call tries again.
template <size_t N>
std::shared_ptr<const PatternTable> compiledPatterns(std::shared_ptr<const PatternTable>& slot,
                                                     const char* const (&sources)[N]) {
    VideoPatterns& patterns = videoPatterns();
    brelo::LockScope hold(&patterns.lock);
    if (!slot) {
        try {
            auto table = std::make_shared<PatternTable>();
            for (const char* source : sources) {
                table->emplace_back(source);
            }
            slot = std::move(table);
        } catch (const std::regex_error&) {
            slot.reset();
        }
    }
    return slot;
}

// The capture group of the first pattern that matches the whole text, or nothing.
bool matchVideoLink(const String& url, bool legacy, size_t group, String* outGroup) {
    // Longer texts are refused before the matcher runs: it recurses once per byte, and a
    // long text exhausted the stack. Counted in UTF-8 bytes too, which the matcher walks.
    if (url.empty() || url.size() > ApplicationUtil::kMaxVideoLinkLength) {
        return false;
    }
    const std::string text = url.toUtf8();
    if (text.size() > ApplicationUtil::kMaxVideoLinkLength) {
        return false;
    }
    VideoPatterns& patterns = videoPatterns();
    const auto table = legacy ? compiledPatterns(patterns.legacy, kLegacyVideoPatterns)
                              : compiledPatterns(patterns.current, kVideoPatterns);
    if (!table) {
        return false;
    }
    for (const std::regex& pattern : *table) {
        std::smatch match;
        if (std::regex_match(text, match, pattern)) {
            if (outGroup != nullptr) {
                *outGroup = String::fromUtf8Text(match[group].str());
            }
            return true;
        }
    }
    return false;
}

}  // namespace

bool ApplicationUtil::isYouTubeUrl(const String& url) {
    return matchVideoLink(url, false, kVideoIdGroup, nullptr);
}

String ApplicationUtil::getYouTubeVideoId(const String& url) {
    String id;
    return matchVideoLink(url, false, kVideoIdGroup, &id) ? id : String();
}

bool ApplicationUtil::isLegacyYouTubeUrl(const String& url) {
    return matchVideoLink(url, true, kLegacyVideoIdGroup, nullptr);
}

String ApplicationUtil::getLegacyYouTubeVideoId(const String& url) {
    String id;
    return matchVideoLink(url, true, kLegacyVideoIdGroup, &id) ? id : String();
}

String ApplicationUtil::getYouTubeWatchUrl(const String& videoId) {
    if (videoId.empty()) {
        return String();
    }
    return brelo::StringUtil::format(String(kWatchUrlFormat), videoId.c_str());
}

String ApplicationUtil::getRangeLabel(int64_t value, const std::vector<int64_t>& bounds) {
    if (bounds.empty()) {
        return String();
    }
    if (value < bounds[0]) {
        return String(U"-") + String::fromInt64(bounds[0]);
    }
    for (size_t i = 1; i < bounds.size(); ++i) {
        if (value < bounds[i]) {
            return String::fromInt64(bounds[i - 1]) + U"-" + String::fromInt64(bounds[i]);
        }
    }
    return String::fromInt64(bounds.back()) + U"-";
}

bool ApplicationUtil::isInvalidNameCharacter(char32_t c) {
    return c == U'<' || c == U'>' || c > 0x1FFFFF;
}

bool ApplicationUtil::containsInvalidNameCharacter(const String& text) {
    for (char32_t c : text) {
        if (isInvalidNameCharacter(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace veskpaint
