#include "veskpaint/vectorfile/PaintVectorFileFixer.h"

#include <cfloat>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/SystemClock.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/ChangeRulerChunk.h"
#include "veskpaint/chunk/ChangeSymmetryRulerChunk.h"
#include "veskpaint/chunk/RulerStateSubChunk.h"
#include "veskpaint/chunk/SymmetryRulerSubChunk.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileRepair.h"
#include "veskpaint/vectorfile/VectorFileStream.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {

namespace {

brelo::String fixedPoint(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return brelo::String::fromUtf8Text(text);
}

brelo::String decimal(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

brelo::String idList(const std::set<int32_t>& ids) {
    brelo::String text = U"[";
    bool first = true;
    for (const int32_t id : ids) {
        if (!first) {
            text += U", ";
        }
        text += decimal(id);
        first = false;
    }
    return text + U"]";
}

bool isLayerRemovingCommand(int32_t type) {
    return type == ManageLayerChunk::kCombination || type == ManageLayerChunk::kDelete ||
           type == ManageLayerChunk::kMergeFolder || type == ManageLayerChunk::kCut || type == ManageLayerChunk::kCutLast;
}

// The drawing file as the fixer found it: its bytes in a copy beside it and its meta
// information, put back when a step after the first write fails.
class FileSnapshot {
public:
    explicit FileSnapshot(PaintVectorFile& file) : file(file) {
        if (const MetaInfoChunk* meta = file.getMetaInfoChunk(); meta != nullptr) {
            metaInfo = std::make_unique<MetaInfoChunk>(*meta);
        }
    }
    FileSnapshot(const FileSnapshot&) = delete;
    FileSnapshot& operator=(const FileSnapshot&) = delete;
    ~FileSnapshot() { removeCopy(); }

    // Copies the bytes before the first write; the copy is made through the open stream, so
    // it holds exactly what the fixer reads.
    void takeBytes() {
        VectorFileStream* stream = file.getStream();
        if (stream == nullptr) {
            return;
        }
        copyPath = file.getPath() + U".fixing";
        const std::string path = copyPath.toUtf8();
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
        if (!out) {
            throw brelo::Exception(0x1001002900000000ULL, U"The drawing file could not be copied before its repair.");
        }
        length = stream->getLength();
        stream->seek(0);
        std::vector<uint8_t> block(1 << 20);
        int64_t copied = 0;
        while (copied < length) {
            const int32_t want = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(block.size()), length - copied));
            const int32_t got = stream->read(block.data(), 0, want);
            if (got <= 0 || std::fwrite(block.data(), 1, static_cast<size_t>(got), out.get()) != static_cast<size_t>(got)) {
                throw brelo::Exception(0x1001002900000000ULL, U"The drawing file could not be copied before its repair.");
            }
            copied += got;
        }
        if (std::fflush(out.get()) != 0) {
            throw brelo::Exception(0x1001002900000000ULL, U"The drawing file could not be copied before its repair.");
        }
        haveBytes = true;
    }

    void restore() {
        if (metaInfo) {
            file.setMetaInfoChunk(std::make_unique<MetaInfoChunk>(*metaInfo));
        }
        VectorFileStream* stream = file.getStream();
        if (!haveBytes || stream == nullptr) {
            return;
        }
        const std::string path = copyPath.toUtf8();
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!in) {
            return;
        }
        stream->seek(0);
        std::vector<uint8_t> block(1 << 20);
        int64_t written = 0;
        while (written < length) {
            const size_t got = std::fread(block.data(), 1, block.size(), in.get());
            if (got == 0) {
                break;
            }
            stream->write(block.data(), 0, static_cast<int32_t>(got), true);
            written += static_cast<int64_t>(got);
        }
        stream->setLength(written);
        file.moveChunkPositionLast();
    }

private:
    void removeCopy() {
        if (!copyPath.empty()) {
            std::remove(copyPath.toUtf8().c_str());
        }
    }

    PaintVectorFile& file;
    std::unique_ptr<MetaInfoChunk> metaInfo;
    brelo::String copyPath;
    int64_t length = 0;
    bool haveBytes = false;
};

