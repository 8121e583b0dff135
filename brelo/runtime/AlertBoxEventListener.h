#pragma once

#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

class AlertBox;

// Told which button ended an alert, once, on the main thread; held weakly by the alert.
class AlertBoxEventListener {
public:
    virtual ~AlertBoxEventListener() = default;
    // For an alert with edit fields: their texts in order.
    virtual void onAlertBoxButtonTappedWithTexts(AlertBox* alertBox, int buttonIndex, const std::vector<String>& texts) {}
    virtual void onAlertBoxButtonTapped(AlertBox* alertBox, int buttonIndex) {}
};

}  // namespace brelo
