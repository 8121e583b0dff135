#include "veskpaint/layer/CanvasPaperTable.h"

namespace veskpaint {

namespace {

constexpr int32_t kOverlay = 5;
constexpr int32_t kLuminosityHsl = 32;

// Indexed by paper type / 100.
const CanvasPaperEntry kEntries[CanvasPaperTable::kPaperCount] = {
    {84, U"paper_one_dot.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {85, U"paper_texture_01.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {86, U"paper_texture_02.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {87, U"paper_texture_03.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {88, U"paper_texture_04.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {89, U"paper_texture_05.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {90, U"paper_texture_06.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {91, U"paper_texture_07.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {92, U"paper_texture_08.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {93, U"paper_texture_09.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {94, U"paper_texture_10.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {95, U"paper_texture_11.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {96, U"paper_texture_12.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {97, U"paper_texture_13.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {98, U"paper_texture_14.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {99, U"paper_texture_15.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {100, U"paper_texture_16.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {101, U"paper_texture_17.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {102, U"paper_texture_18.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {103, U"paper_texture_19.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {104, U"paper_texture_20.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {105, U"paper_texture_21.png", 0xFF000000U, kOverlay, 0x1A000000U, kLuminosityHsl, 3.0f},
    {165, U"paper_texture_22.png", 0xFF000000U, kOverlay, 0x33000000U, kLuminosityHsl, 4.1f},
    {166, U"paper_texture_23.png", 0xFF000000U, kOverlay, 0x8C000000U, kLuminosityHsl, 1.5f},
    {167, U"paper_texture_24.png", 0xFF000000U, kOverlay, 0x26000000U, kLuminosityHsl, 3.8f},
    {168, U"paper_texture_25.png", 0xBF000000U, kOverlay, 0x26000000U, kLuminosityHsl, 3.8f},
};

const int32_t kDisplayOrder[CanvasPaperTable::kPaperCount] = {0,    400,  2400, 500,  2200, 600,  2300,
                                                             700,  2500, 900,  1200, 1700, 1900, 100,
                                                             1100, 1300, 200,  800,  1500, 1800, 300,
                                                             2000, 1000, 1600, 1400, 2100};

}  // namespace

const CanvasPaperEntry& CanvasPaperTable::getEntry(int32_t paperType) {
    const int32_t truncated = paperType / 100;
    if (truncated < 0 || truncated >= kPaperCount) {
        return kEntries[0];
    }
    return kEntries[truncated];
}

int32_t CanvasPaperTable::getTypeIndex(int32_t paperType) {
    const int32_t truncated = paperType / 100 * 100;
    for (int32_t i = 0; i < kPaperCount; ++i) {
        if (kDisplayOrder[i] == truncated) {
            return i;
        }
    }
    return 0;
}

int32_t CanvasPaperTable::getTypeAt(int32_t index) { return kDisplayOrder[index]; }

void CanvasPaperTable::calculateTextureCoordinates(const brelo::Vector in[4], float scaleX, float scaleY, float repeat,
                                                   int32_t quarterTurns, brelo::Vector out[4]) {
    for (int i = 0; i < 4; ++i) {
        brelo::Vector p = in[i];
        for (int32_t turn = 0; turn < (quarterTurns > 0 ? quarterTurns % 4 : 0); ++turn) {
            p = brelo::Vector(p.y, 1.0f - p.x);
        }
        p.x = (p.x - 0.5f) / scaleX + 0.5f;
        p.y = (p.y - 0.5f) / scaleY + 0.5f;
        p.x = (p.x - 0.5f) * repeat + 0.5f;
        p.y = (p.y - 0.5f) * repeat + 0.5f;
        out[i] = p;
    }
}

}  // namespace veskpaint
