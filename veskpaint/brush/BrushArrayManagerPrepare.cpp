#include <algorithm>
#include <cmath>

#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BrushArrayManagerListener.h"
#include "veskpaint/brush/CustomBrushPatternService.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

namespace {

using Sub = BrushParameterSubChunk;

bool keyOf(const Binary& field, PatternMd5* key) {
    if (!field.hasData() || field.length != Sub::kMd5Length) {
        return false;
    }
    *key = toPatternMd5(field.data.get());
    return true;
}

void post(std::function<void()> task) {
    brelo::ThreadManager::postMainThreadTask(std::make_unique<brelo::LambdaTaskObject>(std::move(task)), 0);
}

}  // namespace

bool BrushArrayManager::checkBrushPatternsAvailable(const BrushParameterSubChunk& brush,
                                                    std::set<PatternMd5>* missing) const {
    bool available = true;
    const std::pair<const Binary*, int32_t> images[] = {{&brush.BrushPatternMd5, brush.BrushPatternCustomNo},
                                                        {&brush.TexturePatternMd5, brush.TexturePatternCustomNo},
                                                        {&brush.BlurringTextureMd5, brush.BlurringTextureCustomNo}};
    for (const auto& [field, number] : images) {
        if (number == 0) {
            continue;
        }
        PatternMd5 key{};
        const bool hasKey = keyOf(*field, &key);
        int32_t textureIndex = 0;
        if (hasKey && patternService != nullptr && patternService->getBrushPatternTextureId(key, &textureIndex)) {
            continue;
        }
        available = false;
        if (missing != nullptr && hasKey) {
            missing->insert(key);
        }
    }
    return available;
}

int32_t BrushArrayManager::prepare(const std::vector<const BrushParameterSubChunk*>& brushes,
                                   brelo::Weak<BrushArrayManagerListener> listener, int32_t tag) {
    const int32_t number = nextRequestNumber++;
    std::set<PatternMd5> missing;
    for (const Sub* brush : brushes) {
        if (brush != nullptr) {
            checkBrushPatternsAvailable(*brush, &missing);
        }
    }
    if (!missing.empty()) {
        auto request = std::make_unique<PrepareRequest>();
        request->tag = tag;
        request->listener = listener;
        for (const PatternMd5& key : missing) {
            request->progress[key] = 0;
            request->done[key] = false;
            waitingRequests[key].push_back(number);
        }
        requests[number] = std::move(request);
        brelo::Weak<BrushArrayManager> self = getWeak<BrushArrayManager>();
        post([self, number, missing] {
            if (auto manager = self.lock()) {
                manager->startDownloads(number, missing);
            }
        });
        return number;
    }
    if (!listener.lock()) {
        return number;
    }
    auto request = std::make_unique<PrepareRequest>();
    request->tag = tag;
    request->listener = listener;
    requests[number] = std::move(request);
    brelo::Weak<BrushArrayManager> self = getWeak<BrushArrayManager>();
    post([self, number] {
        if (auto manager = self.lock()) {
            manager->completeAtOnce(number);
        }
    });
    return number;
}

void BrushArrayManager::startDownloads(int32_t requestNumber, const std::set<PatternMd5>& keys) {
    // A request cancelled before this turn of the main loop starts nothing.
    if (requests.count(requestNumber) == 0 || patternService == nullptr) {
        return;
    }
    for (const PatternMd5& key : keys) {
        patternService->download(key, getWeak<CustomBrushPatternManagerListener>());
    }
}

void BrushArrayManager::completeAtOnce(int32_t requestNumber) {
    const auto found = requests.find(requestNumber);
    if (found == requests.end()) {
        return;
    }
    const std::unique_ptr<PrepareRequest> request = std::move(found->second);
    requests.erase(found);
    if (auto listener = request->listener.lock()) {
        listener->onBrushArrayManagerPrepareCompleted(requestNumber, request->tag);
    }
}

