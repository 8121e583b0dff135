#include <cstdlib>
#include <string>

#include "tests/veskpaint/layer/LayerGlFixture.h"

namespace veskpaint::test {
namespace {

using brelo::Color;
using brelo::ComposeBlendType;

constexpr int32_t kWidth = 16;
constexpr int32_t kHeight = 8;
constexpr int32_t kPixelCount = kWidth * kHeight;
// Chain compares quadrants of the texture and is never a stroke's blend.
constexpr int32_t kLastStrokeBlend = 36;

Pixels generated(int32_t seed, bool opaque) {
    static const uint8_t kAlphas[] = {255, 200, 128, 0, 255, 60, 230, 255};
    Pixels out(static_cast<size_t>(kPixelCount) * 4);
    for (int32_t i = 0; i < kPixelCount; ++i) {
        uint8_t* p = &out[static_cast<size_t>(i) * 4];
        p[0] = static_cast<uint8_t>((i * 41 + seed * 67 + 9) % 256);
        p[1] = static_cast<uint8_t>((i * 19 + seed * 31 + 140) % 256);
        p[2] = static_cast<uint8_t>((i * 59 + seed * 97 + 33) % 256);
        p[3] = opaque ? 255 : kAlphas[(i + seed) % 8];
        if (p[3] == 0) {
            p[0] = p[1] = p[2] = 255;
        }
    }
    return out;
}

// The layer operator that selects a blend type; the commit names its blend by operator.
LayerOperator operatorOf(int32_t type) {
    for (LayerOperator op = 0; op <= 43; ++op) {
        if (op != 4 && op != 8 && op != 10 && op != 12 && LayerSubChunk::toComposeBlendType(op) == type) {
            return op;
        }
    }
    ADD_FAILURE() << "no operator for blend " << type;
    return 0;
}

bool isSensitive(int32_t type) {
    return type == 7 || type == 11 || type == 16 || type == 17 || type == 20 || type == 21 || type == 25 ||
           (type >= 26 && type <= 33);
}

struct StrokeCase {
    const char* name;
    ClippingsInComposeType clippings;
    bool opaqueCurrent;
    bool alphaLocked;
};

// The stroke shown while it is painted equals the canvas after the commit composes it into
// the current layer with the same blend.
class StrokeInProgressTest : public LayerGlTest {
protected:
    // Below, current, a translucent layer above; the stroke in the drawing layer.
    Layer* setUpCanvas(bool opaqueCurrent, bool alphaLocked) {
        makeManager(kWidth, kHeight);
        manager->setCanvasBackgroundColor(Color(240, 230, 200, 255));
        LayerFolder* root = manager->getCanvasLayer();
        addLayer(root, generated(1, false));
        Layer* current = addLayer(root, generated(2, opaqueCurrent));
        current->setIsAlphaLocked(alphaLocked);
        Layer* above = addLayer(root, generated(3, false));
        above->setAlpha(0.6f);
        manager->setCurrentLayer(current, false);
        const Pixels stroke = generated(4, false);
        manager->getDrawingLayer()->writePixelsTopDown(stroke.data());
        manager->markCurrentLayerAllChanged();
        return current;
    }

    static std::string compare(const Pixels& shown, const Pixels& committed, int32_t allowedOutliers) {
        int32_t outliers = 0;
        std::string first;
        for (int32_t i = 0; i < kPixelCount; ++i) {
            for (int c = 0; c < 4; ++c) {
                const size_t at = static_cast<size_t>(i) * 4 + static_cast<size_t>(c);
                if (std::abs(shown[at] - committed[at]) > 2) {
                    if (outliers++ == 0) {
                        first = "pixel " + std::to_string(i) + " channel " + std::to_string(c) + ": shown " +
                                std::to_string(shown[at]) + ", committed " + std::to_string(committed[at]);
                    }
                    break;
                }
            }
        }
        return outliers > allowedOutliers ? first + " (" + std::to_string(outliers) + " pixels)" : "";
    }
};

TEST_F(StrokeInProgressTest, TheShownStrokeEqualsItsCommitForEveryBlendAndClippingMode) {
    const StrokeCase cases[] = {
        {"merged into the current layer", ClippingsInComposeType::Ordinary, false, false},
        {"merged into the alpha-locked current layer", ClippingsInComposeType::Ordinary, false, true},
        {"a layer of its own above the current layer", ClippingsInComposeType::DrawingAboveCurrent, true, false},
        {"clipped onto the current layer", ClippingsInComposeType::DrawingClipped, true, false},
    };
    for (const StrokeCase& c : cases) {
        for (int32_t type = 0; type <= kLastStrokeBlend; ++type) {
            // A stroke drawn as a layer of its own erases the canvas below it, which is opaque,
            // not the current layer: only the commit erases.
            if (c.clippings == ClippingsInComposeType::DrawingAboveCurrent &&
                type == static_cast<int32_t>(ComposeBlendType::Eraser)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << c.name << ", blend " << type);
            const auto blend = static_cast<ComposeBlendType>(type);
            setUpCanvas(c.opaqueCurrent, c.alphaLocked);
            manager->composeCanvas(blend, c.clippings);
            const Pixels shown = readCanvas();

            Layer* current = setUpCanvas(c.opaqueCurrent, c.alphaLocked);
            Layer* drawing = manager->getDrawingLayer();
            drawing->composeToLayer(current, current, nullptr, false, 0, operatorOf(type));
            drawing->clear();
            manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
            EXPECT_EQ(compare(shown, readCanvas(), isSensitive(type) ? kPixelCount / 16 : 0), "");
        }
    }
}

TEST_F(StrokeInProgressTest, WithoutABlendTheStrokeIsAPassOfItsOwnAboveTheCurrentLayer) {
    setUpCanvas(false, false);
    manager->getDrawingLayer()->setOperator(2);
    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    const Pixels shown = readCanvas();
    // The same stroke as an ordinary layer directly above the current layer.
    makeManager(kWidth, kHeight);
    manager->setCanvasBackgroundColor(Color(240, 230, 200, 255));
    LayerFolder* root = manager->getCanvasLayer();
    addLayer(root, generated(1, false));
    addLayer(root, generated(2, false));
    addLayer(root, generated(4, false))->setOperator(2);
    addLayer(root, generated(3, false))->setAlpha(0.6f);
    manager->composeCanvas(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
    EXPECT_EQ(compare(shown, readCanvas(), 0), "");
}

}  // namespace
}  // namespace veskpaint::test
