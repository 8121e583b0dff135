#include "brelo/platform/win32/PackageResource.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "compat/winrt/PackageResources.h"

namespace brelo {

namespace {

constexpr char32_t kResourceMapPrefix[] = U"Files/Assets/";
constexpr char32_t kUriPrefix[] = U"ms-appx:///Assets/";

using winrt::Windows::ApplicationModel::Resources::Core::ResourceContext;
using winrt::Windows::ApplicationModel::Resources::Core::ResourceManager;

Exception lookupFailure(const winrt::hresult_error& error, const String& name) {
    String message(U"Failed to get the package resource. name: ");
    message += name;
    message += U", Detail: ";
    message += ErrorUtil::getStringFromHresultError(error);
    return Exception::fromHresultError(error, PackageResource::kErrorFileRead, message);
}

}  // namespace

std::shared_ptr<ResourceContext> PackageResource::resourceContext;
std::shared_ptr<ResourceManager> PackageResource::resourceManager;

void PackageResource::initialize() {
    try {
        winrt::Windows::ApplicationModel::Package::Current();
        resourceContext = ResourceContext::GetForViewIndependentUse();
        resourceManager = ResourceManager::Current();
    } catch (const winrt::hresult_error&) {
        resourceContext.reset();
        resourceManager.reset();
    }
}

void PackageResource::terminate() {
    resourceManager.reset();
    resourceContext.reset();
}

bool PackageResource::isAvailable() {
    return resourceContext != nullptr && resourceManager != nullptr;
}

winrt::Windows::Foundation::Uri PackageResource::getUri(const String& name) {
    if (name.empty()) {
        throw Exception(kErrorInvalidParameter, U"Parameter name cannot be an empty.");
    }
    if (!isAvailable()) {
        throw Exception(kErrorInvalidState, U"Package resource is unavailable.");
    }
    std::optional<winrt::Windows::ApplicationModel::Resources::Core::NamedResource> found;
    try {
        found = resourceManager->MainResourceMap().TryLookup(String(String(kResourceMapPrefix) + name).toWString());
    } catch (const winrt::hresult_error& error) {
        throw lookupFailure(error, name);
    }
    if (!found) {
        throw Exception(kErrorNotFound, String(U"Failed to find the package resource: ") + name);
    }
    return found->Uri();
}

std::shared_ptr<winrt::Windows::Storage::Streams::RandomAccessStreamReference> PackageResource::getStreamReference(
    const String& name) {
    getUri(name);
    try {
        winrt::Windows::Foundation::Uri uri(String(String(kUriPrefix) + name).toWString());
        return winrt::Windows::Storage::Streams::RandomAccessStreamReference::CreateFromUri(uri);
    } catch (const winrt::hresult_error& error) {
        throw lookupFailure(error, name);
    }
}

}  // namespace brelo
