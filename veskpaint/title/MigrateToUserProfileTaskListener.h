#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

class MigrateToUserProfileTask;

// Hears how a move of the documents folder ended; called on the main thread.
class MigrateToUserProfileTaskListener {
public:
    virtual ~MigrateToUserProfileTaskListener() = default;
    virtual void onMigrateToUserProfileTaskFinished(MigrateToUserProfileTask* task) {}
    virtual void onMigrateToUserProfileTaskFailed(MigrateToUserProfileTask* task, const brelo::String& message) {}
};

}  // namespace veskpaint
