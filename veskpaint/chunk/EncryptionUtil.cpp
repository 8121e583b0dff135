#include "veskpaint/chunk/EncryptionUtil.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "brelo/util/AesCipher.h"
#include "brelo/util/Sha256Hash.h"
#include "brelo/util/StringUtil.h"
#include "compat/winrt/SystemIdentification.h"
#include "veskpaint/chunk/EncryptionFunction.h"

namespace veskpaint {

namespace {

constexpr char kSealingKeysFile[] = "data/chunk/SealingKeys.txt";
constexpr char kDigestKeyName[] = "digestKey=";
constexpr char kPayloadKeyName[] = "payloadKey=";

struct SealingKeyConstants {
    std::string digestKey;
    std::string payloadKey;
};

std::string sealingExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size()) {
        return std::string();
    }
    path.resize(static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

// The decimal texts of the two constants, as they stand in the data file.
std::optional<SealingKeyConstants> loadSealingKeyConstants() {
    const std::string folder = sealingExecutableFolder();
    if (folder.empty()) {
        return std::nullopt;
    }
    FILE* file = std::fopen((folder + kSealingKeysFile).c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    SealingKeyConstants constants;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
            text.pop_back();
        }
        auto valueOf = [&text](const char* name) -> std::optional<std::string> {
            const size_t nameLength = std::strlen(name);
            if (text.compare(0, nameLength, name) != 0) {
                return std::nullopt;
            }
            std::string value = text.substr(nameLength);
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
                return std::nullopt;
            }
            return value;
        };
        if (auto value = valueOf(kDigestKeyName)) {
            constants.digestKey = *value;
        } else if (auto value = valueOf(kPayloadKeyName)) {
            constants.payloadKey = *value;
        }
    }
    std::fclose(file);
    if (constants.digestKey.empty() || constants.payloadKey.empty() || constants.digestKey == constants.payloadKey) {
        return std::nullopt;
    }
    return constants;
}

const std::optional<SealingKeyConstants>& sealingKeyConstants() {
    static const std::optional<SealingKeyConstants> constants = loadSealingKeyConstants();
    return constants;
}

void wipeBytes(uint8_t* bytes, size_t length) {
    volatile uint8_t* target = bytes;
    for (size_t i = 0; i < length; ++i) {
        target[i] = 0;
    }
}

// Keys and IV live only for one sealing or opening and are wiped when it ends.
struct SealingKeys {
    uint8_t digestKey[brelo::Sha256Hash::kDigestLength];
    uint8_t payloadKey[brelo::Sha256Hash::kDigestLength];
    uint8_t iv[EncryptionUtil::kBlockLength];

    SealingKeys(const std::string& context, const std::string& identity, const SealingKeyConstants& constants) {
        deriveKey(context, identity, constants.digestKey, digestKey);
        deriveKey(context, identity, constants.payloadKey, payloadKey);
        uint8_t digest[brelo::Sha256Hash::kDigestLength];
        brelo::Sha256Hash::calculate(identity.data(), static_cast<int>(identity.size()), digest);
        for (int i = 0; i < EncryptionUtil::kBlockLength; ++i) {
            iv[i] = digest[i] ^ digest[i + EncryptionUtil::kBlockLength];
        }
        wipeBytes(digest, sizeof digest);
    }
    SealingKeys(const SealingKeys&) = delete;
    SealingKeys& operator=(const SealingKeys&) = delete;
    ~SealingKeys() {
        wipeBytes(digestKey, sizeof digestKey);
        wipeBytes(payloadKey, sizeof payloadKey);
        wipeBytes(iv, sizeof iv);
    }

    static void deriveKey(const std::string& context, const std::string& identity, const std::string& constant,
                          uint8_t* key) {
        std::string material = context + identity + constant;
        brelo::Sha256Hash::calculate(material.data(), static_cast<int>(material.size()), key);
        wipeBytes(reinterpret_cast<uint8_t*>(material.data()), material.size());
    }
};

class SealingFunction : public EncryptionFunction {
public:
    SealingFunction(bool sealing, const brelo::String& context, const brelo::String& identity,
                    SealingKeyConstants constants)
        : sealing(sealing), context(context.toUtf8()), identity(identity.toUtf8()), constants(std::move(constants)) {}

