#pragma once

#include "brelo/stream/InputStream.h"

namespace brelo {

// Wraps another stream, owned (deleted when closed) or borrowed; a separate flag says
// whether closing the filter closes the wrapped stream. No mark support through a filter.
class FilterInputStream : public InputStream {
public:
    FilterInputStream();
    explicit FilterInputStream(InputStream* in);
    FilterInputStream(InputStream* in, bool closeIn);
    FilterInputStream(const FilterInputStream&) = delete;
    FilterInputStream& operator=(const FilterInputStream&) = delete;
    ~FilterInputStream() override;

    int32_t available() override;
    using InputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int64_t skip(int64_t count) override;
    int32_t position() override;
    void close() override;

    virtual bool isDeleteInputStream() const { return deleteInputStream; }
    virtual void setDeleteInputStream(bool value) { deleteInputStream = value; }
    virtual bool isCloseInputStream() const { return closeInputStream; }
    virtual void setCloseInputStream(bool value);

    void setInputStream(InputStream* stream, bool closeIn);
    InputStream* getInputStream() const { return in; }

protected:
    // The skip of a filter that must decode what it skips: reads up to kSkipBufferSize
    // bytes through stream.read into a temporary array and returns the count, or n when the
    // data had ended (a negative n skips nothing).
    static constexpr int32_t kSkipBufferSize = 4096;
    static int64_t skipByReading(InputStream& stream, int64_t n);
    // The decoders of the run-length encodings read whole groups: reads until length bytes
    // arrived or the data ended; the count, or -1 when the data had already ended.
    static int32_t readUpTo(InputStream& stream, uint8_t* buffer, int32_t length);
    // A big-endian 16-bit count that must be there; fewer bytes throw "Detect EOF".
    static int32_t readCount(InputStream& stream);
    // The count that opens a group: false when the data had already ended, "Detect EOF"
    // when only part of it is there.
    static bool readCountOrEnd(InputStream& stream, int32_t* count);
    [[noreturn]] static void throwEndOfData();

    InputStream* in = nullptr;
    // The window of `in` when it lends one, else one that holds nothing; follows every
    // change of `in` and is never null, so a value read only asks whether it is there.
    InputWindow* inWindow = &noWindow;
    static inline InputWindow noWindow;
    bool deleteInputStream = true;
    bool closeInputStream = true;
};

}  // namespace brelo
