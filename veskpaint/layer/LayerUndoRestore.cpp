#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"

// Undo and redo put the images of the undo cache back; worker threads reach the pixels
// through the layer's main-thread tasks.
namespace veskpaint {

namespace {

bool isImageType(int32_t type) { return type >= 0 && type <= 15 && type != 4 && type != 5 && type != 6 && type != 9 && type != 10; }
bool isClearWhenEmptyType(int32_t type) { return type == 7 || type == 8 || type == 11 || type == 12 || type == 13; }
bool isDifferenceType(int32_t type) { return type == 2 || type == 3 || type == 14 || type == 15; }

brelo::Color colorFromBigEndian(int32_t value) {
    const auto word = static_cast<uint32_t>(value);
    return brelo::Color(static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16),
                        static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word));
}

// Waits for the call on the main thread; a call that cannot be queued is an error of the
// caller's setup, not of the record.
void dispatch(Layer* layer, int what, std::unique_ptr<Layer::TaskParameter> parameter, bool wait) {
    brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
    if (threads == nullptr) {
        throw brelo::Exception(Layer::kMissingStateCode, U"[Layer] no main thread for the task.");
    }
    Layer::TaskParameter* raw = parameter.release();
    if (!threads->dispatchMainThreadTask(layer, what, raw, wait, false) && wait) {
        // Withdrawn before it ran: the task did not take the parameter.
        delete raw;
    }
}

}  // namespace

void Layer::runTask(int what, void* parameter) {
    std::unique_ptr<TaskParameter> task(static_cast<TaskParameter*>(parameter));
    switch (what) {
        case kTaskWritePixels:
            if (task != nullptr && task->pixels != nullptr) {
                writeSubPixels(brelo::Rectangle(0.0f, 0.0f, width, height), task->pixels.get());
                updateIsAllClear();
            }
            break;
        case kTaskReadSubPixels:
            if (task != nullptr) {
                readSubPixelsToBuffer(task->rectangle, task->pixels.get(), task->length);
            }
            // The poster keeps the parameter and reads the pixels from it.
            task.release();
            break;
        case kTaskReadPixels:
            if (task != nullptr) {
                readSubPixelsToBuffer(brelo::Rectangle(0.0f, 0.0f, width, height), task->pixels.get(), task->length);
            }
            task.release();
            break;
        case kTaskWriteSubPixels:
            if (task != nullptr && task->pixels == nullptr && task->isAllClear) {
                clear();
            } else if (task != nullptr) {
                writeSubPixelsWithAllClear(task->rectangle, task->pixels.get(), task->isAllClear);
            }
            break;
        case kTaskRestoreImage:
            if (task != nullptr) {
                restoreImage(task->isAllClear, task->rectangle, task->sourceRectangle, std::move(task->pixels));
            }
            break;
        case kTaskInvertHorizontal:
            invertHorizontal(2);
            if (manager != nullptr) {
                manager->getTemporaryLayer()->clear();
            }
            break;
        case kTaskInvertVertical:
            invertVertical(2);
            if (manager != nullptr) {
                manager->getTemporaryLayer()->clear();
            }
            break;
        case kTaskInvertColor: invertColor(); break;
        case kTaskCompress:
            if (task != nullptr) {
                compressWithBlockSize(brelo::Vector(task->value1, task->value2));
            }
            break;
        default: break;
    }
}

void Layer::invertHorizontal(int32_t) {
    if (!hasPixels()) {
        return;
    }
    const brelo::Rectangle whole(0.0f, 0.0f, width, height);
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(whole);
    const bool clear = getIsAllClear();
    image->reverseColumns();
    writeSubPixelsWithAllClear(whole, image->pixels, clear);
}

void Layer::invertVertical(int32_t) {
    if (!hasPixels()) {
        return;
    }
    const brelo::Rectangle whole(0.0f, 0.0f, width, height);
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(whole);
    const bool clear = getIsAllClear();
    image->reverseRows();
    writeSubPixelsWithAllClear(whole, image->pixels, clear);
}

void Layer::invertColor() {
    if (!hasPixels()) {
        return;
    }
    const brelo::Rectangle whole(0.0f, 0.0f, width, height);
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(whole);
    const bool clear = getIsAllClear();
    image->invertRgb();
    writeSubPixelsWithAllClear(whole, image->pixels, clear);
}

