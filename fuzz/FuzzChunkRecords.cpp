#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/AiExampleSettingsSubChunk.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/BinarySubChunk.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/BrushImageMetricsArrayChunk.h"
#include "veskpaint/chunk/BrushImageMetricsSubChunk.h"
#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/BrushPatternSettingsSubChunk.h"
#include "veskpaint/chunk/BrushPatternSubChunk.h"
#include "veskpaint/chunk/CanvasFloatingWindowSettingSubChunk.h"
#include "veskpaint/chunk/CanvasFloatingWindowsSubChunk.h"
#include "veskpaint/chunk/CanvasSizeSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ClipboardLayerDataChunk.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/chunk/CommandKeybindSubChunk.h"
#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/GradationNodeSubChunk.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/chunk/EffectConfigurationSubChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/ImageExportSettingsSubChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/LayerIdSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/MaterialHistorySubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/PressureGraphSubChunk.h"
#include "veskpaint/chunk/ReferenceImageSubChunk.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/SpecialCopySubChunk.h"
#include "veskpaint/chunk/SpecialGradationSubChunk.h"
#include "veskpaint/chunk/SpecialLassoSubChunk.h"
#include "veskpaint/chunk/SpecialLiquifySubChunk.h"
#include "veskpaint/chunk/SpecialMosaicSubChunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"
#include "veskpaint/chunk/SpecialSettingsSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"
#include "veskpaint/chunk/UserAccountSubChunk.h"
#include "veskpaint/chunk/UuidGenerator.h"
#include "veskpaint/chunk/VectorInfoChunk.h"

using namespace veskpaint;

