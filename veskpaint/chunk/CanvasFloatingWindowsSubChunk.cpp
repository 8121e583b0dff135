#include "veskpaint/chunk/CanvasFloatingWindowsSubChunk.h"

#include <algorithm>

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

CanvasFloatingWindowsSubChunk::CanvasFloatingWindowsSubChunk() : Chunk(kChunkId) {}

CanvasFloatingWindowsSubChunk::CanvasFloatingWindowsSubChunk(const CanvasFloatingWindowsSubChunk& other)
    : Chunk(other) {
    copyFrom(other);
}

CanvasFloatingWindowsSubChunk& CanvasFloatingWindowsSubChunk::operator=(const CanvasFloatingWindowsSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(other);
    }
    return *this;
}

void CanvasFloatingWindowsSubChunk::copyFrom(const CanvasFloatingWindowsSubChunk& source) {
    Version = source.Version;
    SettingMap settings;
    for (const auto& [type, setting] : source.WindowSettings) {
        settings[type] = std::make_unique<CanvasFloatingWindowSettingSubChunk>(*setting);
    }
    WindowSettings = std::move(settings);
    WindowOrder = source.WindowOrder;
}

std::unique_ptr<Chunk> CanvasFloatingWindowsSubChunk::clone() const {
    return std::make_unique<CanvasFloatingWindowsSubChunk>(*this);
}

CanvasFloatingWindowPlacement CanvasFloatingWindowsSubChunk::getDefaultWindowSetting(int32_t windowType) const {
    return CanvasFloatingWindowSettingSubChunk::getDefaultPlacement(windowType);
}

CanvasFloatingWindowPlacement CanvasFloatingWindowsSubChunk::getWindowSetting(int32_t windowType) const {
    const auto found = WindowSettings.find(windowType);
    if (found == WindowSettings.end()) {
        return getDefaultWindowSetting(windowType);
    }
    return found->second->getPlacement();
}

bool CanvasFloatingWindowsSubChunk::hasWindowSetting(int32_t windowType) const {
    return WindowSettings.count(windowType) != 0;
}

bool CanvasFloatingWindowsSubChunk::getIsDisplay(int32_t windowType) const {
    const auto found = WindowSettings.find(windowType);
    return found != WindowSettings.end() && found->second->isDisplay;
}

CanvasFloatingWindowSettingSubChunk* CanvasFloatingWindowsSubChunk::findOrCreate(int32_t windowType) {
    std::unique_ptr<CanvasFloatingWindowSettingSubChunk>& slot = WindowSettings[windowType];
    if (!slot) {
        slot = std::make_unique<CanvasFloatingWindowSettingSubChunk>(windowType);
    }
    return slot.get();
}

void CanvasFloatingWindowsSubChunk::setWindowSetting(int32_t windowType,
                                                     const CanvasFloatingWindowPlacement& placement) {
    findOrCreate(windowType)->setPlacement(placement);
}

void CanvasFloatingWindowsSubChunk::setIsDisplay(int32_t windowType, bool display) {
    findOrCreate(windowType)->isDisplay = display;
}

void CanvasFloatingWindowsSubChunk::putWindowSettingSubChunk(
    int32_t windowType, std::unique_ptr<CanvasFloatingWindowSettingSubChunk> setting) {
    // An empty entry would be dereferenced by every later look-up and write.
    if (!setting) {
        WindowSettings.erase(windowType);
        return;
    }
    WindowSettings[windowType] = std::move(setting);
}

void CanvasFloatingWindowsSubChunk::removeFromWindowOrder(int32_t windowType) {
    WindowOrder.erase(std::remove(WindowOrder.begin(), WindowOrder.end(), windowType), WindowOrder.end());
}

void CanvasFloatingWindowsSubChunk::bringToFront(int32_t windowType) {
    removeFromWindowOrder(windowType);
    WindowOrder.push_back(windowType);
}

void CanvasFloatingWindowsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    std::vector<const Chunk*> settings;
    settings.reserve(WindowSettings.size());
    for (const auto& entry : WindowSettings) {
        settings.push_back(entry.second.get());
    }
    out.writeSubChunks(settings.data(), static_cast<int32_t>(settings.size()));
    out.writeIntArray(WindowOrder);
}

void CanvasFloatingWindowsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    SettingMap settings;
    for (auto& setting : in.readSubChunks<CanvasFloatingWindowSettingSubChunk>()) {
        const int32_t type = setting->WindowType;
        settings[type] = std::move(setting);
    }
    WindowSettings = std::move(settings);
    std::vector<int32_t> order;
    in.readIntegerArray(order);
    WindowOrder = std::move(order);
}

brelo::String CanvasFloatingWindowsSubChunk::toShortString() const {
    return brelo::String(U" CanvasFloatingWindows sub chunk(") + getChunkIdString() + U")";
}

brelo::String CanvasFloatingWindowsSubChunk::toString() const {
    brelo::String text = brelo::String(U"CanvasFloatingWindows sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version: " + brelo::String::fromInt(Version) + U"\n";
    for (const auto& entry : WindowSettings) {
        text += entry.second->toString();
    }
    return text;
}

}  // namespace veskpaint
