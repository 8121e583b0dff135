#include "compat/gdiplus/GdiplusInit.h"

#include <atomic>
#include <mutex>
#include <set>

namespace {

constexpr uint32_t kLatestVersion = 3;

std::mutex tokensMutex;
std::set<ULONG_PTR> activeTokens;
ULONG_PTR lastToken = 0;
std::atomic<Gdiplus::Status> injectedFailure{Gdiplus::Ok};

}  // namespace

namespace Gdiplus {

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    if (token == nullptr || input == nullptr || (input->SuppressBackgroundThread != 0 && output == nullptr)) {
        return InvalidParameter;
    }
    if (input->GdiplusVersion < 1 || input->GdiplusVersion > kLatestVersion) {
        return UnsupportedGdiplusVersion;
    }
    const Status failure = injectedFailure;
    if (failure != Ok) {
        return failure;
    }
    std::lock_guard<std::mutex> guard(tokensMutex);
    *token = ++lastToken;
    activeTokens.insert(*token);
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    std::lock_guard<std::mutex> guard(tokensMutex);
    activeTokens.erase(token);
}

}  // namespace Gdiplus

namespace compat::gdiplus {

int getActiveStartupCount() {
    std::lock_guard<std::mutex> guard(tokensMutex);
    return static_cast<int>(activeTokens.size());
}

void setStartupFailure(Gdiplus::Status status) {
    injectedFailure = status;
}

}  // namespace compat::gdiplus
