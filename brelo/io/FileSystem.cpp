#include "brelo/io/FileSystem.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"
#include "compat/win32/FileError.h"

namespace brelo {

namespace {

constexpr int32_t kStorageCount = 1;
constexpr int32_t kProfileStorage = 0;
constexpr const char* kVolumeLabelFolder = "/dev/disk/by-label";
constexpr const char* kDefaultTemporaryFolder = "/tmp";

// Identifiers of the known folders as the platform names them in its messages.
constexpr const char32_t* kProfileFolderId = U"{5E6C858F-0E22-4760-9AFE-EA3317B67173}";
constexpr const char32_t* kRoamingAppDataFolderId = U"{3EB685DB-65F9-4CF6-A03A-E3EF65729F3D}";
constexpr const char32_t* kLocalAppDataFolderId = U"{F1B32785-6FBA-4FCF-9D55-7B8E7F157091}";
constexpr const char32_t* kDocumentsFolderId = U"{FDD39AD0-238F-46AF-ADB4-6C85480369C7}";

template <typename T>
struct StorageCache {
    std::shared_mutex mutex;
    std::map<int32_t, T> values;

    void clear() {
        std::unique_lock<std::shared_mutex> lock(mutex);
        values.clear();
    }
};

struct Caches {
    StorageCache<String> storagePath;
    StorageCache<String> storageDrivePath;
    StorageCache<int32_t> storageState;
    StorageCache<String> userFolder;
    StorageCache<String> roamingDataFolder;
    StorageCache<String> applicationDataFolder;
    StorageCache<String> temporaryFolder;
};

Caches& caches() {
    static Caches instance;
    return instance;
}

// Written once at start-up and read without a lock afterwards.
String makerFolderName;
String productFolderName;

// The value is computed outside every lock; two threads may compute it at once and the
// later insert replaces the earlier with an equal value.
template <typename T, typename Compute>
T cachedLookup(StorageCache<T>& cache, int32_t storage, T empty, Compute compute) {
    {
        std::shared_lock<std::shared_mutex> lock(cache.mutex);
        auto found = cache.values.find(storage);
        if (found != cache.values.end()) {
            return found->second;
        }
    }
    if (storage != kProfileStorage) {
        return empty;
    }
    T value = compute();
    std::unique_lock<std::shared_mutex> lock(cache.mutex);
    cache.values[storage] = value;
    return value;
}

Exception platformFailure(DWORD error, const String& message) {
    return Exception::fromWin32Error(error, FileErrorCodes::kFileSystem,
                                     message + ErrorUtil::getStringFromWin32Error(error));
}

// An XDG variable counts only when it holds an absolute path.
String absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return String();
    }
    return String::fromUtf8Text(value);
}

String withTrailingSeparator(String path) {
    if (path.empty() || path.back() != U'/') {
        path.push_back(U'/');
    }
    return path;
}

// The documents folder from the user's XDG folder list, "$HOME/..." or absolute.
String documentsFromUserDirs(const String& configFolder, const String& profile) {
    std::ifstream list(String(configFolder + U"/user-dirs.dirs").toUtf8());
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(list, line)) {
        if (line.compare(0, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        const std::string home = "$HOME";
        if (value.compare(0, home.size(), home) == 0) {
            return profile + String::fromUtf8Text(value.substr(home.size()));
        }
        if (!value.empty() && value[0] == '/') {
            return String::fromUtf8Text(value);
        }
    }
    return String();
}

// Labels are stored with unsafe bytes written as \xHH.
String decodeLabel(const std::string& name) {
    std::string bytes;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            char digits[3] = {name[i + 2], name[i + 3], '\0'};
            char* end = nullptr;
            long value = std::strtol(digits, &end, 16);
            if (end == digits + 2) {
                bytes.push_back(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        bytes.push_back(name[i]);
    }
    try {
        return String::fromUtf8Text(bytes);
    } catch (const Exception&) {
        return String::fromUtf8Text(name);
    }
}

String volumeLabel(dev_t device) {
    DIR* folder = opendir(kVolumeLabelFolder);
    if (folder == nullptr) {
        return String();
    }
    String label;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::string path = std::string(kVolumeLabelFolder) + "/" + entry->d_name;
        struct stat status {};
        if (stat(path.c_str(), &status) == 0 && S_ISBLK(status.st_mode) && status.st_rdev == device) {
            label = decodeLabel(entry->d_name);
            break;
        }
    }
    closedir(folder);
    return label;
}

}  // namespace

void FileSystem::setDirectoryNames(const String& makerName, const String& productName) {
    makerFolderName = makerName;
    productFolderName = productName;
    clearCache();
}

String FileSystem::getProductFolderName() {
    return productFolderName;
}

void FileSystem::clearCache() {
    Caches& all = caches();
    all.storagePath.clear();
    all.storageDrivePath.clear();
    all.storageState.clear();
    all.userFolder.clear();
    all.roamingDataFolder.clear();
    all.applicationDataFolder.clear();
    all.temporaryFolder.clear();
}

