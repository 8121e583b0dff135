#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"
#include "brelo/thread/StringLock.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FolderInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {

// A store whose gallery root and application-data folder are fixed folders.
class FixedArtTool : public ArtTool {
public:
    FixedArtTool(brelo::String user, brelo::String data) : ArtTool(0), user(std::move(user)), data(std::move(data)) {}

protected:
    brelo::String getUserDirectoryPath() const override { return user; }
    brelo::String getApplicationDataDirectoryPath() const override { return data; }

private:
    brelo::String user;
    brelo::String data;
};

inline brelo::String text(const std::string& utf8) {
    return brelo::String::fromUtf8Text(utf8);
}

inline brelo::File folderOf(const std::string& path) {
    return brelo::File(text(path));
}

inline std::shared_ptr<FileInfoSubChunk> artEntry(const std::string& name, double startDate = 0.0, int64_t fileId = 0) {
    auto art = std::make_shared<ArtInfoSubChunk>();
    art->setArtName(text(name), false);
    art->setStartDate(startDate, false);
    art->setFileId(fileId);
    return FileInfoSubChunk::createWithArtInfo(art);
}

inline std::shared_ptr<FileInfoSubChunk> folderEntry(const std::string& name, int64_t fileId = 0) {
    auto folder = std::make_shared<FolderInfoSubChunk>();
    folder->folderName = text(name);
    folder->FileId = fileId;
    return FileInfoSubChunk::createWithFolderInfo(folder);
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below a folder with its content (links listed with their target), so that a
// tree can be compared before and after.
inline std::map<std::string, std::string> snapshot(const std::string& root) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        if (it->is_symlink()) {
            files[path] = "-> " + std::filesystem::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            files[path] = readFile(path);
        } else {
            files[path] = "<dir>";
        }
    }
    return files;
}

// A gallery root "gallery", an application-data folder "data" and, beside them, a sentinel
// tree that nothing in the store may ever touch.
class GalleryFixture {
public:
    GalleryFixture() {
        brelo::StringLock::initialize();
        std::string pattern = "/tmp/gallery-test-XXXXXX";
        root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::filesystem::create_directories(gallery());
        std::filesystem::create_directories(data());
        writeFile(sentinel() + "/keep.txt", "sentinel");
        writeFile(sentinel() + "/a.zef", "sentinel drawing");
        writeFile(sentinel() + "/inner/layer_1.img", "sentinel layer");
        before = snapshot(sentinel());
        tool = std::make_unique<FixedArtTool>(text(gallery()), text(data()));
    }
    ~GalleryFixture() {
        tool.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
        brelo::StringLock::terminate();
    }
    std::string gallery() const { return root + "/gallery"; }
    std::string data() const { return root + "/data"; }
    std::string sentinel() const { return root + "/sentinel"; }
    bool sentinelIntact() const { return snapshot(sentinel()) == before; }
    // Nothing new beside the three folders.
    bool nothingOutside() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            (void)entry;
            ++count;
        }
        return count == 3;
    }

    std::string root;
    std::map<std::string, std::string> before;
    std::unique_ptr<FixedArtTool> tool;
};

}  // namespace veskpaint::test