// The session facts the fixer changes while it ends the interrupted session.
struct HistoryFacts {
    explicit HistoryFacts(const PaintVectorFileHistory& h)
        : startTime(h.startTime), endTime(h.endTime), lastTotalTimeTemp(h.lastTotalTimeTemp) {}
    void restore(PaintVectorFileHistory& h) const {
        h.startTime = startTime;
        h.endTime = endTime;
        h.lastTotalTimeTemp = lastTotalTimeTemp;
    }
    double startTime;
    double endTime;
    double lastTotalTimeTemp;
};

}  // namespace

PaintVectorFileFixer::PaintVectorFileFixer(PaintVectorFile& file, UndoCacheFile* undoCache, bool playAllUndoCache)
    : file(file), undoCache(undoCache), playAllUndoCache(playAllUndoCache) {}

PaintVectorFileFixer::~PaintVectorFileFixer() = default;

bool PaintVectorFileFixer::fixDamage(PaintVectorFileHistory& history) {
    FileSnapshot snapshot(file);
    const HistoryFacts facts(history);
    snapshotHook = [&snapshot] { snapshot.takeBytes(); };
    bool fixed = false;
    try {
        fixed = fixDamageSteps(history);
    } catch (...) {
        snapshotHook = nullptr;
        fixResultCode = 0;
        try {
            snapshot.restore();
        } catch (const brelo::Exception&) {
            // The copy beside the file stays for the next open.
        }
        facts.restore(history);
        throw;
    }
    snapshotHook = nullptr;
    if (!fixed) {
        fixResultCode = 0;
        snapshot.restore();
        facts.restore(history);
    }
    return fixed;
}

bool PaintVectorFileFixer::fixDamageSteps(PaintVectorFileHistory& history) {
    const char* op = "fixDamage";
    log(op, U"Start fixDamage.\n");
    log(op, brelo::String(U"isEdited = ") + (history.isEdited ? U"true" : U"false") + U"\n");
    log(op, brelo::String(U"startTime = ") + fixedPoint(history.startTime) + U"\n");
    log(op, brelo::String(U"endTime = ") + fixedPoint(history.endTime) + U"\n");
    log(op, brelo::String(U"lastTotalTimeTemp = ") + fixedPoint(history.lastTotalTimeTemp) + U"\n");
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    if (meta == nullptr) {
        log(op, U"No meta information. return false.\n");
        return false;
    }
    const bool metaInfoHadNoLayers = meta->Nodes.empty();
    log(op, brelo::String(U"Size of metaInfoChunk.layers: ") + decimal(static_cast<int64_t>(meta->Nodes.size())) + U"\n");

    const double destinationTime = decideDestinationTime(history.isEdited);
    BasePointMap basePoints;
    int32_t replayChunkCount = 0;
    if (!searchBasePointsAndFixLayerSubChunksIf(destinationTime, basePoints, replayChunkCount)) {
        log(op, U"Failed to find base points. return false.\n");
        return false;
    }
    LayerSizeMap layerSizes;

    // A composing edit that was still being written holds the newest state of its layers;
    // with it the chunks that trail the session are part of what the replay rebuilt.
    bool implicitComposingRead = false;
    const brelo::String implicitPath = file.getImportUndoTemporaryFilePath();
    try {
        if (!implicitPath.empty() && brelo::FileUtil::exists(implicitPath)) {
            VectorFile implicitFile(false);
            implicitFile.open(implicitPath);
            implicitComposingRead = !implicitFile.isEmpty();
            implicitFile.close();
        }
    } catch (const brelo::Exception&) {
        log(op, U"An exception occurred while reading implicit composing file.\n");
        implicitComposingRead = false;
    }

    double lastOperationTime = -DBL_MAX;
    if (!fixLayerImageVectorInfo(destinationTime, basePoints, replayChunkCount, lastOperationTime, layerSizes)) {
        log(op, U"Failed to replay the undo cache. return false.\n");
        return false;
    }

    // Everything the fixer writes from here on is undone by the snapshot when a later step
    // fails.
    if (snapshotHook) {
        snapshotHook();
    }
    truncateChunksAfterFix(lastOperationTime, destinationTime, metaInfoHadNoLayers);
    if (!implicitComposingRead && !file.seekTrailingChunks()) {
        int64_t bufferSize = 0;
        if (meta->Width > 0 && meta->Height > 0) {
            bufferSize = static_cast<int64_t>(meta->Width) * meta->Height * 4;
        }
        std::vector<std::unique_ptr<Chunk>> cut;
        file.truncateLastDamagedChunk(static_cast<int32_t>(std::min<int64_t>(bufferSize, INT32_MAX)), false, false, &cut);
        // The meta information was written after these chunks: it goes back to the state
        // before them.
        for (const auto& chunk : cut) {
            revertCutChunk(chunk.get(), meta);
        }
    }
    if (playAllUndoCache) {
        meta->setLastEditDate(lastOperationTime, false);
    }
    file.moveChunkPositionLast();
    PaintVectorFileRepair::fixTotalTime(file, history,
                                        history.endTimeFromEndEdit
                                            ? history.lastTotalTimeTemp
                                            : history.lastTotalTimeTemp + (history.endTime - history.startTime));
    meta = file.getMetaInfoChunk();
    if (!fixSizeInMetaInfoChunk(layerSizes)) {
        log(op, U"Failed to decide canvas size.\n");
        return false;
    }
    // The composed image of the rebuilt layers is drawn on the next open.
    meta->setLastImageIncorrect(true, true);
    meta->LastUpdate = brelo::SystemClock::getCurrentTime();
    log(op, brelo::String(U"Last update: ") + brelo::SystemClock::formatDateTime(meta->LastUpdate) + U"(" +
                fixedPoint(meta->LastUpdate) + U")\n");
    log(op, U"Add Meta Info chunk...\n");
    file.moveChunkPositionLast();
    file.addChunk(meta, true);
    log(op, U"Add Meta Info chunk OK.\n");
    fixResultCode = metaInfoHadNoLayers ? kCodeFixedLayerList : kCodeFixed;
    return true;
}

