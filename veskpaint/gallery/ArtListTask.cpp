#include "veskpaint/gallery/ArtListTask.h"

#include "brelo/thread/ThreadManager.h"
#include "veskpaint/gallery/ArtListTaskEventListener.h"
#include "veskpaint/gallery/ArtListTaskSite.h"

namespace veskpaint {

namespace {
constexpr int kWorkerThread = 0;
}  // namespace

ArtListTask::ArtListTask() = default;

ArtListTask::~ArtListTask() {
    if (brelo::ThreadManager::isInitialized()) {
        brelo::ThreadManager::joinThread(this, kWorkerThread);
    }
}

void ArtListTask::start() {
    if (getState() != kStateNotStarted || artTool == nullptr || site == nullptr) {
        return;
    }
    if (!(site->getShownFolder() == directory)) {
        return;
    }
    state.store(kStateRunning, std::memory_order_release);
    if (listener != nullptr) {
        listener->onArtListTaskStart(this);
    }
    brelo::ThreadManager::startThread(this, kWorkerThread, "ArtListTask", nullptr);
}

void ArtListTask::cancel() {
    int32_t expected = kStateRunning;
    if (!state.compare_exchange_strong(expected, kStateCancelRequested, std::memory_order_acq_rel)) {
        return;
    }
    onCancelRequested();
    brelo::ThreadManager::cancelThread(this, kWorkerThread);
    brelo::ThreadManager::joinThread(this, kWorkerThread);
    expected = kStateCancelRequested;
    // The work may have reached its end just before the request: then its own report stands.
    if (state.compare_exchange_strong(expected, kStateCancelled, std::memory_order_acq_rel)) {
        report();
    }
}

void* ArtListTask::onThread(int threadId, void* parameter) {
    bool done = run();
    int32_t expected = kStateRunning;
    state.compare_exchange_strong(expected, done ? kStateFinished : kStateEndedByTask, std::memory_order_acq_rel);
    return this;
}

void ArtListTask::onThreadFinished(int threadId, void* result) {
    int32_t current = getState();
    if (result == nullptr && current == kStateRunning) {
        // The work threw: the manager has reported the exception; the task ends itself.
        int32_t expected = kStateRunning;
        state.compare_exchange_strong(expected, kStateEndedByTask, std::memory_order_acq_rel);
        current = getState();
    }
    if (current == kStateFinished || current == kStateEndedByTask) {
        report();
    }
}

void ArtListTask::report() {
    if (reported) {
        return;
    }
    reported = true;
    if (listener == nullptr) {
        return;
    }
    switch (getState()) {
        case kStateFinished:
            listener->onArtListTaskFinish(this);
            break;
        case kStateEndedByTask:
            listener->onArtListTaskCancel(this);
            break;
        case kStateCancelled:
            listener->onArtListTaskTerminate(this);
            break;
        default:
            break;
    }
}

}  // namespace veskpaint
