#include "brelo/sprite/FrameRateCounter.h"

#include <algorithm>
#include <cstdio>

#include "brelo/engine/SystemClock.h"
#include "brelo/sprite/GlString.h"

namespace brelo {

namespace {

template <typename Value>
std::string formatFrameRateValue(const char* format, Value value) {
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof(buffer), format, value);
    return std::string(buffer, length > 0 ? std::min<size_t>(static_cast<size_t>(length), sizeof(buffer) - 1) : 0);
}

}  // namespace

FrameRateCounter::FrameRateCounter()
    : lastMeasureTime(SystemClock::getCurrentTime()), text(std::make_unique<GlString>()) {}

FrameRateCounter::~FrameRateCounter() = default;

Vector FrameRateCounter::getPosition() const { return text->getPosition(); }

void FrameRateCounter::setPosition(const Vector& position) { text->setPosition(position, true); }

void FrameRateCounter::countFrame() {
    ++frameCount;
    const double now = SystemClock::getCurrentTime();
    if (recording) {
        ++recordFrameCount;
    }
    const double elapsed = now - lastMeasureTime;
    if (elapsed > kMeasureIntervalSeconds) {
        lastMeasureTime = now;
        frameRate = static_cast<float>(frameCount / elapsed);
        frameCount = 0;
        if (recording) {
            minFrameRate = minFrameRate == 0.0f ? frameRate : std::min(minFrameRate, frameRate);
            maxFrameRate = std::max(maxFrameRate, frameRate);
        }
    }
}

void FrameRateCounter::updateFrameRate() {
    const double now = SystemClock::getCurrentTime();
    const double elapsed = now - lastMeasureTime;
    lastMeasureTime = now;
    if (elapsed > 0.0) {
        frameRate = static_cast<float>(frameCount / elapsed);
    }
    frameCount = 0;
}

void FrameRateCounter::draw() {
    if (!text->isVisible()) {
        return;
    }
    text->setTextAsciiWithFont(formatFrameRateValue("%3.1ffps", static_cast<double>(frameRate)), kTextFontKind);
    text->drawWithCache();
}

void FrameRateCounter::startRecording() {
    if (recording) {
        return;
    }
    recording = true;
    recordStartTime = SystemClock::getCurrentTime();
    recordEndTime = 0.0;
    recordFrameCount = 0;
    minFrameRate = 0.0f;
    maxFrameRate = 0.0f;
}

void FrameRateCounter::stopRecording() {
    if (!recording) {
        return;
    }
    recording = false;
    recordEndTime = SystemClock::getCurrentTime();
}

bool FrameRateCounter::isRecordComplete() const {
    return recordStartTime != 0.0 && recordEndTime != 0.0 && recordStartTime <= recordEndTime;
}

double FrameRateCounter::getRecordTime() const { return isRecordComplete() ? recordEndTime - recordStartTime : 0.0; }

float FrameRateCounter::getAverageFrameRate() const {
    // A record that ended where it started has no rate to speak of.
    if (!isRecordComplete() || recordEndTime == recordStartTime) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(recordFrameCount) / (recordEndTime - recordStartTime));
}

float FrameRateCounter::getMinFrameRate() const { return isRecordComplete() ? minFrameRate : 0.0f; }

float FrameRateCounter::getMaxFrameRate() const { return isRecordComplete() ? maxFrameRate : 0.0f; }

String FrameRateCounter::getRecordDescription() const {
    if (!isRecordComplete()) {
        return String();
    }
    std::string out = "recordTime=" + formatFrameRateValue("%lg", getRecordTime()) + "s, ";
    out += "recordFrameCount=" + formatFrameRateValue("%lld", static_cast<long long>(recordFrameCount)) + "frame(s), ";
    out += "averageFrameRate=" + formatFrameRateValue("%g", static_cast<double>(getAverageFrameRate())) + "fps, ";
    out += "minFrameRate=" + formatFrameRateValue("%g", static_cast<double>(minFrameRate)) + "fps, ";
    out += "maxFrameRate=" + formatFrameRateValue("%g", static_cast<double>(maxFrameRate)) + "fps";
    return String::fromUtf8Text(out);
}

}  // namespace brelo
