#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"
#include "brelo/io/FileUtil.h"
#include "veskpaint/vectorfile/ArtFileLocator.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

enum RecoveryFile : int { kHead = 1, kTemporaryHead = 2, kZero = 4, kOne = 8, kHeadBackup = 16, kZeroBackup = 32, kOneBackup = 64 };

void createEmptyFile(const brelo::String& path) {
    brelo::FileOutputStream out{path};
    out.close();
}

constexpr int32_t kVectorLayerMask = LayerSubChunk::kFlagTextLayer | LayerSubChunk::kFlagFrameLayer | LayerSubChunk::kFlagShapeLayer;

bool isUndoPoint(int32_t type) {
    switch (static_cast<UndoImageType>(type)) {
        case UndoImageType::CanUndo:
        case UndoImageType::CanUndoDifference:
        case UndoImageType::InvertHorizontal:
        case UndoImageType::InvertVertical:
        case UndoImageType::InvertColor:
        case UndoImageType::CanUndoFull:
        case UndoImageType::InvertHorizontalAll:
        case UndoImageType::InvertVerticalAll:
        case UndoImageType::CanUndoShape:
        case UndoImageType::Rasterize:
        case UndoImageType::CanUndoShapeDifference: return true;
        default: return false;
    }
}

bool isReplacing(int32_t type) {
    switch (static_cast<UndoImageType>(type)) {
        case UndoImageType::Normal:
        case UndoImageType::CanUndo:
        case UndoImageType::NormalFull:
        case UndoImageType::CanUndoFull:
        case UndoImageType::NormalShape:
        case UndoImageType::CanUndoShape:
        case UndoImageType::Rasterize: return true;
        default: return false;
    }
}

bool isDifference(int32_t type) {
    switch (static_cast<UndoImageType>(type)) {
        case UndoImageType::Difference:
        case UndoImageType::CanUndoDifference:
        case UndoImageType::NormalShapeDifference:
        case UndoImageType::CanUndoShapeDifference: return true;
        default: return false;
    }
}

int32_t toInt32OrLowest(float value) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

uint32_t pixelAt(const uint8_t* bytes) {
    uint32_t value = 0;
    std::memcpy(&value, bytes, 4);
    return value;
}

void mirrorRows(brelo::PlainImageInner<true>& image) {
    uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    for (int32_t row = 0; row < image.height; ++row) {
        uint8_t* line = pixels + static_cast<size_t>(row) * image.width * 4;
        for (int32_t left = 0, right = image.width - 1; left < right; ++left, --right) {
            uint8_t swap[4];
            std::memcpy(swap, line + left * 4, 4);
            std::memcpy(line + left * 4, line + right * 4, 4);
            std::memcpy(line + right * 4, swap, 4);
        }
    }
}

// Applies an exclusive-or patch at (x, y), y counted from the top like copyFrom; a patch
// that does not fit is skipped. Mode 0 and 1 say what a transparent pixel becomes.
void applyDifference(brelo::PlainImageInner<true>& target, const brelo::PlainImageInner<true>& patch, int32_t x, int32_t y,
                     int32_t mode) {
    if (x < 0 || y < 0 || x + patch.width > target.width || y + patch.height > target.height) {
        return;
    }
    uint8_t* to = target.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const uint8_t* from = patch.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    for (int32_t row = 0; row < patch.height; ++row) {
        // Rows are stored from the bottom.
        const int32_t targetRow = target.height - 1 - (y + (patch.height - 1 - row));
        for (int32_t column = 0; column < patch.width; ++column) {
            uint8_t* t = to + (static_cast<size_t>(targetRow) * target.width + x + column) * 4;
            const uint32_t d = pixelAt(from + (static_cast<size_t>(row) * patch.width + column) * 4);
            const uint32_t value = pixelAt(t);
            uint32_t result = value ^ d;
            if (t[3] == 0 && mode == 1) {
                result = d;
            } else if (t[3] == 0 && mode == 0) {
                result = 0x00FFFFFFu ^ d;
            }
            std::memcpy(t, &result, 4);
        }
    }
}

