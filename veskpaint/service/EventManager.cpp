#include "veskpaint/service/EventManager.h"

#include <picojson.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <utility>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/io/FileErrorCodes.h"
#include "brelo/io/FileOutputStream.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/service/LogEventRequest.h"

namespace veskpaint {

using brelo::String;

namespace {

std::atomic<EventManager*> eventManagerInstance{nullptr};

constexpr char32_t kLogFileStateConditionName[] = U"LogFileStateCondition";
constexpr char32_t kEventQueueConditionName[] = U"EventQueueCondition";
constexpr char32_t kUploadRequestConditionName[] = U"UploadRequestCondition";
constexpr char32_t kRequestLockName[] = U"LogEventRequestLock";

String homeRegion() {
    try {
        return brelo::DeviceInformation::getHomeRegion();
    } catch (...) {
        // The platform's globalisation preferences may refuse; the header then has no region.
        return String();
    }
}

}  // namespace

EventManager::EventManager()
    : logFile(brelo::File(ApplicationUtil::getSettingsDirectoryPath()).getChild(String(kLogFileName))),
      logFileStateCondition(std::make_unique<brelo::Condition>(true, String(kLogFileStateConditionName))),
      eventQueueCondition(std::make_unique<brelo::Condition>(true, String(kEventQueueConditionName))),
      requestLock(std::make_unique<brelo::Lock>(true, String(kRequestLockName))),
      uploadRequestCondition(std::make_unique<brelo::Condition>(true, String(kUploadRequestConditionName))) {
    eventManagerInstance.store(this);
}

EventManager::~EventManager() {
    if (brelo::ThreadManager::isInitialized()) {
        try {
            stopThreads();
        } catch (const brelo::Exception&) {
        }
    }
    EventManager* self = this;
    eventManagerInstance.compare_exchange_strong(self, nullptr);
}

EventManager* EventManager::getInstance() {
    return eventManagerInstance.load();
}

void EventManager::logEvent(String eventName, std::unordered_map<String, String> parameters) {
    auto event = std::make_unique<Event>();
    event->name = std::move(eventName);
    event->parameters = std::move(parameters);
    brelo::LockScope hold(eventQueueCondition.get());
    if (eventQueue.size() >= kMaxQueuedEvents) {
        eventQueue.pop_front();
    }
    eventQueue.push_back(std::move(event));
    eventQueueCondition->notifyAll();
}

size_t EventManager::getQueuedEventCount() {
    brelo::LockScope hold(eventQueueCondition.get());
    return eventQueue.size();
}

void EventManager::requireMainThread() const {
    if (!brelo::ThreadManager::isMainThread()) {
        throw brelo::Exception(kBackgroundThreadError, String(kBackgroundThreadText));
    }
}

void EventManager::startThreads() {
    requireMainThread();
    if (threadsStarted) {
        return;
    }
    brelo::ThreadManager::startThread(this, kWriteThreadId, String(kWriteThreadName), nullptr);
    brelo::ThreadManager::startThread(this, kUploadThreadId, String(kUploadThreadName), nullptr);
    threadsStarted = true;
}

void EventManager::stopThreads() {
    requireMainThread();
    if (!threadsStarted) {
        return;
    }
    // The framework's notifyAll does not take the condition's lock: woken without it, a
    // thread between its test of the cancellation and its wait would sleep for good.
    brelo::ThreadManager::cancelThread(this, kWriteThreadId);
    {
        brelo::LockScope hold(eventQueueCondition.get());
        eventQueueCondition->notifyAll();
    }
    brelo::ThreadManager::cancelThread(this, kUploadThreadId);
    {
        brelo::LockScope hold(uploadRequestCondition.get());
        uploadRequestCondition->notifyAll();
    }
    {
        brelo::LockScope hold(requestLock.get());
        if (currentUploadRequest) {
            currentUploadRequest->cancel();
        }
    }
    brelo::ThreadManager* manager = brelo::ThreadManager::getInstance();
    manager->waitThread(this, kWriteThreadId, true);
    manager->waitThread(this, kUploadThreadId, true);
    threadsStarted = false;
}

void EventManager::requestUpload() {
    brelo::LockScope hold(uploadRequestCondition.get());
    if (!uploadRequested) {
        uploadRequested = true;
        uploadRequestCondition->notifyAll();
    }
}

void* EventManager::onThread(int threadId, void* parameter) {
    if (threadId == kWriteThreadId) {
        onWriteEventThread();
    } else if (threadId == kUploadThreadId) {
        onUploadEventThread();
    }
    return nullptr;
}

void EventManager::claimFile(int32_t claimant) {
    brelo::LockScope hold(logFileStateCondition.get());
    logFileStateCondition->waitWhile([this] { return fileState != kFileFree; });
    fileState = claimant;
}

void EventManager::releaseFile() {
    brelo::LockScope hold(logFileStateCondition.get());
    fileState = kFileFree;
    logFileStateCondition->notifyAll();
}

void EventManager::removeLogFile() {
    try {
        if (logFile.exists()) {
            logFile.remove();
        }
    } catch (const brelo::Exception&) {
    }
}

std::string EventManager::formatHeaderLine() {
    picojson::object header;
    header["application_type"] = picojson::value(String::fromInt(kApplicationType).toUtf8());
    header["application_version_number"] = picojson::value(String::fromInt(ApplicationUtil::getVersionNumber()).toUtf8());
    header["platform_type"] = picojson::value(String::fromInt(ApplicationUtil::getPlatformType()).toUtf8());
    header["region"] = picojson::value(homeRegion().toUtf8());
    header["system_version"] = picojson::value(brelo::DeviceInformation::getOsVersion().toUtf8());
    header["terminal_id"] = picojson::value(ConfigurationChunk::getConfigurationChunk()->getDeviceUuid().toUtf8());
    return picojson::value(std::move(header)).serialize();
}

std::string EventManager::formatEventLine(const Event& event, const String& logId) {
    picojson::object line;
    for (const auto& [key, value] : event.parameters) {
        line[key.toUtf8()] = picojson::value(value.toUtf8());
    }
    line.emplace("log_id", picojson::value(logId.toUtf8()));
    line.emplace("event_name", picojson::value(event.name.toUtf8()));
    return picojson::value(std::move(line)).serialize();
}

void EventManager::appendText(const std::string& text) {
    brelo::FileOutputStream out(logFile, true);
    out.write(reinterpret_cast<const uint8_t*>(text.data()), 0, static_cast<int32_t>(text.size()));
    out.flush();
    out.close();
}

void EventManager::cutPartialLine() {
    const std::string path = brelo::FileUtil::toSystemPath(logFile.toString()).toUtf8();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return;
    }
    auto closeFile = brelo::makeFinallyScope([file] { std::fclose(file); });
    if (std::fseek(file, -1, SEEK_END) != 0) {
        return;
    }
    if (std::fgetc(file) == '\n') {
        return;
    }
    // The file is at most kMaxLogFileLength long here: it is read back to its last line feed.
    std::rewind(file);
    long lastLineEnd = 0;
    long position = 0;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        ++position;
        if (c == '\n') {
            lastLineEnd = position;
        }
    }
    if (lastLineEnd == 0) {
        // Not even the header is whole: the file starts again with a new one.
        removeLogFile();
        return;
    }
    if (truncate(path.c_str(), static_cast<off_t>(lastLineEnd)) != 0) {
        throw brelo::Exception::fromErrno(errno, brelo::FileErrorCodes::kWrite,
                                          String(U"[EventManager] The event log could not be cut to whole lines."));
    }
}

