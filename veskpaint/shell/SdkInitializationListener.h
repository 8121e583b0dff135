#pragma once

namespace veskpaint {

class VeskPaintBreloApplication;

// Told once the application's start sequence has finished (and again for a main window
// created after that).
class SdkInitializationListener {
public:
    virtual ~SdkInitializationListener() = default;
    virtual void onSdkInitialized(VeskPaintBreloApplication* application) {}
};

}  // namespace veskpaint
