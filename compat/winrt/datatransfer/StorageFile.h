#pragma once

#include <string>

namespace winrt::Windows::Storage {

// A file of the file system, opened by path.
class StorageFile {
public:
    StorageFile() = default;
    // Waits for the file; throws hresult_error when it is not a readable file. The path is
    // in the platform's (Windows) form, with backslashes.
    static StorageFile GetFileFromPath(const std::u16string& path);
    const std::u16string& Path() const { return path; }
    // The same path as this system's file functions take it.
    const std::u16string& getSystemPath() const { return systemPath; }
    explicit operator bool() const { return !path.empty(); }

private:
    std::u16string path;
    std::u16string systemPath;
};

}  // namespace winrt::Windows::Storage
