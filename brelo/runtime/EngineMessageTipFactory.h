#pragma once

#include <memory>

namespace brelo {

class EngineMessageTipControl;

// Installed by the layer that has the message tip control (BreloEngine::setMessageTipFactory).
class EngineMessageTipFactory {
public:
    virtual ~EngineMessageTipFactory() = default;
    virtual std::unique_ptr<EngineMessageTipControl> createMessageTip() = 0;
};

}  // namespace brelo
