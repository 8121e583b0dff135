#include "compat/winrt/SystemIdentification.h"

#include <openssl/sha.h>

#include <fstream>
#include <string>

namespace winrt::Windows::System::Profile {

namespace {

constexpr const char* kMachineIdPath = "/etc/machine-id";
constexpr const char* kPublisherLabel = "veskpaint.publisher.system-id\n";

}  // namespace

SystemIdentificationInfo SystemIdentification::GetSystemIdForPublisher() {
    std::ifstream file(kMachineIdPath);
    std::string machineId;
    if (!file || !std::getline(file, machineId)) {
        return {};
    }
    while (!machineId.empty() && (machineId.back() == ' ' || machineId.back() == '\r')) {
        machineId.pop_back();
    }
    if (machineId.empty()) {
        return {};
    }
    const std::string input = std::string(kPublisherLabel) + machineId;
    std::vector<uint8_t> digest(SHA256_DIGEST_LENGTH);
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest.data());
    return {SystemIdentificationSource::Registry, std::move(digest)};
}

}  // namespace winrt::Windows::System::Profile
