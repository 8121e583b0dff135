#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <unordered_set>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/StringLock.h"
#include "veskpaint/gallery/ArtTool.h"

// Arbitrary bytes as a gallery folder's "list.dat": loaded, looked up, counted and saved
// again, always inside the gallery of the run.
namespace {

std::string root;

class FuzzArtTool : public veskpaint::ArtTool {
public:
    FuzzArtTool() : ArtTool(0) {}

protected:
    brelo::String getUserDirectoryPath() const override { return brelo::String::fromUtf8Text(root + "/gallery"); }
    brelo::String getApplicationDataDirectoryPath() const override { return brelo::String::fromUtf8Text(root + "/data"); }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/fuzz-file-list-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
        root = folder;
    }
    brelo::StringLock::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (root.empty() || size > (1u << 20)) {
        return 0;
    }
    const std::string thumbs = root + "/gallery/F/.thumbs";
    std::filesystem::create_directories(thumbs);
    std::filesystem::remove(thumbs + "/list.dat.tmp");
    {
        std::ofstream out(thumbs + "/list.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        FuzzArtTool tool;
        const brelo::File folder(brelo::String(U"F"));
        tool.getFileInfoCount(folder);
        {
            brelo::LockScope scope(tool.getFileInfoListLock());
            tool.countArts(folder, true);
        }
        tool.findFileInfoByFileId(1, nullptr, true);
        std::unordered_set<brelo::String> names;
        tool.collectArtNames(folder, &names);
        for (const brelo::String& name : names) {
            tool.getZefFilePath(folder, name);
            tool.getCacheDirectoryPath(folder, name);
        }
        tool.saveFileInfoList(folder, nullptr, true);
    } catch (const brelo::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    // Nothing may appear beside the gallery and the data folder.
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name != "gallery" && name != "data") {
            abort();
        }
    }
    return 0;
}
