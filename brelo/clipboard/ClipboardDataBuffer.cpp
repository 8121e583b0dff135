#include "brelo/clipboard/ClipboardDataBuffer.h"

namespace brelo {

ClipboardDataBuffer::ClipboardDataBuffer(String type) : ClipboardData(std::move(type)) {}

ClipboardDataBuffer::~ClipboardDataBuffer() = default;

std::unique_ptr<Buffer> ClipboardDataBuffer::getData(String* error) {
    return std::move(data);
}

void ClipboardDataBuffer::setData(std::unique_ptr<Buffer> newData) {
    data = std::move(newData);
}

}  // namespace brelo
