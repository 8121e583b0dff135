#pragma once

#include <memory>

#include "brelo/engine/String.h"

namespace veskpaint {

class EncryptionFunction;

// Sealing of stored values: encrypted and digested under keys bound to this device and to
// a context (the installation), so that a copied or edited file gives back nothing
// readable. The two key constants come from the data file "chunk/SealingKeys.txt"; without
// it, or without a device identity, there is no sealer and no opener.
class EncryptionUtil {
public:
    static constexpr int32_t kDigestLength = 32;
    static constexpr int32_t kBlockLength = 16;

    static std::unique_ptr<EncryptionFunction> getEncrypter(const brelo::String& context);
    static std::unique_ptr<EncryptionFunction> getDecrypter(const brelo::String& context);
    // The same with a given device identity instead of this device's.
    static std::unique_ptr<EncryptionFunction> getEncrypter(const brelo::String& context, const brelo::String& identity);
    static std::unique_ptr<EncryptionFunction> getDecrypter(const brelo::String& context, const brelo::String& identity);

    // Base64 of the system identifier for the publisher; empty when there is none.
    static brelo::String readDeviceIdentity();
    // Whether the key constants were found in the data folder.
    static bool hasKeyConstants();
};

}  // namespace veskpaint
