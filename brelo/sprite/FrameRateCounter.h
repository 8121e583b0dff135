#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class GlString;

// Counts the frames the engine draws, measures the rate about once a second, shows it as
// a small text and records its minimum, maximum and average over a period. Main thread.
class FrameRateCounter : public Object {
public:
    // A measurement is taken once more than this much time has passed.
    static constexpr double kMeasureIntervalSeconds = 1.0;
    static constexpr int32_t kTextFontKind = 0;

    FrameRateCounter();
    ~FrameRateCounter() override;

    virtual Vector getPosition() const;
    virtual void setPosition(const Vector& position);
    // Once per frame, before draw.
    virtual void countFrame();
    virtual void updateFrameRate();
    virtual void draw();
    virtual bool isRecording() const { return recording; }
    virtual void startRecording();
    virtual void stopRecording();
    // Each is 0 until a record is complete.
    virtual double getRecordTime() const;
    virtual float getAverageFrameRate() const;
    virtual float getMinFrameRate() const;
    virtual float getMaxFrameRate() const;
    // Empty until a record is complete.
    virtual String getRecordDescription() const;

    float getFrameRate() const { return frameRate; }
    GlString* getText() const { return text.get(); }

private:
    bool isRecordComplete() const;

    int32_t frameCount = 0;
    double lastMeasureTime = 0.0;
    float frameRate = 0.0f;
    std::unique_ptr<GlString> text;
    bool recording = false;
    double recordStartTime = 0.0;
    double recordEndTime = 0.0;
    int64_t recordFrameCount = 0;
    float minFrameRate = 0.0f;
    float maxFrameRate = 0.0f;
};

}  // namespace brelo
