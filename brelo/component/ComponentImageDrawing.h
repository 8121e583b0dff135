#pragma once

namespace brelo {

class Component;
class PlainImageInnerBase;

// Renders a component into an RGBA8bit image of the calling thread's GL state, the way
// the component's cache holds it: over opaque white, rows bottom up as images keep them.
// Nothing for a null component or an image without pixels; an image in another format
// throws the image's format Exception.
void drawComponent(PlainImageInnerBase& image, Component* component);

// Makes drawComponent the renderer of PlainImageInner::renderComponent; true.
bool installComponentImageRenderer();

}  // namespace brelo
