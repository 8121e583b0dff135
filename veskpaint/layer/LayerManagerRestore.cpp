#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/LayerRestoreSource.h"
#include "veskpaint/layer/SelectionLayer.h"

// The background restore of an opened drawing's layers.
namespace veskpaint {

namespace {

constexpr int32_t kMetaInfoChunkId = 0x01000600;
constexpr int32_t kVectorInfoChunkId = 0x01000900;
constexpr int32_t kLayerImageKind = 1;

void dispatchAndWait(LayerManager* manager, int what, LayerManager::TaskParameter* parameter) {
    brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
    if (threads == nullptr) {
        throw brelo::Exception(Layer::kMissingStateCode, U"[LayerManager] no main thread for the task.");
    }
    threads->dispatchMainThreadTask(manager, what, parameter, true, false);
}

[[noreturn]] void throwUnreadable(int64_t position) {
    brelo::String message(U"Can't read a chunk at ");
    message.append(brelo::String::fromInt64(position));
    message.append(U".");
    throw brelo::Exception(LayerManager::kUnreadableChunkCode, message);
}

bool isVectorKind(const LayerSubChunk& record) {
    return (record.Flag & (LayerSubChunk::kFlagShapeLayer | LayerSubChunk::kFlagTextLayer |
                           LayerSubChunk::kFlagFrameLayer)) != 0;
}

// The file's lock for a scope.
class FileLockScope {
public:
    explicit FileLockScope(LayerRestoreSource* source) : file(source) { file->lockFile(); }
    ~FileLockScope() { file->unlockFile(); }
    FileLockScope(const FileLockScope&) = delete;
    FileLockScope& operator=(const FileLockScope&) = delete;

private:
    LayerRestoreSource* file;
};

}  // namespace

void LayerManager::restoreLayersOnBackground(LayerRestoreSource* file, int32_t direction, brelo::TaskObject* receiver,
                                             int receiverTask) {
    if (file == nullptr) {
        return;
    }
    if (!file->isOpened()) {
        throw brelo::Exception(kFileNotOpenedCode, U"Vector file isn't opened.");
    }
    MetaInfoChunk* meta = file->getMetaInfoChunk();
    if (meta == nullptr) {
        throw brelo::Exception(kUnreadableChunkCode, U"Can't read a chunk at 0.");
    }
    // Until every layer is back the canvas does not hold the drawing; whoever saves it must
    // not write this canvas over the file.
    canvasIncomplete = true;
    const std::vector<LayerSubChunk*> records = meta->getNodeList();
    if (records.empty()) {
        canvasIncomplete = false;
        return;
    }
    dispatchAndWait(this, kTaskClearLayers, new TaskParameter());

    std::unordered_map<int32_t, Layer*> restored;
    bool hasVectorLayer = false;
    for (const LayerSubChunk* record : records) {
        if (record == nullptr) {
            continue;
        }
        TaskParameter made;
        made.record = *record;
        made.size = canvasSize;
        made.scale = 1.0f;
        made.createFramebuffer = false;
        made.appendToCanvas = true;
        dispatchAndWait(this, kTaskCreateLayer, &made);
        if (made.appended == nullptr) {
            continue;
        }
        if (record->LayerID >= 0) {
            restored[record->LayerID] = made.appended;
        }
        hasVectorLayer = hasVectorLayer || isVectorKind(*record);
    }

    {
        FileLockScope locked(file);
        file->moveChunkPositionLast();
        while (!file->isPointingFirstChunk()) {
            file->backToPreviousChunk();
            const int64_t position = file->getFilePosition();
            std::unique_ptr<Chunk> chunk = file->getCurrentChunk();
            if (chunk == nullptr) {
                throwUnreadable(position);
            }
            const int32_t id = chunk->getChunkId();
            if (id == kMetaInfoChunkId || id == kVectorInfoChunkId) {
                continue;
            }
            if (id != ImageChunk::kChunkId) {
                break;
            }
            auto* image = dynamic_cast<ImageChunk*>(chunk.get());
            if (image == nullptr) {
                throwUnreadable(position);
            }
            if (image->Type != kLayerImageKind) {
                continue;
            }
            auto found = restored.find(image->LayerID);
            if (found == restored.end() || found->second->isAdjustmentLayer() || found->second->isFolder()) {
                continue;
            }
            found->second->restoreFromImageChunk(*image, direction, true);
            // Each layer takes the newest of its images.
            restored.erase(found);
            if (receiver != nullptr && receiverTask != 0) {
                auto forReceiver = std::make_unique<TaskParameter>();
                forReceiver->source = found->second;
                receiver->runTask(receiverTask, forReceiver.release());
            }
        }
        file->moveChunkPositionLast();
    }
    (void)hasVectorLayer;

    {
        TaskParameter structure;
        isRestoringStructure = true;
        brelo::FinallyScope<std::function<void()>> done([this] { isRestoringStructure = false; });
        const std::unordered_map<int32_t, int32_t> parents = meta->getParentIdMap();
        // The tree belongs to the main thread.
        struct StructureTask : brelo::TaskObject {
            LayerManager* manager;
            const std::unordered_map<int32_t, int32_t>* parents;
            void runTask(int, void*) override { manager->restoreStructure(*parents); }
        } task;
        task.manager = this;
        task.parents = &parents;
        brelo::ThreadManager::getInstance()->dispatchMainThreadTask(&task, 0, nullptr, true, false);
    }

    auto current = std::make_unique<TaskParameter>();
    current->meta = meta;
    dispatchAndWait(this, kTaskRestoreCurrentLayer, current.release());
    canvasIncomplete = false;
}

void LayerManager::restoreStructure(const std::unordered_map<int32_t, int32_t>& parents) {
    LayerFolder* root = getCanvasLayer();
    root->dissolveImplicitFolders();
    std::vector<std::unique_ptr<Layer>> layers = root->detachAllChildren();
    std::unordered_map<int32_t, LayerFolder*> folders;
    for (const auto& layer : layers) {
        if (layer->isFolder() && layer->getLayerId() >= 0) {
            folders[layer->getLayerId()] = static_cast<LayerFolder*>(layer.get());
        }
    }
    // A parent chain that loops or leaves the known folders ends at the canvas layer.
    auto parentOf = [&](int32_t id) -> LayerFolder* {
        auto it = parents.find(id);
        if (it == parents.end()) {
            return nullptr;
        }
        auto folder = folders.find(it->second);
        if (folder == folders.end() || it->second == id) {
            return nullptr;
        }
        std::unordered_set<int32_t> seen{id};
        for (int32_t step = it->second; step != LayerSubChunk::kNoLayer;) {
            if (!seen.insert(step).second) {
                return nullptr;
            }
            auto next = parents.find(step);
            if (next == parents.end() || folders.find(next->second) == folders.end()) {
                break;
            }
            step = next->second;
        }
        return folder->second;
    };
    for (auto& layer : layers) {
        LayerFolder* parent = parentOf(layer->getLayerId());
        if (parent != nullptr) {
            parent->appendChild(std::move(layer));
        } else {
            root->appendChild(std::move(layer));
        }
    }
    root->markAllChanged();
}

void LayerManager::restoreCurrentLayer(const MetaInfoChunk* meta) {
    const std::vector<Layer*> all = getCanvasLayer()->getDescendants();
    const auto count = static_cast<int32_t>(all.size());
    const int32_t stored = meta != nullptr ? meta->CurrentLayerNo : 0;
    if (stored == count + 1 || count == 0) {
        setCurrentLayer(getSelectionLayer(), true);
        return;
    }
    const int32_t k = std::clamp(stored, 1, count);
    setCurrentLayer(all[static_cast<size_t>(k - 1)], true);
}

}  // namespace veskpaint
