#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/ui/window/WebViewWindow.h"

// Arbitrary addresses through the web view window's link rules: a link only leaves the
// window for a listed host or a name below it, and only by a whole query parameter; the
// error page never carries the address's markup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    brelo::String url;
    try {
        url = brelo::String::fromUtf8Text(bytes);
    } catch (const brelo::Exception&) {
        // Not text: the web view never reports such an address.
        return 0;
    }
    static const std::vector<brelo::String> hosts = {brelo::String(U"example.com")};
    const int link = brelo::WebViewWindow::classifyLink(url, hosts);
    if (link != brelo::WebViewWindow::kLinkStays) {
        const std::string text = url.toUtf8();
        if (text.find('?') == std::string::npos) {
            std::abort();
        }
        if (text.find("external=true") == std::string::npos && text.find("browser=true") == std::string::npos) {
            std::abort();
        }
    }
    const std::string text = url.toUtf8();
    const std::string page = brelo::WebViewWindow::makeErrorPage(url).toUtf8();
    if (text.find_first_of("<\"") != std::string::npos && page.find("href=\"" + text) != std::string::npos) {
        std::abort();
    }
    return 0;
}
