#include "compat/win32/Registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <fstream>
#include <vector>

#include "compat/win32/Utf.h"

namespace {

constexpr char kFolderName[] = "brelo";
constexpr char kFileName[] = "registry";
constexpr char kFileHeader[] = "brelo-registry 1";

struct Value {
    DWORD type = REG_NONE;
    std::vector<uint8_t> data;
};

struct Key {
    std::map<std::string, Value> values;  // by lower-case name
    bool readOnly = false;
};

struct OpenKey {
    std::string path;
    REGSAM access;
};

std::mutex registryMutex;
bool loaded = false;
std::map<std::string, Key> keys;  // by lower-case "root\path"
std::set<OpenKey*> openKeys;

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return text;
}

std::string configurationFile() {
    std::string folder;
    const char* config = getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const char* home = getenv("HOME");
        if (home == nullptr) {
            return std::string();
        }
        folder = std::string(home) + "/.config";
    }
    mkdir(folder.c_str(), 0700);
    folder += std::string("/") + kFolderName;
    mkdir(folder.c_str(), 0700);
    return folder + "/" + kFileName;
}

std::string hex(const std::vector<uint8_t>& data) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : data) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text.empty() ? "-" : text;
}

bool unhex(const std::string& text, std::vector<uint8_t>* data) {
    data->clear();
    if (text == "-") {
        return true;
    }
    if (text.size() % 2 != 0) {
        return false;
    }
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = digit(text[i]);
        int low = digit(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        data->push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return true;
}

// Lines: "K <hex key path>" then "V <hex name> <type> <hex data>" for its values. A
// damaged line is skipped: the rest of the store stays readable.
void load() {
    if (loaded) {
        return;
    }
    loaded = true;
    keys.clear();
    std::ifstream file(configurationFile());
    std::string line;
    if (!std::getline(file, line) || line != kFileHeader) {
        return;
    }
    Key* current = nullptr;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string tag;
        fields >> tag;
        std::vector<uint8_t> bytes;
        if (tag == "K") {
            std::string path;
            fields >> path;
            current = unhex(path, &bytes) ? &keys[std::string(bytes.begin(), bytes.end())] : nullptr;
        } else if (tag == "V" && current != nullptr) {
            std::string name;
            unsigned long type = 0;
            std::string data;
            Value value;
            if (fields >> name >> type >> data && unhex(name, &bytes) && unhex(data, &value.data)) {
                value.type = static_cast<DWORD>(type);
                current->values[std::string(bytes.begin(), bytes.end())] = std::move(value);
            }
        }
    }
}

LSTATUS save() {
    std::string path = configurationFile();
    if (path.empty()) {
        return ERROR_PATH_NOT_FOUND;
    }
    std::string text = std::string(kFileHeader) + "\n";
    for (const auto& [keyPath, key] : keys) {
        text += "K " + hex(std::vector<uint8_t>(keyPath.begin(), keyPath.end())) + "\n";
        for (const auto& [name, value] : key.values) {
            text += "V " + hex(std::vector<uint8_t>(name.begin(), name.end())) + " " + std::to_string(value.type) +
                    " " + hex(value.data) + "\n";
        }
    }
    std::string temporary = path + ".tmp";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return ERROR_ACCESS_DENIED;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t count = write(fd, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            close(fd);
            unlink(temporary.c_str());
            return ERROR_DISK_FULL;
        }
        done += static_cast<size_t>(count);
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return ERROR_DISK_FULL;
    }
    return ERROR_SUCCESS;
}

bool rootName(HKEY root, std::string* name) {
    if (root == HKEY_CURRENT_USER) {
        *name = "hkey_current_user";
        return true;
    }
    if (root == HKEY_LOCAL_MACHINE) {
        *name = "hkey_local_machine";
        return true;
    }
    return false;
}

// Callers hold registryMutex.
bool keyPath(HKEY key, const char16_t* subKey, std::string* path) {
    std::string base;
    if (!rootName(key, &base)) {
        auto* open = reinterpret_cast<OpenKey*>(key);
        if (openKeys.count(open) == 0) {
            return false;
        }
        base = open->path;
    }
    std::string sub = subKey != nullptr ? lowerAscii(compat::win32::toUtf8(subKey)) : std::string();
    while (!sub.empty() && sub.back() == '\\') {
        sub.pop_back();
    }
    *path = sub.empty() ? base : base + "\\" + sub;
    return true;
}