namespace {

// Every record kind of this library by its type id, as a drawing file's factory makes them.
class FuzzRecordFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        switch (chunkId) {
            case AddCanvasChunk::kChunkId: return std::make_unique<AddCanvasChunk>();
            case StartEditChunk::kChunkId: return std::make_unique<StartEditChunk>();
            case EndEditChunk::kChunkId: return std::make_unique<EndEditChunk>();
            case BrushParameterSubChunk::kChunkId: return std::make_unique<BrushParameterSubChunk>();
            case BrushPatternSettingsSubChunk::kChunkId: return std::make_unique<BrushPatternSettingsSubChunk>();
            case RulerStateSubChunk::kChunkId: return std::make_unique<RulerStateSubChunk>();
            case SpecialParameterSubChunk::kChunkId: return std::make_unique<SpecialParameterSubChunk>();
            case SpecialLassoSubChunk::kChunkId: return std::make_unique<SpecialLassoSubChunk>();
            case SpecialMosaicSubChunk::kChunkId: return std::make_unique<SpecialMosaicSubChunk>();
            case SpecialLiquifySubChunk::kChunkId: return std::make_unique<SpecialLiquifySubChunk>();
            case SpecialCopySubChunk::kChunkId: return std::make_unique<SpecialCopySubChunk>();
            case SpecialGradationSubChunk::kChunkId: return std::make_unique<SpecialGradationSubChunk>();
            case BrushPatternSubChunk::kChunkId: return std::make_unique<BrushPatternSubChunk>();
            case BrushPaletteStateSubChunk::kChunkId: return std::make_unique<BrushPaletteStateSubChunk>();
            case ImageChunk::kChunkId: return std::make_unique<ImageChunk>();
            case FloatSubChunk::kChunkId: return std::make_unique<FloatSubChunk>();
            case BinarySubChunk::kChunkId: return std::make_unique<BinarySubChunk>();
            case IntegerIntegerSubChunk::kChunkId: return std::make_unique<IntegerIntegerSubChunk>();
            case IntegerChunkSubChunk<IntegerIntegerSubChunk>::kChunkId:
                return std::make_unique<IntegerChunkSubChunk<IntegerIntegerSubChunk>>();
            case LayerIdSubChunk::kChunkId: return std::make_unique<LayerIdSubChunk>();
            case LayerSubChunk::kChunkId:
            case LayerSubChunk::kFolderChunkId: {
                auto layer = std::make_unique<LayerSubChunk>();
                layer->setChunkId(chunkId);
                return layer;
            }
            case AdjustmentLayerSubChunk::kChunkId: return std::make_unique<AdjustmentLayerSubChunk>();
            case AnimationSettingsSubChunk::kChunkId: return std::make_unique<AnimationSettingsSubChunk>();
            case MangaManuscriptShapeSubChunk::kChunkId: return std::make_unique<MangaManuscriptShapeSubChunk>();
            case MangaManuscriptSettingsSubChunk::kChunkId: return std::make_unique<MangaManuscriptSettingsSubChunk>();
            case FolderNodeSubChunk::kChunkId: return std::make_unique<FolderNodeSubChunk>();
            case ClipboardLayerDataChunk::kChunkId: return std::make_unique<ClipboardLayerDataChunk>();
            case VectorInfoChunk::kChunkId: return std::make_unique<VectorInfoChunk>();
            case UndoShapeSubChunk::kChunkId: return std::make_unique<UndoShapeSubChunk>();
            case UndoCacheChunk::kChunkId: return std::make_unique<UndoCacheChunk>();
            case StabilizationSubChunk::kChunkId: return std::make_unique<StabilizationSubChunk>();
            case ShapeParameterSubChunk::kChunkId: return std::make_unique<ShapeParameterSubChunk>();
            case MetaInfoChunk::kChunkId: return std::make_unique<MetaInfoChunk>();
            case SpecialSettingsSubChunk::kChunkId: return std::make_unique<SpecialSettingsSubChunk>();
            case ReferenceImageSubChunk::kChunkId: return std::make_unique<ReferenceImageSubChunk>();
            case FavoriteMaterialSubChunk::kChunkId: return std::make_unique<FavoriteMaterialSubChunk>();
            case MaterialHistorySubChunk::kChunkId: return std::make_unique<MaterialHistorySubChunk>();
            case ImageExportSettingsSubChunk::kChunkId: return std::make_unique<ImageExportSettingsSubChunk>();
            case MangaManuscriptPresetSubChunk::kChunkId: return std::make_unique<MangaManuscriptPresetSubChunk>();
            case PressureGraphSubChunk::kChunkId: return std::make_unique<PressureGraphSubChunk>();
            case EffectConfigurationSubChunk::kChunkId: return std::make_unique<EffectConfigurationSubChunk>();
            case GradationDataSubChunk::kChunkId: return std::make_unique<GradationDataSubChunk>();
            case GradationNodeSubChunk::kChunkId: return std::make_unique<GradationNodeSubChunk>();
            case FillParameterSubChunk::kChunkId: return std::make_unique<FillParameterSubChunk>();
            case ColorSubChunk::kChunkId: return std::make_unique<ColorSubChunk>();
            case ColorPaletteSetSubChunk::kChunkId: return std::make_unique<ColorPaletteSetSubChunk>();
            case CanvasFloatingWindowSettingSubChunk::kChunkId:
                return std::make_unique<CanvasFloatingWindowSettingSubChunk>();
            case CanvasFloatingWindowsSubChunk::kChunkId: return std::make_unique<CanvasFloatingWindowsSubChunk>();
            case CanvasSizeSubChunk::kChunkId: return std::make_unique<CanvasSizeSubChunk>();
            case CommandKeybindSubChunk::kChunkId: return std::make_unique<CommandKeybindSubChunk>();
            case CommandKeybindConfigurationSubChunk::kChunkId:
                return std::make_unique<CommandKeybindConfigurationSubChunk>();
            case AcquiredBrushPatternNoSubChunk::kChunkId: return std::make_unique<AcquiredBrushPatternNoSubChunk>();
            case ArtInfoSubChunk::kChunkId: return std::make_unique<ArtInfoSubChunk>();
            case AiExampleSettingsSubChunk::kChunkId: return std::make_unique<AiExampleSettingsSubChunk>();
            case GridSettingsSubChunk::kChunkId: return std::make_unique<GridSettingsSubChunk>();
            case UserAccountSubChunk::kChunkId: return std::make_unique<UserAccountSubChunk>();
            case FolderInfoSubChunk::kChunkId: return std::make_unique<FolderInfoSubChunk>();
            case FileInfoSubChunk::kChunkId: return std::make_unique<FileInfoSubChunk>();
            case FileListChunk::kChunkId: return std::make_unique<FileListChunk>();
            case BrushArrayChunk::kChunkId: return std::make_unique<BrushArrayChunk>();
            case BrushImageMetricsSubChunk::kChunkId: return std::make_unique<BrushImageMetricsSubChunk>();
            case BrushImageMetricsArrayChunk::kChunkId: return std::make_unique<BrushImageMetricsArrayChunk>();
            default: return EditRecordFactory().createChunk(chunkId);
        }
    }
};

