#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brelo/clipboard/ClipboardData.h"
#include "brelo/clipboard/ClipboardDataBuffer.h"
#include "brelo/clipboard/ClipboardDataImage.h"
#include "brelo/clipboard/ClipboardDataText.h"
#include "brelo/engine/Exception.h"
#include "brelo/image/ImageResampler.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ClipboardLayerDataChunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerImageStore.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/LayerPasteListener.h"

// Copying layers to the clipboard and pasting them back.
namespace veskpaint {

namespace {

using Image = brelo::PlainImageInner<true>;

const char32_t* const kFormatMismatch = U"The pixel data format does not match the expected format.";

bool sameText(const brelo::String& a, const char32_t* b) { return a == brelo::String(b); }

}  // namespace

bool Layer::saveToClipboard(std::unique_ptr<brelo::ClipboardData>) { return false; }

void Layer::getClipboardDataImage(std::unique_ptr<Image> image, uint16_t flags,
                                  std::vector<std::unique_ptr<brelo::ClipboardData>>& items) {
    auto item = std::make_unique<brelo::ClipboardDataImage>(brelo::ClipboardDataImage::kImageTypeIdentifier);
    item->setImage(std::move(image), flags);
    items.push_back(std::move(item));
}

void Layer::getClipboardDataText(const std::vector<brelo::String>& lines,
                                 std::vector<std::unique_ptr<brelo::ClipboardData>>& items) {
    if (lines.empty()) {
        return;
    }
    auto text = std::make_unique<brelo::String>();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text->append(U"\n");
        }
        text->append(lines[i]);
    }
    auto item = std::make_unique<brelo::ClipboardDataText>(kClipboardTextType);
    item->setText(std::move(text));
    items.push_back(std::move(item));
}

void Layer::getClipboardDataLayer(std::unique_ptr<Chunk> record, std::vector<std::unique_ptr<brelo::ClipboardData>>& items) {
    if (record == nullptr) {
        return;
    }
    ChunkOutputStream out;
    record->serialize(out);
    const auto length = static_cast<uint64_t>(out.getLength());
    auto bytes = std::make_unique<uint8_t[]>(static_cast<size_t>(length));
    std::memcpy(bytes.get(), out.getBuffer(), static_cast<size_t>(length));
    auto item = std::make_unique<brelo::ClipboardDataBuffer>(kClipboardLayerType);
    item->setData(std::make_unique<brelo::Buffer>(std::move(bytes), length));
    items.push_back(std::move(item));
}

void Layer::getClipboardLayerNode(const Image* mask, int32_t direction, const brelo::String& directory,
                                  std::vector<std::unique_ptr<FolderNodeSubChunk>>& nodes, brelo::Vector* canvasSize) {
    auto node = std::make_unique<FolderNodeSubChunk>();
    std::unique_ptr<Image> clip;
    brelo::Vector position;
    getImageToClipboard(mask, direction, &clip, &position);
    const brelo::Vector canvas = manager != nullptr ? manager->getSize(direction % 2 != 0) : getSize();
    if (canvasSize != nullptr) {
        *canvasSize = canvas;
    }
    Image whole(static_cast<int32_t>(canvas.x), static_cast<int32_t>(canvas.y), brelo::PixelDataFormat::RGBA8bit);
    whole.fillRgba(255, 255, 255, 0);
    const brelo::Vector at = getImageOffsetForDirection(position, direction, canvas, clip->getSize());
    whole.copyFrom(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), *clip, 0, 0, clip->width, clip->height);
    if (whole.format != brelo::PixelDataFormat::RGBA8bit) {
        throw brelo::Exception(kFormatMismatchCode, kFormatMismatch);
    }
    auto copy = std::make_unique<LayerSubChunk>(record);
    copy->Flag2 &= ~0x20;
    node->setLayerNumber(manager != nullptr ? manager->getLayerIndex(this) + 1 : 0);
    const int32_t id = copy->LayerID;
    node->setLayerInfo(std::move(copy));
    getImageStore()->writeLayerImage(whole, getClipboardFilePath(directory, id));
    nodes.push_back(std::move(node));
}

bool LayerManager::fitImageForPaste(const Image& image, Image* out, int32_t orientation) const {
    if (out == nullptr || image.pixels == nullptr || image.format != brelo::PixelDataFormat::RGBA8bit) {
        return false;
    }
    std::unique_ptr<Image> reduced;
    const Image* source = &image;
    if (maximumCanvasSide < image.width || maximumCanvasSide < image.height) {
        const double factor = std::min({static_cast<double>(maximumCanvasSide) / image.height,
                                        static_cast<double>(maximumCanvasSide) / image.width, 1.0});
        const double w = image.width * factor;
        const double h = image.height * factor;
        const int32_t width = w < 2.0 ? 1 : static_cast<int32_t>(w);
        const int32_t height = h < 2.0 ? 1 : static_cast<int32_t>(h);
        reduced = std::make_unique<Image>(width, height, brelo::PixelDataFormat::RGBA8bit);
        if (!brelo::ImageResampler::resample(reinterpret_cast<uint32_t*>(reduced->pixels),
                                             reinterpret_cast<const uint32_t*>(image.pixels), width, height,
                                             image.width, image.height, false, 0)) {
            return false;
        }
        source = reduced.get();
    }
    delete[] out->pixels;
    out->pixels = nullptr;
    out->format = brelo::PixelDataFormat::RGBA8bit;
    if (!out->rotateFrom(*source, ((orientation % 4) + 4) % 4)) {
        return false;
    }
    out->fillTransparentColors();
    return true;
}

