#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compat/win32/Types.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/PackageResources.h"

// Sharing a file through the desktop's share sheet. The sheet here is the stand-in's own:
// a window of class "Windows.UI.Core.CoreWindow" that is in the foreground while it shows,
// offering the application's share providers and, with a desktop, opening the file's folder
// with the desktop's file manager. What the user does with it comes from a SharePresenter
// (the toolkit with a display) or, without one, from the outcome tests script.

namespace winrt::Windows::Storage {

// A file of the file system, opened by path.
class StorageFile {
public:
    StorageFile() = default;
    // Waits for the file; throws hresult_error when it is not a readable file. The path is
    // in the platform's (Windows) form, with backslashes.
    static StorageFile GetFileFromPath(const std::u16string& path);
    const std::u16string& Path() const { return path; }
    // The same path as this system's file functions take it.
    const std::u16string& getSystemPath() const { return systemPath; }
    explicit operator bool() const { return !path.empty(); }

private:
    std::u16string path;
    std::u16string systemPath;
};

}  // namespace winrt::Windows::Storage

namespace winrt::Windows::Security::Cryptography {

struct CryptographicBuffer {
    static std::vector<uint8_t> CreateFromByteArray(const uint8_t* bytes, size_t count) {
        return std::vector<uint8_t>(bytes, bytes + count);
    }
};

}  // namespace winrt::Windows::Security::Cryptography

namespace winrt::Windows::ApplicationModel::DataTransfer {

using EventToken = int64_t;

class DataPackage;
class ShareProvider;

class ShareProviderOperation {
public:
    ShareProviderOperation(std::shared_ptr<const ShareProvider> provider, std::function<void()> completed)
        : provider(std::move(provider)), completed(std::move(completed)) {}
    const ShareProvider& Provider() const { return *provider; }
    void ReportCompleted() const;

private:
    std::shared_ptr<const ShareProvider> provider;
    std::function<void()> completed;
};

using ShareProviderHandler = std::function<void(const ShareProviderOperation& operation)>;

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

class ShareTargetInfo {
public:
    ShareTargetInfo(std::u16string appUserModelId, std::shared_ptr<const ShareProvider> provider)
        : appUserModelId(std::move(appUserModelId)), provider(std::move(provider)) {}
    const std::u16string& AppUserModelId() const { return appUserModelId; }
    // Null for a target of the desktop.
    const ShareProvider* GetShareProvider() const { return provider.get(); }

private:
    std::u16string appUserModelId;
    std::shared_ptr<const ShareProvider> provider;
};

struct ShareCompletedEventArgs {
    ShareTargetInfo ShareTarget;
};

using ShareCompletedHandler = std::function<void(const DataPackage& package, const ShareCompletedEventArgs& args)>;

class DataPackagePropertySet {
public:
    const std::u16string& Title() const { return title; }
    void Title(std::u16string value) { title = std::move(value); }
    const std::u16string& Description() const { return description; }
    void Description(std::u16string value) { description = std::move(value); }

private:
    std::u16string title;
    std::u16string description;
};

// What is shared. Copies refer to the same package.
class DataPackage {
public:
    DataPackage();
    DataPackagePropertySet& Properties() const;
    void SetStorageItems(std::vector<Storage::StorageFile> items) const;
    std::vector<Storage::StorageFile> getStorageItems() const;
    EventToken ShareCompleted(ShareCompletedHandler handler) const;
    void ShareCompleted(EventToken token) const;
    // The sheet's side: tells the registered handler.
    void raiseShareCompleted(const ShareCompletedEventArgs& args) const;
    bool operator==(const DataPackage& other) const { return state == other.state; }

private:
    struct State;
    std::shared_ptr<State> state;
};

struct DataRequest {
    DataPackage Data;
};

struct DataRequestedEventArgs {
    DataRequest Request;
};

struct ShareProvidersRequestedEventArgs {
    std::vector<std::shared_ptr<const ShareProvider>>* Providers;
};

struct TargetApplicationChosenEventArgs {
    std::u16string ApplicationName;
};

class DataTransferManager;
using DataRequestedHandler = std::function<void(const DataTransferManager&, const DataRequestedEventArgs&)>;
using ShareProvidersRequestedHandler =
    std::function<void(const DataTransferManager&, const ShareProvidersRequestedEventArgs&)>;
using TargetApplicationChosenHandler =
    std::function<void(const DataTransferManager&, const TargetApplicationChosenEventArgs&)>;

// The sharing of one window. Copies refer to the same manager.
class DataTransferManager {
public:
    DataTransferManager() = default;
    EventToken DataRequested(DataRequestedHandler handler) const;
    void DataRequested(EventToken token) const;
    EventToken ShareProvidersRequested(ShareProvidersRequestedHandler handler) const;
    void ShareProvidersRequested(EventToken token) const;
    EventToken TargetApplicationChosen(TargetApplicationChosenHandler handler) const;
    void TargetApplicationChosen(EventToken token) const;
    explicit operator bool() const { return state != nullptr; }

    struct State;
    explicit DataTransferManager(std::shared_ptr<State> state) : state(std::move(state)) {}
    const std::shared_ptr<State>& getState() const { return state; }

private:
    std::shared_ptr<State> state;
};

// The interop entry points, keyed by window.
struct DataTransferManagerInterop {
    static HRESULT GetForWindow(HWND window, DataTransferManager* manager);
    // Opens the sheet for the window; its events follow later on the calling thread.
    static HRESULT ShowShareUIForWindow(HWND window);
};

}  // namespace winrt::Windows::ApplicationModel::DataTransfer

namespace compat::winrt {

inline constexpr const char16_t* kShareSheetClassName = u"Windows.UI.Core.CoreWindow";
// The desktop target that opens the shared file's folder.
inline constexpr const char16_t* kOpenFolderTarget = u"org.freedesktop.FileManager";

// What the user does with an open sheet.
struct ShareOutcome {
    enum class Kind { ChooseProvider, ChooseDesktopTarget, Cancel, NeverShow };
    Kind kind = Kind::Cancel;
    // The provider's tag, or the desktop target's id.
    std::u16string choice;
};

// One open sheet as the presenter sees it.
struct ShareSheetRequest {
    HWND owner = nullptr;
    std::u16string title;
    std::u16string description;
    std::vector<std::u16string> files;
    // (tag, title) of the application's providers, in order.
    std::vector<std::pair<std::u16string, std::u16string>> providers;
};

class SharePresenter {
public:
    virtual ~SharePresenter() = default;
    // Shows the sheet and calls answer exactly once, later, on the calling thread.
    virtual void present(const ShareSheetRequest& request, std::function<void(const ShareOutcome&)> answer) = 0;
};

// Null returns to the scripted outcomes. Borrowed.
void setSharePresenter(SharePresenter* presenter);
// Outcomes of the next sheets without a presenter, in order; with none left a sheet is
// cancelled.
void scriptShareOutcome(const ShareOutcome& outcome);
void clearShareOutcomes();
// The request of the last sheet, for tests.
ShareSheetRequest getLastShareSheetRequest();

}  // namespace compat::winrt
