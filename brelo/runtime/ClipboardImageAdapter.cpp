#include "brelo/runtime/ClipboardImageAdapter.h"

#include "brelo/clipboard/ClipboardData.h"
#include "brelo/engine/String.h"
#include "brelo/runtime/ClipboardManager.h"

namespace brelo {

ClipboardImageAdapter::ClipboardImageAdapter(ClipboardManager* manager,
                                             std::vector<std::unique_ptr<ClipboardData>> items)
    : manager(manager), items(std::move(items)) {}

ClipboardImageAdapter::~ClipboardImageAdapter() = default;

void* ClipboardImageAdapter::onThread(int threadId, void* parameter) {
    if (manager == nullptr) {
        return nullptr;
    }
    std::unique_ptr<String> error;
    if (threadId == kSaveJob) {
        error = manager->saveImage(items);
    } else if (threadId == kLoadJob) {
        error = manager->loadImage(items);
    }
    return error.release();
}

void ClipboardImageAdapter::onThreadFinished(int threadId, void* result) {
    std::unique_ptr<String> error(static_cast<String*>(result));
    if (manager == nullptr) {
        return;
    }
    const String text = error != nullptr ? *error : String();
    if (threadId == kSaveJob) {
        manager->onSaveFinished(text);
    } else if (threadId == kLoadJob) {
        if (!text.empty()) {
            items.clear();
        }
        manager->onLoadFinished(std::move(items), text);
    }
}

}  // namespace brelo