void fillTransparent(brelo::PlainImageInner<true>& image, int32_t format) {
    if (format == 6) {
        image.fillRgba(0, 0, 0, 0);
    } else {
        image.fillRgba(255, 255, 255, 0);
    }
}

}  // namespace

bool UndoCacheFile::isVectorLayerRecord(const UndoCacheChunk& record) {
    if (const LayerSubChunk* layer = record.getLayers()) {
        return (layer->Flag & kVectorLayerMask) != 0;
    }
    return !record.Shapes.empty();
}

void UndoCacheFile::compact() {
    if (undoLimitListener != nullptr && !undoLimitListener->isUndoRedoIdle()) {
        return;
    }
    if (lengthOf(getLatterFile()) == 0) {
        return;
    }
    const double result = compactMain();
    if (undoLimitListener != nullptr) {
        undoLimitListener->setUndoLimitTime(result);
    }
}

double UndoCacheFile::getLatterFirstUndoTime() {
    VectorFile* latter = getLatterFile();
    double result = std::numeric_limits<double>::max();
    if (lengthOf(latter) == 0) {
        return result;
    }
    const int64_t remembered = latter->getFilePosition();
    latter->moveChunkPositionTop();
    while (true) {
        const auto* record = dynamic_cast<const UndoCacheChunk*>(latter->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true));
        if (record == nullptr) {
            const int64_t at = latter->getFilePosition();
            latter->setFilePosition(remembered);
            throw brelo::Exception(kNoRecord, brelo::String(U"Latter at ") + brelo::String::fromUtf8Text(std::to_string(at)) +
                                                  U" / " + brelo::String::fromUtf8Text(std::to_string(lengthOf(latter))) +
                                                  U" bytes. (3)");
        }
        if (isUndoPoint(record->Type)) {
            result = record->getOperationTime();
            break;
        }
        if (latter->isPointingLastChunk()) {
            break;
        }
        latter->forwardToNextChunk();
    }
    latter->setFilePosition(remembered);
    return result;
}

void UndoCacheFile::extractBase(double latterFirstUndoTime, PositionMap& imageBase, PositionMap& shapeBase,
                                std::unordered_map<int32_t, double>& lastTime, int64_t* firstKeep) {
    const int64_t boundary = lengthOf(headFile.get()) + lengthOf(getFormerFile());
    if (boundary == 0) {
        return;
    }
    position = boundary;
    while (true) {
        const UndoCacheChunk* record = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, false, U"[UCF::extractBase]");
        const double t = record->getOperationTime();
        const int32_t layer = record->LayerID;
        if (t == latterFirstUndoTime) {
            *firstKeep = std::min(*firstKeep, position);
        } else if (t < latterFirstUndoTime) {
            auto last = lastTime.find(layer);
            if (last == lastTime.end()) {
                lastTime.emplace(layer, t);
            } else {
                last->second = std::max(last->second, t);
            }
            if (imageBase.find(layer) == imageBase.end() && isBaseRecord(*record)) {
                imageBase.emplace(layer, position);
            }
            if (shapeBase.find(layer) == shapeBase.end() &&
                (!isVectorLayerRecord(*record) || UndoCacheChunk::isFullShapeType(static_cast<UndoShapeType>(record->ShapeInfoType)))) {
                shapeBase.emplace(layer, position);
            }
        }
        if (isPointingFirstChunk()) {
            break;
        }
        backPosition();
    }
}

std::unique_ptr<brelo::PlainImageInner<true>> UndoCacheFile::readRecordImage(const UndoCacheChunk& record, const brelo::String& tag,
                                                                            bool* rowsReversed) {
    brelo::ByteArrayOutputStream out;
    bool empty = false;
    getCurrentChunkImageDirect(&out, rowsReversed, &empty, tag);
    auto image = std::make_unique<brelo::PlainImageInner<true>>(record.ImageWidth, record.ImageHeight, brelo::PixelDataFormat::RGBA8bit);
    if (empty) {
        fillTransparent(*image, record.Format);
        return image;
    }
    const int32_t count = std::min(out.getLength(), image->getByteLength());
    if (count > 0) {
        std::memcpy(image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit), out.getBuffer(), static_cast<size_t>(count));
    }
    return image;
}

