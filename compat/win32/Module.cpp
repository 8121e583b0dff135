#include "compat/win32/Module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <fstream>
#include <list>
#include <memory>
#include <mutex>
#include <sstream>

#include "compat/win32/Utf.h"

namespace {

constexpr char16_t kNativeLayerName[] = u"ntdll.dll";
constexpr char16_t kSystemDirectory[] = u"/usr/lib/brelo-system32";
constexpr char kIndexFileName[] = "resources.index";

int nativeLayerMark;

struct Resource {
    std::u16string typeName;  // empty for an integer type
    uint16_t typeId = 0;
    uint16_t id = 0;
    std::string path;
    // Mapped on first load; unmapped with the module.
    void* data = nullptr;
    size_t size = 0;
    bool loaded = false;
};

struct ResourceModule {
    std::list<Resource> resources;
};

std::mutex moduleMutex;
std::u16string testModuleFileName;
std::atomic<uint64_t> resourceCalls{0};

std::list<std::unique_ptr<ResourceModule>>& modules() {
    static auto* list = new std::list<std::unique_ptr<ResourceModule>>();
    return *list;
}

ResourceModule* findModule(HMODULE module) {
    for (auto& entry : modules()) {
        if (entry.get() == module) {
            return entry.get();
        }
    }
    return nullptr;
}

std::u16string executablePath() {
    if (!testModuleFileName.empty()) {
        return testModuleFileName;
    }
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return std::u16string();
    }
    return compat::win32::fromUtf8(std::string_view(buffer, static_cast<size_t>(length)));
}

DWORD copyOut(const std::u16string& text, char16_t* buffer, DWORD size) {
    if (size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (text.size() >= size) {
        std::memcpy(buffer, text.data(), (size - 1) * sizeof(char16_t));
        buffer[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return static_cast<DWORD>(text.size());
}

bool sameType(const Resource& resource, const char16_t* type) {
    if (IS_INTRESOURCE(type)) {
        return resource.typeName.empty() && resource.typeId == reinterpret_cast<uintptr_t>(type);
    }
    return !resource.typeName.empty() && resource.typeName == type;
}

// "<folder>/Name.dll" -> "<folder>/data/Name/".
std::string resourceFolder(const std::string& modulePath) {
    size_t slash = modulePath.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : modulePath.substr(0, slash);
    std::string name = slash == std::string::npos ? modulePath : modulePath.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    return folder + "/data/" + name + "/";
}

}  // namespace

namespace compat::win32 {

bool isNativeLayerModule(const char16_t* moduleName) {
    std::u16string name(moduleName);
    size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos) {
        name.erase(0, slash + 1);
    }
    if (name.size() != std::char_traits<char16_t>::length(kNativeLayerName)) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i] >= u'A' && name[i] <= u'Z' ? static_cast<char16_t>(name[i] + 32) : name[i];
        if (c != kNativeLayerName[i]) {
            return false;
        }
    }
    return true;
}

HMODULE nativeLayerModule() {
    return &nativeLayerMark;
}

void setModuleFileNameForTesting(const std::u16string& path) {
    std::lock_guard<std::mutex> guard(moduleMutex);
    testModuleFileName = path;
}

uint64_t getResourceCallCount() {
    return resourceCalls.load();
}

}  // namespace compat::win32

DWORD GetModuleFileNameW(HMODULE module, char16_t* fileName, DWORD size) {
    if (module != nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    std::lock_guard<std::mutex> guard(moduleMutex);
    std::u16string path = executablePath();
    if (path.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    return copyOut(path, fileName, size);
}

UINT GetSystemDirectoryW(char16_t* buffer, UINT size) {
    std::u16string folder(kSystemDirectory);
    if (buffer == nullptr || folder.size() >= size) {
        // Windows answers the size needed, terminator included.
        return static_cast<UINT>(folder.size() + 1);
    }
    std::memcpy(buffer, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
    return static_cast<UINT>(folder.size());
}

HMODULE LoadLibraryW(const char16_t* fileName) {
    if (fileName != nullptr && compat::win32::isNativeLayerModule(fileName)) {
        return compat::win32::nativeLayerModule();
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryExW(const char16_t* fileName, HANDLE file, DWORD flags) {
    if (fileName == nullptr || file != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((flags & (LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) == 0) {
        return LoadLibraryW(fileName);
    }
    ++resourceCalls;
    std::string folder = resourceFolder(compat::win32::toUtf8(fileName));
    std::ifstream index(folder + kIndexFileName);
    if (!index) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    auto module = std::make_unique<ResourceModule>();
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string type;
        unsigned long id = 0;
        std::string name;
        if (!(fields >> type >> id >> name) || id > 0xFFFF || name.find('/') != std::string::npos) {
            continue;
        }
        Resource resource;
        if (!type.empty() && std::all_of(type.begin(), type.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            resource.typeId = static_cast<uint16_t>(std::stoul(type) & 0xFFFF);
        } else {
            resource.typeName = compat::win32::fromUtf8(type);
        }
        resource.id = static_cast<uint16_t>(id);
        resource.path = folder + name;
        module->resources.push_back(std::move(resource));
    }
    std::lock_guard<std::mutex> guard(moduleMutex);
    modules().push_back(std::move(module));
    return modules().back().get();
}

BOOL FreeLibrary(HMODULE module) {
    if (module == compat::win32::nativeLayerModule()) {
        return TRUE;
    }
    std::lock_guard<std::mutex> guard(moduleMutex);
    for (auto it = modules().begin(); it != modules().end(); ++it) {
        if (it->get() == module) {
            for (Resource& resource : (*it)->resources) {
                if (resource.data != nullptr) {
                    munmap(resource.data, resource.size);
                }
            }
            modules().erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    if (module != compat::win32::nativeLayerModule() || procName == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // The native layer's exports are the process's own C symbols of that name.
    void* symbol = dlsym(RTLD_DEFAULT, procName);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

HRSRC FindResourceW(HMODULE module, const char16_t* name, const char16_t* type) {
    ++resourceCalls;
    std::lock_guard<std::mutex> guard(moduleMutex);
    ResourceModule* found = findModule(module);
    if (found == nullptr) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (!IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    bool typeSeen = false;
    for (Resource& resource : found->resources) {
        if (!sameType(resource, type)) {
            continue;
        }
        typeSeen = true;
        if (resource.id == reinterpret_cast<uintptr_t>(name)) {
            return &resource;
        }
    }
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

DWORD SizeofResource(HMODULE module, HRSRC resource) {
    ++resourceCalls;
    if (resource == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    struct stat status {};
    if (stat(static_cast<Resource*>(resource)->path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size > static_cast<off_t>(UINT32_MAX)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(status.st_size);
}

HGLOBAL LoadResource(HMODULE module, HRSRC handle) {
    ++resourceCalls;
    if (handle == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(moduleMutex);
    auto* resource = static_cast<Resource*>(handle);
    if (resource->loaded) {
        return resource;
    }
    int fd = open(resource->path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || status.st_size <= 0) {
        close(fd);
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    void* data = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (data == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    resource->data = data;
    resource->size = static_cast<size_t>(status.st_size);
    resource->loaded = true;
    return resource;
}

const void* LockResource(HGLOBAL data) {
    return data != nullptr ? static_cast<Resource*>(data)->data : nullptr;
}