void Layer::restoreFromUndoCache(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread) {
    if (record == nullptr) {
        return;
    }
    const int32_t type = record->Type;
    if (isImageType(type)) {
        restoreFromUndoCacheChunk(record, isUndo, onWorkerThread);
    } else if (type == 4 || type == 9) {
        restoreFromUndoCacheChunkInvertHorizontal(record, isUndo, onWorkerThread);
        if (manager != nullptr && !onWorkerThread) {
            manager->getTemporaryLayer()->clear();
        }
    } else if (type == 5 || type == 10) {
        restoreFromUndoCacheChunkInvertVertical(record, isUndo, onWorkerThread);
        if (manager != nullptr && !onWorkerThread) {
            manager->getTemporaryLayer()->clear();
        }
    } else if (type == 6) {
        restoreFromUndoCacheChunkInvertColor(record, isUndo, onWorkerThread);
    }
    // Layers are kept at full size; boxing again has nothing to shrink.
}

void Layer::restoreFromUndoCacheChunk(const UndoCacheChunk* record, bool isUndo, bool onWorkerThread) {
    if (record == nullptr || !isImageType(record->Type)) {
        return;
    }
    const int32_t type = record->Type;
    const bool hasData = record->Image.hasData() && record->Image.length > 0;
    if (isClearWhenEmptyType(type) && !hasData) {
        if (onWorkerThread) {
            // A write without pixels that leaves the layer all clear is a clear.
            auto task = std::make_unique<TaskParameter>();
            task->isAllClear = true;
            dispatch(this, kTaskWriteSubPixels, std::move(task), false);
        } else {
            clear();
        }
        return;
    }
    // A record without pixels stands for a blank of its stated size: a size beyond the layer
    // would only allocate memory before failing.
    if (!hasData && (static_cast<float>(record->ImageWidth) > width || static_cast<float>(record->ImageHeight) > height)) {
        throw brelo::Exception(kInvalidRecordCode, U"The undo image does not lie inside the layer.");
    }
    brelo::PlainImageInner<true> image;
    // A record whose image cannot be read would leave undo silently incomplete.
    if (!record->decodeImage(&image)) {
        throw brelo::Exception(kInvalidRecordCode, U"The undo image cannot be decoded.");
    }
    if (image.format != brelo::PixelDataFormat::RGBA8bit) {
        throw brelo::Exception(kFormatMismatchCode, U"The pixel data format does not match the expected format.");
    }
    if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
        return;
    }
    brelo::Rectangle area(record->BoundingBoxX, record->BoundingBoxY, static_cast<float>(image.width),
                          static_cast<float>(image.height));
    // An area outside the layer would write past the texture or read past the image.
    if (!brelo::Rectangle(0.0f, 0.0f, width, height).containsRectangle(area) ||
        area.x != static_cast<float>(static_cast<int32_t>(area.x)) ||
        area.y != static_cast<float>(static_cast<int32_t>(area.y))) {
        throw brelo::Exception(kInvalidRecordCode, U"The undo image does not lie inside the layer.");
    }
    const int64_t length = static_cast<int64_t>(image.width) * image.height * 4;
    std::unique_ptr<uint8_t[]> data;
    if (isDifferenceType(type)) {
        brelo::PlainImageInner<true> current(image.width, image.height, brelo::PixelDataFormat::RGBA8bit);
        if (onWorkerThread) {
            auto read = std::make_unique<TaskParameter>();
            read->rectangle = area;
            read->length = length;
            read->pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(length));
            TaskParameter* raw = read.get();
            brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
            if (threads == nullptr || !threads->dispatchMainThreadTask(this, kTaskReadSubPixels, raw, true, false)) {
                return;
            }
            std::memcpy(current.pixels, raw->pixels.get(), static_cast<size_t>(length));
        } else {
            readSubPixelsToBuffer(area, current.pixels, length);
        }
        image.xorInto(0, 0, getSwapOutType(), &current);
        data.reset(current.pixels);
        current.pixels = nullptr;
    } else {
        data.reset(image.pixels);
        image.pixels = nullptr;
    }
    const bool isAllClear = isUndo ? record->IsLayerAllClear : record->IsLayerAllClearAfter;
    if (onWorkerThread) {
        auto write = std::make_unique<TaskParameter>();
        write->pixels = std::move(data);
        write->length = length;
        write->isAllClear = isAllClear;
        write->rectangle = area;
        dispatch(this, kTaskWriteSubPixels, std::move(write), false);
    } else {
        writeSubPixelsWithAllClear(area, data.get(), isAllClear);
    }
}