    Binary apply(const Binary& input) const override {
        try {
            return sealing ? seal(input) : open(input);
        } catch (...) {
            // Bad sealed bytes and provider failures alike read as "cannot be opened".
            return Binary();
        }
    }

private:
    Binary seal(const Binary& plain) const {
        if (!plain.hasData() || plain.length < 0) {
            return Binary();
        }
        uint8_t digest[EncryptionUtil::kDigestLength];
        brelo::Sha256Hash::calculate(plain.data.get(), plain.length, digest);
        SealingKeys keys(context, identity, constants);
        const int32_t payloadCapacity = plain.length + EncryptionUtil::kBlockLength;
        auto sealed = std::make_unique<uint8_t[]>(static_cast<size_t>(EncryptionUtil::kDigestLength + payloadCapacity));
        size_t digestLength = 0;
        const bool digestSealed = brelo::AesCipher::encrypt(
            digest, EncryptionUtil::kDigestLength, keys.digestKey, sizeof keys.digestKey, keys.iv,
            brelo::AesCipher::kChainingModeCbc, false, sealed.get(), EncryptionUtil::kDigestLength, &digestLength, nullptr);
        wipeBytes(digest, sizeof digest);
        if (!digestSealed || digestLength != static_cast<size_t>(EncryptionUtil::kDigestLength)) {
            return Binary();
        }
        size_t payloadLength = 0;
        if (!brelo::AesCipher::encrypt(plain.data.get(), plain.length, keys.payloadKey, sizeof keys.payloadKey, keys.iv,
                                       brelo::AesCipher::kChainingModeCbc, true,
                                       sealed.get() + EncryptionUtil::kDigestLength, static_cast<size_t>(payloadCapacity),
                                       &payloadLength, nullptr)) {
            return Binary();
        }
        return Binary(std::move(sealed), EncryptionUtil::kDigestLength + static_cast<int32_t>(payloadLength));
    }

    Binary open(const Binary& sealed) const {
        if (!sealed.hasData() || sealed.length <= EncryptionUtil::kDigestLength) {
            return Binary();
        }
        SealingKeys keys(context, identity, constants);
        uint8_t expected[EncryptionUtil::kDigestLength];
        size_t expectedLength = 0;
        if (!brelo::AesCipher::decrypt(sealed.data.get(), EncryptionUtil::kDigestLength, keys.digestKey,
                                       sizeof keys.digestKey, keys.iv, brelo::AesCipher::kChainingModeCbc, false, expected,
                                       sizeof expected, &expectedLength, nullptr) ||
            expectedLength != sizeof expected) {
            return Binary();
        }
        const int32_t payloadLength = sealed.length - EncryptionUtil::kDigestLength;
        Binary plain(std::make_unique<uint8_t[]>(static_cast<size_t>(payloadLength)), payloadLength);
        size_t plainLength = 0;
        const bool opened = brelo::AesCipher::decrypt(sealed.data.get() + EncryptionUtil::kDigestLength, payloadLength, keys.payloadKey,
                                                      sizeof keys.payloadKey, keys.iv, brelo::AesCipher::kChainingModeCbc,
                                                      true, plain.data.get(), static_cast<size_t>(payloadLength),
                                                      &plainLength, nullptr);
        if (!opened) {
            plain.wipe();
            return Binary();
        }
        plain.length = static_cast<int32_t>(plainLength);
        uint8_t actual[EncryptionUtil::kDigestLength];
        brelo::Sha256Hash::calculate(plain.data.get(), plain.length, actual);
        const bool intact = std::memcmp(actual, expected, sizeof actual) == 0;
        wipeBytes(expected, sizeof expected);
        if (!intact) {
            plain.wipe();
            return Binary();
        }
        return plain;
    }

    bool sealing;
    std::string context;
    std::string identity;
    SealingKeyConstants constants;
};

std::unique_ptr<EncryptionFunction> makeSealingFunction(bool sealing, const brelo::String& context,
                                                        const brelo::String& identity) {
    const auto& constants = sealingKeyConstants();
    if (context.empty() || identity.empty() || !constants) {
        return nullptr;
    }
    return std::make_unique<SealingFunction>(sealing, context, identity, *constants);
}

}  // namespace

std::unique_ptr<EncryptionFunction> EncryptionUtil::getEncrypter(const brelo::String& context) {
    if (context.empty()) {
        return nullptr;
    }
    return makeSealingFunction(true, context, readDeviceIdentity());
}

std::unique_ptr<EncryptionFunction> EncryptionUtil::getDecrypter(const brelo::String& context) {
    if (context.empty()) {
        return nullptr;
    }
    return makeSealingFunction(false, context, readDeviceIdentity());
}

std::unique_ptr<EncryptionFunction> EncryptionUtil::getEncrypter(const brelo::String& context,
                                                                 const brelo::String& identity) {
    return makeSealingFunction(true, context, identity);
}

std::unique_ptr<EncryptionFunction> EncryptionUtil::getDecrypter(const brelo::String& context,
                                                                 const brelo::String& identity) {
    return makeSealingFunction(false, context, identity);
}

brelo::String EncryptionUtil::readDeviceIdentity() {
    using winrt::Windows::System::Profile::SystemIdentification;
    using winrt::Windows::System::Profile::SystemIdentificationSource;
    try {
        const auto info = SystemIdentification::GetSystemIdForPublisher();
        if (info.Source() == SystemIdentificationSource::None || info.Id().empty()) {
            return brelo::String();
        }
        return brelo::StringUtil::encodeBase64String(info.Id().data(), info.Id().size());
    } catch (...) {
        return brelo::String();
    }
}

bool EncryptionUtil::hasKeyConstants() {
    return sealingKeyConstants().has_value();
}

}  // namespace veskpaint