// Records older than the artwork identifier get a new one on reading; the run gives them a
// fixed one so that the records after them are read too.
class FuzzUuidGenerator : public UuidGenerator {
public:
    brelo::String generateUuid() const override { return U"00000000-0000-4000-8000-000000000000"; }
};

// The image loaders allocate what a header may legally claim, up to 2 GB; the run decodes only
// images whose pixel block fits the fuzzer's memory limit with room to spare.
constexpr int64_t kMaxFuzzImagePixels = int64_t{1} << 20;

int64_t bigEndianAt(const Binary& image, int32_t offset) {
    if (offset + 4 > image.length) {
        return 0;
    }
    const uint8_t* p = image.data.get() + offset;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

int64_t littleEndianAt(const Binary& image, int32_t offset) {
    if (offset + 4 > image.length) {
        return 0;
    }
    const uint8_t* p = image.data.get() + offset;
    return static_cast<int32_t>(static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[1]) << 8 | p[0]);
}

bool fitsFuzzLimit(int64_t width, int64_t height) {
    if (width < 0) {
        width = -width;
    }
    if (height < 0) {
        height = -height;
    }
    return width == 0 || height <= kMaxFuzzImagePixels / width;
}

// The size the stored image claims in the header of its format.
bool imageFitsFuzzLimit(const Binary& image, int32_t format) {
    if (!image.hasData()) {
        return true;
    }
    switch (static_cast<brelo::ImageFormat>(format)) {
        case brelo::ImageFormat::Png: return fitsFuzzLimit(bigEndianAt(image, 16), bigEndianAt(image, 20));
        case brelo::ImageFormat::Jpeg:
            for (int32_t i = 0; i + 9 < image.length; ++i) {
                const uint8_t* p = image.data.get() + i;
                if (p[0] == 0xFF && p[1] >= 0xC0 && p[1] <= 0xCF && p[1] != 0xC4 && p[1] != 0xC8 && p[1] != 0xCC &&
                    !fitsFuzzLimit(p[5] << 8 | p[6], p[7] << 8 | p[8])) {
                    return false;
                }
            }
            return true;
        case brelo::ImageFormat::Bitmap: return fitsFuzzLimit(littleEndianAt(image, 18), littleEndianAt(image, 22));
        case brelo::ImageFormat::Raw: return fitsFuzzLimit(bigEndianAt(image, 4), bigEndianAt(image, 8));
        case brelo::ImageFormat::RlePng:
        case brelo::ImageFormat::RleTransparent:
        case brelo::ImageFormat::RleZero:
        case brelo::ImageFormat::RleBlack: return fitsFuzzLimit(bigEndianAt(image, 13), bigEndianAt(image, 17));
        default: return true;
    }
}

// Both decoders of an image record: into an image from the kept bytes, and straight from the
// record's bytes into a stream.
void decodeImageRecord(const ImageChunk& record, const ChunkOutputStream& written) {
    if (!imageFitsFuzzLimit(record.Image, record.Format)) {
        return;
    }
    brelo::PlainImageInner<true> image;
    record.decodeImage(1, 1, &image);
    int32_t cancelChecks = 0;
    const std::function<bool()> cancel = [&cancelChecks] { return ++cancelChecks > 4096; };
    ChunkInputStream in(new brelo::ByteArrayInputStream(written.getBuffer(), written.getLength()),
                        static_cast<int64_t>(written.getLength()));
    in.startChunk();
    ImageChunk direct;
    brelo::ByteArrayOutputStream rows;
    bool rowsFlipped = false;
    bool isEmpty = false;
    direct.deserializeImageDirect(in, &rows, &rowsFlipped, &isEmpty, &cancel);
    in.endChunk();
}

