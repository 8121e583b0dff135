#include "veskpaint/online/LogReporter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <new>
#include <system_error>

#include <pthread.h>
#include <utility>

#include "brelo/engine/Backtrace.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/online/UploadLogRequest.h"

namespace veskpaint {

using brelo::String;

namespace {

std::mutex instanceMutex;
LogReporter* instance = nullptr;
std::atomic<bool> startupFinished{false};

// Tries before a clash of names gives up: each one takes the next sequence number.
constexpr int kNameAttempts = 64;

bool isReportFileName(const String& name) {
    const size_t dot = name.rfind(U'.');
    return dot != String::npos && name.substr(dot) == LogReporter::kFileExtension;
}

// The message cut at a character boundary: a report is a diagnosis, not a transcript.
std::string boundedMessage(const String& message) {
    std::string bytes = message.toStdString();
    if (bytes.size() > LogReporter::kMaxMessageBytes) {
        size_t end = LogReporter::kMaxMessageBytes;
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
            --end;
        }
        bytes.resize(end);
    }
    return bytes;
}

}  // namespace

LogReporter::LogReporter()
    : fileLock(std::make_unique<brelo::Lock>(U"LogReporterFileLock")),
      threadLock(std::make_unique<brelo::Lock>(U"LogReporterThreadLock")),
      reportedLock(std::make_unique<brelo::Lock>(U"LogReporterReportedLock")) {}

LogReporter::~LogReporter() {
    std::thread running;
    {
        brelo::LockScope scope(threadLock.get());
        sendingThreadId = 0;
        running = std::move(sendThread);
    }
    // An upload in progress is finished first; the sender then stops before its next file.
    if (running.joinable()) {
        running.join();
    }
}

void LogReporter::initializeInstance() {
    class Instantiable : public LogReporter {};
    std::lock_guard<std::mutex> guard(instanceMutex);
    if (instance == nullptr) {
        instance = new Instantiable();
    }
}

void LogReporter::terminateInstance() {
    LogReporter* ending = nullptr;
    {
        std::lock_guard<std::mutex> guard(instanceMutex);
        ending = instance;
        instance = nullptr;
    }
    delete ending;
}

LogReporter* LogReporter::getInstance() {
    std::lock_guard<std::mutex> guard(instanceMutex);
    return instance;
}

bool LogReporter::hasInstance() { return getInstance() != nullptr; }

void LogReporter::setStartupFinished(bool finished) { startupFinished.store(finished); }

bool LogReporter::isReportingAllowed() {
    return ConfigurationChunk::isConfigurationChunkCreated() && brelo::BreloApplication::hasInstance() &&
           startupFinished.load();
}

String LogReporter::getFixLogDirectoryPath() { return ApplicationUtil::getLogReportDirectoryPath(0); }

void LogReporter::report(int type, const String& message) { report(type, message, false); }

void LogReporter::report(int type, const String& message, bool once) {
    if (!markReported(type, message, once)) {
        return;
    }
    String path;
    if (!writeReportFile(type, message, &path)) {
        return;
    }
    if (isReportingAllowed()) {
        try {
            startSendThread({path});
        } catch (const brelo::Exception&) {
            // The file waits for the next start of sending.
        }
    }
}

void LogReporter::reportWithBacktrace(int type, String message, bool once) {
    if (!markReported(type, message, once)) {
        return;
    }
    message += String::fromUtf8Text(kBacktraceHeading);
    message += String::fromUtf8Text(brelo::Backtrace::getText());
    report(type, message, false);
}

bool LogReporter::isReported(int type) {
    brelo::LockScope scope(reportedLock.get());
    return reportedTypes.count(type) != 0;
}

bool LogReporter::markReported(int type, const String& message, bool once) {
    if (type == 0 || message.empty()) {
        return false;
    }
    brelo::LockScope scope(reportedLock.get());
    if (once && reportedTypes.count(type) != 0) {
        return false;
    }
    reportedTypes.insert(type);
    return true;
}