bool PaintVectorFileFixer::fixLayerImageVectorInfo(double /*destinationTime*/, const BasePointMap& /*basePoints*/,
                                                   int32_t /*replayChunkCount*/, double& /*outLastOperationTime*/,
                                                   LayerSizeMap& /*outLayerSizes*/) {
    log("fixLayerImageVectorInfo", U"The replay onto layer images is unavailable.\n");
    return false;
}

void PaintVectorFileFixer::revertCutChunk(const Chunk* chunk, MetaInfoChunk* meta) {
    if (chunk == nullptr || meta == nullptr) {
        return;
    }
    if (const auto* ruler = dynamic_cast<const ChangeRulerChunk*>(chunk); ruler != nullptr) {
        if (RulerStateSubChunk* state = meta->getRulerState(); state != nullptr) {
            state->CurrentRulerMode = static_cast<uint8_t>(ruler->PreviousRulerMode);
        }
        return;
    }
    if (const auto* symmetry = dynamic_cast<const ChangeSymmetryRulerChunk*>(chunk); symmetry != nullptr) {
        const SymmetryRulerSubChunk* previous = symmetry->getPreviousRuler();
        if (previous == nullptr) {
            return;
        }
        const uint8_t type = previous->getRulerType();
        meta->CurrentSymmetryRulerType = type;
        auto& rulers = meta->getSymmetryRulerArray();
        if (type < rulers.size() && rulers[type]) {
            if (auto* entry = dynamic_cast<SymmetryRulerSubChunk*>(rulers[type].get()); entry != nullptr) {
                entry->copyParametersFrom(*previous);
            }
        }
        return;
    }
    revertChangeLayerChunk(chunk, meta);
}

