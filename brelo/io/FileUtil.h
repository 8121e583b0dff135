#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/stream/Buffer.h"
#include "brelo/io/File.h"

struct stat;

namespace brelo {

// Static operations on path texts and on single items of the file system.
//
// Framework paths are the platform's own paths here: the file functions take the path
// text itself (UTF-8) and messages name the item by it. The Windows forms exist as pure
// text conversions for the places that exchange paths in that form.
class FileUtil {
public:
    // What the path conversions need of the application's log reporter; the reporter
    // registers itself while it exists.
    class ReportSink {
    public:
        virtual ~ReportSink() = default;
        virtual void report(int32_t type, const String& text, bool oncePerType) = 0;
    };
    static void setReportSink(ReportSink* sink);

    static constexpr int32_t kReportToPlatformPath = 700;
    static constexpr int32_t kReportFromPlatformPath = 701;
    static constexpr uint32_t kFileUrlCapacity = 2000;

    FileUtil() = delete;

    // Windows forms.
    static String toPlatformPath(const String& path);
    static std::u16string toPlatformWString(const String& path);
    static String fromPlatformPath(const String& platformPath);
    static String fromPlatformPath(const std::u16string& platformPath);
    static std::u16string toFileUrlWString(const String& path);
    static String toFileUrl(const String& path);

    // The path as this platform's file functions take it. The texts that name no item
    // ("", "/", "//") are refused with the error of toPlatformPath.
    static String toSystemPath(const String& path);

    static String getFileName(const String& path);
    static String getFileNameWithoutExtension(const String& path);
    static bool isValidFileName(const String& name);

    // Status of one item. statOrThrow returns true only for a missing item that is allowed.
    static bool statOrThrow(const String& path, struct stat* status, bool allowMissing);
    static bool exists(const String& path);
    static bool isFile(const String& path);
    static bool isDirectory(const String& path);
    static bool isWritable(const String& path);
    static int64_t getLength(const String& path);
    static double getLastModifiedTime(const String& path);
    static bool isSymbolicLink(const String& path);

    static void setLastModifiedTime(const String& path, double seconds);
    static void giveReadWritePermission(const String& path);
    static void createDirectory(const String& path);
    static void createDirectories(const String& path);
    static bool removeDirectoryIfEmpty(const String& path);

    // Standard I/O under the file streams; the path serves the messages.
    static FILE* openFile(const String& path, const String& mode);
    static void seekFile(FILE* file, const String& path, int64_t offset, int32_t origin);
    static int64_t tellFile(FILE* file, const String& path);
    static void setFileLength(FILE* file, int64_t length);

    // Whole items and trees.
    static void removeItem(const String& path);
    static void moveItem(const String& source, const String& destination);
    static std::vector<String> listFileNames(const String& path, FileFilterType filter, bool skipErrors);
    static Buffer readFile(const String& path);
    // A data file beside the executable, followed by one 0 byte; null for an empty name
    // or without count. A missing file reads as empty.
    static std::unique_ptr<uint8_t[]> readAssetFile(const String& name, int32_t* count);
};

}  // namespace brelo
