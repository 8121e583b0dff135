#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "brelo/util/StringUtil.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/OriginalPressureSubChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"
#include "veskpaint/chunk/SimplePointSubChunk.h"
#include "veskpaint/chunk/StraightRulerSubChunk.h"

namespace veskpaint::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Hex of the body fields, written out from the field tables.
const std::string kOne = "3ff0000000000000";  // double 1.0
const std::string kTwo = "4000000000000000";   // double 2.0

std::unique_ptr<PointSubChunk> makePoint(double time, float x, float y) {
    auto point = std::make_unique<PointSubChunk>();
    point->Time = time;
    point->X = x;
    point->Y = y;
    return point;
}

TEST(PointSubChunkTest, WritesTrailingValuesOnlyAsFarAsTheyDifferFromDefaults) {
    struct Case {
        const char* name;
        float pressure, altitude, azimuth, roll;
        std::string body;
    };
    const std::string head = kOne + " 3f800000 40000000";
    const std::vector<Case> cases = {
        {"defaults", 1.0f, 90.0f, 0.0f, 0.0f, head},
        {"pressure only", 0.5f, 90.0f, 0.0f, 0.0f, head + " 3f000000"},
        {"azimuth writes the pair", 1.0f, 90.0f, 10.0f, 0.0f, head + " 3f800000 42b40000 41200000"},
        {"roll writes all", 1.0f, 90.0f, 0.0f, 5.0f, head + " 3f800000 42b40000 00000000 40a00000"},
        {"NaN pressure is written", kNaN, 90.0f, 0.0f, 0.0f, head + " 7fc00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointSubChunk point = *makePoint(1.0, 1.0f, 2.0f);
        point.Pressure = c.pressure;
        point.Altitude = c.altitude;
        point.Azimuth = c.azimuth;
        point.Roll = c.roll;
        EXPECT_EQ(toHex(serialized(point)), frameRecordBodyHex(PointSubChunk::kChunkId, c.body));
        const auto read = readRecord<PointSubChunk>(frameRecordBody(PointSubChunk::kChunkId, c.body));
        EXPECT_EQ(read->Time, 1.0);
        EXPECT_EQ(read->X, 1.0f);
        EXPECT_EQ(read->Y, 2.0f);
        EXPECT_EQ(std::isnan(read->Pressure), std::isnan(c.pressure));
        if (!std::isnan(c.pressure)) {
            EXPECT_EQ(read->Pressure, c.pressure);
        }
        EXPECT_EQ(read->Altitude, c.altitude);
        EXPECT_EQ(read->Azimuth, c.azimuth);
        EXPECT_EQ(read->Roll, c.roll);
    }
}

TEST(PointSubChunkTest, StrictHeadAndDumps) {
    expectRecordReadError([] { readRecord<PointSubChunk>(frameRecordBody(PointSubChunk::kChunkId, kOne + " 3f800000")); },
                          U"Can't read data for 4byte at ChunkInputStream::readFloat()");
    expectRecordReadError(
        [] { readRecord<OriginalPressureSubChunk>(frameRecordBody(OriginalPressureSubChunk::kChunkId, "3f000000")); },
        U"Can't read data for 4byte at ChunkInputStream::readFloat()");
    const brelo::String shortText = makePoint(0.0, 1.0f, 2.0f)->toShortString();
    EXPECT_EQ(shortText.substr(shortText.size() - 8), brelo::String(U" X:1 Y:2"));
    PointSubChunk tilted = *makePoint(0.0, 1.0f, 2.0f);
    tilted.Roll = 5.0f;
    const brelo::String tiltedText = tilted.toShortString();
    EXPECT_EQ(tiltedText.substr(tiltedText.size() - 15), brelo::String(U" X:1 Y:2 Roll:5"));
    SimplePointSubChunk simple;
    simple.Position = brelo::Vector(3.0f, 4.0f);
    EXPECT_EQ(toHex(serialized(simple)), frameRecordBodyHex(SimplePointSubChunk::kChunkId, "40400000 40800000"));
    EXPECT_EQ(readRecord<SimplePointSubChunk>(serialized(simple))->Position.x, 3.0f);
}

TEST(PointSubChunkTest, InterpolatesAnglesTheShorterWayAndComparesOrdered) {
    PointSubChunk a = *makePoint(1.0, 0.0f, 10.0f);
    PointSubChunk b = *makePoint(3.0, 4.0f, 20.0f);
    a.Altitude = 0.0f;
    b.Altitude = 0.0f;
    a.Azimuth = 350.0f;
    b.Azimuth = 10.0f;
    a.Roll = 350.0f;
    b.Roll = 10.0f;
    const PointSubChunk mid(a, b, 0.5);
    EXPECT_EQ(mid.Time, 2.0);
    EXPECT_FLOAT_EQ(mid.X, 2.0f);
    EXPECT_FLOAT_EQ(mid.Y, 15.0f);
    EXPECT_NEAR(mid.Azimuth, 0.0f, 1e-4f);
    EXPECT_NEAR(mid.Roll, 0.0f, 1e-4f);
    EXPECT_NEAR(mid.Altitude, 0.0f, 1e-4f);
    const PointSubChunk start(a, b, 0.0);
    EXPECT_EQ(start.Time, a.Time);
    EXPECT_EQ(start.X, a.X);
    EXPECT_EQ(start.Y, a.Y);
    EXPECT_EQ(start.Pressure, a.Pressure);
    EXPECT_TRUE(a.equals(PointSubChunk(a)));
    PointSubChunk broken = a;
    broken.X = kNaN;
    EXPECT_FALSE(broken.equals(broken));
    OriginalPressureSubChunk p;
    p.Pressure = kNaN;
    EXPECT_TRUE(p.notEquals(p));
}

// The body of a stroke record of one version, field by field as the body table lists it.
// Row 6 holds the palette column 5 before version 8 and Flag 0x40 after; row 13 holds the
// pressure factors 0.5 and 0.75 before version 22 and canvas zoom 2 and angle 90 after.
std::string strokeBody(int32_t version) {
    std::string body = kOne + " " + kTwo + " 0001 0001 00000002";
    body += version < 8 ? " 00000005" : " 00000040";
    body += " 0a141eff 00000003";
    body += " 00000001 02000301 00000010 " + kOne + " 3f800000 40000000 ffffffe8";  // one point
    body += " 3f000000 3e800000 40000000";                                          // view
    body += " 00000000";                                                            // no brush parameters
    char versionHex[9];
    std::snprintf(versionHex, sizeof versionHex, "%08x", version);
    body += " " + std::string(versionHex);
    body += version < 22 ? " 3f000000 3f400000" : " 40000000 42b40000";
    body += " 1388 09c4";  // 0.5 and 0.25 in ten-thousandths
    if (version >= 8) {
        body += " 00000001 02000302 00000008 3f000000 3f400000 fffffff0";  // one original pressure
    }
    body += " 00ff00ff";                     // fill colour
    body += " 00000000";                     // no draw information
    body += " 00000001 3f800000 40000000";   // one control point
    body += " 3f000000";                     // full pressure
    return body;
}

std::unique_ptr<DrawChunk> strokeOfVersion(int32_t version) {
    auto stroke = std::make_unique<DrawChunk>();
    stroke->Version = version;
    stroke->setOperationTime(2.0);
    stroke->DrawDirection = 1;
    stroke->ToolType = 1;
    stroke->CurrentBrushPaletteRow = 2;
    if (version < 8) {
        stroke->CurrentBrushPaletteColumn = 5;
    } else {
        stroke->Flag = DrawChunk::kFlagOriginalPressures;
        auto pressure = std::make_unique<OriginalPressureSubChunk>();
        pressure->Distance = 0.5f;
        pressure->Pressure = 0.75f;
        stroke->OriginalPressures.push_back(std::move(pressure));
    }
    stroke->CurrentColor = brelo::Color(10, 20, 30, 255);
    stroke->CurrentLayer = 3;
    stroke->Points.push_back(makePoint(1.0, 1.0f, 2.0f));
    stroke->ViewOriginX = 0.5f;
    stroke->ViewOriginY = 0.25f;
    stroke->ViewZoom = 2.0f;
    if (version < 22) {
        stroke->ThicknessToPressure = 0.5f;
        stroke->OpacityToPressure = 0.75f;
    } else {
        stroke->canvasZoom = 2.0f;
        stroke->canvasAngle = 90.0f;
    }
    stroke->StabilizationStartLength = 0.5f;
    stroke->StabilizationEndLength = 0.25f;
    stroke->FillColor = brelo::Color(0, 255, 0, 255);
    stroke->ControlPoints = {brelo::Vector(1.0f, 2.0f)};
    stroke->FullPressure = 0.5f;
    // The start time, which the body stores first.
    static_cast<Chunk&>(*stroke).Chunk::setOperationTime(1.0);
    return stroke;
}

TEST(DrawChunkTest, GoldenBodiesOfEveryLayoutVersion) {
    for (int32_t version : {1, 7, 21, 22, 34}) {
        SCOPED_TRACE(version);
        const auto stroke = strokeOfVersion(version);
        const std::vector<uint8_t> golden = frameRecordBody(DrawChunk::kChunkId, strokeBody(version));
        EXPECT_EQ(toHex(serialized(*stroke)), toHex(golden));
        const auto read = readRecord<DrawChunk>(golden);
        EXPECT_TRUE(read->hasSameContent(*stroke));
        EXPECT_EQ(read->Version, version);
        EXPECT_EQ(read->Chunk::getOperationTime(), 1.0);
        EXPECT_EQ(read->getOperationTime(), 2.0);
        EXPECT_EQ(toHex(serialized(*read)), toHex(golden));
    }
}

TEST(DrawChunkTest, BodiesCutAfterEachOptionalFieldReadWithDefaults) {
    const std::string full = strokeBody(34);
    const auto cutAfter = [&full](const std::string& lastField) {
        const size_t at = full.find(lastField);
        return full.substr(0, at + lastField.size());
    };
    // The view is the last strict row.
    const std::string strict = cutAfter("3f000000 3e800000 40000000");
    struct Case {
        const char* name;
        std::string body;
        int32_t version;
        int32_t flag;
        float canvasZoom, canvasAngle, startLength;
        size_t pressures;
        brelo::Color fill;
        size_t controls;
    };
    const brelo::Color red(255, 0, 0, 255);
    const brelo::Color green(0, 255, 0, 255);
    const std::vector<Case> cases = {
        {"after the view", strict, 1, 0, 1.0f, 0.0f, 0.0f, 0, red, 0},
        {"after the brush count", strict + " 00000000", 1, 0, 1.0f, 0.0f, 0.0f, 0, red, 0},
        {"after the version", strict + " 00000000 00000022", 34, 0x40, 1.0f, 0.0f, 0.0f, 0, red, 0},
        {"after canvas zoom", strict + " 00000000 00000022 40000000", 34, 0x40, 2.0f, 0.0f, 0.0f, 0, red, 0},
        {"after canvas angle", cutAfter("40000000 42b40000"), 34, 0x40, 2.0f, 90.0f, 0.0f, 0, red, 0},
        {"after the start length", cutAfter("42b40000 1388"), 34, 0x40, 2.0f, 90.0f, 0.5f, 0, red, 0},
        {"after the pressures", cutAfter("3f400000 fffffff0"), 34, 0x40, 2.0f, 90.0f, 0.5f, 1, red, 0},
        {"after the fill colour", cutAfter("00ff00ff"), 34, 0x40, 2.0f, 90.0f, 0.5f, 1, green, 0},
        {"after the draw information", cutAfter("00ff00ff 00000000"), 34, 0x40, 2.0f, 90.0f, 0.5f, 1, green, 0},
        {"after the control points", cutAfter("00000001 3f800000 40000000 "), 34, 0x40, 2.0f, 90.0f, 0.5f, 1, green,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = readRecord<DrawChunk>(frameRecordBody(DrawChunk::kChunkId, c.body));
        EXPECT_EQ(read->Version, c.version);
        EXPECT_EQ(read->Flag, c.flag);
        EXPECT_EQ(read->CurrentBrushPaletteColumn, c.version < 8 ? 0x40 : 0);
        EXPECT_EQ(read->ThicknessToPressure, 1.0f);
        EXPECT_EQ(read->OpacityToPressure, 1.0f);
        EXPECT_EQ(read->canvasZoom, c.canvasZoom);
        EXPECT_EQ(read->canvasAngle, c.canvasAngle);
        EXPECT_EQ(read->StabilizationStartLength, c.startLength);
        EXPECT_EQ(read->OriginalPressures.size(), c.pressures);
        EXPECT_EQ(read->FillColor, c.fill);
        EXPECT_EQ(read->DrawInfo, nullptr);
        EXPECT_EQ(read->ControlPoints.size(), c.controls);
        EXPECT_EQ(read->FullPressure, 1.0f);
        EXPECT_EQ(read->Points.size(), 1u);
    }
    // Cuts inside the strict rows fail with the stream's message.
    const size_t layerEnd = full.find("0a141eff 00000003") + std::string("0a141eff 0000").size();
    expectRecordReadError([&] { readRecord<DrawChunk>(frameRecordBody(DrawChunk::kChunkId, full.substr(0, layerEnd))); },
                          U"Can't read data for 4byte at ChunkInputStream::readInt()");
    expectRecordReadError(
        [&] { readRecord<DrawChunk>(frameRecordBody(DrawChunk::kChunkId, strict.substr(0, strict.size() - 9))); },
        U"Can't read data for 4byte at ChunkInputStream::readFloat()");
}

TEST(DrawChunkTest, UnknownNestedEntriesAreSkippedAndLaterOnesRead) {
    std::string body = kOne + " " + kTwo + " 0001 0001 00000002 00000040 0a141eff 00000003";
    body += " 00000003";
    body += " 02000301 00000010 " + kOne + " 3f800000 40000000 ffffffe8";
    body += " 7f000001 00000004 12345678 fffffff4";                               // unknown: skipped
    body += " 03000301 00000014 " + kTwo + " 40400000 40800000 3f000000 ffffffe4";  // older point id
    body += " 3f000000 3e800000 40000000";
    body += " 00000002 7f000002 00000000 fffffff8 7f000003 00000000 fffffff8";  // no brush parameter among them
    body += " 00000022 40000000 42b40000 1388 09c4";
    body += " 00000002 7f000004 00000000 fffffff8 02000302 00000008 3f000000 3f400000 fffffff0";
    body += " 00ff00ff";
    body += " 00000002 7f000005 00000000 fffffff8 02000303 00000000 fffffff8";  // draw info only counts first
    body += " 00000000 3f000000";
    const auto read = readRecord<DrawChunk>(frameRecordBody(DrawChunk::kChunkId, body));
    ASSERT_EQ(read->Points.size(), 2u);
    EXPECT_EQ(read->Points[1]->Time, 2.0);
    EXPECT_EQ(read->Points[1]->Pressure, 0.5f);
    EXPECT_EQ(read->CurrentBrushParameter, nullptr);
    ASSERT_EQ(read->OriginalPressures.size(), 1u);
    EXPECT_EQ(read->OriginalPressures[0]->Pressure, 0.75f);
    EXPECT_EQ(read->DrawInfo, nullptr);
    EXPECT_EQ(read->FullPressure, 0.5f);
}

TEST(DrawChunkTest, ForgedCountsFailAtTheEndOfTheBody) {
    // Two billion points announced, one stored: the read fails at the body's end instead of looping on.
    std::string body = kOne + " " + kTwo + " 0001 0001 00000002 00000040 0a141eff 00000003 7fffffff";
    body += " 02000301 00000010 " + kOne + " 3f800000 40000000 ffffffe8 3f000000";
    expectRecordReadError([&] { readRecord<DrawChunk>(frameRecordBody(DrawChunk::kChunkId, body)); },
                          U"Can't read data for 8byte at ChunkInputStream::startChunk()");
}

TEST(DrawChunkTest, StabilizationLengthsAreStoredTruncatedTenThousandths) {
    struct Case {
        float length;
        const char* stored;
        float readBack;
    };
    const std::vector<Case> cases = {
        {0.12345f, "04d2", 0.1234f}, {-0.12345f, "fb2e", -0.1234f}, {kNaN, "0000", 0.0f}, {1e30f, "0000", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DrawChunk stroke;
        stroke.StabilizationStartLength = c.length;
        const std::string hex = toHex(serialized(stroke));
        // id, length, 8+8+2+2+4+4+4+4, point count, view, brush count, version, zoom and angle.
        const size_t offset = (8 + 36 + 4 + 12 + 4 + 4 + 8) * 3;
        EXPECT_EQ(hex.substr(offset, 5), std::string(c.stored).substr(0, 2) + " " + std::string(c.stored).substr(2));
        EXPECT_FLOAT_EQ(readRecord<DrawChunk>(serialized(stroke))->StabilizationStartLength, c.readBack);
    }
}

TEST(DrawChunkTest, DrawingModeFlagsFigureAndFill) {
    DrawChunk stroke;
    stroke.setDrawingMode(11);
    EXPECT_EQ(stroke.Flag, 0x18 | 0x200);
    EXPECT_EQ(stroke.getDrawingMode(), 11);
    EXPECT_EQ(DrawChunk::getDrawingModeName(11), brelo::String(U"ThinArrow"));
    stroke.setDrawingMode(16);
    EXPECT_EQ(stroke.getDrawingMode(), 0);
    EXPECT_EQ(DrawChunk::getDrawingModeName(12), brelo::String(U"Unknown"));

    stroke.setDrawingMode(DrawChunk::kModeRectangle);
    for (int i = 0; i < 4; ++i) {
        stroke.Points.push_back(makePoint(i, i, i));
    }
    EXPECT_FALSE(stroke.isPointCountValid());
    stroke.Points.push_back(makePoint(4, 0, 0));
    EXPECT_TRUE(stroke.isPointCountValid());
    stroke.Flag |= DrawChunk::kFlagClosed;
    EXPECT_EQ(stroke.getFigurePoints().size(), 4u);
    stroke.setDrawingMode(DrawChunk::kModePolyline);
    EXPECT_TRUE(stroke.isClosedCurveFigure());
    EXPECT_EQ(stroke.getFigurePoints().size(), 5u);
    stroke.Points[0]->Pressure = 0.25f;
    stroke.syncClosingPoint();
    EXPECT_EQ(stroke.Points[4]->Pressure, 0.25f);
    EXPECT_EQ(stroke.Points[4]->Time, 4.0);

    stroke.Flag |= DrawChunk::kFlagFilled;
    EXPECT_TRUE(stroke.isFigureFilled());
    EXPECT_EQ(stroke.getFillColor(), brelo::Color(255, 0, 0, 255));
    stroke.Flag |= DrawChunk::kFlagFillWithCurrentColor;
    EXPECT_EQ(stroke.getFillColor(), stroke.CurrentColor);
    stroke.ToolType = 2;
    EXPECT_FALSE(stroke.isFigureFilled());
    EXPECT_EQ(DrawChunk::getFigureCurveModeForVersion(33), DrawChunk::kCurveModeCatmullRom);
    EXPECT_EQ(stroke.getFigureCurveMode(), DrawChunk::kCurveModeRounder);

    auto extra = makePoint(9, 9, 9);
    stroke.insertPoint(7, std::move(extra));
    EXPECT_NE(extra, nullptr);  // a refused index leaves the point with the caller
    stroke.insertPoint(0, std::move(extra));
    EXPECT_EQ(stroke.Points.front()->Time, 9.0);
    stroke.removePoint(99);
    stroke.removePoint(0);
    EXPECT_EQ(stroke.Points.size(), 5u);
}

TEST(DrawChunkTest, TrimsOriginalPressuresToTheKeptPart) {
    DrawChunk stroke;
    for (const auto& [distance, pressure] : std::vector<std::pair<float, float>>{{0.0f, 0.2f}, {0.5f, 0.6f}, {1.0f, 1.0f}}) {
        auto entry = std::make_unique<OriginalPressureSubChunk>();
        entry->Distance = distance;
        entry->Pressure = pressure;
        stroke.OriginalPressures.push_back(std::move(entry));
    }
    stroke.trimOriginalPressures(0.25f, 0.75f);
    ASSERT_EQ(stroke.OriginalPressures.size(), 3u);
    EXPECT_FLOAT_EQ(stroke.OriginalPressures[0]->Distance, 0.0f);
    EXPECT_FLOAT_EQ(stroke.OriginalPressures[0]->Pressure, 0.4f);
    EXPECT_FLOAT_EQ(stroke.OriginalPressures[1]->Distance, 0.5f);
    EXPECT_FLOAT_EQ(stroke.OriginalPressures[1]->Pressure, 0.6f);
    EXPECT_FLOAT_EQ(stroke.OriginalPressures[2]->Distance, 1.0f);
    EXPECT_FLOAT_EQ(stroke.OriginalPressures[2]->Pressure, 0.8f);

    DrawChunk single;
    single.OriginalPressures.push_back(std::make_unique<OriginalPressureSubChunk>());
    single.OriginalPressures[0]->Distance = 0.5f;
    single.trimOriginalPressures(0.25f, 0.75f);
    EXPECT_EQ(single.OriginalPressures[0]->Distance, 0.5f);
}

TEST(DrawChunkTest, TimesDescriptionsAndContentComparison) {
    DrawChunk stroke;
    static_cast<Chunk&>(stroke).Chunk::setOperationTime(5.0);
    EXPECT_EQ(stroke.getOperationTime(), 5.0);
    stroke.setOperationTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(stroke.getOperationTime()));
    EXPECT_EQ(stroke.Chunk::getOperationTime(), 5.0);

    EXPECT_EQ(stroke.getChangeFlags(), 7);
    const std::vector<const char32_t*> keys = {U"Canvas_DrawChunk_BrushStroke", U"Canvas_DrawChunk_EraserStroke",
                                               U"Canvas_DrawChunk_SmudgeStroke", U"Canvas_DrawChunk_BlurStroke",
                                               U"Unknown"};
    for (int16_t tool = 0; tool < 5; ++tool) {
        stroke.ToolType = tool == 4 ? 7 : tool;
        EXPECT_EQ(stroke.getOperationName(), brelo::StringUtil::localize(keys[static_cast<size_t>(tool)]));
    }

    DrawChunk a;
    a.setRuler(std::make_unique<StraightRulerSubChunk>());
    a.Points.push_back(makePoint(1, 2, 3));
    const auto b = a.clone();
    static_cast<Chunk&>(a).Chunk::setOperationTime(99.0);
    EXPECT_TRUE(a.hasSameContent(static_cast<const DrawChunk&>(*b)));
    EXPECT_NE(static_cast<const DrawChunk&>(*b).getRuler(), a.getRuler());  // cloned, not shared
    a.Points[0]->X = kNaN;
    EXPECT_FALSE(a.hasSameContent(a));
}

TEST(DrawChunkTest, DrawInformationAccessorsWorkWithoutARecord) {
    DrawChunk stroke;
    EXPECT_EQ(stroke.getPrecision(), 0);
    EXPECT_EQ(stroke.getRulerType(), 255);
    EXPECT_EQ(stroke.getThinArrowInfo().strokeType, 3);
    EXPECT_EQ(stroke.setPrecision(4), nullptr);
    EXPECT_EQ(stroke.DrawInfo, nullptr);
    stroke.setThinArrowHeads(brelo::Vector(1, 2), brelo::Vector(3, 4));
    ASSERT_NE(stroke.DrawInfo, nullptr);
    EXPECT_EQ(stroke.getThinArrowInfo().strokeType, 3);
    EXPECT_EQ(stroke.setPrecision(4), stroke.DrawInfo.get());
    EXPECT_EQ(stroke.getPrecision(), 4);
}

TEST(DrawChunkTest, TrailingStrokesAreKeptAsThePendingTableSays) {
    DrawChunk plain;
    int32_t state = -1;
    EXPECT_TRUE(DrawChunk::canKeepAsTrailingChunk(&plain, &state));
    EXPECT_EQ(state, -1);
    EXPECT_TRUE(DrawChunk::canKeepAsTrailingChunk(&plain, nullptr));
    SimplePointSubChunk other;
    EXPECT_FALSE(DrawChunk::canKeepAsTrailingChunk(&other, &state));

    DrawChunk pendable;
    pendable.setBrushParameter(std::make_unique<BrushParameterSubChunk>());
    pendable.CurrentBrushParameter->Flag |= 0x8000;
    ASSERT_TRUE(pendable.isPendingDrawing());
    EXPECT_FALSE(DrawChunk::canKeepAsTrailingChunk(&pendable, &state));
    EXPECT_EQ(state, DrawChunk::kChunkId);
    pendable.Flag |= DrawChunk::kFlagPendingDrawing;
    EXPECT_FALSE(DrawChunk::canKeepAsTrailingChunk(&pendable, &state));
    EXPECT_EQ(state, -1);
    pendable.setDrawingMode(DrawChunk::kModeCurve);
    EXPECT_TRUE(pendable.isPendingDrawing());  // the figure bit of the brush allows curves
    pendable.CurrentBrushParameter->Flag2 &= ~0x200u;
    EXPECT_FALSE(pendable.isPendingDrawing());
    pendable.CurrentBrushParameter->BrushAlgorithm = 2;
    EXPECT_TRUE(pendable.isPendingDrawing());
}

}  // namespace
}  // namespace veskpaint::test
