#pragma once

namespace brelo {

// GLSL text that programs of several families paste into their sources.
class ShaderSnippets {
public:
    // "atanLikeC"(y, x): atan(y, x), and pi/2 x sign(y) where x is 0 (so 0 at the origin).
    static const char* getAtanLikeCSource();
};

}  // namespace brelo
