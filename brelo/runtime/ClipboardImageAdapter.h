#pragma once

#include <memory>
#include <vector>

#include "brelo/thread/ThreadObject.h"

namespace brelo {

class ClipboardData;
class ClipboardManager;

// One save or load job of the clipboard manager on a worker thread.
class ClipboardImageAdapter : public ThreadObject {
public:
    static constexpr int kSaveJob = 1000;
    static constexpr int kLoadJob = 1001;

    ClipboardImageAdapter(ClipboardManager* manager, std::vector<std::unique_ptr<ClipboardData>> items);
    ~ClipboardImageAdapter() override;

    // The result is an owned String (the error text), or null for success.
    void* onThread(int threadId, void* parameter) override;
    void onThreadFinished(int threadId, void* result) override;

    // The manager is going away: the finished job tells nobody.
    void detachManager() { manager = nullptr; }

private:
    ClipboardManager* manager;
    std::vector<std::unique_ptr<ClipboardData>> items;
};

}  // namespace brelo