std::unique_ptr<brelo::PlainImageInner<true>> UndoCacheFile::getBaseImage(int32_t layerId, int64_t at,
                                                                         std::unique_ptr<UndoCacheChunk>& record) {
    position = at;
    record = takeCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[UCF::compactMain] search image base");
    if (record->getLayers() == nullptr) {
        auto layer = std::make_unique<LayerSubChunk>();
        layer->LayerID = layerId;
        if (!record->Shapes.empty()) {
            layer->setKindShape();
        }
        record->setLayers(std::move(layer));
    }
    bool reversed = false;
    std::unique_ptr<brelo::PlainImageInner<true>> image = readRecordImage(*record, U"[UCF::compactMain] get base image", &reversed);
    if (reversed) {
        image->reverseRows();
    }
    if (record->Format == 4) {
        record->setFormatForType(UndoImageType::NormalFull, 0);
    }
    return image;
}

void UndoCacheFile::composeUndoCacheImage(UndoCacheChunk* base, UndoCacheChunk* record, brelo::PlainImageInner<true>* recordImage,
                                          brelo::PlainImageInner<true>* baseImage) {
    if (base == nullptr || record == nullptr || baseImage == nullptr || base->LayerID != record->LayerID ||
        !isBaseRecord(*base) || isVectorLayerRecord(*base) != isVectorLayerRecord(*record)) {
        return;
    }
    switch (static_cast<UndoImageType>(record->Type)) {
        case UndoImageType::InvertHorizontal:
        case UndoImageType::InvertHorizontalAll: mirrorRows(*baseImage); break;
        case UndoImageType::InvertVertical:
        case UndoImageType::InvertVerticalAll: baseImage->reverseRows(); break;
        case UndoImageType::InvertColor:
            if (base->LayerID < 0) {
                baseImage->invertAlpha();
            } else {
                baseImage->invertRgb();
            }
            break;
        default:
            if (recordImage != nullptr && !isBaseRecord(*record)) {
                const int32_t x = toInt32OrLowest(record->BoundingBoxX);
                const int32_t boxY = toInt32OrLowest(record->BoundingBoxY);
                const int32_t y = boxY == std::numeric_limits<int32_t>::min()
                                      ? boxY
                                      : baseImage->height - (recordImage->height + boxY);
                if (isReplacing(record->Type)) {
                    baseImage->copyFrom(x, y, *recordImage, 0, 0, recordImage->width, recordImage->height);
                } else if (isDifference(record->Type)) {
                    const int32_t mode = base->Format >= 0 && base->Format <= 5 ? 0 : base->Format == 7 ? 1 : 2;
                    applyDifference(*baseImage, *recordImage, x, y, mode);
                }
            }
            break;
    }
    base->setOperationTime(std::max(base->getOperationTime(), record->getOperationTime()));
    if (const LayerSubChunk* layer = record->getLayers()) {
        base->setLayers(std::make_unique<LayerSubChunk>(*layer));
    }
}

void UndoCacheFile::composeUndoCacheShapes(UndoCacheChunk* base, UndoCacheChunk* record) {
    if (base == nullptr || record == nullptr || base->LayerID != record->LayerID || !isVectorLayerRecord(*base) ||
        !UndoCacheChunk::isFullShapeType(static_cast<UndoShapeType>(base->ShapeInfoType)) || base->getUndoShape() == nullptr ||
        record->getUndoShape() == nullptr) {
        return;
    }
    UndoShapeSubChunk& target = *base->getUndoShape();
    const UndoShapeSubChunk& source = *record->getUndoShape();
    if (UndoCacheChunk::isFullShapeType(static_cast<UndoShapeType>(record->ShapeInfoType))) {
        target.shapes.clear();
        source.copyShapesTo(&target.shapes);
        target.shapeStates.clear();
        source.copyShapeStatesTo(&target.shapeStates);
    }
}

