// The ranking answer comes from the network: any bytes must end in acceptance, a rejection
// with a message, or the framework's exception for text that is not UTF-8.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "brelo/engine/Exception.h"
#include "veskpaint/title/ArtRankingParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    veskpaint::ArtRankingParser parser;
    try {
        if (!parser.parse(in)) {
            (void)parser.getErrorMessage();
        }
        parser.takeArts();
        parser.takeNews();
    } catch (const brelo::Exception&) {
    }
    return 0;
}