String FileSystem::getKnownFolderPath(KnownFolder folder) {
    const char32_t* id = kProfileFolderId;
    String path;
    auto profile = [&]() {
        String home = absoluteFromEnvironment("HOME");
        if (!home.empty()) {
            return home;
        }
        errno = 0;
        const passwd* user = getpwuid(getuid());
        if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
            DWORD error = compat::win32::win32ErrorFromErrno(errno != 0 ? errno : ENOENT);
            throw platformFailure(error, String(U"[FS::getKnownFolderPath] Failed to get the path of the known folder: ") +
                                             id + U", Detail: ");
        }
        return String::fromUtf8Text(user->pw_dir);
    };
    switch (folder) {
        case KnownFolder::Profile:
            path = profile();
            break;
        case KnownFolder::RoamingAppData:
            id = kRoamingAppDataFolderId;
            path = absoluteFromEnvironment("XDG_CONFIG_HOME");
            if (path.empty()) {
                path = profile() + U"/.config";
            }
            break;
        case KnownFolder::LocalAppData:
            id = kLocalAppDataFolderId;
            path = absoluteFromEnvironment("XDG_DATA_HOME");
            if (path.empty()) {
                path = profile() + U"/.local/share";
            }
            break;
        case KnownFolder::Documents: {
            id = kDocumentsFolderId;
            const String home = profile();
            String config = absoluteFromEnvironment("XDG_CONFIG_HOME");
            if (config.empty()) {
                config = home + U"/.config";
            }
            path = documentsFromUserDirs(config, home);
            if (path.empty()) {
                path = home + U"/Documents";
            }
            break;
        }
    }
    // The platform hands folders over without a trailing separator.
    while (path.size() > 1 && path.back() == U'/') {
        path.pop_back();
    }
    return path;
}

String FileSystem::getDrivePath(const String& path) {
    auto fail = [&path](int linuxErrno) {
        return platformFailure(compat::win32::win32ErrorFromErrno(linuxErrno),
                               String(U"[FS::getDrivePath] Failed to get the volume path: ") + path + U", Detail: ");
    };
    if (path.empty() || path[0] != U'/') {
        throw fail(EINVAL);
    }
    // The volume of the nearest item that exists, found by walking up to where the device changes.
    File item(path);
    struct stat status {};
    while (stat(item.toString().toUtf8().c_str(), &status) != 0) {
        if ((errno != ENOENT && errno != ENOTDIR) || item.isRoot()) {
            throw fail(errno);
        }
        item.moveToParent();
    }
    const dev_t device = status.st_dev;
    while (!item.isRoot()) {
        File parent = item.getParent();
        struct stat parentStatus {};
        if (stat(parent.toString().toUtf8().c_str(), &parentStatus) != 0) {
            throw fail(errno);
        }
        if (parentStatus.st_dev != device) {
            break;
        }
        item = parent;
    }
    return withTrailingSeparator(item.toString());
}

void FileSystem::getDriveSpace(const String& volumeRoot, uint64_t* sectorsPerCluster, uint64_t* bytesPerSector,
                               uint64_t* freeClusters, uint64_t* totalClusters) {
    struct statvfs volume {};
    if (statvfs(volumeRoot.toUtf8().c_str(), &volume) != 0) {
        throw platformFailure(compat::win32::win32ErrorFromErrno(errno),
                              String(U"[FS::getDriveSpace] Failed to get the space of the volume: ") + volumeRoot +
                                  U", Detail: ");
    }
    // One fragment is one cluster of one sector; the free count is what this user may fill.
    if (sectorsPerCluster != nullptr) {
        *sectorsPerCluster = 1;
    }
    if (bytesPerSector != nullptr) {
        *bytesPerSector = volume.f_frsize;
    }
    if (freeClusters != nullptr) {
        *freeClusters = volume.f_bavail;
    }
    if (totalClusters != nullptr) {
        *totalClusters = volume.f_blocks;
    }
}

String FileSystem::getUserProfilePlatformPath() {
    return getKnownFolderPath(KnownFolder::Profile);
}

String FileSystem::joinFolderNames(const String& folder, bool withMaker) {
    File joined(folder);
    if (withMaker) {
        joined.appendPath(makerFolderName);
    }
    joined.appendPath(productFolderName);
    return joined.toString();
}

int32_t FileSystem::getStorageCount() {
    return kStorageCount;
}

String FileSystem::getStoragePath(int32_t storage) {
    return cachedLookup<String>(caches().storagePath, storage, String(), [] {
        File profile(getUserProfilePlatformPath());
        profile.moveToParent();
        return profile.toString();
    });
}

String FileSystem::getStorageDrivePath(int32_t storage) {
    return cachedLookup<String>(caches().storageDrivePath, storage, String(),
                                [] { return getDrivePath(getUserProfilePlatformPath()); });
}

String FileSystem::getUserDirectoryPath(int32_t storage) {
    return cachedLookup<String>(caches().userFolder, storage, String(),
                                [] { return joinFolderNames(getUserProfilePlatformPath(), false); });
}

