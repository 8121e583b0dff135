#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"

namespace winrt::Windows::ApplicationModel::Resources::Core {
class ResourceContext;
class ResourceManager;
}  // namespace winrt::Windows::ApplicationModel::Resources::Core
namespace winrt::Windows::Foundation {
class Uri;
}
namespace winrt::Windows::Storage::Streams {
class RandomAccessStreamReference;
}

namespace brelo {

// Files of the application package's "Assets" folder, for platform features that take a
// stream reference. Available only while the process has a package identity; otherwise
// every lookup fails and callers take the resource module instead. Static state only.
class PackageResource {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFileRead = 0x1001002200000000ULL;
    static constexpr uint64_t kErrorNotFound = 0x1001002800000000ULL;

    PackageResource() = delete;

    // Never throw.
    static void initialize();
    static void terminate();
    static bool isAvailable();
    static winrt::Windows::Foundation::Uri getUri(const String& name);
    static std::shared_ptr<winrt::Windows::Storage::Streams::RandomAccessStreamReference> getStreamReference(
        const String& name);

private:
    static std::shared_ptr<winrt::Windows::ApplicationModel::Resources::Core::ResourceContext> resourceContext;
    static std::shared_ptr<winrt::Windows::ApplicationModel::Resources::Core::ResourceManager> resourceManager;
};

}  // namespace brelo