brelo::Vector LayerManager::calculatePastePosition(brelo::Vector point, brelo::Vector step, int32_t count) const {
    if (count == 0) {
        return point;
    }
    const float w = canvasSize.x;
    const float h = canvasSize.y;
    if (point.x < 0.0f || point.y < 0.0f || point.x >= w || point.y >= h) {
        point.x = std::clamp(point.x, 0.0f, std::max(0.0f, w - 1.0f));
        point.y = std::clamp(point.y, 0.0f, std::max(0.0f, h - 1.0f));
        --count;
    }
    auto bounce = [](float value, float side) {
        float p = std::fmod(value, 2.0f * side);
        if (p < 0.0f) {
            p += 2.0f * side;
        }
        return p >= side ? 2.0f * side - p : p;
    };
    return brelo::Vector(bounce(point.x + static_cast<float>(count) * step.x * 0.5f, w),
                         bounce(point.y + static_cast<float>(count) * step.y * 0.5f, h));
}

void LayerManager::pasteFromClipboard(std::vector<std::unique_ptr<brelo::ClipboardData>> items, int32_t orientation,
                                      int32_t positionIndex) {
    auto held = std::make_unique<Image>(0, 0, brelo::PixelDataFormat::RGBA8bit);
    std::unique_ptr<ClipboardLayerDataChunk> record;
    for (auto& item : items) {
        if (item == nullptr) {
            continue;
        }
        if (item->getKind() == brelo::ClipboardData::kKindBuffer && sameText(item->getType(), Layer::kClipboardLayerType)) {
            std::unique_ptr<brelo::Buffer> bytes = item->getData(nullptr);
            if (bytes != nullptr && bytes->getSize() > 0) {
                std::unique_ptr<ClipboardLayerDataChunk> read =
                    ClipboardLayerDataChunk::fromClipboardData(bytes->getData(), static_cast<size_t>(bytes->getSize()));
                if (read != nullptr) {
                    record = std::move(read);
                }
            }
        } else if (item->getKind() == brelo::ClipboardData::kKindImage &&
                   sameText(item->getType(), brelo::ClipboardDataImage::kImageTypeIdentifier)) {
            auto* image = static_cast<brelo::ClipboardDataImage*>(item.get());
            if (image->getImage() != nullptr) {
                auto fitted = std::make_unique<Image>();
                if (fitImageForPaste(*image->getImage(), fitted.get(), orientation)) {
                    held = std::move(fitted);
                }
            }
        }
        item.reset();
    }
    plainImage = std::make_unique<Image>();
    held->copyTo(plainImage.get());
    if (pasteListener == nullptr) {
        return;
    }
    if (record == nullptr) {
        pasteListener->startPastedImageTransform(brelo::Vector(0.0f, 0.0f), false);
        return;
    }
    if (record->LayerType == ClipboardLayerDataChunk::kLayerTypeVector) {
        pasteListener->pasteShapes(record->Shapes, orientation, record->LayerSize, positionIndex,
                                   record->FileId == pasteListener->getFileId());
        return;
    }
    if (record->LayerType == ClipboardLayerDataChunk::kLayerTypeFolder &&
        record->ApplicationId == pasteListener->getApplicationIdentifier()) {
        Layer* before = currentLayer;
        if (pasteLayers(*record, orientation, &record->LayerSize)) {
            pasteListener->onLayersPasted(currentLayer != before ? currentLayer : nullptr);
            return;
        }
        // The layers' files are gone (another session cleared them): the image item still
        // holds what was copied.
    }
    pasteListener->startPastedImageTransform(record->ImageCoordinate, record->IsApplyPosition);
}