String FileSystem::getRoamingDataDirectoryPath(int32_t storage) {
    return cachedLookup<String>(caches().roamingDataFolder, storage, String(),
                                [] { return joinFolderNames(getKnownFolderPath(KnownFolder::RoamingAppData), true); });
}

String FileSystem::getApplicationDataDirectoryPath(int32_t storage) {
    return cachedLookup<String>(caches().applicationDataFolder, storage, String(),
                                [] { return joinFolderNames(getKnownFolderPath(KnownFolder::LocalAppData), true); });
}

String FileSystem::getTemporaryDirectoryPath(int32_t storage) {
    return cachedLookup<String>(caches().temporaryFolder, storage, String(), [] {
        String folder = absoluteFromEnvironment("TMPDIR");
        if (folder.empty()) {
            folder = kDefaultTemporaryFolder;
        }
        return joinFolderNames(withTrailingSeparator(folder), true);
    });
}

int32_t FileSystem::getStorageState(int32_t storage) {
    return cachedLookup<int32_t>(caches().storageState, storage, kStateNotStorage, [] {
        // The storage's volume is there when the profile folder can be reached.
        struct stat status {};
        return stat(getUserProfilePlatformPath().toUtf8().c_str(), &status) == 0 ? kStateWritable : kStateUnavailable;
    });
}

bool FileSystem::isStorageReadable(int32_t storage) {
    if (storage < 0 || storage >= getStorageCount()) {
        return false;
    }
    int32_t state = getStorageState(storage);
    return state == kStateReadOnly || state == kStateWritable;
}

bool FileSystem::isStorageWritable(int32_t storage) {
    if (storage < 0 || storage >= getStorageCount()) {
        return false;
    }
    return getStorageState(storage) == kStateWritable;
}

String FileSystem::getStorageName(int32_t storage, bool capitalize) {
    if (storage != kProfileStorage) {
        return String();
    }
    const String root = getDrivePath(getUserProfilePlatformPath());
    struct stat status {};
    if (stat(root.toUtf8().c_str(), &status) != 0) {
        throw platformFailure(compat::win32::win32ErrorFromErrno(errno),
                              U"[FS::getStorageName] Failed to get the information of the volume: ");
    }
    String name = volumeLabel(status.st_dev);
    if (name.empty()) {
        name = StringUtil::localize(capitalize ? U"Storage_Type_Drive_Capitalize" : U"Storage_Type_Drive");
    }
    // The volume is shown by its mount point, as a drive is by its letter.
    String drive = root.size() > 1 ? String(root.substr(0, root.size() - 1)) : root;
    return StringUtil::format(U"%1$ls (%2$ls)", name.c_str(), drive.c_str());
}

int64_t FileSystem::getFreeSpace(int32_t storage) {
    if (storage != kProfileStorage) {
        return 0;
    }
    uint64_t sectorsPerCluster = 0;
    uint64_t bytesPerSector = 0;
    uint64_t freeClusters = 0;
    getDriveSpace(getDrivePath(getUserProfilePlatformPath()), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                  nullptr);
    return static_cast<int64_t>(freeClusters * sectorsPerCluster * bytesPerSector);
}

int64_t FileSystem::getFreeSpace() {
    return getFreeSpace(kProfileStorage);
}

int64_t FileSystem::getTotalSpace(int32_t storage) {
    if (storage != kProfileStorage) {
        return 0;
    }
    uint64_t sectorsPerCluster = 0;
    uint64_t bytesPerSector = 0;
    uint64_t totalClusters = 0;
    getDriveSpace(getDrivePath(getUserProfilePlatformPath()), &sectorsPerCluster, &bytesPerSector, nullptr,
                  &totalClusters);
    return static_cast<int64_t>(totalClusters * sectorsPerCluster * bytesPerSector);
}

namespace {

String storageMessage(int32_t storage, const char32_t* key, String (*name)(int32_t, bool)) {
    if (storage < 0) {
        return String();
    }
    String storageName = storage < kStorageCount ? name(storage, false) : StringUtil::localize(U"Storage_Type_Storage");
    return StringUtil::format(StringUtil::localize(key), storageName.c_str());
}

}  // namespace

String FileSystem::getStorageReadOnlyMessage(int32_t storage) {
    return storageMessage(storage, U"Storage_Error_ReadOnly", &FileSystem::getStorageName);
}

String FileSystem::getStorageUnavailableMessage(int32_t storage) {
    return storageMessage(storage, U"Storage_Error_Unavailable", &FileSystem::getStorageName);
}

String FileSystem::getDocumentsDirectoryPath() {
    try {
        return joinFolderNames(getKnownFolderPath(KnownFolder::Documents), false);
    } catch (const Exception&) {
        return String();
    }
}

bool FileSystem::isSameVolume(const String& a, const String& b) {
    return getDrivePath(FileUtil::toSystemPath(a)) == getDrivePath(FileUtil::toSystemPath(b));
}

}  // namespace brelo
