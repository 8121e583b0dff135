#include "veskpaint/config/CredentialProtection.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "brelo/util/StringUtil.h"
#include "compat/cng/DataProtection.h"

namespace veskpaint {

namespace {

struct LocalBlob {
    DATA_BLOB blob{0, nullptr};
    ~LocalBlob() {
        if (blob.pbData != nullptr) {
            volatile BYTE* bytes = blob.pbData;
            for (DWORD i = 0; i < blob.cbData; ++i) {
                bytes[i] = 0;
            }
            LocalFree(blob.pbData);
        }
    }
};

const brelo::String& markerText() {
    static const brelo::String marker(CredentialProtection::kMarker);
    return marker;
}

}  // namespace

bool CredentialProtection::isProtected(const brelo::String& stored) {
    const brelo::String& marker = markerText();
    return stored.size() >= marker.size() && stored.compare(0, marker.size(), marker) == 0;
}

brelo::String CredentialProtection::protect(const brelo::String& value) {
    if (value.empty()) {
        return brelo::String();
    }
    std::string plain = value.toUtf8();
    DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())};
    LocalBlob output;
    const BOOL protectedOk =
        CryptProtectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob);
    std::fill(plain.begin(), plain.end(), '\0');
    if (!protectedOk) {
        return brelo::String();
    }
    return markerText() + brelo::StringUtil::encodeBase64String(output.blob.pbData, output.blob.cbData);
}

brelo::String CredentialProtection::open(const brelo::String& stored) {
    if (!isProtected(stored)) {
        return stored;
    }
    const std::string encoded = brelo::String(stored.substr(markerText().size())).toUtf8();
    const int64_t size = brelo::StringUtil::decodeBase64(encoded, nullptr, 0);
    if (size <= 0) {
        return brelo::String();
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const int64_t decoded = brelo::StringUtil::decodeBase64(encoded, bytes.data(), static_cast<int>(bytes.size()));
    DATA_BLOB input{static_cast<DWORD>(decoded), bytes.data()};
    LocalBlob output;
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output.blob)) {
        return brelo::String();
    }
    try {
        return brelo::String::fromUtf8Text(
            std::string(reinterpret_cast<const char*>(output.blob.pbData), output.blob.cbData));
    } catch (...) {
        return brelo::String();
    }
}

}  // namespace veskpaint
