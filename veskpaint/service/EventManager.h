#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"
#include "brelo/thread/ThreadObject.h"

namespace brelo {
class Condition;
class Lock;
}  // namespace brelo

namespace veskpaint {

class LogEventRequest;

// The usage event log: events from any thread are queued in memory, a writer thread appends
// each as one JSON line to "eventLog.txt" in the settings folder, and an uploader thread sends
// the whole file to the service when asked and removes it once accepted. The file keeps events
// while the service cannot be reached and across restarts. One instance per process, owned
// by the application object; the engine starts the threads in the foreground and stops them
// when the application is suspended or ends.
class EventManager : public brelo::ThreadObject {
public:
    static constexpr int kWriteThreadId = 1;
    static constexpr int kUploadThreadId = 2;
    static constexpr char32_t kWriteThreadName[] = U"WriteEventLog";
    static constexpr char32_t kUploadThreadName[] = U"UploadEventLog";
    static constexpr char32_t kLogFileName[] = U"eventLog.txt";
    // A larger file is thrown away before the next event is appended.
    static constexpr int64_t kMaxLogFileLength = 524288;
    // Events beyond this while the writer is stopped push out the oldest, so that a long
    // suspension cannot grow the queue without end.
    static constexpr size_t kMaxQueuedEvents = 4096;
    static constexpr int32_t kApplicationType = 1;
    static constexpr uint64_t kBackgroundThreadError = 0x0001000200000000ULL;
    static constexpr char32_t kBackgroundThreadText[] = U"Cannot be called on background thread.";

    enum FileState : int32_t { kFileFree = 0, kFileWriting = 1, kFileUploading = 2 };

    struct Event {
        brelo::String name;
        std::unordered_map<brelo::String, brelo::String> parameters;
    };

    EventManager();
    // Main thread: stops the threads when the thread manager exists; queued events are lost.
    ~EventManager() override;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    static EventManager* getInstance();

    // Any thread.
    void logEvent(brelo::String eventName, std::unordered_map<brelo::String, brelo::String> parameters);
    // Main thread only; throws on another thread.
    void startThreads();
    // Main thread only: every queued event is written before it returns; a running upload
    // is cancelled and its file kept.
    void stopThreads();
    // Any thread; requests made before the uploader wakes coalesce into one upload.
    void requestUpload();

    bool areThreadsStarted() const { return threadsStarted; }
    const brelo::File& getLogFile() const { return logFile; }
    size_t getQueuedEventCount();

    void* onThread(int threadId, void* parameter) override;

    // The JSON line of an event without its line feed; "log_id" and "event_name" are added
    // unless the parameters have them.
    static std::string formatEventLine(const Event& event, const brelo::String& logId);
    // The header line of a new file, without its line feed.
    static std::string formatHeaderLine();

private:
    void onWriteEventThread();
    void onUploadEventThread();
    void removeLogFile();
    // A kill during an append leaves a line without its line feed, which the next event
    // would join: the file is cut back to its last whole line.
    void cutPartialLine();
    void appendText(const std::string& text);
    void requireMainThread() const;
    void claimFile(int32_t claimant);
    void releaseFile();

    brelo::File logFile;
    int32_t fileState = kFileFree;
    std::unique_ptr<brelo::Condition> logFileStateCondition;
    std::deque<std::unique_ptr<Event>> eventQueue;
    std::unique_ptr<brelo::Condition> eventQueueCondition;
    std::unique_ptr<LogEventRequest> currentUploadRequest;
    std::unique_ptr<brelo::Lock> requestLock;
    bool uploadRequested = false;
    std::unique_ptr<brelo::Condition> uploadRequestCondition;
    bool threadsStarted = false;
};

}  // namespace veskpaint
