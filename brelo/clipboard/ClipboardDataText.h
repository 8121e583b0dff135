#pragma once

#include "brelo/clipboard/ClipboardData.h"

namespace brelo {

// A text, given as UTF-8 and taken as UTF-8 or UTF-16.
class ClipboardDataText : public ClipboardData {
public:
    explicit ClipboardDataText(String type);
    ~ClipboardDataText() override;

    int32_t getKind() const override { return kKindText; }
    // The UTF-8 bytes of the text, which is released.
    std::unique_ptr<Buffer> getData(String* error) override;
    // Throws on malformed UTF-8; the held text then stays.
    void setData(std::unique_ptr<Buffer> data) override;
    bool hasData() const override { return text != nullptr; }

    // UTF-16 units in host order, size / 2 of them (an odd last byte is ignored).
    void setUtf16Data(std::unique_ptr<Buffer> data);
    void setText(std::unique_ptr<String> newText);

private:
    std::unique_ptr<String> text;
};

}  // namespace brelo