bool LayerManager::pasteLayers(const ClipboardLayerDataChunk& data, int32_t orientation,
                               const brelo::Vector* sourceCanvasSize) {
    (void)sourceCanvasSize;
    struct Pasted {
        int32_t order;
        int32_t oldId;
        int32_t parent;
        std::unique_ptr<Layer> layer;
    };
    std::vector<Pasted> pasted;
    std::unordered_map<int32_t, int32_t> idMap;
    const int32_t savedNextId = nextLayerId;
    for (const auto& node : data.FolderNodes) {
        if (node == nullptr || node->getLayerInfo() == nullptr) {
            continue;
        }
        LayerSubChunk record(*node->getLayerInfo());
        const int32_t oldId = record.LayerID;
        const int32_t oldParent = record.ParentId;
        record.LayerID = takeNextLayerId();
        idMap[oldId] = record.LayerID;
        std::unique_ptr<Layer> layer;
        try {
            layer = createLayer(record, canvasSize, 1.0f, true, false);
        } catch (const brelo::Exception&) {
            nextLayerId = savedNextId;
            throw;
        }
        if (!layer->isFolder() && !layer->isAdjustmentLayer()) {
            std::unique_ptr<Image> stored = getImageStore()->loadLayerImage(Layer::getClipboardFilePath(clipboardDirectory, oldId));
            Image fitted;
            if (stored == nullptr || !fitImageForPaste(*stored, &fitted, orientation)) {
                // A layer without its pixels would be an empty layer recorded as pasted.
                nextLayerId = savedNextId;
                return false;
            }
            if (fitted.format != brelo::PixelDataFormat::RGBA8bit) {
                throw brelo::Exception(0x0001000100000000ULL, kFormatMismatch);
            }
            // Centred on the canvas and cut to it.
            const int32_t w = fitted.width;
            const int32_t h = fitted.height;
            const auto cw = static_cast<int32_t>(canvasSize.x);
            const auto chh = static_cast<int32_t>(canvasSize.y);
            const int32_t x = (cw - w) / 2;
            const int32_t y = (chh - h) / 2;
            Image placed(cw, chh, brelo::PixelDataFormat::RGBA8bit);
            placed.fillRgba(255, 255, 255, 0);
            const int32_t left = std::max(0, x);
            const int32_t top = std::max(0, y);
            const int32_t right = std::min(cw, x + w);
            const int32_t bottom = std::min(chh, y + h);
            if (right > left && bottom > top) {
                placed.copyFrom(left, top, fitted, left - x, top - y, right - left, bottom - top);
            }
            layer->writeSubPixels(brelo::Rectangle(0.0f, 0.0f, canvasSize.x, canvasSize.y), placed.pixels);
            layer->updateIsAllClear();
        }
        pasted.push_back(Pasted{node->getLayerNumber(), oldId, oldParent, std::move(layer)});
    }
    if (pasted.empty()) {
        nextLayerId = savedNextId;
        return false;
    }
    std::stable_sort(pasted.begin(), pasted.end(), [](const Pasted& a, const Pasted& b) { return a.order < b.order; });
    std::unordered_map<int32_t, LayerFolder*> folders;
    for (Pasted& entry : pasted) {
        if (entry.layer->isFolder()) {
            folders[entry.layer->getLayerId()] = static_cast<LayerFolder*>(entry.layer.get());
        }
    }
    std::vector<std::unique_ptr<Layer>> tops;
    for (Pasted& entry : pasted) {
        auto mapped = idMap.find(entry.parent);
        auto folder = mapped != idMap.end() ? folders.find(mapped->second) : folders.end();
        if (folder != folders.end() && folder->second != entry.layer.get()) {
            folder->second->appendChild(std::move(entry.layer));
        } else {
            tops.push_back(std::move(entry.layer));
        }
    }
    Layer* newCurrent = nullptr;
    for (auto& top : tops) {
        Layer* raw = top.get();
        Layer* below = newCurrent != nullptr ? newCurrent : currentLayer;
        LayerFolder* parent = below != nullptr && below->getLayerId() >= 0 ? below->getParentFolder() : nullptr;
        if (parent != nullptr) {
            parent->addLayerAbove(std::move(top), below);
        } else {
            getCanvasLayer()->appendChild(std::move(top));
        }
        newCurrent = raw;
    }
    if (newCurrent != nullptr) {
        setCurrentLayer(newCurrent, true);
    }
    getCanvasLayer()->markAllChanged();
    return true;
}

void LayerManager::setClipboardWriteState(int32_t state, bool failed) {
    clipboardWriteState = state;
    clipboardWriteFailed = clipboardWriteFailed || failed;
}

void LayerManager::showClipboardCopyResult(bool isMove) {
    if (clipboardWriteState != 2 || copyOperationState != 2) {
        return;
    }
    // After a failed write the error was shown; a success message would contradict it.
    if (pasteListener != nullptr && !clipboardWriteFailed) {
        if (copiedImageState == 2) {
            pasteListener->showCopyResultMessage(isMove ? U"Canvas_SelectionArea_Move_Success"
                                                        : U"Canvas_SelectionArea_Copy_Success");
        } else {
            pasteListener->showCopyResultMessage(U"Canvas_SelectionArea_Paste_No_Contents");
        }
    }
    clipboardWriteState = 0;
    copyOperationState = 0;
    clipboardWriteFailed = false;
}

}  // namespace veskpaint
