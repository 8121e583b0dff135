#pragma once

namespace brelo {

class Component;
class PlainImageInnerBase;

// Draws a component into an image for PlainImageInner::renderComponent. Drawing needs the
// GL and component layers above this one: the component layer installs its renderer when
// it is part of the program (before any component exists).
class ImageComponentRenderer {
public:
    virtual ~ImageComponentRenderer() = default;

    // image is RGBA8bit with pixels; component is not null.
    virtual void render(PlainImageInnerBase& image, Component* component) const = 0;

    static void install(const ImageComponentRenderer* renderer);
    // Null until a renderer is installed.
    static const ImageComponentRenderer* getInstalled();
};

}  // namespace brelo
