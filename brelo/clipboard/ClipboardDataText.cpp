#include "brelo/clipboard/ClipboardDataText.h"

#include <cstring>
#include <string>

namespace brelo {

ClipboardDataText::ClipboardDataText(String type) : ClipboardData(std::move(type)) {}

ClipboardDataText::~ClipboardDataText() = default;

std::unique_ptr<Buffer> ClipboardDataText::getData(String* error) {
    if (text == nullptr) {
        return nullptr;
    }
    const std::string utf8 = text->toUtf8();
    auto bytes = std::make_unique<uint8_t[]>(utf8.size());
    std::memcpy(bytes.get(), utf8.data(), utf8.size());
    text.reset();
    return std::make_unique<Buffer>(std::move(bytes), utf8.size());
}

void ClipboardDataText::setData(std::unique_ptr<Buffer> data) {
    std::string bytes;
    if (data != nullptr && data->getSize() > 0) {
        bytes.assign(reinterpret_cast<const char*>(data->getData()), static_cast<size_t>(data->getSize()));
    }
    auto decoded = std::make_unique<String>();
    decoded->fromUtf8(bytes);
    text = std::move(decoded);
}

void ClipboardDataText::setUtf16Data(std::unique_ptr<Buffer> data) {
    std::u16string units;
    if (data != nullptr && data->getSize() >= 2) {
        units.resize(static_cast<size_t>(data->getSize() / 2));
        std::memcpy(units.data(), data->getData(), units.size() * sizeof(char16_t));
    }
    auto decoded = std::make_unique<String>();
    decoded->assignWString(std::move(units));
    text = std::move(decoded);
}

void ClipboardDataText::setText(std::unique_ptr<String> newText) {
    text = std::move(newText);
}

}  // namespace brelo
