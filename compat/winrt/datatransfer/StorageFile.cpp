#include "compat/winrt/datatransfer/StorageFile.h"

#include <sys/stat.h>

#include "compat/win32/Com.h"
#include "compat/win32/Error.h"
#include "compat/win32/Utf.h"
#include "compat/winrt/HresultError.h"

namespace winrt::Windows::Storage {

StorageFile StorageFile::GetFileFromPath(const std::u16string& path) {
    std::u16string systemPath = path;
    for (char16_t& unit : systemPath) {
        if (unit == u'\\') {
            unit = u'/';
        }
    }
    struct stat status {};
    if (path.empty() || stat(compat::win32::toUtf8(systemPath).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw hresult_error(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    }
    StorageFile file;
    file.path = path;
    file.systemPath = systemPath;
    return file;
}

}  // namespace winrt::Windows::Storage
