#pragma once

#include <vector>

#include "brelo/gl/VertexAttribute.h"

namespace brelo {

// The vertex arrays of one draw. The next draw enables them; at the end the arrays that
// were current before come back, to be set up again by the draw after.
class VertexAttributeScope {
public:
    explicit VertexAttributeScope(std::vector<VertexAttribute>&& attributes);
    VertexAttributeScope(const VertexAttributeScope&) = delete;
    VertexAttributeScope& operator=(const VertexAttributeScope&) = delete;
    virtual ~VertexAttributeScope();

private:
    std::vector<VertexAttribute> attributes;
    const std::vector<VertexAttribute>* previous = nullptr;
};

}  // namespace brelo