void PaintVectorFileFixer::revertChangeLayerChunk(const Chunk* chunk, MetaInfoChunk* meta) {
    const auto* change = dynamic_cast<const ChangeLayerChunk*>(chunk);
    if (change == nullptr || meta == nullptr) {
        return;
    }
    LayerSubChunk* layer = nullptr;
    for (const auto& record : meta->Nodes) {
        if (record->LayerID == change->LayerID) {
            layer = record.get();
        }
    }
    auto setFlag = [&](uint8_t bit) {
        if (layer != nullptr) {
            layer->Flag = change->BackInt != 0 ? static_cast<uint8_t>(layer->Flag | bit) : static_cast<uint8_t>(layer->Flag & ~bit);
        }
    };
    switch (change->CommandType) {
    case ChangeLayerChunk::kChangeVisible:
        setFlag(LayerSubChunk::kFlagVisible);
        break;
    case ChangeLayerChunk::kChangeAlpha:
        if (layer != nullptr) {
            layer->Alpha = static_cast<float>(change->BackInt) / 100.0f;
        }
        break;
    case ChangeLayerChunk::kChangeOperator:
        if (layer != nullptr) {
            layer->Operator = change->BackInt;
        }
        break;
    case ChangeLayerChunk::kClipping:
        setFlag(LayerSubChunk::kFlagClipping);
        break;
    case ChangeLayerChunk::kRename:
        if (layer != nullptr) {
            layer->LayerName = change->BackString;
        }
        break;
    case ChangeLayerChunk::kChangeBackgroundColor:
        meta->setCanvasBackground(change->getBackground(true), true);
        break;
    case ChangeLayerChunk::kChangePaperType:
        meta->setCanvasPaperType(change->BackInt, true);
        break;
    case ChangeLayerChunk::kChangeColorMode:
        meta->setColorModeType(change->BackInt);
        break;
    case ChangeLayerChunk::kChangeFrameDuration:
        if (layer != nullptr) {
            layer->FrameDuration = change->BackInt;
        }
        break;
    default:
        break;
    }
}

bool PaintVectorFileFixer::fixSizeInMetaInfoChunk(const LayerSizeMap& layerSizes) {
    const char* op = "fixSizeInMetaInfoChunk";
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    if (meta == nullptr) {
        return false;
    }
    bool common = !layerSizes.empty();
    const std::pair<float, float> first = common ? layerSizes.begin()->second : std::pair<float, float>{};
    for (const auto& [id, size] : layerSizes) {
        // A NaN differs from everything, itself included.
        if (!(size.first == first.first) || !(size.second == first.second)) {
            common = false;
        }
    }
    auto sizeText = [](float w, float h) {
        char text[96];
        std::snprintf(text, sizeof text, "(%f, %f)", static_cast<double>(w), static_cast<double>(h));
        return brelo::String::fromUtf8Text(text);
    };
    if (!common) {
        log(op, U"Could not determine canvas size from sizes of each layers.\n");
        brelo::String sizes = U"Sizes = ";
        for (const auto& [id, size] : layerSizes) {
            sizes += decimal(id) + U": " + sizeText(size.first, size.second) + U" ";
        }
        log(op, sizes + U"\n");
        log(op, brelo::String(U"While size in meta info = ") + decimal(meta->Width) + U"x" + decimal(meta->Height) + U"\n");
        return false;
    }
    log(op, brelo::String(U"fixedLayerSize = ") + sizeText(first.first, first.second) + U"\n");
    if (first.first == static_cast<float>(meta->Width) && first.second == static_cast<float>(meta->Height)) {
        return true;
    }
    log(op, brelo::String(U"Size in meta info (") + decimal(meta->Width) + U"x" + decimal(meta->Height) +
                U") differs from fixedLayerSize.\n");
    auto toInt = [](float v) {
        if (!(v >= -2147483648.0f && v < 2147483648.0f)) {
            return INT32_MIN;
        }
        return static_cast<int32_t>(v);
    };
    const int32_t a = toInt(first.first);
    const int32_t b = toInt(first.second);
    const int32_t referenceWidth = meta->InitialCanvasWidth != 0 ? meta->InitialCanvasWidth : meta->Width;
    const int32_t referenceHeight = meta->InitialCanvasHeight != 0 ? meta->InitialCanvasHeight : meta->Height;
    if (referenceWidth > referenceHeight) {
        meta->Width = std::max(a, b);
        meta->Height = std::min(a, b);
    } else {
        meta->Width = std::min(a, b);
        meta->Height = std::max(a, b);
    }
    return true;
}

void PaintVectorFileFixer::log(const char* operation, const brelo::String& text) {
    file.appendRepairLogLine(brelo::String(U"[PaintVectorFileFixer::veskpaint::PaintVectorFileFixer::") +
                             brelo::String::fromUtf8Text(operation) + U"] " + text);
}

