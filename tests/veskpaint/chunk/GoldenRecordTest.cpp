#include <gtest/gtest.h>

#include <functional>

#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/BinarySubChunk.h"
#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/BrushPatternSubChunk.h"
#include "veskpaint/chunk/ClipboardLayerDataChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/LayerIdSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/ShapeParameterSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"
#include "veskpaint/chunk/VectorInfoChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

struct GoldenCase {
    const char* name;
    std::function<std::unique_ptr<Chunk>()> make;
    std::string bytes;
};

template <typename T>
std::unique_ptr<Chunk> readAs(const std::vector<uint8_t>& bytes) {
    return test::readRecord<T>(bytes);
}

// Each record kind with known values: the exact bytes (type id, length, body, trailer
// -(length + 8), big-endian), and the bytes read back give the same record again.
TEST(GoldenRecordTest, EveryRecordKind) {
    using Reader = std::unique_ptr<Chunk> (*)(const std::vector<uint8_t>&);
    struct Row {
        GoldenCase golden;
        Reader read;
    };
    const Row rows[] = {
        {{"canvas", [] { return std::make_unique<AddCanvasChunk>(1.0, 1200, 1600, U"art", ArtType::Animation); },
          "01000100 00000016 3ff0000000000000 000004b0 00000640 0003 617274 01 ffffffe2"},
         readAs<AddCanvasChunk>},
        {{"edit end",
          [] {
              auto record = std::make_unique<EndEditChunk>();
              record->setOperationTime(2.0);
              record->TotalTime = 0.5;
              return record;
          },
          "01000300 00000010 4000000000000000 3fe0000000000000 ffffffe8"},
         readAs<EndEditChunk>},
        {{"edit start",
          [] {
              auto record = std::make_unique<StartEditChunk>();
              record->FormatVersion = 1400;
              record->AppName = U"A";
              record->AppVersion = U"1.0";
              record->BrushPaletteColumnCount = 1;
              record->StartArtDirection = 1;
              record->FloodFillEdgeThresholdAlpha = 0.5f;
              record->FloodFillEdgeThresholdColor = 0.25f;
              record->FloodFillReferenceLayerType = 2;
              record->SelectionRangeMode = 1;
              return record;
          },
          "01000200 00000036 0001 0578 0000000000000000 0001 41 0003 312e30 0000 00000000 00000000 00000001 "
          "01 ff 0001 3f000000 3e800000 00000002 00000001 ffffffc2"},
         readAs<StartEditChunk>},
        {{"brush parameters, first layout",
          [] {
              auto record = std::make_unique<BrushParameterSubChunk>();
              record->ChunkVersion = 0;
              record->BrushAlgorithm = 2;
              record->OldBrushType = 4;
              record->OldBrushPatternIndex = 1;
              record->Thickness = 50.0f;
              return record;
          },
          "01000202 00000048 00000002 00000004 00000001 "
          "42480000 46800000 00000000 00000000 40000000 40000000 00000000 00000000 3f800000 00000005 "
          "c0000000 c0000000 00000000 00000000 00000000 ffffffb0"},
         readAs<BrushParameterSubChunk>},
        {{"brush parameters",
          [] {
              auto record = std::make_unique<BrushParameterSubChunk>(2);
              record->BrushId = 10001;
              record->OriginalBrushId = 3;
              record->Thickness = 0.5f;
              record->MaxThickness = 1.0f;
              record->BlendingMode = 6;
              record->Flag2 = 0;
              record->ThicknessPressureGraph = {{0.0f, 0.0f}, {1.0f, 1.0f}};
              return record;
          },
          "01000202 00000120 0002 0000 00002711 00000003 "
          "3f000000 3f800000 00000000 00000000 40000000 40000000 00000000 00000000 3f800000 00000005 "
          "c0000000 c0000000 00000000 00000000 00000000 00000000 "
          "3f800000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
          "00000000 00000000 00000000 00000000 3f800000 00000000 00000000 00000000 3e99999a "
          "00000000 00000000 00000006 ffffffff "
          "3e4ccccd 3d4ccccd 40a00000 00000000 00000000 00000000 00000000 00000000 "
          "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
          "00000000 00000000 00000000 00000000 "
          "00000002 00000000 00000000 3f800000 3f800000 "
          "00000002 00000000 3f800000 3f800000 00000000 00000000 fffffed8"},
         readAs<BrushParameterSubChunk>},
        {{"brush pattern",
          [] {
              auto record = std::make_unique<BrushPatternSubChunk>();
              record->Image = Binary::copyOf(reinterpret_cast<const uint8_t*>("\x01\x02"), 2);
              return record;
          },
          "01000201 00000006 00000002 0102 fffffff2"},
         readAs<BrushPatternSubChunk>},
        {{"layer image",
          [] {
              auto record = std::make_unique<ImageChunk>();
              record->setOperationTime(1.0);
              record->LayerID = 7;
              record->Version = 2;
              record->OpeningRotation = 44;
              record->DeviceDirection = 3;
              record->Type = 1;
              record->Format = 3;
              record->Direction = 1;
              record->Image = Binary::copyOf(reinterpret_cast<const uint8_t*>("RGBA"), 4);
              return record;
          },
          "01000500 0000001a 3ff0000000000000 00000007 02 2c 03 01 03 01 00000004 52474241 ffffffde"},
         readAs<ImageChunk>},
        {{"layer",
          [] {
              auto record = std::make_unique<LayerSubChunk>();
              record->LayerID = 3;
              record->Flag = 0x0b;
              record->Alpha = 0.5f;
              record->Operator = 2;
              record->Integer0 = 7;
              record->SourceLayerID = -4;
              record->LayerName = U"Ink";
              record->Flag2 = 0x1002;
              record->ParentId = -5;
              record->FrameDuration = 4;
              return record;
          },
          "03000402 00000032 00000003 0b 3f000000 00000002 00000007 fffffffc 0003 496e6b ffffffff 00001002 fffffffb "
          "00000000 80000000 00000004 ffffffc6"},
         readAs<LayerSubChunk>},
        {{"adjustment", [] { return std::make_unique<AdjustmentLayerSubChunk>(); },
          "03001212 0000000c 00000001 00000000 00000000 ffffffec"},
         readAs<AdjustmentLayerSubChunk>},
        {{"float", [] {
              auto record = std::make_unique<FloatSubChunk>();
              record->Value = 1.5f;
              return record;
          },
          "30000e05 00000004 3fc00000 fffffff4"},
         readAs<FloatSubChunk>},
        {{"binary", [] {
              auto record = std::make_unique<BinarySubChunk>();
              record->Value = Binary::copyOf(reinterpret_cast<const uint8_t*>("xyz"), 3);
              return record;
          },
          "30000e06 00000007 00000003 78797a fffffff1"},
         readAs<BinarySubChunk>},
        {{"pair", [] {
              auto record = std::make_unique<IntegerIntegerSubChunk>();
              record->Key = 3;
              record->Value = 7;
              return record;
          },
          "30000e07 00000008 00000003 00000007 fffffff0"},
         readAs<IntegerIntegerSubChunk>},
        {{"map", [] {
              auto record = std::make_unique<IntegerChunkSubChunk<IntegerIntegerSubChunk>>();
              record->Key = 5;
              auto pair = std::make_unique<IntegerIntegerSubChunk>();
              pair->Key = 3;
              pair->Value = 7;
              record->Values.push_back(std::move(pair));
              return record;
          },
          "30000e08 0000001c 00000005 00000001 30000e07 00000008 00000003 00000007 fffffff0 ffffffdc"},
         readAs<IntegerChunkSubChunk<IntegerIntegerSubChunk>>},
        {{"layer id", [] {
              auto record = std::make_unique<LayerIdSubChunk>();
              record->LayerID = -5;
              return record;
          },
          "03000603 00000004 fffffffb fffffff4"},
         readAs<LayerIdSubChunk>},
        {{"animation", [] { return std::make_unique<AnimationSettingsSubChunk>(); },
          "01000604 00000028 00000001 0000000c 00000000 00000001 00000001 00000032 00000032 ff0000ff 00ff00ff "
          "80000000 ffffffd0"},
         readAs<AnimationSettingsSubChunk>},
        {{"brush palette", [] { return std::make_unique<BrushPaletteStateSubChunk>(); },
          "01000601 0000000e 0000 00000000 00000000 00000000 ffffffea"},
         readAs<BrushPaletteStateSubChunk>},
        {{"manga shape", [] {
              auto record = std::make_unique<MangaManuscriptShapeSubChunk>();
              record->FinalWidth = {254.0f, 10.0f};
              return record;
          },
          "01000603 0000003a 0001 437e0000 41200000" + std::string(12 * 8, '0') + " ffffffbe"},
         readAs<MangaManuscriptShapeSubChunk>},
        {{"shape parameter", [] { return std::make_unique<ShapeParameterSubChunk>(5); },
          "01000801 00000014 00000005 00000010 ff0000ff 00000001 40400000 ffffffe4"},
         readAs<ShapeParameterSubChunk>},
        {{"vector info", [] {
              auto record = std::make_unique<VectorInfoChunk>();
              record->OpeningRotation = 3;
              record->Direction = 1;
              record->LastShapeID = 9;
              return record;
          },
          "01000900 00000017 0000000000000000 00000000 03 ff 01 00000000 00000009 ffffffe1"},
         readAs<VectorInfoChunk>},
        {{"undo shape", [] { return std::make_unique<UndoShapeSubChunk>(); },
          "04000f03 00000010 00000000 00000000 00000000 00000000 ffffffe8"},
         readAs<UndoShapeSubChunk>},
        {{"undo cache default", [] { return std::make_unique<UndoCacheChunk>(); },
          "01000700 00000053 0000000000000000 00000000 00 ff 00 03 00 00000000 00000000 00000000 00 00 "
          "00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
          "00000000 00000000 ffffffa5"},
         readAs<UndoCacheChunk>},
        {{"undo cache", [] {
              auto record = std::make_unique<UndoCacheChunk>();
              record->setOperationTime(1.0);
              record->LayerID = 2;
              record->OpeningRotation = 1;
              record->DeviceDirection = 0;
              record->Type = 1;
              record->Format = 6;
              record->Direction = 2;
              record->BoundingBoxX = 1.5f;
              record->BoundingBoxY = -2.0f;
              const uint8_t image[] = {0xaa, 0xbb};
              record->Image = Binary::copyOf(image, 2);
              record->IsLayerAllClear = true;
              record->Flag = 0x10;
              record->ImageWidth = 3;
              record->ImageHeight = 4;
              record->Parameters = {0.5f};
              record->ShapeInfoType = 2;
              return record;
          },
          "01000700 00000059 3ff0000000000000 00000002 01 00 01 06 02 3fc00000 c0000000 00000002 aabb 01 00 "
          "00000000 00000000 00000000 00000000 00000000 00000000 00000010 00000003 00000004 00000001 3f000000 "
          "00000000 00000002 00000000 ffffff9f"},
         readAs<UndoCacheChunk>},
        {{"folder node", [] {
              auto record = std::make_unique<FolderNodeSubChunk>();
              record->setLayerInfo(std::make_unique<LayerSubChunk>());
              record->setLayerNumber(2);
              record->setLayerImage(std::make_unique<ImageChunk>());
              return record;
          },
          "01000c01 00000071 00000001 00000001 "
          "03000402 0000002f 00000000 01 3f800000 00000000 ffffffff 80000000 0000 ffffffff 00000000 80000000 "
          "00000000 80000000 ffffffff ffffffc9 "
          "00000000 00000002 00000001 "
          "01000500 00000016 0000000000000000 ffffffff 00 00 ff 00 00 00 00000000 ffffffe2 ffffff87"},
         readAs<FolderNodeSubChunk>},
        {{"clipboard", [] {
              auto record = std::make_unique<ClipboardLayerDataChunk>();
              record->ApplicationId = U"a";
              record->DataType = 1;
              record->LayerType = 0;
              record->FileId = 0x0102030405060708LL;
              return record;
          },
          "01000d00 00000030 00000001 0001 61 00000000 00000000 00 0000000000000000 0000000000000000 00000001 "
          "00000000 0102030405060708 ffffffc8"},
         readAs<ClipboardLayerDataChunk>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.golden.name);
        std::unique_ptr<Chunk> record = row.golden.make();
        const std::vector<uint8_t> written = test::serialized(*record);
        EXPECT_EQ(toHex(written), toHex(fromHex(row.golden.bytes)));
        const int32_t length = static_cast<int32_t>(written.size()) - 12;
        const std::vector<uint8_t> trailer(written.end() - 4, written.end());
        const uint32_t expectedTrailer = static_cast<uint32_t>(-(length + 8));
        EXPECT_EQ(toHex(trailer), toHex(std::vector<uint8_t>{static_cast<uint8_t>(expectedTrailer >> 24),
                                                            static_cast<uint8_t>(expectedTrailer >> 16),
                                                            static_cast<uint8_t>(expectedTrailer >> 8),
                                                            static_cast<uint8_t>(expectedTrailer)}));
        std::unique_ptr<Chunk> readBack = row.read(written);
        EXPECT_EQ(readBack->getChunkId(), record->getChunkId());
        EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(written));
    }
}

}  // namespace
}  // namespace veskpaint
