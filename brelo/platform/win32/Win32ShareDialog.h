#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/platform/win32/WindowProcedureListener.h"
#include "brelo/platform/win32/WindowTimerListener.h"
#include "compat/win32/Types.h"
#include "compat/winrt/datatransfer/DataPackage.h"
#include "compat/winrt/datatransfer/DataTransferManager.h"
#include "compat/winrt/datatransfer/ShareProvider.h"
#include "compat/winrt/datatransfer/StorageFile.h"

namespace brelo {

class BreloWindow;
class Lock;
class Win32ShareDialogListener;

// Offers one file of the application to the desktop's share sheet for the main window:
// a private copy is shared, a timer watches whether the sheet really appeared and whether
// it went away without a target, and the listener hears completed, failed or cancelled.
class Win32ShareDialog : public Object, public WindowProcedureListener, public WindowTimerListener {
public:
    using DataTransferManager = winrt::Windows::ApplicationModel::DataTransfer::DataTransferManager;
    using DataPackage = winrt::Windows::ApplicationModel::DataTransfer::DataPackage;
    using ShareProvider = winrt::Windows::ApplicationModel::DataTransfer::ShareProvider;
    using ShareProviderHandler = winrt::Windows::ApplicationModel::DataTransfer::ShareProviderHandler;

    static constexpr int kCheckTimerId = 100;
    static constexpr double kCheckInterval = 0.5;
    static constexpr double kShowTimeout = 3.0;
    static constexpr double kLeaveTimeout = 1.0;
    static constexpr const char32_t* kShareFolderName = U"win32share";
    static constexpr const char32_t* kDescriptionKey = U"ShareDialog_Description";

    explicit Win32ShareDialog(BreloWindow* ownerWindow);
    Win32ShareDialog(const Win32ShareDialog&) = delete;
    Win32ShareDialog& operator=(const Win32ShareDialog&) = delete;
    ~Win32ShareDialog() override;

    // Empty here; subclasses add their providers.
    virtual void createCustomShareProviders() {}
    virtual void notifyShareCompleted(const String& targetName);
    virtual void show();
    virtual void close();
    virtual void onOwnerWindowActivated();
    virtual void onDataRequested(const DataTransferManager& manager, const DataPackage& package);
    virtual void onShareProvidersRequested(const DataTransferManager& manager,
                                           std::vector<std::shared_ptr<const ShareProvider>>* providers);
    virtual void onTargetApplicationChosen(const DataTransferManager& manager);
    virtual void onShareCompleted(const DataPackage& package,
                                  const winrt::Windows::ApplicationModel::DataTransfer::ShareCompletedEventArgs& args);

    bool onWindowProcedureReceiveMessage(Win32Window* window, int messageId, void* parameter) override;
    void onWindowTimer(Win32Window* window, int parameter) override;

    // Nothing unless tag and title are given. Without a colour the desktop's accent colour.
    void addCustomShareProvider(const String& tag, const String& title, const String& iconName,
                                const Color& backgroundColor);
    void addCustomShareProvider(const String& tag, const String& title, const String& iconName);
    void addCustomShareProvider(const String& tag, const String& title, const String& iconName,
                                ShareProviderHandler handler);

    void setListener(Win32ShareDialogListener* newListener) { listener = newListener; }
    void setRequestId(int32_t id) { requestId = id; }
    int32_t getRequestId() const { return requestId; }
    void setFilePath(String path) { filePath = std::move(path); }
    const String& getFilePath() const { return filePath; }
    void setAuxiliaryText(String text) { auxiliaryText = std::move(text); }
    const String& getAuxiliaryText() const { return auxiliaryText; }

protected:
    // Copies the file into the private folder and opens the copy; an error text or empty.
    String prepareFile();
    void checkShareUi();
    void unregisterHandlers();
    void addProvider(const String& tag, const String& title, const String& iconName, uint32_t argb,
                     ShareProviderHandler handler);

    Win32ShareDialogListener* listener = nullptr;
    BreloWindow* ownerWindow;
    int32_t requestId = 0;
    String filePath;
    String auxiliaryText;
    winrt::Windows::Storage::StorageFile storageFile;
    DataTransferManager dataTransferManager;
    std::unique_ptr<DataPackage> dataPackage;
    int64_t dataRequestedRegistration = 0;
    int64_t shareProvidersRequestedRegistration = 0;
    int64_t targetApplicationChosenRegistration = 0;
    int64_t shareCompletedRegistration = 0;
    std::unique_ptr<Lock> lock;
    int postedMessageId = 0;
    bool timerRunning = false;
    bool closed = false;
    HWND shareUiWindow = nullptr;
    double startTime = 0.0;
    double uiShownTime = 0.0;
    double uiLeftTime = 0.0;
    bool targetChosen = false;
    bool completed = false;
    std::vector<std::shared_ptr<const ShareProvider>> customProviders;
};

}  // namespace brelo
