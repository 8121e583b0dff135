#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/winrt/HresultError.h"

// The application package and its resources. A process here never has a package
// identity: Package::Current and the package's resource manager fail with
// APPMODEL_ERROR_NO_PACKAGE, as for an unpackaged process on Windows.

namespace winrt::Windows::Foundation {

class Uri {
public:
    explicit Uri(std::u16string text) : text(std::move(text)) {}
    const std::u16string& AbsoluteUri() const { return text; }

private:
    std::u16string text;
};

}  // namespace winrt::Windows::Foundation

namespace winrt::Windows::ApplicationModel {

constexpr HRESULT kAppModelErrorNoPackage = static_cast<HRESULT>(0x80073D54);

class Package {
public:
    static Package Current();
};

}  // namespace winrt::Windows::ApplicationModel

namespace winrt::Windows::ApplicationModel::Resources::Core {

class NamedResource {
public:
    explicit NamedResource(Foundation::Uri uri) : uri(std::move(uri)) {}
    Foundation::Uri Uri() const { return uri; }

private:
    Foundation::Uri uri;
};

class ResourceMap {
public:
    std::optional<NamedResource> TryLookup(const std::u16string& key) const;
};

class ResourceContext {
public:
    static std::shared_ptr<ResourceContext> GetForViewIndependentUse();
};

class ResourceManager {
public:
    static std::shared_ptr<ResourceManager> Current();
    ResourceMap MainResourceMap() const { return ResourceMap(); }
};

}  // namespace winrt::Windows::ApplicationModel::Resources::Core

namespace winrt::Windows::Storage::Streams {

// A stream in memory: writes append (and complete at once), reads start at the position.
class InMemoryRandomAccessStream {
public:
    void WriteAsync(const std::vector<uint8_t>& buffer) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.end());
        position = bytes.size();
    }
    void Seek(uint64_t newPosition) { position = newPosition < bytes.size() ? newPosition : bytes.size(); }
    uint64_t Position() const { return position; }
    const std::vector<uint8_t>& getBytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
    uint64_t position = 0;
};

class RandomAccessStreamReference {
public:
    static std::shared_ptr<RandomAccessStreamReference> CreateFromUri(const Foundation::Uri& uri);
    // The stream's bytes from its position on, taken now.
    static std::shared_ptr<RandomAccessStreamReference> CreateFromStream(const InMemoryRandomAccessStream& stream);
    const Foundation::Uri& getUri() const { return uri; }
    const std::vector<uint8_t>& getBytes() const { return bytes; }

private:
    explicit RandomAccessStreamReference(Foundation::Uri uri) : uri(std::move(uri)) {}
    Foundation::Uri uri;
    std::vector<uint8_t> bytes;
};

}  // namespace winrt::Windows::Storage::Streams
