// Icons: the executable's icon resources are PNG images in its data folder.

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "compat/win32/Module.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace {

struct IconRecord {
    std::string path;
};

std::mutex iconMutex;
// Shared icons are never destroyed, as on Windows: handles stay valid for the process.
// Keyed by the image's path.
std::map<std::string, std::unique_ptr<IconRecord>> loadedIcons;

std::string executableFolder() {
    char16_t buffer[4096];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 4096);
    if (length == 0 || length >= 4096) {
        return std::string();
    }
    const std::string path = compat::win32::toUtf8(std::u16string(buffer, length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool isPngFile(const std::string& path) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::ifstream file(path, std::ios::binary);
    char head[8] = {};
    return file.read(head, sizeof head) && std::memcmp(head, kSignature, sizeof head) == 0;
}

}  // namespace

HICON LoadIconW(HINSTANCE instance, const WCHAR* name) {
    if (instance != nullptr || name == nullptr || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const auto id = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    const std::string path = executableFolder() + "/data/icons/" + std::to_string(id) + ".png";
    std::lock_guard<std::mutex> guard(iconMutex);
    auto found = loadedIcons.find(path);
    if (found != loadedIcons.end()) {
        return found->second.get();
    }
    std::ifstream probe(path, std::ios::binary);
    if (!probe) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (!isPngFile(path)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto record = std::make_unique<IconRecord>();
    record->path = path;
    HICON icon = record.get();
    loadedIcons[path] = std::move(record);
    return icon;
}

namespace compat::win32 {

std::string getIconImagePath(HICON icon) {
    std::lock_guard<std::mutex> guard(iconMutex);
    for (const auto& [path, record] : loadedIcons) {
        if (record.get() == icon) {
            return record->path;
        }
    }
    return std::string();
}

}  // namespace compat::win32
