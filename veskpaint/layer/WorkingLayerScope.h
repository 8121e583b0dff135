#pragma once

namespace veskpaint {

class Layer;
class LayerManager;

// A working layer borrowed from the layer manager's pool; it goes back when the scope ends.
class WorkingLayerScope {
public:
    WorkingLayerScope() = default;
    WorkingLayerScope(Layer* layer, LayerManager* manager);
    WorkingLayerScope(WorkingLayerScope&& other) noexcept;
    WorkingLayerScope& operator=(WorkingLayerScope&& other) noexcept;
    WorkingLayerScope(const WorkingLayerScope&) = delete;
    WorkingLayerScope& operator=(const WorkingLayerScope&) = delete;
    ~WorkingLayerScope();

    Layer* get() const { return layer; }
    Layer* operator->() const { return layer; }
    // Gives the layer back now; a second call does nothing.
    void release();

private:
    Layer* layer = nullptr;
    LayerManager* manager = nullptr;
};

}  // namespace veskpaint
