#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerPosition.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint::test {

// A paint tool that writes down every call it receives, positions in canvas pixels.
class RecordingTool : public CanvasPaintTool {
public:
    RecordingTool(int32_t type, std::vector<std::string>* log) : type(type), log(log) {}
    int32_t getToolType() const override { return type; }
    void startTouch(const brelo::PointerPosition& p) override { write("start", p); }
    void moveTouch(const brelo::PointerPosition& p) override { write("move", p); }
    void endTouch(const brelo::PointerPosition& p) override {
        write("end", p);
        setIsTouching(false);
    }
    void tapTouch(const brelo::PointerPosition& p) override { write("tap", p); }
    void longPressTouch(const brelo::PointerPosition& p) override { write("long", p); }
    void cancelTouch() override { note("cancel"); }
    void finishTouch() override { note("finish"); }
    void flushTouch() override { note("flush"); }
    bool acceptsLongPress() const override { return longPress; }
    int32_t checkDrawable(Layer* layer) override { return drawable; }
    brelo::String getUnavailableMessage(Layer* layer) override { return brelo::String(U"locked"); }
    bool canSwitchToEraser() const override { return type == CanvasView::kToolBrush; }
    void onSelect() override { note("select"); }
    void onDeselect() override { note("deselect"); }
    void onStart() override { note("on"); }
    void onStop() override { note("off"); }
    void onActivate() override { note("activate"); }
    void onDeactivate() override { note("deactivate"); }

    void note(const std::string& text) { log->push_back(std::to_string(type) + " " + text); }
    void write(const char* what, const brelo::PointerPosition& p) {
        char text[160];
        std::snprintf(text, sizeof(text), "%d %s %.1f,%.1f p%.2f a%.0f e%d", type, what, p.position.x, p.position.y,
                      p.pressure, p.altitude, p.penEnd);
        log->push_back(text);
    }

    int32_t type;
    std::vector<std::string>* log;
    int32_t drawable = kDrawable;
    bool longPress = false;
};

class RecordingToolFactory : public CanvasPaintToolFactory {
public:
    explicit RecordingToolFactory(std::vector<std::string>* log) : log(log) {}
    std::unique_ptr<CanvasPaintTool> createPaintTool(int32_t toolType) override {
        return std::make_unique<RecordingTool>(toolType, log);
    }
    std::vector<std::string>* log;
};

class RecordingEditRecorder : public CanvasEditRecorder {
public:
    bool isDrawingFileOpen() const override { return true; }
    void addChunkToPaintVectorFile(std::unique_ptr<Chunk> chunk) override { chunks.push_back(std::move(chunk)); }
    void finishCurrentDrawing(int32_t editCode) override { finishCodes.push_back(editCode); }
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<int32_t> finishCodes;
};

// The configuration values the canvas reads, put back after each test.
class CanvasSettingsGuard {
public:
    CanvasSettingsGuard() : configuration(ConfigurationChunk::getConfigurationChunk()) {
        rotation = configuration->getEnableCanvasRotation();
        longPress = configuration->getQuickSpuitStartUpTime();
        palm = configuration->getSelectionPalmRejectionType();
        pressure = configuration->getEnablePressureSensitivity();
        noSpuit = configuration->getDisableTemporarySpuit();
        tips = configuration->getTipsFlag();
        configuration->setEnableCanvasRotation(true);
        configuration->setQuickSpuitStartUpTime(9);
        configuration->setSelectionPalmRejectionType(0);
        configuration->setEnablePressureSensitivity(true);
        configuration->setDisableTemporarySpuit(false);
        configuration->setTipsFlag(0x100u, false);
    }
    ~CanvasSettingsGuard() {
        configuration->setEnableCanvasRotation(rotation);
        configuration->setQuickSpuitStartUpTime(longPress);
        configuration->setSelectionPalmRejectionType(palm);
        configuration->setEnablePressureSensitivity(pressure);
        configuration->setDisableTemporarySpuit(noSpuit);
        configuration->setTipsFlag(tips);
    }
    ConfigurationChunk* configuration;

private:
    bool rotation;
    int32_t longPress;
    int32_t palm;
    bool pressure;
    bool noSpuit;
    int32_t tips;
};

// An editing screen of 400 x 300 layout points at σ = 1 with a canvas for the artwork.
class CanvasTest : public brelo::test::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        settings = std::make_unique<CanvasSettingsGuard>();
        view = std::make_unique<CanvasView>(CanvasView::Edit);
        view->setSize(400.0f, 300.0f, false);
        view->setEditRecorder(&recorder);
        view->setPaintToolFactory(&factory);
    }
    void TearDown() override {
        view.reset();
        settings.reset();
        GlTest::TearDown();
    }
    Canvas* makeCanvas(float width, float height) {
        canvas = view->createCanvas(width, height);
        recorder.chunks.clear();
        return canvas;
    }
    RecordingTool* useTool(int32_t type) {
        view->changeCurrentTool(type, true);
        log.clear();
        return static_cast<RecordingTool*>(view->getCurrentPaintTool());
    }

    std::vector<std::string> log;
    RecordingToolFactory factory{&log};
    RecordingEditRecorder recorder;
    std::unique_ptr<CanvasSettingsGuard> settings;
    std::unique_ptr<CanvasView> view;
    Canvas* canvas = nullptr;
};

}  // namespace veskpaint::test
