#include "brelo/ui/window/WindowDisposal.h"

#include <utility>

#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

namespace {

class DisposalTask : public TaskObject {
public:
    explicit DisposalTask(std::unique_ptr<ViewWindow> window) : window(std::move(window)) {}
    void runTask(int what, void* parameter) override { window.reset(); }

private:
    std::unique_ptr<ViewWindow> window;
};

}  // namespace

void WindowDisposal::deleteLater(std::unique_ptr<ViewWindow> window) {
    if (!window || !ThreadManager::isInitialized()) {
        return;
    }
    ThreadManager::postMainThreadTask(std::make_unique<DisposalTask>(std::move(window)), 1);
}

}  // namespace brelo
