#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "brelo/engine/String.h"

namespace Gdiplus {
class Bitmap;
}

namespace brelo {

class Lock;

// The application's built-in files (images, pages, style sheets, scripts, data), served
// by file name from the resource module beside the executable. The module is mapped
// once; a file's bytes are found once and then answered from a cache, valid until
// terminate. Static state only.
class ResourceLoader {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr uint64_t kErrorFileRead = 0x1001002200000000ULL;
    static constexpr uint64_t kErrorNotFound = 0x1001002800000000ULL;

    struct LoadedResource {
        void* resourceInformation = nullptr;
        void* resourceHandle = nullptr;
        uint32_t size = 0;
        const uint8_t* data = nullptr;
    };

    ResourceLoader() = delete;

    static void initialize();
    static void terminate();
    // The bytes stay read-only and owned by the loader; any thread may read them.
    static void loadResource(const String& name, const uint8_t** data, uint32_t* size);
    // The named image decoded by GDI+; the caller destroys it before GDI+ is shut down.
    static std::unique_ptr<Gdiplus::Bitmap> loadBitmap(const String& name);
    // path is a framework path ('/' separators); its folder must exist.
    static void outputResourceToFile(const String& name, const String& path);

private:
    // Callers hold resourceMapLock.
    static LoadedResource findResource(const String& name);

    static std::unique_ptr<Lock> resourceMapLock;
    static void* resourceModule;
    static std::unordered_map<String, uint16_t> imageResourceIds;
    static std::unordered_map<String, uint16_t> pageResourceIds;
    static std::unordered_map<String, uint16_t> dataResourceIds;
    static std::unordered_map<String, LoadedResource> loadedResources;
};

}  // namespace brelo
