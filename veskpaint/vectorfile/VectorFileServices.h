#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// What the chunk container needs from the services above it: two remote-configuration
// switches, the device identity of the loaded configuration and the log reporter. Until
// an implementation is installed the container keeps no history, checks no positions and
// reports nothing.
class VectorFileServices {
public:
    static constexpr int32_t kAddChunkReportKind = 10002;

    virtual ~VectorFileServices() = default;
    // "vector_file_max_operation_history"; 0 or below keeps no history.
    virtual int32_t getMaxOperationHistory() const = 0;
    // "vector_file_add_chunk_validator".
    virtual bool isAddChunkValidatorEnabled() const = 0;
    // Empty while the configuration is not loaded.
    virtual brelo::String getDeviceUuid() const = 0;
    // Sends one report; the reporter appends the back trace.
    virtual void reportWithBacktrace(int32_t kind, const brelo::String& text) = 0;
    // The configuration's zooming setting for new canvases: 0 by canvas size, 2 smooth,
    // anything else pixelated.
    virtual int32_t getCanvasZoomingSetting() const { return 0; }

    // Not owned; null removes it.
    static void setInstance(VectorFileServices* services);
    static VectorFileServices* getInstance();
};

}  // namespace veskpaint
