#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"

using namespace brelo;

// Texts that arrive from outside (URLs, Base64 and hexadecimal payloads, version texts):
// the decoders may reject them but must stay inside their buffers and end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (StringUtil::decodeUrl(bytes).size() > bytes.size()) {
        std::abort();
    }
    const int64_t decodedSize = StringUtil::decodeBase64(bytes, nullptr, 0);
    std::vector<uint8_t> out(bytes.size() + 1);
    const int64_t written = StringUtil::decodeBase64(bytes, out.data(), static_cast<int>(out.size()));
    if (decodedSize > static_cast<int64_t>(bytes.size()) || written > static_cast<int64_t>(out.size())) {
        std::abort();
    }
    String text;
    try {
        text = String::fromUtf8Text(bytes);
    } catch (const Exception&) {
        return 0;
    }
    std::vector<uint8_t> hex(text.size() / 2 + 1);
    if (StringUtil::parseHexBytes(text, hex.data(), hex.size()) > static_cast<int64_t>(hex.size())) {
        std::abort();
    }
    StringUtil::unescape(text);
    String version = text;
    StringUtil::parseVersionNumber(-1, 6, 3, &version);
    std::vector<String> names{text, StringUtil::trim(text), version};
    StringUtil::sortNaturally(names.data(), names.data() + names.size());
    return 0;
}