void BrushArrayManager::cancelPrepare(int32_t requestNumber) {
    const auto found = requests.find(requestNumber);
    if (found == requests.end()) {
        return;
    }
    const std::unique_ptr<PrepareRequest> request = std::move(found->second);
    requests.erase(found);
    for (const auto& [key, done] : request->done) {
        const auto waiting = waitingRequests.find(key);
        if (waiting == waitingRequests.end()) {
            continue;
        }
        std::vector<int32_t>& numbers = waiting->second;
        const auto own = std::find(numbers.begin(), numbers.end(), requestNumber);
        if (own != numbers.end()) {
            numbers.erase(own);
        }
        // The download goes on while another request still waits for the image.
        if (numbers.empty() && patternService != nullptr) {
            patternService->cancelDownload(key, getWeak<CustomBrushPatternManagerListener>());
        }
    }
    if (auto listener = request->listener.lock()) {
        listener->onBrushArrayManagerPrepareCancelled(requestNumber, request->tag);
    }
}

void BrushArrayManager::onCustomBrushPatternManagerDownloadCompleted(const uint8_t* key, const int32_t*) {
    const auto waiting = waitingRequests.find(toPatternMd5(key));
    if (waiting == waitingRequests.end()) {
        return;
    }
    const std::vector<int32_t> numbers = waiting->second;
    waitingRequests.erase(waiting);
    for (int32_t number : numbers) {
        const auto found = requests.find(number);
        if (found == requests.end()) {
            continue;
        }
        found->second->done[toPatternMd5(key)] = true;
        const auto& done = found->second->done;
        if (std::all_of(done.begin(), done.end(), [](const auto& entry) { return entry.second; })) {
            completeAtOnce(number);
        }
    }
}

void BrushArrayManager::endWaitingRequests(const uint8_t* key, const brelo::String* errorMessage) {
    const auto waiting = waitingRequests.find(toPatternMd5(key));
    if (waiting == waitingRequests.end()) {
        return;
    }
    const std::vector<int32_t> numbers = waiting->second;
    waitingRequests.erase(waiting);
    for (int32_t number : numbers) {
        const auto found = requests.find(number);
        if (found == requests.end()) {
            continue;
        }
        // The request ends here; later reports of its other images find no request.
        const std::unique_ptr<PrepareRequest> request = std::move(found->second);
        requests.erase(found);
        if (auto listener = request->listener.lock()) {
            if (errorMessage != nullptr) {
                listener->onBrushArrayManagerPrepareFailed(number, request->tag, *errorMessage);
            } else {
                listener->onBrushArrayManagerPrepareCancelled(number, request->tag);
            }
        }
    }
}

void BrushArrayManager::onCustomBrushPatternManagerDownloadFailed(const uint8_t* key, const brelo::String& errorMessage) {
    endWaitingRequests(key, &errorMessage);
}

void BrushArrayManager::onCustomBrushPatternManagerDownloadCancelled(const uint8_t* key) {
    endWaitingRequests(key, nullptr);
}

void BrushArrayManager::onCustomBrushPatternManagerDownloadProgress(const uint8_t* key, int32_t percent) {
    const auto waiting = waitingRequests.find(toPatternMd5(key));
    if (waiting == waitingRequests.end()) {
        return;
    }
    const std::vector<int32_t> numbers = waiting->second;
    for (int32_t number : numbers) {
        const auto found = requests.find(number);
        if (found == requests.end()) {
            continue;
        }
        PrepareRequest& request = *found->second;
        request.progress[toPatternMd5(key)] = percent;
        float sum = 0.0f;
        for (const auto& [image, value] : request.progress) {
            sum += static_cast<float>(value);
        }
        const float share = sum / (static_cast<float>(request.progress.size()) * 100.0f) * 100.0f;
        const int32_t overall = std::clamp(static_cast<int32_t>(std::lround(share)), 0, 100);
        if (auto listener = request.listener.lock()) {
            listener->onBrushArrayManagerPrepareProgress(number, overall);
        }
    }
}

}  // namespace veskpaint
