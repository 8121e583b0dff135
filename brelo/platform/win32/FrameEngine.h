#pragma once

#include <vector>

namespace brelo {

class DataInputStream;
class File;
class FrameView;

// What the frame window asks of the engine it owns: its start with no saved state, its
// end, and the view it draws into. The engine implements it.
class FrameEngine {
public:
    virtual ~FrameEngine() = default;

    virtual void initialize(DataInputStream* savedState) = 0;
    virtual bool isInitialized() const = 0;
    // Nothing when not initialized.
    virtual void terminate() = 0;
    // Null detaches the view.
    virtual void setView(FrameView* view) = 0;
    // Files dropped on the frame window, already filtered by the application.
    virtual void onDropFiles(const std::vector<File>& files) = 0;
};

}  // namespace brelo
