#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/input/PointerPosition.h"
#include "tests/veskpaint/chunk/ChunkTestSupport.h"
#include "veskpaint/app/StylusSettings.h"
#include "veskpaint/app/StylusTool.h"
#include "veskpaint/app/StylusToolListener.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {
namespace {

using brelo::Vector;

class FixedSettings : public StylusSettings {
public:
    int32_t getSelectionPalmRejectionType() const override { return 0; }
    void setSelectionPalmRejectionType(int32_t) override {}
    int32_t getLastSelectionPalmRejectionType(int32_t) const override { return 0; }
    void setLastSelectionPalmRejectionType(int32_t, int32_t) override {}
    int32_t getDefaultPalmRejectionType(int32_t, bool) const override { return 0; }
    bool isPressureSensitivityEnabled() const override { return true; }
    Vector getTouchOffset() const override { return offset; }
    bool getPressureCurvePoints(int32_t kind, std::vector<Vector>* out) const override {
        if (kind != userKind) {
            return false;
        }
        *out = userCurve;
        return true;
    }
    void save() override {}

    Vector offset;
    int32_t userKind = -1;
    std::vector<Vector> userCurve;
};

class Ruler : public StylusRulerQuery {
public:
    bool isRulerEnabled(bool) const override { return enabled; }
    bool enabled = false;
};

class Stabilization : public StylusStabilizationQuery {
public:
    bool isStabilizationActive() const override { return active; }
    int32_t getDrawingModeType() const override { return mode; }
    bool isFreehandDrawingMode(int32_t type) const override { return type == 0 || type == 8; }
    bool active = true;
    int32_t mode = 0;
};

class Brush : public StylusBrushQuery {
public:
    bool refusesPressureSamples() const override { return refuses; }
    bool getLastStrokePoint(float* distance, float* pressure) const override {
        *distance = lastDistance;
        *pressure = lastPressure;
        return true;
    }
    void getPressureParameters(float* base, float* recordFactor, float* toolFactor) const override {
        *base = 10.0f;
        *recordFactor = 1.0f;
        *toolFactor = 1.0f;
    }
    bool refuses = false;
    float lastDistance = 0.0f;
    float lastPressure = 0.0f;
};

class Listener : public StylusToolListener {
public:
    StylusRulerQuery* getRulerTool(StylusTool*) override { return &ruler; }
    StylusStabilizationQuery* getStabilizationTool(StylusTool*) override { return &stabilization; }
    bool isStylusPressureEnabled(StylusTool*, bool) override { return pressureEnabled; }
    int32_t getPressureCurveKind(StylusTool*, bool isPen, bool touchPressure) override {
        lastIsPen = isPen;
        lastTouchPressure = touchPressure;
        return kind;
    }
    Ruler ruler;
    Stabilization stabilization;
    bool pressureEnabled = true;
    int32_t kind = 0;
    bool lastIsPen = false;
    bool lastTouchPressure = false;
};

class StylusToolTest : public ::testing::Test {
protected:
    void SetUp() override { StylusSettings::install(&settings); }
    void TearDown() override { StylusSettings::install(nullptr); }
    FixedSettings settings;
};

TEST_F(StylusToolTest, EveryCurveKindMapsPressuresAsItsTableSays) {
    Listener listener;
    struct Row {
        int32_t kind;
        float in;
        float out;
    };
    // 1 - y of the built-in variant 0, joined by straight pieces between the points.
    const Row rows[] = {
        {1, 0.0f, 0.05f},   {1, 0.25f, 0.275f},      {1, 0.5f, 0.5f},    {1, 0.9f, 1.0f},
        {2, 0.5f, 0.5f},    {3, 0.5f, 0.55f},        {4, 0.25f, 0.393f}, {4, 0.5f, 1.0f},
        {5, 0.8f, 1.0f},    {6, 0.472f, 0.477f},     {7, 0.5f, 0.5f},    {8, 1.0f, 1.0f - 0.8333333f},
        {9, 0.826f, 1.0f},  {10, 0.8f, 0.7f},        {11, 0.55f, 0.4f},  {12, 1.0f, 1.0f},
        {15, 0.0f, 0.05f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        listener.kind = row.kind;
        StylusTool tool(&listener);
        float out = -1.0f;
        tool.applyPressureCurve(row.in, &out);
        EXPECT_NEAR(out, row.out, 1e-5f) << row.in;
    }
    // Kind 0 and a pressure outside the curve leave the value alone.
    StylusTool tool(&listener);
    listener.kind = 0;
    float out = 0.3f;
    tool.applyPressureCurve(0.7f, &out);
    EXPECT_EQ(out, 0.3f);
    listener.kind = 5;
    tool.applyPressureCurve(1.5f, &out);
    tool.applyPressureCurve(std::numeric_limits<float>::quiet_NaN(), &out);
    EXPECT_EQ(out, 0.3f);
}

TEST_F(StylusToolTest, AUserCurveReplacesTheBuiltInOneUnlessItHasASinglePoint) {
    Listener listener;
    listener.kind = 11;
    settings.userKind = 11;
    settings.userCurve = {Vector(0.0f, 1.0f), Vector(1.0f, 0.0f)};
    StylusTool linear(&listener);
    float out = 0.0f;
    linear.applyPressureCurve(0.3f, &out);
    EXPECT_NEAR(out, 0.3f, 1e-6f);
    settings.userCurve = {Vector(0.5f, 0.5f)};
    EXPECT_EQ(StylusTool::getPressureCurvePoints(11), (std::vector<Vector>{{0, 0.95f}, {0.55f, 0.6f}, {1, 0}}));
    std::vector<Vector> alternative;
    StylusTool::getDefaultPressureCurvePoints(8, false, &alternative);
    EXPECT_EQ(alternative, (std::vector<Vector>{{0, 0.9166667f}, {0.5f, 0.875f}, {1, 0.8333333f}}));
    StylusTool::getDefaultPressureCurvePoints(40, true, &alternative);
    EXPECT_EQ(alternative, (std::vector<Vector>{{0, 1}, {1, 0}}));
}

TEST_F(StylusToolTest, PressureScalingAndTheTouchOffset) {
    Listener listener;
    StylusTool tool(&listener);
    struct Row {
        int32_t kind;
        float factor;
    };
    const Row rows[] = {{0, 1}, {1, 10}, {2, 8}, {3, 9}, {4, 1.2f}, {5, 6}, {6, 12}, {7, 1}, {13, 12}, {14, 9}};
    EXPECT_EQ(tool.scalePressure(0.5f), 0.5f);
    tool.setActive(true);
    for (const Row& row : rows) {
        listener.kind = row.kind;
        EXPECT_FLOAT_EQ(tool.scalePressure(0.5f), 0.5f * row.factor) << row.kind;
    }
    brelo::PointerPosition touch;
    touch.penEnd = brelo::PointerPosition::kPenEndNone;
    touch.flags = StylusTool::kTouchPressureFlag;
    tool.setDrawingPointer(touch);
    tool.scalePressure(1.0f);
    EXPECT_FALSE(listener.lastIsPen);
    EXPECT_TRUE(listener.lastTouchPressure);

    settings.offset = Vector(3.0f, -2.0f);
    std::vector<brelo::PointerPosition> pointers(2);
    pointers[0].position = Vector(10.0f, 10.0f);
    pointers[0].secondPosition = Vector(11.0f, 11.0f);
    pointers[0].previousPosition = Vector(9.0f, 9.0f);
    pointers[1].penEnd = brelo::PointerPosition::kPenEndTip;
    tool.applyPositionOffset(pointers);
    EXPECT_EQ(pointers[0].position, Vector(13.0f, 8.0f));
    EXPECT_EQ(pointers[0].secondPosition, Vector(14.0f, 9.0f));
    EXPECT_EQ(pointers[0].previousPosition, Vector(12.0f, 7.0f));
    EXPECT_EQ(pointers[1].position, Vector(3.0f, -2.0f));

    Brush brush;
    float value = 0.0f;
    for (float pressure : {0.0f, 1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        tool.getPressureAdjustedValue(&brush, pressure, &value);
        EXPECT_EQ(value, 10.0f);
    }
    tool.getPressureAdjustedValue(&brush, 3.0f, &value);
    EXPECT_FLOAT_EQ(value, 30.0f);
}

TEST_F(StylusToolTest, SamplesAreRecordedOnlyForFreehandStabilisedStrokesWithoutARuler) {
    Listener listener;
    Brush brush;
    const auto recorded = [&](auto setUp) {
        Listener local;
        StylusTool tool(&local);
        tool.setActive(true);
        setUp(local, tool);
        tool.addPressureSample(&brush, 0.0f, 0.5f);
        return tool.getPressureSamples().size();
    };
    EXPECT_EQ(recorded([](Listener&, StylusTool&) {}), 1u);
    EXPECT_EQ(recorded([](Listener& l, StylusTool&) { l.ruler.enabled = true; }), 0u);
    EXPECT_EQ(recorded([](Listener& l, StylusTool&) { l.stabilization.active = false; }), 0u);
    EXPECT_EQ(recorded([](Listener& l, StylusTool&) { l.stabilization.mode = 3; }), 0u);
    EXPECT_EQ(recorded([](Listener& l, StylusTool&) { l.pressureEnabled = false; }), 0u);
    EXPECT_EQ(recorded([](Listener&, StylusTool& t) { t.setActive(false); }), 0u);
    brush.refuses = true;
    EXPECT_EQ(recorded([](Listener&, StylusTool&) {}), 0u);
}

TEST_F(StylusToolTest, ASmoothedStrokeTakesThePressureAtTheSameRelativeDistanceAndKeepsItInItsRecord) {
    Listener listener;
    Brush brush;
    StylusTool tool(&listener);
    tool.setActive(true);
    // Drawn along a straight line 0..40 with pressures rising, then falling.
    tool.addPressureSample(&brush, 0.0f, 0.2f);
    brush.lastDistance = 20.0f;
    brush.lastPressure = 1.0f;
    tool.addPressureSampleFromLastPoint(&brush);
    brush.lastDistance = 40.0f;
    brush.lastPressure = 0.4f;
    tool.addPressureSampleFromLastPoint(&brush);
    tool.normalizePressureSamples(&brush);
    ASSERT_TRUE(tool.areSamplesNormalized());
    // The smoothed stroke is 100 long: each point takes the pressure at its share of it.
    const std::vector<Vector> smoothed = {Vector(0, 0), Vector(50, 0), Vector(100, 0)};
    tool.computeStrokeLength(smoothed, {}, 0);
    EXPECT_NEAR(tool.getStrokeLength(), 100.0f, 1e-3f);
    struct Row {
        float distance;
        float pressure;
    };
    const Row rows[] = {{0.0f, 0.2f}, {25.0f, 0.6f}, {50.0f, 1.0f}, {75.0f, 0.7f}, {100.0f, 0.0f}, {130.0f, 0.0f}};
    for (const Row& row : rows) {
        float out = -1.0f;
        tool.getSampledPressure(row.distance, &out);
        EXPECT_NEAR(out, row.pressure, 1e-5f) << row.distance;
    }

    DrawChunk stroke;
    for (const Vector& point : smoothed) {
        auto entry = std::make_unique<PointSubChunk>();
        entry->X = point.x;
        entry->Y = point.y;
        stroke.Points.push_back(std::move(entry));
    }
    tool.attachPressureSamples(stroke);
    EXPECT_TRUE(tool.getPressureSamples().empty());
    EXPECT_FALSE(tool.areSamplesNormalized());
    EXPECT_NE(stroke.Flag & DrawChunk::kFlagOriginalPressures, 0);

    // The stroke record is written and read back; a replay finds the same pressures.
    auto read = test::readRecord<DrawChunk>(test::serialized(stroke));
    ASSERT_EQ(read->OriginalPressures.size(), 3u);
    StylusTool replay(&listener);
    replay.loadPressureSamples(*read, false);
    EXPECT_EQ(read->OriginalPressures.size(), 3u);
    EXPECT_NEAR(replay.getStrokeLength(), 100.0f, 1e-3f);
    for (const Row& row : rows) {
        float out = -1.0f;
        replay.getSampledPressure(row.distance, &out);
        EXPECT_NEAR(out, row.pressure, 1e-5f) << row.distance;
    }
    replay.releaseLoadedSamples();
    EXPECT_TRUE(replay.getPressureSamples().empty());
    replay.loadPressureSamples(*read, true);
    EXPECT_TRUE(read->OriginalPressures.empty());
    EXPECT_EQ(replay.getPressureSamples().size(), 3u);
}

TEST_F(StylusToolTest, ALastDistanceOfZeroDividesByOneAndStateRoundTrips) {
    Listener listener;
    Brush brush;
    StylusTool tool(&listener);
    tool.setActive(true);
    tool.addPressureSample(&brush, 0.0f, 0.5f);
    tool.normalizePressureSamples(&brush);
    EXPECT_EQ(tool.getPressureSamples().at(0).Distance, 0.0f);
    StylusTool::State saved;
    tool.getState(&saved);
    tool.setActive(false);
    tool.clearPressureSamples();
    tool.setState(std::move(saved));
    EXPECT_TRUE(tool.isActive());
    EXPECT_TRUE(tool.areSamplesNormalized());
    EXPECT_EQ(tool.getPressureSamples().size(), 1u);
}

}  // namespace
}  // namespace veskpaint
