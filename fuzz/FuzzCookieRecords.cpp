#include <cstddef>
#include <cstdint>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/net/BreloCookieManager.h"
#include "brelo/net/Cookie.h"

using namespace brelo;

// The same bytes as cookie-file lines (one per line) and as a saved cookie store.
// Whatever is accepted must also survive being written and read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BreloCookieManager manager;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        try {
            if (std::unique_ptr<Cookie> cookie = Cookie::parseCookieFileLine(line.c_str())) {
                cookie->matches(String("www.example.com"), String("/a/b"), 443, true);
                cookie->isExpired();
            }
            manager.updateCookieFromCookieFileLine(String("https://example.com/"), line.c_str());
        } catch (const Exception&) {
            // Bytes that are not UTF-8 are the framework exception.
        }
        start = end + 1;
    }
    try {
        manager.getCookieHeaderValue(String("https://www.example.com/a"));
    } catch (const Exception&) {
    }

    ByteArrayInputStream source(data, static_cast<int32_t>(size));
    DataInputStream in(&source, false);
    try {
        manager.readCookies(&in);
    } catch (const Exception&) {
    }
    ByteArrayInputStream single(data, static_cast<int32_t>(size));
    DataInputStream singleIn(&single, false);
    Cookie cookie;
    try {
        cookie.read(&singleIn);
        ByteArrayOutputStream bytes;
        DataOutputStream out(&bytes, false);
        cookie.write(&out);
        ByteArrayInputStream again(bytes.getBuffer(), bytes.getLength());
        DataInputStream againIn(&again, false);
        Cookie copy;
        copy.read(&againIn);
        if (!copy.equals(&cookie) && cookie.getExpires() == cookie.getExpires()) {
            __builtin_trap();
        }
    } catch (const Exception&) {
    }
    return 0;
}