double UndoCacheFile::compactMain() {
    const double latterFirstUndoTime = getLatterFirstUndoTime();
    PositionMap imageBase;
    PositionMap shapeBase;
    std::unordered_map<int32_t, double> lastTime;
    int64_t firstKeep = std::numeric_limits<int64_t>::max();
    extractBase(latterFirstUndoTime, imageBase, shapeBase, lastTime, &firstKeep);
    std::vector<std::pair<double, int32_t>> order;
    for (const auto& entry : lastTime) {
        order.emplace_back(entry.second, entry.first);
    }
    std::sort(order.begin(), order.end());
    const int64_t boundary = lengthOf(headFile.get()) + lengthOf(getFormerFile());
    const brelo::String newHeadPath = getPartPath(U"Head", true);
    double result = std::numeric_limits<double>::lowest();
    {
        VectorFile newHead(newHeadPath, true);
        newHead.clearAll();
        for (const auto& entry : order) {
            const int32_t layer = entry.second;
            auto image = imageBase.find(layer);
            auto shape = shapeBase.find(layer);
            if (image == imageBase.end() || shape == shapeBase.end()) {
                continue;
            }
            const int64_t b = image->second;
            const int64_t c = shape->second;
            std::unique_ptr<UndoCacheChunk> base;
            std::unique_ptr<brelo::PlainImageInner<true>> pixels = getBaseImage(layer, b, base);
            position = c;
            std::unique_ptr<UndoCacheChunk> shapeRecord =
                takeCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"[UCF::compactMain] search shape base");
            const bool vector = isVectorLayerRecord(*shapeRecord);
            base->setUndoShape(vector ? std::make_unique<UndoShapeSubChunk>() : nullptr);
            base->ShapeInfoType = vector ? static_cast<int32_t>(UndoShapeType::Full) : 0;
            composeUndoCacheShapes(base.get(), shapeRecord.get());
            position = std::min(b, c);
            forwardPosition();
            const int64_t total = getTotalLength();
            while (position <= boundary) {
                std::unique_ptr<UndoCacheChunk> record =
                    takeCurrentChunk(ChunkReadStopPositionType::StopBeforeData, false, U"[UCF::compactMain] compose loop (0)");
                if (record->LayerID == layer) {
                    if (record->getOperationTime() >= latterFirstUndoTime) {
                        break;
                    }
                    if (b < position) {
                        std::unique_ptr<brelo::PlainImageInner<true>> patch;
                        if (record->ImageWidth >= 1 && record->ImageHeight >= 1) {
                            bool reversed = false;
                            patch = readRecordImage(*record, U"[UCF::compactMain] (1)", &reversed);
                        }
                        composeUndoCacheImage(base.get(), record.get(), patch.get(), pixels.get());
                    }
                    if (c < position) {
                        composeUndoCacheShapes(base.get(), record.get());
                    }
                }
                if (position >= total) {
                    break;
                }
                const int64_t before = position;
                forwardPosition();
                if (position > boundary || position == before) {
                    break;
                }
            }
            base->Flag = 0;
            base->Type = static_cast<int32_t>(UndoImageType::NormalFull);
            base->ShapeInfoType = isVectorLayerRecord(*base) ? static_cast<int32_t>(UndoShapeType::Full) : 0;
            newHead.addUndoCacheChunkDirect(base.get(), *pixels);
            result = std::max(result, base->getOperationTime());
        }
        if (firstKeep != std::numeric_limits<int64_t>::max()) {
            position = firstKeep;
            while (position <= boundary) {
                std::unique_ptr<UndoCacheChunk> record =
                    takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true, U"[UCF::compactMain] copy left uccs");
                newHead.addUndoCacheChunkDirect(record.get());
                const int64_t before = position;
                forwardPosition();
                if (position == before) {
                    break;
                }
            }
        }
    }
    replaceFilesAfterCompaction(newHeadPath);
    position = lengthOf(headFile.get()) + lengthOf(zeroFile.get());
    createUpdateIsBaseTop();
    return result;
}