// The undo cache record's decoders and blank fill, as undo uses them.
void decodeUndoCacheRecord(const UndoCacheChunk& record, const ChunkOutputStream& written) {
    if (!imageFitsFuzzLimit(record.Image, record.Format) || !fitsFuzzLimit(record.ImageWidth, record.ImageHeight)) {
        return;
    }
    brelo::PlainImageInner<true> image;
    record.decodeImage(&image);
    record.fillBlankImage(&image);
    int32_t cancelChecks = 0;
    const std::function<bool()> cancel = [&cancelChecks] { return ++cancelChecks > 4096; };
    ChunkInputStream in(new brelo::ByteArrayInputStream(written.getBuffer(), written.getLength()),
                        static_cast<int64_t>(written.getLength()));
    in.startChunk();
    UndoCacheChunk direct;
    brelo::ByteArrayOutputStream rows;
    bool rowsFlipped = false;
    bool isEmpty = false;
    direct.deserializeImageDirect(in, &rows, &rowsFlipped, &isEmpty, &cancel);
    in.endChunk();
}

}  // namespace

// The input is a drawing file's record stream: each record is created by its id, read,
// dumped and written again; unknown records are skipped as the file reader skips them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As a paste of the private clipboard format would read the same bytes.
    try {
        ClipboardLayerDataChunk::fromClipboardData(data, size);
    } catch (const brelo::Exception&) {
    }
    // As a reader of the art information's unframed form would read them.
    try {
        brelo::DataInputStream artInfoIn(new brelo::ByteArrayInputStream(data, static_cast<int32_t>(size)));
        ArtInfoSubChunk().readFromDataStream(artInfoIn);
    } catch (const brelo::Exception&) {
    }
    static const bool uuidInstalled = [] {
        UuidGenerator::install(std::make_shared<FuzzUuidGenerator>());
        EditRecordFactory::install();
        return true;
    }();
    (void)uuidInstalled;
    const FuzzRecordFactory factory;
    // Files of single records begin with their tag; their records follow as in any stream.
    if (size >= 4 && data[0] == 'K' && data[1] == 'W' && data[2] == 'F' && data[3] == 'L') {
        data += 4;
        size -= 4;
    } else if (size >= 5 && data[0] == 'K' && data[1] == 'W' && data[2] == 'B' && data[3] == 'I' && data[4] == 'M') {
        data += 5;
        size -= 5;
    }
    ChunkInputStream in(new brelo::ByteArrayInputStream(data, static_cast<int32_t>(size)),
                        static_cast<int64_t>(size));
    try {
        while (in.canRead(12)) {
            const int32_t id = in.startChunk();
            std::unique_ptr<Chunk> record = factory.createChunk(id);
            if (record) {
                record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                if (id == BrushArrayChunk::kChunkId) {
                    // A stored array is upgraded as its manager does after loading it.
                    auto& array = static_cast<BrushArrayChunk&>(*record);
                    array.upgradeVersion(static_cast<int32_t>(array.SelectedBrushId & 3));
                }
                record->toString();
                record->toShortString();
                ChunkOutputStream out;
                record->serialize(out);
                if (id == ImageChunk::kChunkId) {
                    try {
                        decodeImageRecord(static_cast<const ImageChunk&>(*record), out);
                    } catch (const brelo::Exception&) {
                        // A damaged stored image ends here; the records after it are still read.
                    }
                }
                if (id == UndoCacheChunk::kChunkId) {
                    try {
                        decodeUndoCacheRecord(static_cast<const UndoCacheChunk&>(*record), out);
                    } catch (const brelo::Exception&) {
                        // As for image records.
                    }
                }
            }
            in.endChunk();
        }
    } catch (const brelo::Exception&) {
        // Damaged and truncated records end here, as they must.
    }
    return 0;
}
