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


TEST(StampJitterTest, MirroredStampsExchangeTheirCornersAndNegateTheAngle) {
    for (float initial : {0.0f, 30.0f}) {
        BrushTool plain(BrushTool::kKindBrush);
        setUpBrush(plain);
        plain.getDrawingBrushParameter().InitialAngle = initial;
        test::drive(plain, strokeAt(1.0));
        BrushTool mirrored(BrushTool::kKindBrush);
        setUpBrush(mirrored);
        mirrored.getDrawingBrushParameter().InitialAngle = initial;
        mirrored.setStampMirrored(true);
        test::drive(mirrored, strokeAt(1.0));
        const auto n = static_cast<int32_t>(plain.getBrushPoints().centerPoints.size());
        const size_t v = static_cast<size_t>(6 * n);
        std::vector<Vector> p0(v), t0(v), p1(v), t1(v);
        std::vector<brelo::Color> c0(v), c1(v);
        std::vector<brelo::Vector4> s0(v), s1(v);
        plain.buildStampVertices(0, n, true, false, plain.getBrushPoints(), p0.data(), t0.data(), c0.data(), s0.data(),
                                 nullptr);
        mirrored.buildStampVertices(0, n, true, false, mirrored.getBrushPoints(), p1.data(), t1.data(), c1.data(),
                                    s1.data(), nullptr);
        for (size_t k = 0; k < v; k += 6) {
            // Strip c0 c0 c1 c2 c3 c3: c0 and c1 trade places, and c2 and c3.
            EXPECT_EQ(p1[k], p0[k + 2]);
            EXPECT_EQ(p1[k + 2], p0[k]);
            EXPECT_EQ(p1[k + 3], p0[k + 5]);
            EXPECT_EQ(p1[k + 5], p0[k + 3]);
            const float expected = BrushTool::reduceDegrees(-initial) * 3.14159265f / 180.0f;
            EXPECT_NEAR(s1[k].z, expected, 1e-4f) << initial;
        }
    }
    struct Case {
        float in, out;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{-0.0f, 0.0f}, Case{360.0f, 0.0f}, Case{-30.0f, 330.0f},
                          Case{725.0f, 5.0f}, Case{-360.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(BrushTool::reduceDegrees(c.in), c.out) << c.in;
    }
}

TEST(StampJitterTest, ParticleCountsAndPlacement) {
    struct CountCase {
        bool scatter;
        bool absolute;
        float density;
        float thickness;
        int expected;
    };
    for (const CountCase& c : {CountCase{false, false, 7.0f, 20.0f, 1}, CountCase{true, false, 3.0f, 20.0f, 3},
                               CountCase{true, false, 2.5f, 20.0f, 3}, CountCase{true, true, 50.0f, 100.0f, 50},
                               CountCase{true, true, 0.1f, 10.0f, 1}, CountCase{true, true, 5000.0f, 500.0f, 100},
                               CountCase{true, false, 1e9f, 20.0f, 100}, CountCase{true, false, std::nanf(""), 20.0f, 0}}) {
        BrushTool tool(BrushTool::kKindBrush);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = (c.scatter ? Sub::kScatter : 0u) | (c.absolute ? Sub::kAbsoluteParticleSize : 0u);
        p.ParticleDensity = c.density;
        p.Thickness = c.thickness;
        EXPECT_EQ(tool.getParticleCount(), c.expected) << c.density << " " << c.thickness;
    }

    // Three particles per stamp, each inside half the stamp size around the stamp's centre,
    // ParticleSize times the stamp size.
    BrushTool reference(BrushTool::kKindBrush);
    setUpBrush(reference);
    test::drive(reference, strokeAt(1.0));
    const Stamps plain = buildAll(reference);
    BrushTool tool(BrushTool::kKindBrush);
    setUpBrush(tool);
    Sub& p = tool.getDrawingBrushParameter();
    p.Flag |= Sub::kScatter;
    p.ParticleDensity = 3.0f;
    p.ParticleSize = 0.25f;
    p.ParticleDeviation = 0.0f;
    test::drive(tool, strokeAt(1.0));
    const auto n = static_cast<int32_t>(tool.getBrushPoints().centerPoints.size());
    const size_t v = static_cast<size_t>(6 * n * 3);
    std::vector<Vector> pos(v), tex(v);
    std::vector<brelo::Color> colors(v);
    std::vector<brelo::Vector4> params(v);
    ASSERT_EQ(tool.buildStampVertices(0, n, true, false, tool.getBrushPoints(), pos.data(), tex.data(), colors.data(),
                                      params.data(), nullptr),
              static_cast<int32_t>(v));
    Stamps particles{pos, colors};
    int offCentre = 0;
    for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
        const Vector stampCentre = centreOf(plain, k);
        const float stampSide = std::hypot(plain.positions[6 * k + 2].x - plain.positions[6 * k].x,
                                           plain.positions[6 * k + 2].y - plain.positions[6 * k].y);
        for (size_t j = 0; j < 3; ++j) {
            const size_t index = 3 * k + j;
            const Vector c = centreOf(particles, index);
            const float d = std::hypot(c.x - stampCentre.x, c.y - stampCentre.y);
            EXPECT_LE(d, 20.0f / 2.0f + 0.01f) << k << " " << j;
            offCentre += d > 0.5f ? 1 : 0;
            const float side = std::hypot(pos[6 * index + 2].x - pos[6 * index].x, pos[6 * index + 2].y - pos[6 * index].y);
            EXPECT_NEAR(side, stampSide * 0.25f, 0.6f) << k << " " << j;
            EXPECT_EQ(colors[6 * index], plain.colors[6 * k]);
        }
    }
    EXPECT_GT(offCentre, n);
}

}  // namespace
}  // namespace veskpaint
