#pragma once

#include <cstdint>
#include <memory>

namespace veskpaint {

class Chunk;
class IOThread;

// What the editing screen and its canvas hand to the edit history: view and layer records
// for the drawing file, the end of the drawing in progress before a tool changes, and the
// rewrite of the meta information. The edit history implements it.
class CanvasEditRecorder {
public:
    virtual ~CanvasEditRecorder() = default;
    virtual bool isDrawingFileOpen() const = 0;
    virtual void addChunkToPaintVectorFile(std::unique_ptr<Chunk> chunk) = 0;
    virtual void finishCurrentDrawing(int32_t editCode) {}
    virtual void saveMetaInfo() {}
    // The worker that writes the drawing file; null while none runs.
    virtual IOThread* getIOThread() { return nullptr; }
    // Makes the IO worker exist and run again after the screen comes back.
    virtual void ensureIOThread() {}
    // Writes what the file needs to be complete (the artwork's information and preview),
    // called under the layer manager's lock before the application is suspended.
    virtual void saveArtInformation() {}
};

}  // namespace veskpaint
