#include "veskpaint/vectorfile/VectorFileStream.h"

#include <string>
#include <utility>

#include "brelo/engine/SystemClock.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Thread.h"
#include "veskpaint/vectorfile/VectorFileServices.h"

namespace veskpaint {

namespace {

int32_t configuredCapacity() {
    VectorFileServices* services = VectorFileServices::getInstance();
    return services != nullptr ? services->getMaxOperationHistory() : 0;
}

brelo::String number(int64_t value) {
    return brelo::String::fromUtf8Text(std::to_string(value));
}

brelo::String infoText(const VectorFileStream::InfoFunction& info) {
    return info ? info() : brelo::String(U"null");
}

brelo::String readText(int64_t position, int32_t result, int32_t requested) {
    if (result == -1) {
        return brelo::String(U"read failed by EOF (req: ") + number(requested) + U")";
    }
    brelo::String text = brelo::String(U"read [") + number(position) + U", " + number(position + result) + U")";
    if (result != requested) {
        text += brelo::String(U" (req: ") + number(requested) + U")";
    }
    return text;
}

brelo::String seekText(int64_t from, int64_t to) {
    return brelo::String(U"seek ") + number(from) + U" -> " + number(to);
}

brelo::String writeText(int64_t position, int32_t length) {
    return brelo::String(U"write [") + number(position) + U", " + number(position + length) + U")";
}

brelo::String setLengthText(int64_t from, int64_t to) {
    return brelo::String(U"setLength ") + number(from) + U" -> " + number(to);
}

}  // namespace

VectorFileStream::VectorFileStream(const brelo::String& path) : VectorFileStream(path, configuredCapacity()) {}

VectorFileStream::VectorFileStream(const brelo::String& path, int32_t maxOperationHistory)
    : brelo::RandomAccessFileStream(path),
      maxOperationHistory(maxOperationHistory),
      historyLock(std::make_unique<brelo::Lock>(true)) {}

VectorFileStream::~VectorFileStream() = default;

int32_t VectorFileStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    const int64_t p = getPosition();
    const int32_t r = brelo::RandomAccessFileStream::read(buffer, offset, length);
    recordOperation([p, r, length] { return readText(p, r, length); });
    return r;
}

int32_t VectorFileStream::readAndInfo(uint8_t* buffer, int32_t offset, int32_t length, InfoFunction info) {
    const int64_t p = getPosition();
    const int32_t r = brelo::RandomAccessFileStream::read(buffer, offset, length);
    recordOperation([p, r, length, info = std::move(info)] { return readText(p, r, length) + U" info: " + infoText(info); });
    return r;
}

void VectorFileStream::seek(int64_t position) {
    const int64_t p = getPosition();
    brelo::RandomAccessFileStream::seek(position);
    recordOperation([p, position] { return seekText(p, position); });
}

void VectorFileStream::seekAndInfo(int64_t position, InfoFunction info) {
    const int64_t p = getPosition();
    brelo::RandomAccessFileStream::seek(position);
    recordOperation([p, position, info = std::move(info)] { return seekText(p, position) + U" info: " + infoText(info); });
}

int64_t VectorFileStream::skip(int64_t count) {
    const int64_t p = getPosition();
    const int64_t result = brelo::RandomAccessFileStream::skip(count);
    recordOperation([p, count] {
        return brelo::String(U"skip [") + number(p) + U", " + number(p + count) + U")";
    });
    return result;
}

void VectorFileStream::write(const uint8_t* data, int32_t offset, int32_t length, bool overwrite) {
    const int64_t p = getPosition();
    brelo::RandomAccessFileStream::write(data, offset, length, overwrite);
    recordOperation([p, length] { return writeText(p, length); });
}

void VectorFileStream::writeAndInfo(const uint8_t* data, int32_t offset, int32_t length, InfoFunction info) {
    const int64_t p = getPosition();
    brelo::RandomAccessFileStream::write(data, offset, length, overwriteMode);
    recordOperation([p, length, info = std::move(info)] { return writeText(p, length) + U" info: " + infoText(info); });
}

void VectorFileStream::setLength(int64_t newLength) {
    const int64_t before = getLength();
    recordOperation([before, newLength] { return setLengthText(before, newLength); });
    brelo::RandomAccessFileStream::setLength(newLength);
}

void VectorFileStream::setLengthAndInfo(int64_t newLength, InfoFunction info) {
    const int64_t before = getLength();
    recordOperation([before, newLength, info = std::move(info)] {
        return setLengthText(before, newLength) + U" info: " + infoText(info);
    });
    brelo::RandomAccessFileStream::setLength(newLength);
}

void VectorFileStream::recordOperation(std::function<brelo::String()> message) {
    if (maxOperationHistory <= 0) {
        return;
    }
    brelo::LockScope scope(historyLock.get());
    operationHistory.push_back(OperationRecord{brelo::SystemClock::getCurrentTime(), GetCurrentThreadId(),
                                               brelo::ThreadManager::isMainThread(), std::move(message)});
    while (operationHistory.size() > static_cast<size_t>(maxOperationHistory)) {
        operationHistory.pop_front();
    }
}

brelo::String VectorFileStream::getOperationHistory() {
    brelo::LockScope scope(historyLock.get());
    brelo::String text;
    for (const OperationRecord& entry : operationHistory) {
        const std::string tag = (entry.mainThread ? "FG-" : "BG-") + std::to_string(entry.threadId);
        const brelo::String message = entry.message ? entry.message() : brelo::String(U"(null)");
        const std::string messageUtf8 = message.toUtf8();
        text += brelo::StringUtil::format(U"[(%1$s)time: %2$f] %3$s", tag.c_str(), entry.time, messageUtf8.c_str());
        text += U"\n";
    }
    return text;
}

}  // namespace veskpaint
