#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

// Call stacks of the calling thread as text lines with symbols and module offsets.
// Captures happen only between initialize and terminate, so that exceptions raised
// outside the platform's running life cost nothing.
class Backtrace {
public:
    struct Module {
        uint64_t base = 0;
        uint32_t size = 0;
        String name;
    };

    static void initialize();
    static void terminate();
    static bool isInitialized();

    static void capture(std::vector<std::string>* lines);
    static std::string getText();
    static std::string formatFrame(int index, uint64_t address, const std::string& symbol);
    // Module part of a frame line: " (name+0xoffset)" when a module holds the address.
    static std::string formatModule(const std::vector<Module>& modules, uint64_t address);

    static void refreshModules();
    // How often the module list has been rebuilt; the list is rebuilt only when the
    // set of loaded modules changed.
    static int getModuleRebuildCount();
};

}  // namespace brelo
