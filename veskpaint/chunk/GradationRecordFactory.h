#pragma once

#include <memory>

namespace veskpaint {

class Chunk;

// The gradation data record belongs to the configuration records above this library; they
// install its factory at start. Records that hold gradation data make and read it through
// the factory; without one, stored gradation data is passed over.
class GradationRecordFactory {
public:
    virtual ~GradationRecordFactory() = default;

    // An empty gradation data record, ready to be read.
    virtual std::unique_ptr<Chunk> createGradationData() const = 0;
    // The record of the gradient from transparent white to opaque white.
    virtual std::unique_ptr<Chunk> createDefaultGradationData() const = 0;

    static void install(std::shared_ptr<const GradationRecordFactory> factory);
    static std::shared_ptr<const GradationRecordFactory> getInstalled();
};

}  // namespace veskpaint