HKEY openHandle(const std::string& path, REGSAM access) {
    auto* open = new OpenKey{path, access};
    openKeys.insert(open);
    return reinterpret_cast<HKEY>(open);
}

}  // namespace

LSTATUS RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass, DWORD options,
                        REGSAM access, void* securityAttributes, HKEY* result, DWORD* disposition) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(registryMutex);
    load();
    std::string path;
    if (!keyPath(key, subKey, &path)) {
        return ERROR_INVALID_HANDLE;
    }
    bool created = keys.count(path) == 0;
    if (created) {
        keys[path];
        LSTATUS status = save();
        if (status != ERROR_SUCCESS) {
            keys.erase(path);
            return status;
        }
    }
    if (disposition != nullptr) {
        *disposition = created ? 1 : 2;  // REG_CREATED_NEW_KEY, REG_OPENED_EXISTING_KEY
    }
    *result = openHandle(path, access);
    return ERROR_SUCCESS;
}

LSTATUS RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    std::lock_guard<std::mutex> guard(registryMutex);
    load();
    std::string path;
    if (!keyPath(key, subKey, &path)) {
        return ERROR_INVALID_HANDLE;
    }
    auto found = keys.find(path);
    if (found == keys.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    if ((access & KEY_SET_VALUE) != 0 && found->second.readOnly) {
        return ERROR_ACCESS_DENIED;
    }
    *result = openHandle(path, access);
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto* open = reinterpret_cast<OpenKey*>(key);
    if (openKeys.count(open) == 0) {
        return ERROR_INVALID_HANDLE;
    }
    if ((open->access & KEY_QUERY_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    if (data != nullptr && size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    auto found = keys.find(open->path);
    std::string name = lowerAscii(valueName != nullptr ? compat::win32::toUtf8(valueName) : std::string());
    if (found == keys.end() || found->second.values.count(name) == 0) {
        return ERROR_FILE_NOT_FOUND;
    }
    const Value& value = found->second.values[name];
    if (type != nullptr) {
        *type = value.type;
    }
    LSTATUS status = ERROR_SUCCESS;
    if (data != nullptr) {
        if (*size < value.data.size()) {
            status = ERROR_MORE_DATA;
        } else {
            std::copy(value.data.begin(), value.data.end(), data);
        }
    }
    if (size != nullptr) {
        *size = static_cast<DWORD>(value.data.size());
    }
    return status;
}

LSTATUS RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto* open = reinterpret_cast<OpenKey*>(key);
    if (openKeys.count(open) == 0) {
        return ERROR_INVALID_HANDLE;
    }
    if ((open->access & KEY_SET_VALUE) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    if (data == nullptr && size != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    auto found = keys.find(open->path);
    if (found == keys.end()) {
        return ERROR_FILE_NOT_FOUND;  // deleted meanwhile
    }
    std::string name = lowerAscii(valueName != nullptr ? compat::win32::toUtf8(valueName) : std::string());
    Value previous;
    bool existed = found->second.values.count(name) != 0;
    if (existed) {
        previous = found->second.values[name];
    }
    found->second.values[name] = Value{type, std::vector<uint8_t>(data, data + size)};
    LSTATUS status = save();
    if (status != ERROR_SUCCESS) {
        if (existed) {
            found->second.values[name] = previous;
        } else {
            found->second.values.erase(name);
        }
    }
    return status;
}

LSTATUS RegCloseKey(HKEY key) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto* open = reinterpret_cast<OpenKey*>(key);
    if (openKeys.erase(open) == 0) {
        return ERROR_INVALID_HANDLE;
    }
    delete open;
    return ERROR_SUCCESS;
}

namespace compat::win32 {

void setRegistryKeyReadOnly(HKEY root, const std::u16string& subKey, bool readOnly) {
    std::lock_guard<std::mutex> guard(registryMutex);
    load();
    std::string path;
    if (keyPath(root, subKey.c_str(), &path)) {
        keys[path].readOnly = readOnly;
    }
}

void resetRegistryCache() {
    std::lock_guard<std::mutex> guard(registryMutex);
    loaded = false;
    keys.clear();
}

}  // namespace compat::win32
