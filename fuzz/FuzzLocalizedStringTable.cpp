#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/util/LocalizedStringTable.h"

using namespace brelo;

// A localisation file's bytes, decoded and parsed as the table loader does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    String text;
    try {
        text = String::fromUtf8Text(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;
    }
    LocalizedStringTable::Entries platform;
    LocalizedStringTable::Entries common;
    LocalizedStringTable::parse(text, &platform, &common);
    // Every key and value is a piece of the text, never longer than it.
    for (const auto* entries : {&platform, &common}) {
        for (const auto& [key, value] : *entries) {
            if (key.size() > text.size() || value.size() > text.size()) {
                std::abort();
            }
        }
    }
    return 0;
}
