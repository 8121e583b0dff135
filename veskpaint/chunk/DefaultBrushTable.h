#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace veskpaint {

class BrushParameterSubChunk;

// The built-in brush table as the brush array records need it when they upgrade or import an
// array. The brush model above this library installs it; without it the steps that refill a
// brush from the table leave the brush as stored.
class DefaultBrushTable {
public:
    virtual ~DefaultBrushTable() = default;
    // Fills every parameter of a brush of the kind from the entry of brushId (the first entry
    // for an id out of range), sizes in pixels when toPixel is set.
    virtual void toBrushParameter(int32_t brushId, int32_t kind, bool toPixel, BrushParameterSubChunk& brush) const = 0;
    // The entry's flag that becomes the brush's multi-sampling bit, and the entry's aspect.
    virtual bool getEntryMultiSampling(int32_t brushId) const = 0;
    virtual float getEntryAspect(int32_t brushId) const = 0;

    static void install(std::shared_ptr<const DefaultBrushTable> table);
    static std::shared_ptr<const DefaultBrushTable> getInstalled();
};

// What an import of brushes asks of the brush array manager. Without it an imported custom
// brush is added to the array directly and no pattern preparation starts.
class BrushArrayImportServices {
public:
    virtual ~BrushArrayImportServices() = default;
    // The brush, texture and blurring texture pattern numbers a stroke of the kind would use.
    virtual std::array<int32_t, 3> getDrawingPatternNumbers(int32_t kind, const BrushParameterSubChunk& brush) const = 0;
    // Starts preparing the brush's pattern images when some are missing.
    virtual void preparePatterns(int32_t kind, const BrushParameterSubChunk& brush) = 0;
    // Adds a copy as a new custom brush of the kind; null when the manager refuses it.
    virtual BrushParameterSubChunk* addCustomBrushParameter(int32_t kind, const BrushParameterSubChunk& brush) = 0;
};

}  // namespace veskpaint