double PaintVectorFileFixer::decideDestinationTime(bool isEdited) {
    log("decideDestinationTime", U"Start.\n");
    log("decideDestinationTime", brelo::String(U"isEdited = ") + (isEdited ? U"true" : U"false") + U"\n");
    if (playAllUndoCache) {
        log("decideDestinationTime", U"return DBL_MAX because playAllUndoCache == true.\n");
        return DBL_MAX;
    }
    if (checkIsJustTruncatedLastStateChunks(isEdited)) {
        log("decideDestinationTime", U"return DBL_MAX because IsJustTruncatedLastStateChunks.\n");
        return DBL_MAX;
    }
    const double lastEditDate = file.getLastEditDate();
    // A NaN is no known date either way, and must not look like one.
    if (lastEditDate != 0.0) {
        log("decideDestinationTime", brelo::String(U"return ") + fixedPoint(lastEditDate) + U"\n");
        return lastEditDate;
    }
    log("decideDestinationTime", U"return DBL_MAX because file->artLastEditDate == 0.0\n");
    return DBL_MAX;
}

bool PaintVectorFileFixer::checkIsJustTruncatedLastStateChunks(bool isEdited) {
    const char* op = "checkIsJustTruncatedLastStateChunks";
    if (isEdited) {
        log(op, U"IsEdited. return false.\n");
        return false;
    }
    const Chunk* cached = nullptr;
    if (undoCache != nullptr) {
        try {
            undoCache->moveChunkPositionTop();
            cached = undoCache->getPosition() > 0
                         ? undoCache->getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true, U"fixer")
                         : nullptr;
        } catch (const brelo::Exception&) {
            cached = nullptr;
        }
    }
    if (cached == nullptr) {
        log(op, U"Failed to read undo cache. return false.\n");
        return false;
    }
    const double cachedTime = cached->getOperationTime();
    file.moveChunkPositionLast();
    const Chunk* last = file.getFilePosition() > 0 ? file.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true)
                                                   : nullptr;
    if (last == nullptr) {
        log(op, U"Failed to read zef chunk. return false.\n");
        return false;
    }
    log(op, brelo::String(U"zefChunk.getOperationTime() = ") + fixedPoint(last->getOperationTime()) + U"\n");
    log(op, brelo::String(U"undoCacheChunk.getOperationTime() = ") + fixedPoint(cachedTime) + U"\n");
    log(op, brelo::String(U"zefChunk.getChunkId() = ") + brelo::String::fromUtf8Text(std::to_string(last->getChunkId())) +
                U"\n");
    if (cachedTime > last->getOperationTime() && last->getChunkId() == EndEditChunk::kChunkId) {
        log(op, U"return true\n");
        return true;
    }
    log(op, U"return false\n");
    return false;
}

void PaintVectorFileFixer::truncateChunksAfterFix(double lastOperationTime, double destinationTime, bool metaInfoHadNoLayers) {
    auto isCut = [&](const Chunk& chunk) {
        const double t = chunk.getOperationTime();
        if (t > destinationTime) {
            return true;
        }
        return t > lastOperationTime && metaInfoHadNoLayers && chunk.isUndoable();
    };
    file.moveChunkPositionLast();
    while (file.getFilePosition() > 0) {
        const Chunk* chunk = file.getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        if (chunk == nullptr || !isCut(*chunk) || file.isPointingFirstChunk()) {
            break;
        }
        file.backToPreviousChunk();
    }
    log("truncateChunksAfterFix",
        brelo::String(U"truncate at ") + brelo::String::fromUtf8Text(std::to_string(file.getFilePosition())) + U"\n");
    file.truncateNowPosition();
}

