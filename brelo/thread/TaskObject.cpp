#include "brelo/thread/TaskObject.h"

#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

TaskObject::~TaskObject() {
    if (!ThreadManager::isInitialized()) {
        return;
    }
    try {
        ThreadManager* manager = ThreadManager::getInstance();
        // The object is being destroyed already: its records must not delete it again.
        manager->clearDeleteAfterRun(this);
        manager->cancelAllMainThreadTasks(this);
    } catch (const Exception&) {
        // A destructor cannot report; the records are withdrawn when the manager ends.
    }
}

}  // namespace brelo
