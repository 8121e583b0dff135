#pragma once

#include <cstdint>
#include <vector>

namespace brelo {

// One colour-management transform between two ICC colour spaces; an empty profile stands
// for built-in sRGB. A transform the library cannot build is an Exception from the
// constructor, never an object that converts nothing.
class ColorSpaceTransform {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint32_t kFlagBlackPointCompensation = 0x2000;

    ColorSpaceTransform(const std::vector<uint8_t>& sourceProfile, int32_t sourceFormat,
                        const std::vector<uint8_t>& targetProfile, int32_t targetFormat, int32_t intent,
                        bool blackPointCompensation);
    ColorSpaceTransform(const ColorSpaceTransform&) = delete;
    ColorSpaceTransform& operator=(const ColorSpaceTransform&) = delete;
    virtual ~ColorSpaceTransform();

    // Converts pixelCount pixels; source and target may be the same block.
    bool transform(const uint8_t* source, uint8_t* target, int32_t pixelCount);

    // The library's formatter for a pixel data format, 0 for formats it has none for.
    static uint32_t getFormatter(int32_t format);
    static uint32_t getFlags(bool blackPointCompensation);

private:
    void* handle = nullptr;
};

}  // namespace brelo
