#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "compat/winrt/PackageResources.h"
#include "compat/winrt/datatransfer/ShareProviderOperation.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

// One of the application's own share targets.
class ShareProvider {
public:
    // The colour as alpha, red, green, blue.
    ShareProvider(std::u16string title, std::shared_ptr<Storage::Streams::RandomAccessStreamReference> icon,
                  uint32_t backgroundArgb, ShareProviderHandler handler)
        : title(std::move(title)), icon(std::move(icon)), background(backgroundArgb), handler(std::move(handler)) {}
    const std::u16string& Title() const { return title; }
    const std::shared_ptr<Storage::Streams::RandomAccessStreamReference>& DisplayIcon() const { return icon; }
    uint32_t BackgroundColor() const { return background; }
    // The tag boxed as a string; none when unset.
    const std::optional<std::u16string>& Tag() const { return tag; }
    void Tag(std::u16string value) { tag = std::move(value); }
    const ShareProviderHandler& getHandler() const { return handler; }

private:
    std::u16string title;
    std::shared_ptr<Storage::Streams::RandomAccessStreamReference> icon;
    uint32_t background;
    ShareProviderHandler handler;
    std::optional<std::u16string> tag;
};

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
