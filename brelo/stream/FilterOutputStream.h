#pragma once

#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/stream/OutputStream.h"

namespace brelo {

// Wraps a target stream, owned or borrowed through a weak reference. Closing never calls
// the filter's own flush: a subclass that holds bytes must be flushed by its user first.
class FilterOutputStream : public OutputStream {
public:
    FilterOutputStream(Weak<OutputStream> target, bool closeOut);
    explicit FilterOutputStream(std::unique_ptr<OutputStream> target);
    ~FilterOutputStream() override;

    void flush() override;
    using OutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void close() override;

    virtual bool isCloseOutputStream() const { return closeOutputStream; }
    virtual void setCloseOutputStream(bool value);

protected:
    // The target, or an Exception once the filter is closed. A borrowed target must
    // outlive every use of the filter; writes do not pay for a weak-reference check.
    OutputStream& target() {
        if (direct == nullptr) {
            throwClosed();
        }
        return *direct;
    }
    [[noreturn]] static void throwClosed();
    // Filters built over a borrowed pointer hold it weakly; null stays null.
    static Weak<OutputStream> weakOf(OutputStream* target) {
        return target != nullptr ? target->getWeak<OutputStream>() : Weak<OutputStream>();
    }

    std::unique_ptr<OutputStream> ownedOutputStream;
    OutputStream* direct = nullptr;
    // The window of `direct` when it lends one, else one that takes nothing (also while
    // `direct` is null): never null, so a value write only asks whether it fits.
    OutputWindow* directWindow = &noWindow;
    static inline OutputWindow noWindow;
    Weak<OutputStream> out;
    bool closeOutputStream = false;
};

}  // namespace brelo
