#include "veskpaint/chunk/FileInfoSubChunk.h"

#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"

namespace veskpaint {

namespace {

bool endsWith(const brelo::String& text, const brelo::String& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

}  // namespace

FileInfoSubChunk::FileInfoSubChunk() : Chunk(kChunkId) {}

FileInfoSubChunk::~FileInfoSubChunk() = default;

std::shared_ptr<FileInfoSubChunk> FileInfoSubChunk::createWithArtInfo(std::shared_ptr<ArtInfoSubChunk> record) {
    auto entry = std::make_shared<FileInfoSubChunk>();
    entry->setArtInfo(std::move(record));
    return entry;
}

std::shared_ptr<FileInfoSubChunk> FileInfoSubChunk::createWithFolderInfo(std::shared_ptr<FolderInfoSubChunk> record) {
    auto entry = std::make_shared<FileInfoSubChunk>();
    if (record) {
        record->parentFileInfo = entry;
    }
    entry->folderInfo = std::move(record);
    return entry;
}

std::weak_ptr<FileInfoSubChunk> FileInfoSubChunk::self() const {
    return std::const_pointer_cast<FileInfoSubChunk>(weak_from_this().lock());
}

std::unique_ptr<Chunk> FileInfoSubChunk::clone() const {
    auto copy = std::make_unique<FileInfoSubChunk>();
    copy->copyFrom(this);
    return copy;
}

std::shared_ptr<FileInfoSubChunk> FileInfoSubChunk::cloneShared() const {
    auto copy = std::make_shared<FileInfoSubChunk>();
    copy->copyFrom(this);
    return copy;
}

void FileInfoSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(version);
    out.writeSubChunkOne(artInfo.get());
    out.writeSubChunkOne(folderInfo.get());
}

void FileInfoSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readIntWithDefault(-1);
    // The same reference self() gives, without locking it first.
    const std::weak_ptr<FileInfoSubChunk> parent = weak_from_this();
    artInfo = in.readSharedSubChunkOne<ArtInfoSubChunk>();
    if (artInfo) {
        artInfo->setParentFileInfo(parent);
    }
    folderInfo = in.readSharedSubChunkOne<FolderInfoSubChunk>();
    if (folderInfo) {
        folderInfo->parentFileInfo = parent;
    }
}

brelo::String FileInfoSubChunk::toShortString() const {
    return brelo::String(U"File Info Sub chunk(") + getChunkIdString() + U") hasArt: " +
           (artInfo ? U"true" : U"false") + U", hasFolder: " + (folderInfo ? U"true" : U"false");
}

brelo::String FileInfoSubChunk::toString() const {
    brelo::String text = brelo::String(U"File Info Sub chunk(") + getChunkIdString() + U")\n";
    text += U"  version:" + brelo::String::fromInt(version) + U"\n";
    text += U"  artInfo: " + (artInfo ? artInfo->toShortString() : brelo::String(U"(null)")) + U"\n";
    text += U"  folderInfo: " + (folderInfo ? folderInfo->toString() : brelo::String(U"(null)")) + U"\n";
    return text;
}

void FileInfoSubChunk::setArtInfo(std::shared_ptr<ArtInfoSubChunk> record) {
    folderInfo.reset();
    if (record) {
        record->setParentFileInfo(self());
    }
    artInfo = std::move(record);
}

brelo::String FileInfoSubChunk::getFileName() const {
    if (artInfo) {
        return getArtFileName(artInfo->getArtName());
    }
    if (folderInfo) {
        return getFolderFileName(folderInfo->folderName);
    }
    return brelo::String();
}

brelo::String FileInfoSubChunk::getArtFileName(const brelo::String& name) {
    return name + kArtFileSuffix;
}

brelo::String FileInfoSubChunk::getFolderFileName(const brelo::String& name) {
    return name + kFolderFileSuffix;
}

brelo::String FileInfoSubChunk::splitFileName(const brelo::String& fileName, int32_t* kind) {
    const brelo::String art(kArtFileSuffix);
    const brelo::String folder(kFolderFileSuffix);
    int32_t found = kKindNone;
    brelo::String name = fileName;
    if (endsWith(fileName, art)) {
        found = kKindArt;
        name = fileName.substr(0, fileName.size() - art.size());
    } else if (endsWith(fileName, folder)) {
        found = kKindFolder;
        name = fileName.substr(0, fileName.size() - folder.size());
    }
    if (kind) {
        *kind = found;
    }
    return name;
}

int64_t FileInfoSubChunk::getFileId() const {
    if (artInfo) {
        return artInfo->getFileId();
    }
    return folderInfo ? folderInfo->getFileId() : 0;
}

void FileInfoSubChunk::setFileId(int64_t fileId) {
    if (artInfo) {
        artInfo->setFileId(fileId);
    } else if (folderInfo) {
        folderInfo->setFileId(fileId);
    }
}

int32_t FileInfoSubChunk::getListIndex() const {
    if (artInfo) {
        return artInfo->getListIndex();
    }
    return folderInfo ? folderInfo->listIndex : -1;
}

void FileInfoSubChunk::setListIndex(int32_t index) {
    if (artInfo) {
        artInfo->setListIndex(index);
    } else if (folderInfo) {
        folderInfo->listIndex = index;
    }
}

bool FileInfoSubChunk::getIsSelected() const {
    if (artInfo) {
        return artInfo->getIsSelected();
    }
    return folderInfo && folderInfo->isSelected;
}

void FileInfoSubChunk::setIsSelected(bool selected) {
    if (artInfo) {
        artInfo->setIsSelected(selected);
    } else if (folderInfo) {
        folderInfo->isSelected = selected;
    }
}

bool FileInfoSubChunk::isSameEntry(const FileInfoSubChunk* a, const FileInfoSubChunk* b) {
    if (!a || !b) {
        return false;
    }
    if (a->artInfo) {
        return b->artInfo && a->artInfo->getArtName() == b->artInfo->getArtName();
    }
    if (b->artInfo) {
        return false;
    }
    return a->folderInfo && b->folderInfo && a->folderInfo->folderName == b->folderInfo->folderName;
}

void FileInfoSubChunk::copyFrom(const FileInfoSubChunk* other) {
    if (!other || other == this) {
        return;
    }
    OperationTime = other->OperationTime;
    needsUndoCache = other->needsUndoCache;
    version = other->version;
    if (other->artInfo) {
        if (artInfo) {
            artInfo->copyFrom(other->artInfo.get());
        } else {
            artInfo = std::make_shared<ArtInfoSubChunk>(*other->artInfo);
        }
        artInfo->setParentFileInfo(self());
    } else {
        artInfo.reset();
    }
    if (other->folderInfo) {
        if (folderInfo) {
            *folderInfo = *other->folderInfo;
        } else {
            folderInfo = std::make_shared<FolderInfoSubChunk>(*other->folderInfo);
        }
        folderInfo->parentFileInfo = self();
    } else {
        folderInfo.reset();
    }
}

}  // namespace veskpaint
