#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/layer/LayerGlFixture.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/LassoChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/EditToolCanvas.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/LayerUndoBackupSource.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"
#include "veskpaint/vectorfile/VectorFileServices.h"

namespace veskpaint::test {

// The editing screen as the edit tool sees it.
class TestCanvas : public EditToolCanvas {
public:
    LayerManager* getLayerManager() override { return manager; }
    void setUndoButtonsEnabled(bool enabled) override { undoButtons = enabled; }
    void setRedoButtonsEnabled(bool enabled) override { redoButtons = enabled; }
    void showMessageTip(const brelo::String& text) override { messages.push_back(text.toUtf8()); }
    void onIOThreadError(int32_t taskType, const brelo::String&) override { ioErrors.push_back(taskType); }
    void onLowStorage(int64_t needed) override { lowStorage.push_back(needed); }
    int64_t getFreeStorageBytes() override { return freeBytes; }
    bool getIsDrawingInUse() const override { return drawingInUse; }
    bool getDrawingHasContent() const override { return drawingHasContent; }
    void onDrawingFinished() override {
        drawingHasContent = false;
        ++drawingsFinished;
    }

    LayerManager* manager = nullptr;
    bool undoButtons = false;
    bool redoButtons = false;
    int64_t freeBytes = -1;
    bool drawingInUse = false;
    bool drawingHasContent = false;
    int32_t drawingsFinished = 0;
    std::vector<std::string> messages;
    std::vector<int32_t> ioErrors;
    std::vector<int64_t> lowStorage;
};

// Pre-edit copies of whole layers, taken by the test before it edits them.
class BackupStore : public LayerUndoBackupSource {
public:
    void keep(Layer* layer) {
        Entry& entry = entries[layer->getLayerId()];
        entry.image = layer->readSubPixels(brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight()));
        entry.allClear = layer->getIsAllClear();
    }
    std::unique_ptr<brelo::PlainImageInner<true>> takePreEditArea(Layer* layer, const brelo::Rectangle& area,
                                                                  bool* wasAllClear) override {
        auto found = entries.find(layer->getLayerId());
        if (found == entries.end()) {
            return nullptr;
        }
        const brelo::PlainImageInner<true>& whole = *found->second.image;
        const int32_t x = static_cast<int32_t>(area.x);
        const int32_t width = static_cast<int32_t>(area.width);
        const int32_t height = static_cast<int32_t>(area.height);
        // Rows from the bottom: the area's bottom row is the whole image's row (H - y - h).
        const int32_t bottom = whole.height - static_cast<int32_t>(area.y) - height;
        auto out = std::make_unique<brelo::PlainImageInner<true>>(width, height, brelo::PixelDataFormat::RGBA8bit);
        for (int32_t row = 0; row < height; ++row) {
            std::memcpy(out->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit) + static_cast<size_t>(row) * width * 4,
                        whole.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit) +
                            (static_cast<size_t>(bottom + row) * whole.width + x) * 4,
                        static_cast<size_t>(width) * 4);
        }
        *wasAllClear = found->second.allClear;
        entries.erase(found);
        return out;
    }

private:
    struct Entry {
        std::unique_ptr<brelo::PlainImageInner<true>> image;
        bool allClear = false;
    };
    std::map<int32_t, Entry> entries;
};

// What the user sees of the canvas: every layer in order with its properties and pixels
// (invisible pixels all alike), and the selection.
struct Snapshot {
    std::vector<std::string> layers;
    int32_t current = 0;
    bool operator==(const Snapshot& other) const { return layers == other.layers && current == other.current; }
};

inline std::string pixelsText(const Pixels& pixels) {
    std::string out(pixels.size(), '\0');
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const bool clear = pixels[i + 3] == 0;
        for (size_t c = 0; c < 4; ++c) {
            out[i + c] = clear ? '\0' : static_cast<char>(pixels[i + c]);
        }
    }
    return out;
}

inline Snapshot snapshotOf(LayerManager* manager) {
    Snapshot shot;
    for (Layer* layer : manager->getCanvasLayer()->getDescendants()) {
        const LayerSubChunk& record = layer->getLayerSubChunk();
        shot.layers.push_back(std::to_string(record.LayerID) + "|" + std::to_string(record.Flag) + "|" +
                              std::to_string(record.Alpha) + "|" + std::to_string(record.Operator) + "|" +
                              record.LayerName.toUtf8() + "|" + pixelsText(layer->readPixelsTopDown()));
    }
    if (SelectionLayer* selection = manager->getSelectionLayerIfAny()) {
        shot.layers.push_back("selection|" + pixelsText(selection->readPixelsTopDown()));
    }
    shot.current = manager->getLayerIndex(manager->getCurrentLayer());
    return shot;
}

// Where two snapshots first differ, for failure messages.
inline std::string describeDifference(const Snapshot& a, const Snapshot& b) {
    if (a.current != b.current) {
        return "current layer " + std::to_string(a.current) + " against " + std::to_string(b.current);
    }
    if (a.layers.size() != b.layers.size()) {
        return "layer count " + std::to_string(a.layers.size()) + " against " + std::to_string(b.layers.size());
    }
    for (size_t i = 0; i < a.layers.size(); ++i) {
        if (a.layers[i] != b.layers[i]) {
            const std::string& x = a.layers[i];
            const std::string& y = b.layers[i];
            size_t at = 0;
            while (at < x.size() && at < y.size() && x[at] == y[at]) {
                ++at;
            }
            return "layer " + std::to_string(i) + " differs at byte " + std::to_string(at) + " (" + x.substr(0, x.find('|', x.find('|') + 1)) +
                   ")";
        }
    }
    return "";
}

}  // namespace veskpaint::test
