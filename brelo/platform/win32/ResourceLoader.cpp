#include "brelo/platform/win32/ResourceLoader.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/platform/win32/ResourceNameTable.h"
#include "brelo/platform/win32/Win32Util.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "compat/gdiplus/Bitmap.h"
#include "compat/win32/MemoryStream.h"
#include "compat/win32/Module.h"

namespace brelo {

namespace {

constexpr char16_t kModuleFileName[] = u"Resources.dll";
constexpr char16_t kImageResourceType[] = u"PNG";
constexpr char32_t kResourceMapLockName[] = U"ResourceLoaderResourceMapLock";

Exception win32Failure(uint64_t code, const char32_t* text, const String& name) {
    const DWORD error = GetLastError();
    String message(text);
    message += name;
    message += U", Detail: ";
    message += ErrorUtil::getStringFromWin32Error(error);
    return Exception::fromWin32Error(error, code, message);
}

}  // namespace

std::unique_ptr<Lock> ResourceLoader::resourceMapLock;
void* ResourceLoader::resourceModule = nullptr;
std::unordered_map<String, uint16_t> ResourceLoader::imageResourceIds;
std::unordered_map<String, uint16_t> ResourceLoader::pageResourceIds;
std::unordered_map<String, uint16_t> ResourceLoader::dataResourceIds;
std::unordered_map<String, ResourceLoader::LoadedResource> ResourceLoader::loadedResources;

void ResourceLoader::initialize() {
    resourceMapLock = std::make_unique<Lock>(kResourceMapLockName);
    std::u16string path;
    if (!Win32Util::getModuleFilePath(kModuleFileName, &path)) {
        const DWORD error = GetLastError();
        throw Exception::fromWin32Error(
            error, kErrorFailedInitialize,
            String(U"Failed to get the resource module path: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    resourceModule = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (resourceModule == nullptr) {
        const DWORD error = GetLastError();
        throw Exception::fromWin32Error(
            error, kErrorFailedInitialize,
            String(U"Failed to load the resources: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    for (const ResourceNameTable::Row* row = ResourceNameTable::begin(); row != ResourceNameTable::end(); ++row) {
        auto& map = row->group == ResourceNameTable::Group::Image  ? imageResourceIds
                    : row->group == ResourceNameTable::Group::Page ? pageResourceIds
                                                                    : dataResourceIds;
        map[String(std::u32string(row->name))] = row->id;
    }
}

void ResourceLoader::terminate() {
    if (resourceModule != nullptr) {
        FreeLibrary(resourceModule);
        resourceModule = nullptr;
    }
    imageResourceIds.clear();
    pageResourceIds.clear();
    dataResourceIds.clear();
    loadedResources.clear();
    resourceMapLock.reset();
}

ResourceLoader::LoadedResource ResourceLoader::findResource(const String& name) {
    auto cached = loadedResources.find(name);
    if (cached != loadedResources.end()) {
        return cached->second;
    }
    const char16_t* type = nullptr;
    uint16_t id = 0;
    if (auto found = imageResourceIds.find(name); found != imageResourceIds.end()) {
        type = kImageResourceType;
        id = found->second;
    } else if (auto page = pageResourceIds.find(name); page != pageResourceIds.end()) {
        type = RT_HTML;
        id = page->second;
    } else if (auto data = dataResourceIds.find(name); data != dataResourceIds.end()) {
        type = RT_RCDATA;
        id = data->second;
    } else {
        throw Exception(kErrorNotFound, String(U"There is no such resource: ") + name);
    }
    LoadedResource resource;
    resource.resourceInformation = FindResourceW(resourceModule, MAKEINTRESOURCEW(id), type);
    if (resource.resourceInformation == nullptr) {
        throw win32Failure(kErrorNotFound, U"Failed to find the resource: ", name);
    }
    resource.size = SizeofResource(resourceModule, resource.resourceInformation);
    if (resource.size == 0) {
        throw win32Failure(kErrorFileRead, U"Failed to get the size of the resource: ", name);
    }
    resource.resourceHandle = LoadResource(resourceModule, resource.resourceInformation);
    if (resource.resourceHandle == nullptr) {
        throw win32Failure(kErrorFileRead, U"Failed to load the resource: ", name);
    }
    resource.data = static_cast<const uint8_t*>(LockResource(resource.resourceHandle));
    loadedResources[name] = resource;
    return resource;
}

void ResourceLoader::loadResource(const String& name, const uint8_t** data, uint32_t* size) {
    if (name.empty() || data == nullptr || size == nullptr) {
        throw Exception(kErrorInvalidParameter, U"loadResource: Parameter(s) is/are invalid.");
    }
    LockScope scope(resourceMapLock.get());
    LoadedResource resource = findResource(name);
    *data = resource.data;
    *size = resource.size;
}

std::unique_ptr<Gdiplus::Bitmap> ResourceLoader::loadBitmap(const String& name) {
    if (name.empty()) {
        throw Exception(kErrorInvalidParameter, U"loadBitmap: Parameter(s) is/are invalid.");
    }
    LockScope scope(resourceMapLock.get());
    LoadedResource resource = findResource(name);
    IStream* stream = SHCreateMemStream(resource.data, resource.size);
    if (stream == nullptr) {
        throw win32Failure(kErrorInvalidState, U"Failed to create the memorty stream: ", name);
    }
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream, FALSE));
    // The bitmap holds its own reference for its whole life.
    stream->Release();
    if (bitmap->GetLastStatus() != Gdiplus::Ok) {
        Gdiplus::Status status = bitmap->GetLastStatus();
        throw Exception::fromGdiplusStatus(status, kErrorFileRead,
                                           String(U"Failed to load an image: ") + name + U", Detail: " +
                                               String::fromInt(status));
    }
    return bitmap;
}

void ResourceLoader::outputResourceToFile(const String& name, const String& path) {
    // A backslash is no framework path: it would name a different file here.
    if (name.empty() || path.empty() || path.find(U'\\') != String::npos) {
        throw Exception(kErrorInvalidParameter, U"outputResourceToFile: Parameter(s) is/are invalid.");
    }
    LockScope scope(resourceMapLock.get());
    LoadedResource resource = findResource(name);
    File file(path);
    if (file.exists() && file.isDirectory()) {
        throw Exception(kErrorInvalidParameter,
                        String(U"The item of the path is directory: ") + FileUtil::toPlatformPath(path));
    }
    FileOutputStream stream(file);
    stream.write(resource.data, 0, static_cast<int32_t>(resource.size));
    stream.flush();
}

}  // namespace brelo
