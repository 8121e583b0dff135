#pragma once

namespace brelo {

class CommandManager;

// Decides which conditions are met now; the screen's command selector implements it.
class CommandManagerListener {
public:
    virtual ~CommandManagerListener() = default;
    virtual bool isConditionMet(CommandManager* manager, int condition) { return false; }
};

}  // namespace brelo
