#include "brelo/net/DownloadTask.h"

#include "brelo/engine/Exception.h"

namespace brelo {

void DownloadTask::deleteTemporaryFile() {
    if (temporaryFile.isEmpty()) {
        return;
    }
    try {
        if (temporaryFile.exists()) {
            temporaryFile.remove();
        }
    } catch (const Exception&) {
        // A temporary file that cannot go is left for the system's clean-up.
    }
}

}  // namespace brelo
