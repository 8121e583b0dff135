#pragma once

namespace brelo {
class OutputStream;
}

namespace veskpaint {

class PaintVectorFile;

// Composes a drawing's canvas: the canvas code above the store implements it. The rows go
// to the stream at canvas size, 4 bytes a pixel; flipped tells whether they came bottom-up
// and empty whether the canvas holds nothing. False when no image could be made.
class ArtCanvasImageWriter {
public:
    virtual ~ArtCanvasImageWriter() = default;

    virtual bool writeCanvasImage(PaintVectorFile& file, brelo::OutputStream& out, bool* flipped, bool* empty) = 0;
};

}  // namespace veskpaint
