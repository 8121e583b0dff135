#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/stream/Buffer.h"

namespace brelo {

// A payload the clipboard layer puts on or takes off the system clipboard: a held value,
// converted to and from bytes. The platform format is the clipboard layer's choice.
class ClipboardData {
public:
    static constexpr int32_t kKindBuffer = 0;
    static constexpr int32_t kKindImage = 1;
    static constexpr int32_t kKindText = 2;

    explicit ClipboardData(String type) : type(std::move(type)) {}
    ClipboardData(const ClipboardData&) = delete;
    ClipboardData& operator=(const ClipboardData&) = delete;
    virtual ~ClipboardData() = default;

    virtual int32_t getKind() const = 0;
    // The held value as bytes; null when there is nothing to give.
    virtual std::unique_ptr<Buffer> getData(String* error) = 0;
    // Takes the bytes; the buffer is consumed whatever happens to them.
    virtual void setData(std::unique_ptr<Buffer> data) = 0;
    virtual bool hasData() const = 0;

    String getType() const { return type; }

protected:
    String type;
};

}  // namespace brelo
