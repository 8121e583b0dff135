#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "veskpaint/chunk/CanvasFloatingWindowSettingSubChunk.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The remembered states of the editing screen's floating windows, one record per window
// type, and their stacking order from back to front. Records have no lock of their own: the
// configuration guards every access.
class CanvasFloatingWindowsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e17;
    static constexpr int32_t kCurrentVersion = 1;

    // Ordered by type so that the same settings always write the same bytes.
    using SettingMap = std::map<int32_t, std::unique_ptr<CanvasFloatingWindowSettingSubChunk>>;

    CanvasFloatingWindowsSubChunk();
    CanvasFloatingWindowsSubChunk(const CanvasFloatingWindowsSubChunk& other);
    CanvasFloatingWindowsSubChunk& operator=(const CanvasFloatingWindowsSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // A later record of a type replaces an earlier one.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    CanvasFloatingWindowPlacement getDefaultWindowSetting(int32_t windowType) const;
    // The stored placement, or the type's default one; nothing is stored by asking.
    CanvasFloatingWindowPlacement getWindowSetting(int32_t windowType) const;
    bool hasWindowSetting(int32_t windowType) const;
    bool getIsDisplay(int32_t windowType) const;
    // Both create the type's record (not shown, default placement) when it has none.
    void setWindowSetting(int32_t windowType, const CanvasFloatingWindowPlacement& placement);
    void setIsDisplay(int32_t windowType, bool display);
    // Replaces whatever the type had; no record leaves the type without one.
    void putWindowSettingSubChunk(int32_t windowType, std::unique_ptr<CanvasFloatingWindowSettingSubChunk> setting);
    void removeFromWindowOrder(int32_t windowType);
    // The type becomes the front-most window.
    void bringToFront(int32_t windowType);
    std::vector<int32_t> getWindowOrder() const { return WindowOrder; }

    int32_t Version = kCurrentVersion;
    SettingMap WindowSettings;
    std::vector<int32_t> WindowOrder;

private:
    void copyFrom(const CanvasFloatingWindowsSubChunk& source);
    CanvasFloatingWindowSettingSubChunk* findOrCreate(int32_t windowType);
};

}  // namespace veskpaint
