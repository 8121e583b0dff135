#pragma once

#include "brelo/clipboard/ClipboardData.h"

namespace brelo {

// Raw bytes, handed over as they are.
class ClipboardDataBuffer : public ClipboardData {
public:
    explicit ClipboardDataBuffer(String type);
    ~ClipboardDataBuffer() override;

    int32_t getKind() const override { return kKindBuffer; }
    // Moves the held buffer out: the payload is empty afterwards.
    std::unique_ptr<Buffer> getData(String* error) override;
    void setData(std::unique_ptr<Buffer> data) override;
    bool hasData() const override { return data != nullptr; }

private:
    std::unique_ptr<Buffer> data;
};

}  // namespace brelo
