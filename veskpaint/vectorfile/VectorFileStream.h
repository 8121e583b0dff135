#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/io/RandomAccessFileStream.h"

namespace brelo {
class Lock;
}

namespace veskpaint {

// A file stream that remembers its last operations, so that a report about a damaged or
// inconsistent drawing file shows what was done to the file just before. Entries hold
// closures; no text is built until the history is asked for.
class VectorFileStream : public brelo::RandomAccessFileStream {
public:
    using InfoFunction = std::function<brelo::String()>;

    explicit VectorFileStream(const brelo::String& path);
    // With an explicit capacity instead of the remote configuration's.
    VectorFileStream(const brelo::String& path, int32_t maxOperationHistory);
    ~VectorFileStream() override;

    using brelo::RandomAccessFileStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int32_t readAndInfo(uint8_t* buffer, int32_t offset, int32_t length, InfoFunction info);
    void seek(int64_t position) override;
    void seekAndInfo(int64_t position, InfoFunction info);
    int64_t skip(int64_t count) override;
    using brelo::RandomAccessFileStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length, bool overwrite) override;
    void writeAndInfo(const uint8_t* data, int32_t offset, int32_t length, InfoFunction info);
    void setLength(int64_t newLength) override;
    void setLengthAndInfo(int64_t newLength, InfoFunction info);

    brelo::String getOperationHistory();
    int32_t getMaxOperationHistory() const { return maxOperationHistory; }
    void recordOperation(std::function<brelo::String()> message);

private:
    struct OperationRecord {
        double time;
        uint32_t threadId;
        bool mainThread;
        std::function<brelo::String()> message;
    };

    int32_t maxOperationHistory;
    std::deque<OperationRecord> operationHistory;
    std::unique_ptr<brelo::Lock> historyLock;
};

}  // namespace veskpaint