void EventManager::onWriteEventThread() {
    while (true) {
        bool cancelled = false;
        {
            brelo::LockScope hold(eventQueueCondition.get());
            eventQueueCondition->waitWhile(
                [this] { return eventQueue.empty() && !isThreadCancelled(kWriteThreadId); });
            cancelled = isThreadCancelled(kWriteThreadId);
            if (eventQueue.empty()) {
                return;
            }
        }
        claimFile(kFileWriting);
        auto release = brelo::makeFinallyScope([this] { releaseFile(); });
        if (logFile.exists() && logFile.getLength() > kMaxLogFileLength) {
            removeLogFile();
        }
        if (logFile.exists() && logFile.getLength() > 0) {
            cutPartialLine();
        }
        if (!logFile.exists() || logFile.getLength() == 0) {
            brelo::File folder = logFile.getParent();
            if (!folder.exists()) {
                folder.createDirectories();
            }
            appendText(formatHeaderLine() + "\n");
        }
        brelo::LockScope hold(eventQueueCondition.get());
        if (!eventQueue.empty()) {
            brelo::FileOutputStream out(logFile, true);
            while (!eventQueue.empty()) {
                std::unique_ptr<Event> event = std::move(eventQueue.front());
                eventQueue.pop_front();
                if (!cancelled) {
                    hold.unlock();
                }
                const std::string line = formatEventLine(*event, ApplicationUtil::generateUuid()) + "\n";
                out.write(reinterpret_cast<const uint8_t*>(line.data()), 0, static_cast<int32_t>(line.size()));
                if (!cancelled) {
                    break;
                }
            }
            out.flush();
            out.close();
        }
        if (cancelled) {
            return;
        }
    }
}

void EventManager::onUploadEventThread() {
    while (true) {
        {
            brelo::LockScope hold(uploadRequestCondition.get());
            uploadRequestCondition->waitWhile(
                [this] { return !uploadRequested && !isThreadCancelled(kUploadThreadId); });
            if (uploadRequested) {
                uploadRequested = false;
                uploadRequestCondition->notifyAll();
            }
        }
        if (isThreadCancelled(kUploadThreadId)) {
            return;
        }
        claimFile(kFileUploading);
        auto release = brelo::makeFinallyScope([this] { releaseFile(); });
        if (isThreadCancelled(kUploadThreadId)) {
            return;
        }
        if (!logFile.exists()) {
            continue;
        }
        LogEventRequest* request = nullptr;
        {
            brelo::LockScope hold(requestLock.get());
            // A stop that came after the check above cancelled no request yet: none starts.
            if (isThreadCancelled(kUploadThreadId)) {
                return;
            }
            currentUploadRequest = std::make_unique<LogEventRequest>();
            currentUploadRequest->setLogFilePath(logFile.toString());
            request = currentUploadRequest.get();
        }
        auto dispose = brelo::makeFinallyScope([this] {
            brelo::LockScope hold(requestLock.get());
            currentUploadRequest.reset();
        });
        try {
            if (request->startImmediate()) {
                removeLogFile();
            }
        } catch (const brelo::Exception&) {
        } catch (const std::bad_alloc&) {
        }
    }
}

}  // namespace veskpaint