std::vector<uint8_t> LogReporter::makeReportData(const Report& report) {
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    out.writeUTF(report.appliVersion);
    out.writeUTF(report.systemVersion);
    out.writeInt(report.type);
    const std::string message = boundedMessage(report.message);
    out.writeInt(static_cast<int32_t>(message.size()));
    out.write(reinterpret_cast<const uint8_t*>(message.data()), 0, static_cast<int32_t>(message.size()));
    const double milliseconds = std::trunc(report.time) * 1000.0;
    out.writeLong(std::isfinite(milliseconds) && std::fabs(milliseconds) < 9.0e18 ? static_cast<int64_t>(milliseconds)
                                                                                  : 0);
    out.flush();
    return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

bool LogReporter::writeReportFile(int type, const String& message, String* path) {
    try {
        const String directory = getFixLogDirectoryPath();
        if (directory.empty()) {
            return false;
        }
        Report report;
        report.appliVersion = ApplicationUtil::getVersionString();
        report.systemVersion = brelo::DeviceInformation::getOsVersion();
        report.type = type;
        report.message = message;
        const double now = brelo::SystemClock::getCurrentTime();
        report.time = now;
        const std::vector<uint8_t> data = makeReportData(report);

        brelo::LockScope scope(fileLock.get());
        if (!brelo::FileUtil::exists(directory)) {
            brelo::FileUtil::createDirectories(directory);
        }
        size_t stored = 0;
        for (const String& name : brelo::FileUtil::listFileNames(directory, brelo::FileFilterType::FilesOnly, true)) {
            stored += isReportFileName(name) ? 1 : 0;
        }
        if (stored >= kMaxReportFiles) {
            return false;
        }
        const std::time_t seconds = static_cast<std::time_t>(std::trunc(now));
        std::tm local {};
        if (localtime_r(&seconds, &local) == nullptr) {
            return false;
        }
        // A name is taken only when the file did not exist: a report of an earlier process
        // written in the same second with the same number stays until it is sent.
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const int32_t sequence = fileSequenceNumber++;
            const String name = brelo::StringUtil::format(String(kFileNameFormat), local.tm_year + 1900, local.tm_mon + 1,
                                                          local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                                          sequence, kFileExtension);
            const String filePath = directory + U"/" + name;
            const std::string systemPath = brelo::FileUtil::toSystemPath(filePath).toUtf8();
            FILE* file = std::fopen(systemPath.c_str(), "wbx");
            if (file == nullptr) {
                if (errno == EEXIST) {
                    continue;
                }
                return false;
            }
            const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
            const bool closed = std::fclose(file) == 0;
            if (!written || !closed) {
                std::remove(systemPath.c_str());
                return false;
            }
            if (path != nullptr) {
                *path = brelo::File(filePath).toString();
            }
            return true;
        }
        return false;
    } catch (const brelo::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void LogReporter::sendPendingReports() {
    try {
        const String directory = getFixLogDirectoryPath();
        if (directory.empty() || !isReportingAllowed()) {
            return;
        }
        std::vector<String> paths;
        {
            brelo::LockScope scope(fileLock.get());
            if (!brelo::FileUtil::isDirectory(directory)) {
                return;
            }
            const double now = brelo::SystemClock::getCurrentTime();
            for (const String& name : brelo::FileUtil::listFileNames(directory, brelo::FileFilterType::All, true)) {
                const String path = directory + U"/" + name;
                if (!isReportFileName(name) || !brelo::FileUtil::isFile(path)) {
                    continue;
                }
                const int64_t length = brelo::FileUtil::getLength(path);
                if (length == 0) {
                    continue;
                }
                // A refused report would otherwise be sent again at every start for ever.
                if (length > kMaxReportFileBytes || now - brelo::FileUtil::getLastModifiedTime(path) > kMaxReportAgeSeconds) {
                    brelo::FileUtil::removeItem(path);
                    continue;
                }
                paths.push_back(brelo::File(path).toString());
            }
        }
        if (!paths.empty()) {
            startSendThread(std::move(paths));
        }
    } catch (const brelo::Exception&) {
    } catch (const std::bad_alloc&) {
    }
}

void LogReporter::startSendThread(std::vector<String> paths) {
    std::thread finished;
    int32_t threadId = 0;
    {
        brelo::LockScope scope(threadLock.get());
        if (sendingThreadId != 0) {
            return;
        }
        // The id is taken before the thread exists, so a second caller meanwhile sees a
        // running sender and leaves its files for the next start.
        threadId = ++lastThreadId;
        if (threadId == 0) {
            threadId = ++lastThreadId;
        }
        sendingThreadId = threadId;
        finished = std::move(sendThread);
    }
    if (finished.joinable()) {
        finished.join();
    }
    try {
        std::thread started(&LogReporter::runSendThread, this, std::move(paths), threadId);
        brelo::LockScope scope(threadLock.get());
        sendThread = std::move(started);
    } catch (const std::system_error& error) {
        brelo::LockScope scope(threadLock.get());
        if (sendingThreadId == threadId) {
            sendingThreadId = 0;
        }
        throw brelo::Exception(ApplicationUtil::kSystemFailure, String::fromUtf8Text(error.what()));
    }
}

int32_t LogReporter::readSendingThreadId() {
    brelo::LockScope scope(threadLock.get());
    return sendingThreadId;
}

void LogReporter::runSendThread(std::vector<String> paths, int32_t threadId) {
    pthread_setname_np(pthread_self(), "SendLog");
    try {
        sendReportFiles(paths, threadId);
    } catch (const brelo::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    brelo::LockScope scope(threadLock.get());
    if (sendingThreadId == threadId) {
        sendingThreadId = 0;
    }
}

void LogReporter::sendReportFiles(const std::vector<String>& paths, int32_t threadId) {
    for (const String& path : paths) {
        if (readSendingThreadId() != threadId) {
            return;
        }
        try {
            const brelo::File file(path);
            Report report;
            if (!readReportFile(file, &report)) {
                brelo::FileUtil::removeItem(path);
                continue;
            }
            if (readSendingThreadId() != threadId) {
                return;
            }
            auto request = std::make_unique<UploadLogRequest>();
            request->appliVersion = report.appliVersion;
            request->systemVersion = report.systemVersion;
            request->fixClass = report.type;
            request->fixLog = report.message;
            request->logDate = report.time;
            if (request->startImmediate()) {
                brelo::FileUtil::removeItem(path);
            }
        } catch (const brelo::Exception&) {
        } catch (const std::bad_alloc&) {
        }
    }
}

bool LogReporter::parseReportData(const uint8_t* data, size_t length, Report* report) {
    if (report == nullptr || (data == nullptr && length != 0) || length > static_cast<size_t>(kMaxReportFileBytes)) {
        return false;
    }
    try {
        brelo::ByteArrayInputStream bytes(data, static_cast<int32_t>(length));
        brelo::DataInputStream in(&bytes, false);
        Report read;
        read.appliVersion = in.readUTF();
        read.systemVersion = in.readUTF();
        read.type = in.readInt();
        const int32_t messageLength = in.readInt();
        if (messageLength > 0) {
            // A length beyond what is left is a damaged file, refused before any allocation.
            if (messageLength > bytes.available()) {
                return false;
            }
            std::string message(static_cast<size_t>(messageLength), '\0');
            in.readFully(reinterpret_cast<uint8_t*>(message.data()), 0, messageLength);
            read.message = String::fromUtf8Text(message);
        }
        read.time = static_cast<double>(in.readLong()) / 1000.0;
        *report = std::move(read);
        return true;
    } catch (const brelo::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool LogReporter::readReportFile(const brelo::File& file, Report* report) {
    try {
        if (report == nullptr || !file.isFile()) {
            return false;
        }
        const int64_t length = file.getLength();
        if (length < 0 || length > kMaxReportFileBytes) {
            return false;
        }
        const brelo::Buffer content = brelo::FileUtil::readFile(file.toString());
        return parseReportData(content.getData(), static_cast<size_t>(content.getSize()), report);
    } catch (const brelo::Exception&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace veskpaint
