#include "compat/winrt/PackageResources.h"

namespace winrt::Windows::ApplicationModel {

Package Package::Current() {
    throw hresult_error(kAppModelErrorNoPackage);
}

}  // namespace winrt::Windows::ApplicationModel

namespace winrt::Windows::ApplicationModel::Resources::Core {

std::optional<NamedResource> ResourceMap::TryLookup(const std::u16string& key) const {
    return std::nullopt;
}

std::shared_ptr<ResourceContext> ResourceContext::GetForViewIndependentUse() {
    throw hresult_error(kAppModelErrorNoPackage);
}

std::shared_ptr<ResourceManager> ResourceManager::Current() {
    throw hresult_error(kAppModelErrorNoPackage);
}

}  // namespace winrt::Windows::ApplicationModel::Resources::Core

namespace winrt::Windows::Storage::Streams {

std::shared_ptr<RandomAccessStreamReference> RandomAccessStreamReference::CreateFromUri(const Foundation::Uri& uri) {
    return std::shared_ptr<RandomAccessStreamReference>(new RandomAccessStreamReference(uri));
}

std::shared_ptr<RandomAccessStreamReference> RandomAccessStreamReference::CreateFromStream(
    const InMemoryRandomAccessStream& stream) {
    auto reference = std::shared_ptr<RandomAccessStreamReference>(new RandomAccessStreamReference(Foundation::Uri(u"")));
    const std::vector<uint8_t>& all = stream.getBytes();
    reference->bytes.assign(all.begin() + static_cast<std::ptrdiff_t>(stream.Position()), all.end());
    return reference;
}

}  // namespace winrt::Windows::Storage::Streams
