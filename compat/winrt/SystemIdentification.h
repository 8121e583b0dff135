#pragma once

#include <cstdint>
#include <vector>

namespace winrt::Windows::System::Profile {

enum class SystemIdentificationSource : int32_t {
    None = 0,
    Tpm = 1,
    Uefi = 2,
    Registry = 3,
};

// The identifier of this machine for one publisher. Id is empty when Source is None.
class SystemIdentificationInfo {
public:
    SystemIdentificationInfo() = default;
    SystemIdentificationInfo(SystemIdentificationSource source, std::vector<uint8_t> id)
        : source(source), id(std::move(id)) {}

    SystemIdentificationSource Source() const { return source; }
    const std::vector<uint8_t>& Id() const { return id; }

private:
    SystemIdentificationSource source = SystemIdentificationSource::None;
    std::vector<uint8_t> id;
};

// The machine's identity comes from /etc/machine-id, never handed out raw: it is hashed
// together with a publisher label, so that the value is stable on this machine, differs
// between publishers and does not reveal the system's own id. No readable machine-id
// gives the source None.
struct SystemIdentification {
    static SystemIdentificationInfo GetSystemIdForPublisher();
};

}  // namespace winrt::Windows::System::Profile
