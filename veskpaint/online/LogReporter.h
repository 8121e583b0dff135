#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {
class File;
class Lock;
}  // namespace brelo

namespace veskpaint {

// Keeps the diagnostic reports that components raise from any thread as small files in the
// fix-log folder and uploads them, one at a time on its sender thread, to the service's
// repair-log endpoint once the application has finished its start-up. Nothing of it is
// shown to the user. One per process, made before the application object.
class LogReporter : public brelo::Object {
public:
    // What a report file holds.
    struct Report {
        brelo::String appliVersion;
        brelo::String systemVersion;
        int32_t type = 0;
        brelo::String message;
        double time = 0;
    };

    static constexpr char32_t kFileNameFormat[] = U"%1$04d%2$02d%3$02d%4$02d%5$02d%6$02d_%7$d%8$ls";
    static constexpr char32_t kFileExtension[] = U".dat";
    static constexpr char kBacktraceHeading[] = "Backtrace:\n";
    // The folder is bounded: a report beyond kMaxReportFiles is not written, a message is
    // cut to kMaxMessageBytes, and files older than kMaxReportAgeSeconds or longer than
    // kMaxReportFileBytes are dropped instead of being sent again at every start.
    static constexpr size_t kMaxReportFiles = 200;
    static constexpr size_t kMaxMessageBytes = 256 * 1024;
    static constexpr int64_t kMaxReportFileBytes = 512 * 1024;
    static constexpr double kMaxReportAgeSeconds = 30.0 * 24 * 60 * 60;

    ~LogReporter() override;
    LogReporter(const LogReporter&) = delete;
    LogReporter& operator=(const LogReporter&) = delete;

    static void initializeInstance();
    static void terminateInstance();
    static LogReporter* getInstance();
    static bool hasInstance();
    // The configuration was loaded, the application object exists and its start-up is over.
    static bool isReportingAllowed();
    // The application object's start-up has finished (true) or the object is going (false).
    static void setStartupFinished(bool finished);

    void report(int type, const brelo::String& message);
    void report(int type, const brelo::String& message, bool once);
    void reportWithBacktrace(int type, brelo::String message, bool once);
    bool isReported(int type);
    void sendPendingReports();

    // Where the report files are; empty when there is no application data folder.
    static brelo::String getFixLogDirectoryPath();
    // The content of a report file; false for anything that is not one whole report.
    static bool parseReportData(const uint8_t* data, size_t length, Report* report);
    static bool readReportFile(const brelo::File& file, Report* report);
    static std::vector<uint8_t> makeReportData(const Report& report);

protected:
    LogReporter();

private:
    bool markReported(int type, const brelo::String& message, bool once);
    bool writeReportFile(int type, const brelo::String& message, brelo::String* path);
    void startSendThread(std::vector<brelo::String> paths);
    void runSendThread(std::vector<brelo::String> paths, int32_t threadId);
    void sendReportFiles(const std::vector<brelo::String>& paths, int32_t threadId);
    int32_t readSendingThreadId();

    std::unique_ptr<brelo::Lock> fileLock;
    int32_t fileSequenceNumber = 0;
    std::thread sendThread;
    int32_t sendingThreadId = 0;
    std::unique_ptr<brelo::Lock> threadLock;
    std::unordered_set<int32_t> reportedTypes;
    std::unique_ptr<brelo::Lock> reportedLock;
    // Each sender thread's own id, never 0.
    int32_t lastThreadId = 0;
};

}  // namespace veskpaint
