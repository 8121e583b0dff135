#include <filesystem>
#include <new>
#include <system_error>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"

namespace veskpaint {

namespace {

void storeCheckError(brelo::String* error, const brelo::String& text) {
    if (error != nullptr) {
        *error = text;
    }
}

constexpr int32_t kSelectionLayerId = -1;

}  // namespace

bool ArtTool::existsZefFile(const brelo::File& folder, const brelo::String& artName, brelo::String* error) const {
    return existsZefFile(folder, artName, storageIndex, error);
}

bool ArtTool::existsZefFile(const brelo::File& folder, const brelo::String& artName, int32_t storage,
                            brelo::String* error) const {
    if (artName.empty()) {
        storeCheckError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Parameter"));
        return false;
    }
    const brelo::String directory = getDirectoryPath(folder, storage);
    // A name that would lead out of its folder has no drawing file.
    const brelo::String path = isSafeName(artName) ? joinName(directory, artName + kZefFileExtension) : brelo::String();
    if (path.empty()) {
        storeCheckError(error, brelo::FileSystem::getStorageUnavailableMessage(storage));
        return false;
    }
    try {
        return brelo::FileUtil::exists(path) && brelo::FileUtil::getLength(path) > 0;
    } catch (const brelo::Exception& e) {
        storeCheckError(error, brelo::ErrorUtil::getExceptionMessage(e));
        return false;
    }
}

bool ArtTool::containsZefFile(const brelo::File& folder, int32_t storage, brelo::String* error) const {
    const brelo::String directory = getDirectoryPath(folder, storage);
    if (directory.empty()) {
        storeCheckError(error, brelo::FileSystem::getStorageUnavailableMessage(storage));
        return false;
    }
    std::vector<brelo::String> files;
    std::vector<brelo::String> directories;
    try {
        const std::filesystem::path base(directory.toUtf8());
        std::error_code failure;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(base, failure))) {
            return false;
        }
        for (std::filesystem::directory_iterator it(base, failure), end; !failure && it != end; it.increment(failure)) {
            const std::filesystem::file_status status = it->symlink_status(failure);
            if (failure) {
                break;
            }
            const brelo::String name = brelo::String::fromUtf8Text(it->path().filename().string());
            if (std::filesystem::is_regular_file(status)) {
                files.push_back(name);
            } else if (std::filesystem::is_directory(status)) {
                directories.push_back(name);
            }
        }
        if (failure) {
            throw brelo::Exception(brelo::Exception::kStandardException,
                                   brelo::String::fromUtf8Text(failure.message()));
        }
    } catch (const brelo::Exception& e) {
        storeCheckError(error, brelo::ErrorUtil::getExceptionMessage(e));
        return false;
    } catch (const std::bad_alloc&) {
        storeCheckError(error, brelo::StringUtil::localize(U"Brelo_Error_General_Invalid_Memory"));
        return false;
    }
    for (const brelo::String& name : files) {
        const size_t dot = name.find(U'.');
        if (dot == brelo::String::npos || name.substr(dot) != kZefFileExtension) {
            continue;
        }
        brelo::String found;
        if (existsZefFile(folder, name.substr(0, dot), storage, &found)) {
            return true;
        }
        if (!found.empty()) {
            storeCheckError(error, found);
            return false;
        }
    }
    for (const brelo::String& name : directories) {
        if (name.empty() || name[0] == U'.' || isReservedDirectoryName(name)) {
            continue;
        }
        brelo::String found;
        if (containsZefFile(folder.getChild(name), storage, &found)) {
            return true;
        }
        if (!found.empty()) {
            storeCheckError(error, found);
            return false;
        }
    }
    return false;
}

int32_t ArtTool::countLayers(const PaintVectorFile* file) {
    const MetaInfoChunk* meta = file != nullptr ? file->getMetaInfoChunk() : nullptr;
    if (meta == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (const LayerSubChunk* layer : meta->getNodeList()) {
        if (layer != nullptr && layer->LayerID != kSelectionLayerId && !layer->getIsFolder()) {
            ++count;
        }
    }
    return count;
}

}  // namespace veskpaint