void PaintVectorFileFixer::searchBasePointsInUndoCache(double destinationTime, bool requestAll, std::set<int32_t>* requestedIds,
                                                       BasePointMap& out, double* outFirstBaseTime, RestoredRecordMap* outRecords,
                                                       int32_t* outReplayChunkCount) {
    const char* op = "searchBasePointsInUndoCache";
    log(op, U"Start.\n");
    log(op, brelo::String(U"requestAll = ") + (requestAll ? U"true" : U"false") + U"\n");
    log(op, requestedIds != nullptr ? brelo::String(U"requestedIds = ") + idList(*requestedIds) + U"\n"
                                    : brelo::String(U"requestedIds = nullptr\n"));
    if (outFirstBaseTime != nullptr) {
        *outFirstBaseTime = DBL_MAX;
    }
    int64_t selectionFallback = kNoBasePoint;
    double selectionFallbackTime = DBL_MAX;
    int32_t replayCount = 0;
    auto lowerFirstBaseTime = [outFirstBaseTime](double time) {
        if (outFirstBaseTime != nullptr && time < *outFirstBaseTime) {
            *outFirstBaseTime = time;
        }
    };
    if (undoCache != nullptr) {
        undoCache->moveChunkPositionLast();
        while (undoCache->getPosition() > 0) {
            if (!requestAll && (requestedIds == nullptr || requestedIds->empty())) {
                break;
            }
            const UndoCacheChunk* c = undoCache->getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true, U"fixer");
            if (c == nullptr) {
                break;
            }
            const int64_t position = undoCache->getPosition();
            const int32_t id = c->LayerID;
            const double time = c->getOperationTime();
            const bool layerChunk = id >= -1;
            const bool requested = requestAll || (requestedIds != nullptr && requestedIds->count(id) != 0);
            const bool enoughOld = destinationTime >= time;
            log(op, brelo::String(U"Found a ucc at filepos = ") + decimal(position) + U" with layerId = " + decimal(id) +
                        U", opTime = " + fixedPoint(time) + U" and type = " + decimal(c->Type) + U"\n");
            log(op, brelo::String(U"EnoughOld = ") + (enoughOld ? U"true" : U"false") + U"\n");
            if (enoughOld && requested && layerChunk) {
                if (outRecords != nullptr && outRecords->count(id) == 0 && c->getLayers() != nullptr) {
                    log(op, U"Restore a lsc from this ucc.\n");
                    (*outRecords)[id] = std::make_unique<LayerSubChunk>(*c->getLayers());
                }
                if (out.count(id) == 0) {
                    ++replayCount;
                    if (UndoCacheFile::isBaseRecord(*c)) {
                        log(op, U"Use this ucc as a base.\n");
                        out[id] = position;
                        if (!requestAll && requestedIds != nullptr) {
                            requestedIds->erase(id);
                        }
                        lowerFirstBaseTime(time);
                    }
                }
                if (id == -1 && position < selectionFallback) {
                    selectionFallback = position;
                    selectionFallbackTime = time;
                }
            }
            if (undoCache->isPointingFirstChunk()) {
                log(op, U"Reached to the first undoCacheChunk.\n");
                break;
            }
            const int64_t before = undoCache->getPosition();
            undoCache->backPosition();
            if (undoCache->getPosition() >= before) {
                break;
            }
        }
    }
    if (outReplayChunkCount != nullptr) {
        *outReplayChunkCount = replayCount;
    }
    if (out.count(-1) == 0 && selectionFallback != kNoBasePoint) {
        log(op, brelo::String(U"Failed to find the base position of the selection layer but normal undo cache exists. pos = ") +
                    decimal(selectionFallback) + U", selFirstUcOpTime = " + fixedPoint(selectionFallbackTime) + U"\n");
        out[-1] = selectionFallback;
        if (!requestAll && requestedIds != nullptr) {
            requestedIds->erase(-1);
        }
        lowerFirstBaseTime(selectionFallbackTime);
    }
    log(op, brelo::String(U"Current position of undo cache file: ") +
                decimal(undoCache != nullptr ? undoCache->getPosition() : 0) + U"\n");
}

