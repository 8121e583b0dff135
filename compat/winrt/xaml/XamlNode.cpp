#include "compat/winrt/xaml/XamlNode.h"

#include <cmath>
#include <limits>

namespace compat::winrt {

XamlNode::XamlNode(XamlKind kind)
    : kind(kind), width(std::nan("")), height(std::nan("")), maxWidth(std::numeric_limits<double>::infinity()),
      maxHeight(std::numeric_limits<double>::infinity()) {}

XamlNode::~XamlNode() {
    for (const std::shared_ptr<XamlNode>& child : children) {
        if (child->parent == this) {
            child->parent = nullptr;
        }
    }
    if (templateRoot && templateRoot->parent == this) {
        templateRoot->parent = nullptr;
    }
}

}  // namespace compat::winrt
