#pragma once

namespace brelo {

class MessageTipBase;

// Told when a message tip starts to hide (screens keep track of their tip with it).
class MessageTipBaseListener {
public:
    virtual ~MessageTipBaseListener() = default;
    virtual void onMessageTipHide(MessageTipBase* tip) {}
};

}  // namespace brelo