bool PaintVectorFileFixer::searchBasePointsAndFixLayerSubChunksIf(double destinationTime, BasePointMap& out,
                                                                  int32_t& outReplayChunkCount) {
    const char* op = "searchBasePointsAndFixLayerSubChunksIf";
    log(op, U"Start search base points. \n");
    log(op, brelo::String(U"destTime = ") + fixedPoint(destinationTime) + U"\n");
    MetaInfoChunk* meta = file.getMetaInfoChunk();
    if (meta == nullptr) {
        return false;
    }
    int32_t replayCount = 0;
    if (!meta->Nodes.empty()) {
        log(op, U"isExistLayerInfo = true\n");
        std::set<int32_t> requested;
        for (const auto& layer : meta->Nodes) {
            if (!layer->getIsFolder()) {
                requested.insert(layer->LayerID);
            }
        }
        searchBasePointsInUndoCache(destinationTime, false, &requested, out, nullptr, nullptr, &replayCount);
        if (requested.erase(-1) != 0) {
            log(op, U"Failed to find the base point for the selection layer thus saving the selection is disabled and there "
                    U"were no changes in the selection layer.\n");
            out[-1] = kNoBasePoint;
        }
        for (auto it = requested.begin(); it != requested.end();) {
            const LayerSubChunk* record = nullptr;
            for (const auto& layer : meta->Nodes) {
                if (layer->LayerID == *it) {
                    record = layer.get();
                }
            }
            if (record != nullptr && (record->Flag2 & LayerSubChunk::kFlag2AdjustmentLayer) != 0) {
                // An adjustment layer has no pixels of its own; the last image it changed is
                // redrawn on the next open.
                meta->setLastImageIncorrect(true, true);
                it = requested.erase(it);
            } else {
                ++it;
            }
        }
        if (!requested.empty()) {
            log(op, brelo::String(U"Failed to find base points for layers ") + idList(requested) + U"\n");
            return false;
        }
    } else {
        log(op, U"isExistLayerInfo = false\n");
        double firstBaseTime = DBL_MAX;
        RestoredRecordMap records;
        searchBasePointsInUndoCache(destinationTime, true, nullptr, out, &firstBaseTime, &records, &replayCount);
        std::set<int32_t> removed;
        collectRemovedLayerIds(firstBaseTime, destinationTime, removed);
        for (const int32_t id : removed) {
            out.erase(id);
        }
        log(op, U"Start tp restore LayerSubChunks from UndoCacheFile.\n");
        std::unique_ptr<LayerSubChunk> selection;
        MetaInfoChunk::NodeList nodes;
        for (auto& [id, record] : records) {
            log(op, brelo::String(U"LayerId = ") + decimal(id) + U"\n");
            if (removed.count(id) != 0) {
                log(op, U"This layer will be removed up to destination time.\n");
            } else if (id == -1) {
                selection = std::move(record);
            } else if (id >= 0) {
                log(op, U"Set to MetaInfoChunk.\n");
                record->ParentId = -5;
                nodes.push_back(std::move(record));
            } else {
                log(op, brelo::String(U"Found layerId which should be ignored in automatic restoration: ") + decimal(id) + U"\n");
            }
        }
        if (!selection) {
            log(op, U"No UndoCacheChunk for the selection layer was found.\n");
            selection = std::make_unique<LayerSubChunk>();
            selection->LayerID = -1;
        }
        nodes.push_back(std::move(selection));
        meta->setNodeList(std::move(nodes));
    }
    outReplayChunkCount = replayCount;
    log(op, U"Succeed.\n");
    return true;
}

void PaintVectorFileFixer::collectRemovedLayerIds(double startTime, double destinationTime, std::set<int32_t>& outIds) {
    const char* op = "collectRemovedLayerIds";
    log(op, U"Start.\n");
    log(op, brelo::String(U"startTime = ") + fixedPoint(startTime) + U"\n");
    log(op, brelo::String(U"destTime = ") + fixedPoint(destinationTime) + U"\n");
    if (startTime > destinationTime) {
        log(op, U"Invalid arguments. ([startTime,destTime] = empty)\n");
        return;
    }
    file.moveChunkPositionLast();
    while (file.getFilePosition() > 0) {
        const Chunk* chunk = nullptr;
        try {
            chunk = file.getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
        } catch (const brelo::Exception&) {
            chunk = nullptr;
        }
        if (chunk == nullptr) {
            log(op, brelo::String(U"Failed to read an zef chunk at filepos = ") + decimal(file.getFilePosition()) + U"\n");
        } else if (chunk->getOperationTime() > destinationTime) {
            // Newer than the rebuilt state.
        } else if (chunk->getOperationTime() < startTime) {
            break;
        } else if (const auto* manage = dynamic_cast<const ManageLayerChunk*>(chunk);
                   manage != nullptr && isLayerRemovingCommand(manage->CommandType)) {
            for (const auto& layer : manage->TargetLayer) {
                if (!layer->getIsFolder()) {
                    outIds.insert(layer->LayerID);
                }
            }
        }
        if (file.isPointingFirstChunk()) {
            break;
        }
        const int64_t before = file.getFilePosition();
        file.backToPreviousChunk();
        if (file.getFilePosition() >= before) {
            break;
        }
    }
    log(op, brelo::String(U"outIds = ") + idList(outIds) + U"\n");
}

}  // namespace veskpaint
