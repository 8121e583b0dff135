// The online resources' outside input: the resource list of the remote configuration, local
// file names read back from the resource folder, and stored resource files deciphered for
// use. The first byte picks which.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "brelo/engine/String.h"
#include "brelo/io/FileSystem.h"
#include "veskpaint/online/OnlineResourceManager.h"

namespace {

const char kSeed[] = "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=";

// An empty application data folder of the fuzzer's own, so that no real file is touched.
const std::string& dataFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/fuzz-online-resources-XXXXXX";
        const std::string made = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        setenv("XDG_DATA_HOME", made.c_str(), 1);
        setenv("XDG_CONFIG_HOME", made.c_str(), 1);
        brelo::FileSystem::clearCache();
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dataFolder();
    if (size < 1) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
        case 0: {
            veskpaint::OnlineResourceManager manager;
            if (manager.parseResourceInfo(text) && !manager.getIsInitialized()) {
                std::abort();
            }
            break;
        }
        case 1: {
            std::string name;
            int version = 0;
            veskpaint::OnlineResourceManager::parseFileName(text, &name, &version);
            if (name.size() > text.size()) {
                std::abort();
            }
            veskpaint::OnlineResourceManager::isPlainFileName(text);
            break;
        }
        default: {
            veskpaint::OnlineResourceManager manager;
            manager.setResourceKeySeed(brelo::String::fromUtf8Text(kSeed));
            if (!manager.parseResourceInfo("{\"download_path\":\"x\",\"resources\":[{\"name\":\"r\",\"version\":1}]}")) {
                std::abort();
            }
            const std::filesystem::path file =
                std::filesystem::path(manager.getResourceDirectoryPath().toUtf8()) / "r_1.dat";
            std::filesystem::create_directories(file.parent_path());
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
            }
            // The table was read before the file existed; a second manager finds it ready.
            veskpaint::OnlineResourceManager reader;
            reader.setResourceKeySeed(brelo::String::fromUtf8Text(kSeed));
            reader.parseResourceInfo("{\"download_path\":\"x\",\"resources\":[{\"name\":\"r\",\"version\":1}]}");
            const std::vector<uint8_t> content = reader.loadResource(brelo::String(U"r"));
            if (content.size() + 16 > text.size() && !content.empty()) {
                std::abort();
            }
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
            break;
        }
    }
    return 0;
}