void UndoCacheFile::replaceFilesAfterCompaction(const brelo::String& newHeadPath) {
    const brelo::String h = getPartPath(U"Head", false);
    const brelo::String z = getPartPath(U"0", false);
    const brelo::String o = getPartPath(U"1", false);
    const brelo::String hb = h + U".gb";
    const brelo::String zb = z + U".gb";
    for (std::unique_ptr<VectorFile>* file : {&headFile, &zeroFile, &oneFile}) {
        (*file)->setRemoveFileOnDestroy(false);
        file->reset();
    }
    brelo::FileUtil::moveItem(h, hb);
    brelo::FileUtil::moveItem(newHeadPath, h);
    brelo::FileUtil::moveItem(z, zb);
    brelo::FileUtil::moveItem(o, z);
    headFile = std::make_unique<VectorFile>(h, false);
    zeroFile = std::make_unique<VectorFile>(z, false);
    oneFile = std::make_unique<VectorFile>(o, false);
    for (VectorFile* file : {headFile.get(), zeroFile.get(), oneFile.get()}) {
        file->setRemoveFileOnDestroy(true);
    }
    oneFile->clearAll();
    zeroFile->moveChunkPositionLast();
    headFile->moveChunkPositionLast();
    brelo::FileUtil::removeItem(hb);
    brelo::FileUtil::removeItem(zb);
}

void UndoCacheFile::recoverInterruptedCompaction(ArtFileLocator* tool, const brelo::File& artFolder, int32_t, const brelo::String& name,
                                                 int32_t cacheVersion) {
    if (tool == nullptr || cacheVersion < 5) {
        return;
    }
    const brelo::String h = tool->getUndoCacheFilePath(artFolder, name, U"Head", cacheVersion, false);
    const brelo::String t = tool->getUndoCacheFilePath(artFolder, name, U"Head", cacheVersion, true);
    const brelo::String z = tool->getUndoCacheFilePath(artFolder, name, U"0", cacheVersion, false);
    const brelo::String o = tool->getUndoCacheFilePath(artFolder, name, U"1", cacheVersion, false);
    if (h.empty() || z.empty() || o.empty()) {
        return;
    }
    const brelo::String hb = h + U".gb";
    const brelo::String zb = z + U".gb";
    const brelo::String ob = o + U".gb";
    int present = 0;
    const std::pair<const brelo::String*, int> files[] = {{&h, kHead},       {&t, kTemporaryHead}, {&z, kZero},     {&o, kOne},
                                                          {&hb, kHeadBackup}, {&zb, kZeroBackup},   {&ob, kOneBackup}};
    for (const auto& file : files) {
        if (brelo::FileUtil::exists(*file.first)) {
            present |= file.second;
        }
    }
    // The one-file backup plays no part in choosing the row; it is only removed.
    switch (present & ~kOneBackup) {
        case kZero | kOne | kTemporaryHead | kHeadBackup:
            brelo::FileUtil::moveItem(t, h);
            brelo::FileUtil::removeItem(z);
            brelo::FileUtil::moveItem(o, z);
            createEmptyFile(o);
            break;
        case kHead | kZero | kOne | kHeadBackup:
            brelo::FileUtil::removeItem(z);
            brelo::FileUtil::moveItem(o, z);
            createEmptyFile(o);
            break;
        case kHead | kOne | kHeadBackup | kZeroBackup:
            brelo::FileUtil::moveItem(o, z);
            createEmptyFile(o);
            break;
        case kHead | kZero | kHeadBackup | kZeroBackup:
            createEmptyFile(o);
            break;
        case kHead | kZero | kOne | kHeadBackup | kZeroBackup:
        case kHead | kZero | kOne | kZeroBackup:
            brelo::FileUtil::removeItem(o);
            createEmptyFile(o);
            break;
        default:
            break;
    }
    for (const brelo::String* backup : {&hb, &zb, &ob}) {
        if (brelo::FileUtil::exists(*backup)) {
            brelo::FileUtil::removeItem(*backup);
        }
    }
}

}  // namespace veskpaint
