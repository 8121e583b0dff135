#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// Where the application's folders live on this machine and the state of its storages.
// There is one storage, number 0: the volume that holds the user's profile folder. Folder
// paths are computed once per storage and cached until clearCache or setDirectoryNames.
//
// On this platform the profile folder is $HOME, the roaming application data folder
// $XDG_CONFIG_HOME, the local one $XDG_DATA_HOME, the documents folder the user's XDG
// documents folder and the temporary folder $TMPDIR (each with its usual default).
class FileSystem {
public:
    static constexpr int32_t kStateNotStorage = 0;
    static constexpr int32_t kStateUnavailable = 1;
    static constexpr int32_t kStateReadOnly = 6;
    static constexpr int32_t kStateWritable = 7;

    FileSystem() = delete;

    // Called once at start-up, before other threads use this class.
    static void setDirectoryNames(const String& makerName, const String& productName);
    // Empty until the names are set.
    static String getProductFolderName();
    static void clearCache();

    static int32_t getStorageCount();
    static String getStoragePath(int32_t storage);
    static String getStorageDrivePath(int32_t storage);
    static String getUserDirectoryPath(int32_t storage);
    static String getRoamingDataDirectoryPath(int32_t storage);
    static String getApplicationDataDirectoryPath(int32_t storage);
    static String getTemporaryDirectoryPath(int32_t storage);
    static int32_t getStorageState(int32_t storage);
    static bool isStorageReadable(int32_t storage);
    static bool isStorageWritable(int32_t storage);
    static String getStorageName(int32_t storage, bool capitalize);
    static int64_t getFreeSpace(int32_t storage);
    static int64_t getFreeSpace();
    static int64_t getTotalSpace(int32_t storage);
    static String getStorageReadOnlyMessage(int32_t storage);
    static String getStorageUnavailableMessage(int32_t storage);

    // The product folder in the user's documents folder; empty when that folder is unknown.
    static String getDocumentsDirectoryPath();
    static bool isSameVolume(const String& a, const String& b);

private:
    enum class KnownFolder { Profile, RoamingAppData, LocalAppData, Documents };

    static String getKnownFolderPath(KnownFolder folder);
    // The mount point of the volume that holds the path, ending with '/'.
    static String getDrivePath(const String& path);
    static void getDriveSpace(const String& volumeRoot, uint64_t* sectorsPerCluster, uint64_t* bytesPerSector,
                              uint64_t* freeClusters, uint64_t* totalClusters);
    static String getUserProfilePlatformPath();
    static String joinFolderNames(const String& folder, bool withMaker);
};

}  // namespace brelo
