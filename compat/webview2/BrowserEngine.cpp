#include "compat/webview2/BrowserEngine.h"

#include "compat/win32/Utf.h"

namespace compat::webview2 {

std::u16string makeHtmlDataUri(const std::u16string& html) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes = win32::toUtf8(html);
    std::u16string uri = u"data:text/html;charset=utf-8;base64,";
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint8_t>(bytes[i]) << 16;
        size_t left = bytes.size() - i;
        if (left > 1) {
            chunk |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        }
        if (left > 2) {
            chunk |= static_cast<uint8_t>(bytes[i + 2]);
        }
        uri += static_cast<char16_t>(kAlphabet[(chunk >> 18) & 63]);
        uri += static_cast<char16_t>(kAlphabet[(chunk >> 12) & 63]);
        uri += left > 1 ? static_cast<char16_t>(kAlphabet[(chunk >> 6) & 63]) : u'=';
        uri += left > 2 ? static_cast<char16_t>(kAlphabet[chunk & 63]) : u'=';
    }
    return uri;
}

}  // namespace compat::webview2
