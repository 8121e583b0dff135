#pragma once

namespace brelo {

// The vertex program shared by the circle programs.
class CircleDraw {
public:
    static const char* getVertexSource();
};

}  // namespace brelo
