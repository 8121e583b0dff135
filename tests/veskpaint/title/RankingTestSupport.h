#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Timer.h"
#include "brelo/engine/TimerService.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/Vector.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/ui/control/Control.h"
#include "veskpaint/title/ArtRankingListListener.h"
#include "veskpaint/title/ArtRankingTool.h"
#include "veskpaint/title/TitleTextMetrics.h"

namespace veskpaint::test {

// Timers that expire only when the test fires them.
class ManualTimers : public brelo::TimerService {
public:
    ManualTimers() { brelo::Timer::setTimerAdapter(this); }
    ManualTimers(const ManualTimers&) = delete;
    ManualTimers& operator=(const ManualTimers&) = delete;
    ~ManualTimers() override { brelo::Timer::setTimerAdapter(nullptr); }

    int startTimer(brelo::Timer* timer) override {
        running.push_back({++lastId, timer});
        return lastId;
    }
    void stopTimer(int timerId) override {
        std::erase_if(running, [timerId](const Entry& entry) { return entry.id == timerId; });
    }
    bool isRunning(const brelo::Timer* timer) const {
        return std::any_of(running.begin(), running.end(), [timer](const Entry& e) { return e.timer == timer; });
    }

private:
    struct Entry {
        int id;
        brelo::Timer* timer;
    };
    std::vector<Entry> running;
    int lastId = 0;
};

// Every text 8 points wide per character and 1.2 times its font size high.
class FixedRankingMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const brelo::String& text, const brelo::String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize * 1.2f);
    }
    float getLineHeight(const brelo::String&, float fontSize) override { return fontSize * 1.2f; }
};

// A tool given its answers by the test, as if the service had sent them.
class FedRankingTool : public ArtRankingTool {
public:
    void answer(const std::string& body) {
        brelo::ByteArrayOutputStream headers;
        brelo::ByteArrayOutputStream bytes;
        bytes.write(reinterpret_cast<const uint8_t*>(body.data()), 0, static_cast<int32_t>(body.size()));
        onRankingDataReceived(nullptr, brelo::String(U"http://127.0.0.1/"), 200, headers, &bytes);
    }
    void fail() { onRankingRequestFailed(nullptr, brelo::String(U"http://127.0.0.1/"), brelo::String(U"503")); }
    // Pictures are only written down: nothing is downloaded.
    void requestThumbnail(const brelo::String& url) override { askedPictures.push_back(url.toUtf8()); }
    std::vector<std::string> askedPictures;
};

// A ranking answer: news entries then artworks ranked 1, 2, ..., each picture's address
// its prefix and number.
inline std::string rankingAnswer(int newsCount, int artCount, const std::string& mode = "daily",
                                 const std::string& artPicture = "https://t/", const std::string& artPictureSize = "2x2",
                                 const std::string& newsPicture = "https://n/p") {
    auto list = [](int n, auto element) {
        std::string out = "[";
        for (int i = 0; i < n; ++i) {
            out += (i > 0 ? "," : "") + element(i);
        }
        return out + "]";
    };
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    return R"({"mode":")" + mode + R"(","artID":)" + list(artCount, [](int i) { return std::to_string(i + 1); }) +
           R"(,"artName":)" + list(artCount, [&](int i) { return quoted("Art " + std::to_string(i + 1)); }) +
           R"(,"rank":)" + list(artCount, [](int i) { return std::to_string(i + 1); }) +
           R"(,"artURL":)" + list(artCount, [&](int i) { return quoted("https://a/" + std::to_string(i + 1)); }) +
           R"(,"thumbnailURL":)" + list(artCount, [&](int i) { return quoted(artPicture + std::to_string(i + 1)); }) +
           R"(,"thumbnailSize":)" + list(artCount, [&](int) { return quoted(artPictureSize); }) +
           R"(,"thumbnailIsNearest":)" + list(artCount, [](int) { return std::string("false"); }) +
           R"(,"newsID":)" + list(newsCount, [](int i) { return std::to_string(100 + i); }) +
           R"(,"newsTitle":)" + list(newsCount, [&](int i) { return quoted("News " + std::to_string(i + 1)); }) +
           R"(,"newsURL":)" + list(newsCount, [&](int i) { return quoted("https://n/" + std::to_string(i + 1)); }) +
           R"(,"newsImage":)" + list(newsCount, [&](int i) { return quoted(newsPicture + std::to_string(i + 1)); }) +
           R"(,"newsImageSize":)" + list(newsCount, [&](int) { return quoted("4x2"); }) +
           R"(,"categoryIds":[0,5],"categoryNames":["All","Paint"],"defaultCategoryId":0})";
}

// Lays out a control and everything inside it, as drawing would.
inline void layOutTree(brelo::Control* control) {
    control->layoutIfNeeded();
    for (int i = 0; i < control->getChildCount(); ++i) {
        if (auto* child = dynamic_cast<brelo::Control*>(control->getChild(i).get())) {
            layOutTree(child);
        }
    }
}

// Writes down the addresses the list opens.
class OpenedUrls : public ArtRankingListListener {
public:
    void onArtRankingListOpenUrl(ArtRankingList*, brelo::String url) override { urls.push_back(url.toUtf8()); }
    std::vector<std::string> urls;
};

}  // namespace veskpaint::test
