#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/thread/TaskObject.h"
#include "veskpaint/vectorfile/AddChunkListener.h"
#include "veskpaint/vectorfile/PaintVectorFileFixType.h"
#include "veskpaint/vectorfile/PaintVectorFileScope.h"

namespace brelo {
class Condition;
class File;
class Lock;
}  // namespace brelo

namespace veskpaint {

class ArtInfoSubChunk;
class ArtFileLocator;
class PaintVectorFile;
class PaintVectorFileEventListener;
class PaintVectorFileManagerListener;

// Lets one user at a time have a drawing file: every open goes through a queue per path,
// the file of a path exists only while the front request holds it, and when its scope ends
// the next request gets the file opened anew.
class PaintVectorFileManager : public brelo::TaskObject, public brelo::WeakProvider {
public:
    static constexpr int kTaskOpenFront = 100;
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
    // The art information's flag of an artwork that exists only in the cloud.
    static constexpr uint32_t kArtFlagCloudOnly = 0x4;

    PaintVectorFileManager();
    ~PaintVectorFileManager() override;

    PaintVectorFileScope requestOpen(ArtFileLocator* artTool, const brelo::File* artListDirectory, const brelo::String& path,
                                     std::shared_ptr<ArtInfoSubChunk> artInfo, PaintVectorFileFixType fixType,
                                     PaintVectorFileEventListener* eventListener);
    PaintVectorFileScope requestOpen(ArtFileLocator* artTool, const brelo::String& path, PaintVectorFileEventListener* eventListener);
    // The listener hears on the main thread when the file is open or could not be opened.
    void requestOpenAsync(PaintVectorFileManagerListener* listener, ArtFileLocator* artTool, const brelo::File* artListDirectory,
                          const brelo::String& path, std::shared_ptr<ArtInfoSubChunk> artInfo, PaintVectorFileFixType fixType,
                          PaintVectorFileEventListener* eventListener);
    void cancelRequest(const PaintVectorFileManagerListener* listener, const brelo::String& path);
    // Called by the scope only.
    void release(PaintVectorFile* file);
    bool hasInstanceOfFileId(int64_t fileId);
    // Requests of the path, the holder included.
    int32_t getQueueLength(const brelo::String& path);
    void runTask(int what, void* parameter) override;

    // Puts a downloaded copy in place of the artwork's local drawing file: the copy is
    // checked, written beside the target and renamed over it, so that a failure anywhere
    // leaves the local file as it was.
    static void installDownloadedFile(ArtFileLocator* artTool, const brelo::File& artListDirectory, const brelo::String& artName,
                                      const brelo::String& downloadedPath);

private:
    struct InstanceRequest;
    class InstanceQueue;

    PaintVectorFileScope requestOpenInternal(const brelo::String& path, std::unique_ptr<InstanceRequest> request);
    PaintVectorFile* openFrontRequest(const brelo::String& path, bool synchronous);
    void fanOutFailure(InstanceQueue& queue, const brelo::String& path, const brelo::String& message, bool popFront);
    void postOpenFront(const brelo::String& path);
    InstanceQueue* findQueue(const brelo::String& path);

    std::unique_ptr<brelo::Lock> lock;
    std::unordered_map<brelo::String, std::unique_ptr<InstanceQueue>> instanceQueues;
};

}  // namespace veskpaint
