#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "brelo/engine/String.h"
#include "veskpaint/app/DigitalStylus.h"
#include "veskpaint/app/DigitalStylusEventListener.h"

namespace veskpaint::testing {

// A stylus whose every answer a test sets.
class TestStylus : public DigitalStylus {
public:
    TestStylus(int32_t type, std::unordered_set<int32_t> modes) : type(type) { palmRejectionModes = std::move(modes); }

    int32_t getType() const override { return type; }
    brelo::String getName() const override { return name; }
    bool isAvailable() const override { return available; }
    void deactivate() override { ++deactivations; }
    bool activate() override {
        ++activations;
        return true;
    }
    bool isHoverSupported() const override { return hover; }
    int32_t getButtonCount() const override { return buttons; }
    bool isPressureSupported(int32_t) const override { return pressure; }
    float getMinimumPressure() const override { return minimum; }
    float getMaximumPressure() const override { return maximum; }

    int32_t type;
    brelo::String name{U"Test pen"};
    bool available = true;
    bool hover = true;
    int32_t buttons = 1;
    bool pressure = true;
    float minimum = 0.0f;
    float maximum = 1.0f;
    int activations = 0;
    int deactivations = 0;
};

// Writes every notification it hears as one line.
class RecordingStylusListener : public DigitalStylusEventListener {
public:
    void onDigitalStylusControllerChanged(DigitalStylusControllerAdapter* adapter) override {
        log.push_back(adapter != nullptr ? "controller" : "controller none");
    }
    void onDigitalStylusTypeChanged(int32_t oldType, int32_t newType) override {
        log.push_back("type " + std::to_string(oldType) + " " + std::to_string(newType));
    }
    void onDigitalStylusConnected(int32_t type, const brelo::String& name) override {
        log.push_back("connected " + std::to_string(type) + " " + name.toUtf8());
    }
    void onDigitalStylusDisconnected(int32_t type, const brelo::String& name) override {
        log.push_back("disconnected " + std::to_string(type) + " " + name.toUtf8());
    }
    void onDigitalStylusActivated(int32_t type, const brelo::String& name) override {
        log.push_back("activated " + std::to_string(type) + " " + name.toUtf8());
    }
    void onDigitalStylusDeactivated(int32_t type, const brelo::String&) override {
        log.push_back("deactivated " + std::to_string(type));
    }
    void onDigitalStylusAttached(DigitalStylus*) override { log.push_back("attached"); }
    void onDigitalStylusChanged(DigitalStylus*) override { log.push_back("changed"); }
    void onDigitalStylusDetached(DigitalStylus*) override { log.push_back("detached"); }
    void onDigitalStylusButtonDown(int32_t button) override { log.push_back("down " + std::to_string(button)); }
    void onDigitalStylusButtonUp(int32_t button) override { log.push_back("up " + std::to_string(button)); }
    void onDigitalStylusButtonCancel(int32_t button) override { log.push_back("cancel " + std::to_string(button)); }

    std::vector<std::string> log;
};

}  // namespace veskpaint::testing
