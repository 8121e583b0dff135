#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileRepairer.h"

namespace veskpaint {

namespace {

brelo::String openNumber(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

brelo::String openSeconds(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return brelo::String::fromUtf8Text(text);
}

brelo::String openHex(int64_t value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*" PRIx64, digits, static_cast<uint64_t>(value));
    return brelo::String::fromUtf8Text(text);
}

}  // namespace

void PaintVectorFile::logOpen(const brelo::String& text) {
    logAs("open", text);
}

void PaintVectorFile::open(const brelo::String& path, PaintVectorFileFixType fixType) {
    try {
        openChecked(path, fixType);
    } catch (const brelo::Exception& e) {
        logOpen(brelo::String(U"!Exception occurred: ") + e.getMessage() + U"\n");
        const int32_t code = stateCode;
        close();
        stateCode = code;
        throw brelo::Exception(e.getCode(), 0, e.getMessage(), getHistoryLog());
    } catch (const std::bad_alloc& e) {
        logOpen(brelo::String(U"!Memory error occurred: ") + brelo::String::fromUtf8Text(e.what()) + U"\n");
        const int32_t code = stateCode;
        close();
        stateCode = code;
        throw;
    }
}

void PaintVectorFile::openChecked(const brelo::String& path, PaintVectorFileFixType fixType) {
    const int32_t fix = static_cast<int32_t>(fixType);
    logOpen(brelo::String(U"Start at ") + brelo::SystemClock::formatDateTime(brelo::SystemClock::getCurrentTime()) + U"\n");
    logOpen(U"Parameters:\n");
    logOpen(brelo::String(U" path:") + path + U"\n");
    logOpen(brelo::String(U" artInformation:0x") + openHex(reinterpret_cast<intptr_t>(artInformation.get()), 0) + U"\n");
    logOpen(brelo::String(U" fixType:") + openNumber(fix) + U"\n");
    if (brelo::FileUtil::exists(path)) {
        const double modified = brelo::FileUtil::getLastModifiedTime(path);
        logOpen(U"File information:\n");
        logOpen(brelo::String(U" size:") + openNumber(brelo::FileUtil::getLength(path)) + U"\n");
        logOpen(brelo::String(U" last modified:") + brelo::SystemClock::formatDateTime(modified) + U"(" + openSeconds(modified) +
                U")\n");
    }
    logOpen(brelo::String(U"Storage free size:") + openNumber(brelo::FileSystem::getFreeSpace()) + U"\n");

    logOpen(U"Open vector file...\n");
    VectorFile::open(path);
    logOpen(U"Open vector file OK.\n");
    logOpen(brelo::String(U"File position:") + openNumber(getFilePosition()) + U"\n");
    if (getFilePosition() == 0) {
        logOpen(U"This vector file is empty.\n");
        stateCode = kStateOk;
        return;
    }

    logOpen(U"Check whether last chunk was damaged...\n");
    if (isLastChunkDamaged()) {
        logOpen(U"Last chunk was damaged.\n");
        if (getFileLength() >= 6 && !isPrefixZef()) {
            // Not a drawing file: cutting could destroy someone else's data, and calling it
            // undamaged would let an editor append behind garbage. It stays as it is, flagged.
            logOpen(U"This vector file is not zef file.\n");
            lastChunkDamaged = true;
            stateCode = kStateLastChunkDamaged;
            return;
        }
        if (fixType == PaintVectorFileFixType::None) {
            lastChunkDamaged = true;
            stateCode = kStateLastChunkDamaged;
        } else {
            logOpen(U"Truncate at readable chunk...\n");
            int64_t bufferSize = 0;
            if (metaInfo && metaInfo->Width > 0 && metaInfo->Height > 0) {
                bufferSize = static_cast<int64_t>(metaInfo->Width) * metaInfo->Height * 4;
            } else if (artInformation && artInformation->getWidth() > 0 && artInformation->getHeight() > 0) {
                bufferSize = static_cast<int64_t>(artInformation->getWidth()) * artInformation->getHeight() * 4;
            }
            // The scan window is an int; a larger canvas reads through the file instead.
            if (bufferSize > INT32_MAX) {
                bufferSize = 0;
            }
            logOpen(brelo::String(U"Buffer size:") + openNumber(bufferSize) + U"\n");
            const int64_t before = getFilePosition();
            logOpen(brelo::String(U"Before position:") + openNumber(before) + U"\n");
            truncateLastDamagedChunk(static_cast<int32_t>(bufferSize), true, true, nullptr);
            logOpen(brelo::String(U"Truncate at readable chunk OK: ") + openNumber(getFilePosition()) + U"\n");
            if (before > 0 && getFilePosition() == 0) {
                logOpen(U"This vector file is now empty.\n");
                stateCode = kStateOk;
                return;
            }
        }
    }

    if (!lastChunkDamaged) {
        logOpen(U"Read last chunk...\n");
        const int64_t remembered = getFilePosition();
        const Chunk* last = nullptr;
        try {
            last = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        } catch (const brelo::Exception&) {
            logOpen(U"Exception occurred while reading last chunk.\n");
            setFilePosition(remembered);
            last = nullptr;
        }
        if (last != nullptr && last->getChunkId() == Chunk::kMetaInfoChunkId) {
            logOpen(U"Last chunk is Meta Info.\n");
            auto copy = std::make_unique<MetaInfoChunk>(*static_cast<const MetaInfoChunk*>(last));
            setMetaInfoChunk(std::move(copy));
            if (artInformation) {
                MetaInfoChunk& m = *metaInfo;
                if (artInformation->getWidth() != m.Width) {
                    artInformation->setWidth(m.Width, true);
                }
                if (artInformation->getHeight() != m.Height) {
                    artInformation->setHeight(m.Height, true);
                }
                if (artInformation->getArtDirection() != m.ArtDirection) {
                    artInformation->setArtDirection(m.ArtDirection, true);
                }
                if (artInformation->getArtType() != m.artType) {
                    artInformation->setArtType(m.artType, false);
                }
            }
            logOpen(metaInfo->toString() + U"\n");
        } else if (last != nullptr) {
            logOpen(brelo::String(U"Last chunk is not Meta Info: 0x") + openHex(static_cast<uint32_t>(last->getChunkId()), 8) + U"\n");
            stateCode = kStateLastChunkNotMetaInfo;
            lastChunkDamaged = true;
        } else {
            logOpen(U"Couldn't read last chunk.\n");
            stateCode = kStateLastChunkDamaged;
            lastChunkDamaged = true;
        }
    }

    if (lastChunkDamaged) {
        logOpen(U"This vector file is damaged.\n");
        if (fixType == PaintVectorFileFixType::None) {
            return;
        }
    } else if (fixType == PaintVectorFileFixType::None || isTrailingChunksComplete()) {
        return;
    }

    PaintVectorFileRepairer* repairer = PaintVectorFileRepairer::getInstance();
    if (repairer == nullptr) {
        // Without the repair the file is only reported, as with fix type 0.
        return;
    }
    repairer->startFixDamage(*this, fixType);
    if (!reopenAfterRepair) {
        return;
    }
    removeEditingDirectory();
    close();
    openChecked(path, PaintVectorFileFixType::None);
}

}  // namespace veskpaint
