#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector4.h"
#include "tests/veskpaint/chunk/ChunkTestSupport.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/StrokeRecordListener.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/DrawChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;
using brelo::Vector;

struct Stamps {
    std::vector<Vector> positions;
    std::vector<brelo::Color> colors;
};

Stamps buildAll(BrushTool& tool) {
    const auto n = static_cast<int32_t>(tool.getBrushPoints().centerPoints.size());
    Stamps out;
    out.positions.resize(static_cast<size_t>(6 * n));
    out.colors.resize(out.positions.size());
    std::vector<Vector> tex(out.positions.size());
    std::vector<brelo::Vector4> params(out.positions.size());
    tool.buildStampVertices(0, n, true, false, tool.getBrushPoints(), out.positions.data(), tex.data(),
                            out.colors.data(), params.data(), nullptr);
    return out;
}

Vector centreOf(const Stamps& s, size_t stamp) {
    // Corners c1 and c2 (vertices 2 and 3 of the strip) lie across the quad's diagonal.
    const Vector a = s.positions[6 * stamp + 2], b = s.positions[6 * stamp + 3];
    return Vector((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
}

void setUpBrush(BrushTool& tool) {
    tool.setCanvasView(true, 256, 256);
    Sub& p = tool.getDrawingBrushParameter();
    p.Flag = Sub::kAntialis | Sub::kConstantOpacity;
    p.Thickness = 20.0f;
    p.Spacing = 0.5f;
    p.ThicknessOfStart = p.ThicknessOfEnd = p.AlphaOfStart = p.AlphaOfEnd = 1.0f;
    p.PatternAlpha = 1.0f;
    p.ThicknessToPressure = p.OpacityToPressure = 0.0f;
}

std::vector<test::Sample> strokeAt(double start) {
    std::vector<test::Sample> samples;
    for (int i = 0; i <= 8; ++i) {
        samples.push_back({i == 0 ? T::Began : (i == 8 ? T::Ended : T::Moved), 30.0f + 20.0f * i,
                           100.0f + 15.0f * std::sin(i * 0.8f), start + 0.04 * i});
    }
    return samples;
}

Stamps draw(BrushTool& tool, double start) {
    test::drive(tool, strokeAt(start));
    return buildAll(tool);
}

TEST(StampJitterTest, EachJitterMovesOnlyItsOwnValueWithinItsRange) {
    BrushTool plain(BrushTool::kKindBrush);
    setUpBrush(plain);
    const Stamps reference = draw(plain, 1.0);
    ASSERT_GT(reference.positions.size(), 60u);
    const size_t n = reference.positions.size() / 6;

    {  // opacity: positions stay, alpha only falls
        BrushTool tool(BrushTool::kKindBrush);
        setUpBrush(tool);
        tool.getDrawingBrushParameter().JitterOpacity = 0.8f;
        const Stamps s = draw(tool, 1.0);
        EXPECT_EQ(s.positions, reference.positions);
        int lower = 0;
        for (size_t i = 0; i < s.colors.size(); i += 6) {
            EXPECT_LE(s.colors[i].a, reference.colors[i].a);
            EXPECT_GE(s.colors[i].a, static_cast<int>(reference.colors[i].a * 0.2f) - 1);
            lower += s.colors[i].a < reference.colors[i].a ? 1 : 0;
        }
        EXPECT_GT(lower, static_cast<int>(n / 2));
    }
    {  // scatter: each centre within size x JitterPosition of its place, most moved
        BrushTool tool(BrushTool::kKindBrush);
        setUpBrush(tool);
        tool.getDrawingBrushParameter().JitterPosition = 1.5f;
        const Stamps s = draw(tool, 1.0);
        int moved = 0;
        for (size_t k = 0; k < n; ++k) {
            const Vector a = centreOf(s, k), b = centreOf(reference, k);
            const float d = std::hypot(a.x - b.x, a.y - b.y);
            EXPECT_LE(d, 20.0f * 1.5f + 0.01f) << k;
            moved += d > 0.5f ? 1 : 0;
            EXPECT_EQ(s.colors[6 * k], reference.colors[6 * k]);
        }
        EXPECT_GT(moved, static_cast<int>(n / 2));
    }
    {  // rotation: same centres, turned quads
        BrushTool tool(BrushTool::kKindBrush);
        setUpBrush(tool);
        tool.getDrawingBrushParameter().JitterRotation = 0.5f;
        const Stamps s = draw(tool, 1.0);
        int turned = 0;
        for (size_t k = 0; k < n; ++k) {
            const Vector a = centreOf(s, k), b = centreOf(reference, k);
            EXPECT_NEAR(a.x, b.x, 0.02f);
            EXPECT_NEAR(a.y, b.y, 0.02f);
            turned += s.positions[6 * k + 2] != reference.positions[6 * k + 2] ? 1 : 0;
        }
        EXPECT_GT(turned, static_cast<int>(n / 2));
    }
    {  // thickness: quads only shrink
        BrushTool tool(BrushTool::kKindBrush);
        setUpBrush(tool);
        tool.getDrawingBrushParameter().JitterThickness = 0.6f;
        const Stamps s = draw(tool, 1.0);
        for (size_t k = 0; k < n; ++k) {
            const float side = std::hypot(s.positions[6 * k + 3].x - s.positions[6 * k + 2].x,
                                          s.positions[6 * k + 3].y - s.positions[6 * k + 2].y);
            const float was = std::hypot(reference.positions[6 * k + 3].x - reference.positions[6 * k + 2].x,
                                         reference.positions[6 * k + 3].y - reference.positions[6 * k + 2].y);
            EXPECT_LE(side, was + 0.01f);
            EXPECT_GE(side, was * 0.4f - 1.0f);
        }
    }
}

TEST(StampJitterTest, SpacingJitterStaysBetweenNeighboursAndMirrorsAtTheEnds) {
    const std::vector<BrushPoint> centres = {BrushPoint(TouchPoint(), 1.0f, 0.0f), BrushPoint(TouchPoint(), 1.0f, 0.0f),
                                             BrushPoint(TouchPoint(), 1.0f, 0.0f)};
    std::vector<BrushPoint> path = centres;
    path[0].x = 0.0f;
    path[1].x = 10.0f;
    path[2].x = 30.0f;
    struct Case {
        int index;
        float fraction;
        float x;
    };
    for (const Case& c : {Case{1, 0.5f, 20.0f}, Case{1, -0.25f, 7.5f}, Case{2, 0.5f, 40.0f}, Case{0, -0.5f, -5.0f},
                          Case{0, 0.0f, 0.0f}}) {
        Vector centre(path[static_cast<size_t>(c.index)].x, 0.0f);
        BrushTool::shiftAlongPath(path, c.index, c.fraction, &centre);
        EXPECT_FLOAT_EQ(centre.x, c.x) << c.index << " " << c.fraction;
    }
}

TEST(StampJitterTest, ColourJitterByMode) {
    struct Case {
        const char* name;
        brelo::Color colour;
        float hue, saturation, brightness;
        int mode;
    };
    for (const Case& c : {Case{"hue per stamp", brelo::Color(220, 30, 30, 255), 1.0f, 0.0f, 0.0f, 0},
                          Case{"grey stays grey", brelo::Color(120, 120, 120, 255), 0.0f, 0.7f, 0.0f, 0},
                          Case{"per stroke", brelo::Color(220, 30, 30, 255), 1.0f, 0.5f, 0.3f, 2}}) {
        BrushTool tool(BrushTool::kKindBrush);
        setUpBrush(tool);
        tool.setPassKind(1);
        tool.setToolColor(c.colour);
        Sub& p = tool.getDrawingBrushParameter();
        p.JitterHue = c.hue;
        p.JitterSaturation = c.saturation;
        p.JitterBrightness = c.brightness;
        p.Flag = (p.Flag & ~Sub::kJitterColorMask) | (static_cast<uint32_t>(c.mode) << Sub::kJitterColorShift);
        const Stamps s = draw(tool, 2.0);
        std::set<uint32_t> distinct;
        for (size_t i = 0; i < s.colors.size(); i += 6) {
            distinct.insert(static_cast<uint32_t>(s.colors[i].r) << 16 | s.colors[i].g << 8 | s.colors[i].b);
            if (c.colour.r == c.colour.g) {
                EXPECT_EQ(s.colors[i].r, s.colors[i].g) << c.name;
                EXPECT_EQ(s.colors[i].g, s.colors[i].b) << c.name;
            }
        }
        if (c.mode == 2) {
            EXPECT_EQ(distinct.size(), 1u) << c.name;
            EXPECT_NE(*distinct.begin(), 0xDC1E1Eu) << c.name;
        } else if (c.hue > 0.0f) {
            EXPECT_GT(distinct.size(), s.colors.size() / 12) << c.name;
        }
    }
}

class KeepingHistory : public StrokeRecordListener {
public:
    void addStrokeRecord(const DrawChunk& stroke) override { kept = std::make_unique<DrawChunk>(stroke); }
    std::unique_ptr<DrawChunk> kept;
};

TEST(StampJitterTest, ReplaysRepeatTheJitterAndOtherStrokesDoNot) {
    auto jittery = [](BrushTool& tool) {
        setUpBrush(tool);
        tool.setPassKind(1);
        tool.setToolColor(brelo::Color(40, 160, 90, 255));
        Sub& p = tool.getDrawingBrushParameter();
        p.JitterRotation = 0.4f;
        p.JitterOpacity = 0.5f;
        p.JitterThickness = 0.3f;
        p.JitterPosition = 0.7f;
        p.JitterSpacing = 0.5f;
        p.JitterHue = 0.3f;
    };
    KeepingHistory history;
    BrushTool live(BrushTool::kKindBrush);
    jittery(live);
    live.setStrokeRecordListener(&history);
    const Stamps drawn = draw(live, 3.0);
    ASSERT_TRUE(history.kept);
    const std::unique_ptr<DrawChunk> read = test::readRecord<DrawChunk>(test::serialized(*history.kept));
    for (int replay = 0; replay < 2; ++replay) {
        BrushTool player(BrushTool::kKindBrush);
        player.setCanvasView(true, 256, 256);
        player.setPassKind(1);
        player.setToolColor(brelo::Color(40, 160, 90, 255));
        player.replayStrokeRecord(*read);
        const Stamps replayed = buildAll(player);
        EXPECT_EQ(replayed.positions, drawn.positions) << replay;
        EXPECT_EQ(replayed.colors, drawn.colors) << replay;
    }
    BrushTool later(BrushTool::kKindBrush);
    jittery(later);
    EXPECT_NE(draw(later, 7.0).positions, drawn.positions);
}

}  // namespace
}  // namespace veskpaint
