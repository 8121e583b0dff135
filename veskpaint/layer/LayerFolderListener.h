#pragma once

#include <vector>

namespace veskpaint {

class Layer;
class LayerFolder;

// Told about a folder's composition; may replace the list of layers it composes.
class LayerFolderListener {
public:
    virtual ~LayerFolderListener() = default;
    virtual void onLayerFolderComposeStarted(LayerFolder* folder) {}
    virtual void onLayerFolderComposeFinished(LayerFolder* folder) {}
    virtual void onLayerFolderFrameDurationChanged(LayerFolder* folder, int duration) {}
    // Null keeps the folder's own children.
    virtual const std::vector<Layer*>* getLayersToCompose(LayerFolder* folder) { return nullptr; }
    // False keeps the folder without implicit folders.
    virtual bool getCanRegroupImplicitFolders(LayerFolder* folder) { return true; }
};

}  // namespace veskpaint