void Layer::restoreFromUndoCacheChunkInvertHorizontal(const UndoCacheChunk* record, bool, bool onWorkerThread) {
    if (record == nullptr || (record->Type != 4 && record->Type != 9)) {
        return;
    }
    if (onWorkerThread) {
        dispatch(this, kTaskInvertHorizontal, nullptr, true);
    } else {
        invertHorizontal(2);
    }
}

void Layer::restoreFromUndoCacheChunkInvertVertical(const UndoCacheChunk* record, bool, bool onWorkerThread) {
    if (record == nullptr || (record->Type != 5 && record->Type != 10)) {
        return;
    }
    if (onWorkerThread) {
        dispatch(this, kTaskInvertVertical, nullptr, true);
    } else {
        invertVertical(2);
    }
}

void Layer::restoreFromUndoCacheChunkInvertColor(const UndoCacheChunk* record, bool, bool onWorkerThread) {
    if (record == nullptr || record->Type != 6) {
        return;
    }
    if (onWorkerThread) {
        dispatch(this, kTaskInvertColor, nullptr, true);
    } else {
        invertColor();
    }
}

void Layer::restoreStateFromUndoCacheChunk(const UndoCacheChunk* undoRecord) {
    if (undoRecord == nullptr || undoRecord->getLayers() == nullptr ||
        (getLayerId() != kDrawingLayerId && getLayerId() != kTemporaryLayerId)) {
        return;
    }
    const LayerSubChunk& stored = *undoRecord->getLayers();
    setOperator(stored.Operator);
    record.Flag2 = (record.Flag2 & ~kFlag2OpaqueFormat) | (stored.Flag2 & kFlag2OpaqueFormat);
    options &= ~kOptionNoAlphaMask;
    refreshFramebufferColorParameters();
    if ((stored.Flag2 & kFlag2RecordIntegers) != 0) {
        record.Integer0 = stored.Integer0;
        if (stored.Integer0 != 5) {
            record.Integer1 = stored.Integer1;
        }
    } else {
        setFirstColor(colorFromBigEndian(stored.Integer0));
        setSecondColor(colorFromBigEndian(stored.Integer1));
    }
    record.Flag2 = (record.Flag2 & ~LayerSubChunk::kFlag2ColorModeMask) | (stored.Flag2 & LayerSubChunk::kFlag2ColorModeMask);
    record.Flag2 = (record.Flag2 & ~kFlag2RecordIntegers) | (stored.Flag2 & kFlag2RecordIntegers);
    refreshFramebufferColorParameters();
    const uint8_t placed = LayerSubChunk::kFlagPlacedBlack | LayerSubChunk::kFlagPlacedWhite;
    if ((record.Flag & placed) != (stored.Flag & placed)) {
        record.Flag = static_cast<uint8_t>((record.Flag & ~placed) | (stored.Flag & placed));
        refreshFramebufferColorParameters();
    }
    setIsVisible((stored.Flag & LayerSubChunk::kFlagVisible) != 0);
}

void Layer::restoreFromLayerSubChunk(const LayerSubChunk& value) {
    record.LayerID = value.LayerID;
    if (manager != nullptr && value.LayerID >= 0) {
        manager->updateNextLayerId(value.LayerID);
    }
    const bool visible = (value.Flag & LayerSubChunk::kFlagVisible) != 0;
    if (!isSelectionLayer() || visible) {
        setIsVisible(visible);
    }
    const bool clipping = (value.Flag & LayerSubChunk::kFlagClipping) != 0;
    if (clipping != getIsClipping()) {
        if (!clipping) {
            if (Layer* base = getClippingBaseLayer()) {
                base->markBoundingBoxChanged();
            }
        }
        setIsClipping(clipping);
        if (clipping) {
            if (Layer* base = getClippingBaseLayer()) {
                base->markBoundingBoxChanged();
            }
        }
        markBoundingBoxChanged();
        LayerFolder* parent = getParentFolder();
        record.ParentId = parent != nullptr ? parent->getLayerId() : LayerSubChunk::kNoLayer;
    }
    setIsAlphaLocked((value.Flag & LayerSubChunk::kFlagAlphaLocked) != 0);
    if (value.Alpha != record.Alpha) {
        setAlpha(value.Alpha);
        markBoundingBoxChanged();
    }
    setOperator(value.Operator);
    record.SourceLayerID = value.SourceLayerID;
    record.LayerName = value.LayerName;
    record.Integer0 = value.Integer0;
    record.Integer1 = value.Integer1;
}

}  // namespace veskpaint
