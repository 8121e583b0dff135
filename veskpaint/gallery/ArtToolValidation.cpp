#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/gallery/FileListManager.h"

namespace veskpaint {

namespace {

constexpr char32_t kMaxNameCodePoint = 0x1FFFFF;

bool fail(brelo::String* error, const brelo::String& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

// Each check fails with one localised message, made only when the caller wants it.
bool failKey(brelo::String* error, const char32_t* key) {
    return error == nullptr ? false : fail(error, brelo::StringUtil::localize(key));
}

bool failKeyNumber(brelo::String* error, const char32_t* key, int32_t number) {
    return error == nullptr ? false : fail(error, brelo::StringUtil::format(brelo::StringUtil::localize(key), number));
}

bool failKeyName(brelo::String* error, const char32_t* key, const brelo::String& name, bool replacePlaceholder) {
    if (error == nullptr) {
        return false;
    }
    brelo::String format = brelo::StringUtil::localize(key);
    if (replacePlaceholder) {
        for (size_t at = format.find(U"%@"); at != brelo::String::npos; at = format.find(U"%@", at + 3)) {
            format.replace(at, 2, U"%ls");
        }
    }
    return fail(error, brelo::StringUtil::format(format, name.c_str()));
}

bool isForbiddenNameCharacter(char32_t c) {
    switch (c) {
        case U'"':
        case U'*':
        case U'/':
        case U':':
        case U'<':
        case U'>':
        case U'?':
        case U'\\':
        case U'|':
        case U'\u00A5':
            return true;
        default:
            return false;
    }
}

bool hasBadNameCharacter(const brelo::String& name, bool refuseHighCodePoints) {
    if (!name.empty() && name.front() == U'.') {
        return true;
    }
    for (char32_t c : name) {
        // NUL can never stand in a file name.
        if (c == U'\0' || isForbiddenNameCharacter(c) || (refuseHighCodePoints && c > kMaxNameCodePoint)) {
            return true;
        }
    }
    return false;
}

bool isRefusedForYouTube(const brelo::String& text) {
    for (char32_t c : text) {
        if (c == U'<' || c == U'>' || c > kMaxNameCodePoint) {
            return true;
        }
    }
    return false;
}

int32_t weightedLength(const brelo::String& text) {
    int32_t length = 0;
    for (char32_t c : text) {
        const bool narrow = c <= 0x10FF || (c >= 0x2000 && c <= 0x200D) || (c >= 0x2010 && c <= 0x201F) ||
                            (c >= 0x2032 && c <= 0x2037);
        length += narrow ? 1 : 2;
    }
    return length;
}

}  // namespace

bool ArtTool::validateArtName(const brelo::File& folder, const brelo::String& name, bool checkLength,
                              bool checkCollision, bool ignoreSelf, brelo::String* error) {
    const brelo::String trimmed = brelo::StringUtil::trim(name);
    if (trimmed.empty()) {
        return failKey(error, name.empty() ? U"Property_ValidationRequired_ArtName" : U"Property_ValidationWhitespace_ArtName");
    }
    if (checkLength) {
        if (static_cast<int32_t>(trimmed.size()) > kMaxNameLength) {
            return failKeyNumber(error, U"Property_ValidationOverLength_ArtName", kMaxNameLength);
        }
        if (!validateArtPathLength(folder, trimmed, error)) {
            return false;
        }
    }
    if (hasBadNameCharacter(trimmed, true)) {
        return failKey(error, U"Property_ValidationArtNameCharacter");
    }
    if (!checkCollision) {
        return true;
    }
    bool collides = false;
    {
        brelo::LockScope scope(fileInfoListLock.get());
        const NameCountMap* counts = getFileInfoNameCountMap(folder, false);
        if (counts != nullptr) {
            auto found = counts->find(FileListManager::toUpperName(FileInfoSubChunk::getArtFileName(trimmed)));
            collides = found != counts->end() && (!ignoreSelf || found->second > 1);
        }
    }
    if (!collides) {
        const brelo::String path = getZefFilePath(folder, trimmed);
        try {
            collides = !path.empty() && brelo::FileUtil::exists(path);
        } catch (...) {
            // A file that cannot be seen counts as no collision.
        }
    }
    if (collides) {
        return failKeyName(error, U"Property_ValidationArtNameCollision", trimmed, true);
    }
    return true;
}

bool ArtTool::validateFolderName(const brelo::File& parent, const brelo::String& name, bool checkLength,
                                 bool checkCollision, bool ignoreSelf, brelo::String* error) {
    const brelo::String trimmed = brelo::StringUtil::trim(name);
    if (trimmed.empty()) {
        return failKey(error, name.empty() ? U"Property_ValidationRequired_FolderName"
                                           : U"Property_ValidationWhitespace_FolderName");
    }
    if (checkLength) {
        if (static_cast<int32_t>(trimmed.size()) > kMaxNameLength) {
            return failKeyNumber(error, U"Property_ValidationOverLength_FolderName", kMaxNameLength);
        }
        if (!validateFolderPathLength(parent, trimmed, error)) {
            return false;
        }
    }
    if (hasBadNameCharacter(trimmed, false)) {
        return failKey(error, U"Property_ValidationFolderNameCharacter");
    }
    if (isReservedDirectoryName(trimmed)) {
        return failKeyName(error, U"Property_ValidationReserved_FolderName", trimmed, false);
    }
    if (!checkCollision) {
        return true;
    }
    bool collides = false;
    {
        brelo::LockScope scope(fileInfoListLock.get());
        const NameCountMap* counts = getFileInfoNameCountMap(parent, false);
        if (counts != nullptr) {
            auto found = counts->find(FileListManager::toUpperName(FileInfoSubChunk::getFolderFileName(trimmed)));
            collides = found != counts->end() && (!ignoreSelf || found->second > 1);
        }
    }
    if (!collides) {
        const brelo::String path = getSubDirectoryPath(parent, trimmed);
        try {
            collides = !path.empty() && brelo::FileUtil::exists(path);
        } catch (...) {
            // A directory that cannot be seen counts as no collision.
        }
    }
    if (collides) {
        return failKeyName(error, U"Property_ValidationFolderNameCollision", trimmed, false);
    }
    return true;
}

bool ArtTool::validateArtistName(const brelo::String& name, brelo::String* error) {
    const brelo::String trimmed = brelo::StringUtil::trim(name);
    if (trimmed.empty()) {
        return failKey(error, name.empty() ? U"Property_ValidationRequired_Artist" : U"Property_ValidationWhitespace_Artist");
    }
    if (static_cast<int32_t>(trimmed.size()) > kMaxArtistNameLength) {
        return failKeyNumber(error, U"Property_ValidationOverLength_Artist", kMaxArtistNameLength);
    }
    return true;
}

bool ArtTool::validateDescription(const brelo::String& description, brelo::String* error) {
    const brelo::String trimmed = brelo::StringUtil::trim(description);
    if (trimmed.empty()) {
        return true;
    }
    if (weightedLength(trimmed) > kMaxDescriptionLength) {
        return failKeyNumber(error, U"Property_ValidationOverLength_Description", kMaxDescriptionLength);
    }
    if (isRefusedForYouTube(trimmed)) {
        return failKey(error, U"Property_ValidationInvalidInYouTube_Description");
    }
    return true;
}

bool ArtTool::validateTags(const brelo::String& tags, brelo::String* error) {
    const brelo::String trimmed = brelo::StringUtil::trim(tags);
    const int32_t limit = getMaxTagLength();
    if (static_cast<int32_t>(trimmed.size()) > limit) {
        return failKeyNumber(error, U"Property_ValidationOverLength_Tags", limit);
    }
    if (isRefusedForYouTube(trimmed)) {
        return failKey(error, U"Property_ValidationInvalidInYouTube_Tag");
    }
    size_t start = 0;
    for (;;) {
        const size_t comma = trimmed.find(U',', start);
        const brelo::String part =
            brelo::StringUtil::trim(trimmed.substr(start, comma == brelo::String::npos ? brelo::String::npos : comma - start));
        if (part.size() == 1) {
            return failKeyNumber(error, U"Property_ValidationUnderLengthTag", kMinTagPartLength);
        }
        if (static_cast<int32_t>(part.size()) > kMaxTagPartLength) {
            return failKeyNumber(error, U"Property_ValidationOverLengthTag", kMaxTagPartLength);
        }
        if (comma == brelo::String::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool ArtTool::validateArtPathLength(const brelo::File& folder, const brelo::String& name, brelo::String* error) {
    const brelo::String path = brelo::String(U"/") + folder.getChild(name + kZefFileExtension).toPathString();
    return validatePathLength(static_cast<int32_t>(path.size()), error);
}

bool ArtTool::validateFolderPathLength(const brelo::File& folder, const brelo::String& name, brelo::String* error) {
    const brelo::String path = brelo::String(U"/") + folder.getChild(name).toPathString();
    return validatePathLength(static_cast<int32_t>(path.size()), error);
}

bool ArtTool::validatePathLength(int32_t length, brelo::String* error) {
    if (length > kMaxPathLength) {
        return failKeyNumber(error, U"Property_ValidationOverLength_Path", kMaxPathLength);
    }
    return true;
}

bool ArtTool::validateStorageAndName(int32_t storage, const brelo::String& name, brelo::String* error) {
    if (storage >= 0 && storage < brelo::FileSystem::getStorageCount() && !name.empty()) {
        return true;
    }
    return failKey(error, U"Brelo_Error_General_Invalid_Parameter");
}

}  // namespace veskpaint
