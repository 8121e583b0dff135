#pragma once

#include <cstdint>

namespace brelo {

// The built-in files of the resource module: each file name with the group that gives
// its resource type and the id under which the module stores it.
class ResourceNameTable {
public:
    enum class Group { Image, Page, Data };

    struct Row {
        const char32_t* name;
        Group group;
        uint16_t id;
    };

    static const Row* begin();
    static const Row* end();
};

}  // namespace brelo
