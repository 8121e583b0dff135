#include "brelo/platform/win32/Win32ShareDialog.h"

#include <thread>

#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/PackageResource.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "brelo/platform/win32/Win32ShareDialogListener.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/datatransfer/CryptographicBuffer.h"
#include "compat/winrt/datatransfer/DataTransferManagerInterop.h"

namespace brelo {

namespace {

namespace transfer = winrt::Windows::ApplicationModel::DataTransfer;

constexpr int kShareClassNameCapacity = 256;
constexpr const char16_t* kShareUiClassNames[] = {u"Windows.UI.Core.CoreWindow", u"ApplicationFrameWindow"};
// What a provider gets when the desktop has no accent colour to give: white, transparent.
constexpr uint32_t kNoAccentArgb = 0x00FFFFFF;

bool isShareUi(HWND window) {
    if (window == nullptr) {
        return false;
    }
    char16_t name[kShareClassNameCapacity] = {};
    int length = GetClassNameW(window, name, kShareClassNameCapacity);
    const std::u16string className(name, length > 0 ? static_cast<size_t>(length) : 0);
    for (const char16_t* shareUi : kShareUiClassNames) {
        if (className == shareUi) {
            return true;
        }
    }
    return false;
}

uint32_t argbOf(const Color& color) {
    return (static_cast<uint32_t>(color.a) << 24) | (static_cast<uint32_t>(color.r) << 16) |
           (static_cast<uint32_t>(color.g) << 8) | color.b;
}

}  // namespace

Win32ShareDialog::Win32ShareDialog(BreloWindow* ownerWindow)
    : ownerWindow(ownerWindow), lock(std::make_unique<Lock>(true, String(U"Win32ShareDialogLock"))) {}

Win32ShareDialog::~Win32ShareDialog() {
    if (postedMessageId != 0 && ownerWindow != nullptr) {
        delete static_cast<String*>(ownerWindow->cancelMessage(postedMessageId));
        postedMessageId = 0;
    }
    if (timerRunning && ownerWindow != nullptr) {
        ownerWindow->stopTimer(this, kCheckTimerId);
        timerRunning = false;
    }
    unregisterHandlers();
}

String Win32ShareDialog::prepareFile() {
    try {
        File folder = File(FileSystem::getTemporaryDirectoryPath(0)).getChild(String(kShareFolderName));
        if (folder.exists()) {
            // The folder holds only the copy of the latest share.
            for (const File& item : folder.listFiles(FileFilterType::All, true)) {
                item.remove();
            }
            folder.remove();
        }
        folder.createDirectories();
        const File source(filePath);
        const File copy = folder.getChild(source.getName());
        source.copyFileTo(copy);
        storageFile = winrt::Windows::Storage::StorageFile::GetFileFromPath(
            FileUtil::toPlatformPath(copy.toString()).toWString());
    } catch (const winrt::hresult_error& error) {
        return String(U"Failed to open the share file: ") + String(error.message());
    } catch (const Exception& exception) {
        return exception.getMessage();
    }
    return String();
}

void Win32ShareDialog::show() {
    // Copying may take a while for a big file; the caller waits for it all the same.
    String error;
    std::thread preparation([this, &error] { error = prepareFile(); });
    preparation.join();
    if (!error.empty()) {
        if (listener != nullptr) {
            listener->onShareDialogFailed(this, requestId, filePath, error);
        }
        return;
    }
    customProviders.clear();
    createCustomShareProviders();
    const HWND window = ownerWindow->getWindow();
    HRESULT result = transfer::DataTransferManagerInterop::GetForWindow(window, &dataTransferManager);
    if (result >= 0) {
        dataRequestedRegistration = dataTransferManager.DataRequested(
            [this](const DataTransferManager& manager, const transfer::DataRequestedEventArgs& args) {
                onDataRequested(manager, args.Request.Data);
            });
        shareProvidersRequestedRegistration = dataTransferManager.ShareProvidersRequested(
            [this](const DataTransferManager& manager, const transfer::ShareProvidersRequestedEventArgs& args) {
                onShareProvidersRequested(manager, args.Providers);
            });
        targetApplicationChosenRegistration = dataTransferManager.TargetApplicationChosen(
            [this](const DataTransferManager& manager, const transfer::TargetApplicationChosenEventArgs&) {
                onTargetApplicationChosen(manager);
            });
        ownerWindow->startTimer(this, kCheckTimerId, kCheckInterval, true);
        timerRunning = true;
        {
            LockScope scope(lock.get());
            closed = false;
            shareUiWindow = nullptr;
            startTime = SystemClock::getEventTime();
            uiShownTime = 0.0;
            uiLeftTime = 0.0;
            targetChosen = false;
            completed = false;
        }
        result = transfer::DataTransferManagerInterop::ShowShareUIForWindow(window);
    }
    if (result < 0 && listener != nullptr) {
        listener->onShareDialogFailed(this, requestId, filePath,
                                      String(U"Failed to open the share dialog : ") +
                                          String(winrt::hresult_error(result).message()));
    }
}

void Win32ShareDialog::onDataRequested(const DataTransferManager&, const DataPackage& package) {
    {
        LockScope scope(lock.get());
        if (closed) {
            return;
        }
    }
    dataPackage = std::make_unique<DataPackage>(package);
    dataPackage->Properties().Title(FileUtil::getFileName(filePath).toWString());
    dataPackage->Properties().Description(StringUtil::localize(String(kDescriptionKey)).toWString());
    dataPackage->SetStorageItems({storageFile});
    shareCompletedRegistration = dataPackage->ShareCompleted(
        [this](const DataPackage& completedPackage, const transfer::ShareCompletedEventArgs& args) {
            onShareCompleted(completedPackage, args);
        });
}

void Win32ShareDialog::onShareProvidersRequested(const DataTransferManager&,
                                                 std::vector<std::shared_ptr<const ShareProvider>>* providers) {
    {
        LockScope scope(lock.get());
        if (closed) {
            return;
        }
    }
    providers->insert(providers->end(), customProviders.begin(), customProviders.end());
}

void Win32ShareDialog::onTargetApplicationChosen(const DataTransferManager&) {
    LockScope scope(lock.get());
    targetChosen = true;
}

void Win32ShareDialog::onShareCompleted(const DataPackage&, const transfer::ShareCompletedEventArgs& args) {
    LockScope scope(lock.get());
    const transfer::ShareProvider* provider = args.ShareTarget.GetShareProvider();
    String targetName = provider != nullptr ? String(provider->Tag().value_or(u"")) : String(args.ShareTarget.AppUserModelId());
    postedMessageId = ownerWindow->postMessage(this, new String(targetName));
}

bool Win32ShareDialog::onWindowProcedureReceiveMessage(Win32Window*, int messageId, void* parameter) {
    LockScope scope(lock.get());
    if (messageId != postedMessageId) {
        return false;
    }
    std::unique_ptr<String> targetName(static_cast<String*>(parameter));
    postedMessageId = 0;
    completed = true;
    if (timerRunning) {
        ownerWindow->stopTimer(this, kCheckTimerId);
        timerRunning = false;
    }
    notifyShareCompleted(targetName != nullptr ? *targetName : String());
    unregisterHandlers();
    return true;
}

void Win32ShareDialog::notifyShareCompleted(const String& targetName) {
    if (!closed && listener != nullptr) {
        listener->onShareDialogCompleted(this, requestId, filePath, targetName);
    }
}

void Win32ShareDialog::onWindowTimer(Win32Window*, int parameter) {
    if (parameter == kCheckTimerId) {
        checkShareUi();
    }
}

void Win32ShareDialog::checkShareUi() {
    LockScope scope(lock.get());
    const double now = SystemClock::getEventTime();
    const HWND foreground = GetForegroundWindow();
    const bool inForeground = isShareUi(foreground);
    if (inForeground && shareUiWindow == nullptr) {
        shareUiWindow = foreground;
    }
    bool finished = false;
    if (closed) {
        finished = true;
    } else if (uiShownTime == 0.0) {
        if (inForeground) {
            uiShownTime = now;
        } else if (now - startTime >= kShowTimeout) {
            finished = true;
            if (listener != nullptr) {
                listener->onShareDialogFailed(this, requestId, filePath, String(U"Failed to display the Share UI."));
            }
        }
    } else if (uiLeftTime == 0.0) {
        if (!inForeground) {
            uiLeftTime = now;
        }
    } else if (targetChosen || completed) {
        // The outcome comes from the completion or from the owner's activation.
        finished = true;
    } else if (now - uiLeftTime >= kLeaveTimeout) {
        finished = true;
        unregisterHandlers();
        if (listener != nullptr) {
            listener->onShareDialogCancelled(this, requestId, filePath);
        }
    }
    if (finished && timerRunning) {
        ownerWindow->stopTimer(this, kCheckTimerId);
        timerRunning = false;
    }
}

void Win32ShareDialog::onOwnerWindowActivated() {
    LockScope scope(lock.get());
    if (!targetChosen || completed || GetActiveWindow() != ownerWindow->getWindow()) {
        return;
    }
    unregisterHandlers();
    if (!closed && listener != nullptr) {
        listener->onShareDialogCancelled(this, requestId, filePath);
    }
}

void Win32ShareDialog::close() {
    LockScope scope(lock.get());
    if (closed || !dataTransferManager || startTime == 0.0 || targetChosen || completed) {
        return;
    }
    if (shareUiWindow != nullptr) {
        SendMessageW(shareUiWindow, WM_CLOSE, 0, 0);
        shareUiWindow = nullptr;
    }
    if (timerRunning) {
        ownerWindow->stopTimer(this, kCheckTimerId);
        timerRunning = false;
    }
    unregisterHandlers();
    closed = true;
}

void Win32ShareDialog::unregisterHandlers() {
    if (dataPackage != nullptr) {
        if (shareCompletedRegistration != 0) {
            dataPackage->ShareCompleted(shareCompletedRegistration);
            shareCompletedRegistration = 0;
        }
        dataPackage.reset();
    }
    if (dataTransferManager) {
        if (dataRequestedRegistration != 0) {
            dataTransferManager.DataRequested(dataRequestedRegistration);
            dataRequestedRegistration = 0;
        }
        if (shareProvidersRequestedRegistration != 0) {
            dataTransferManager.ShareProvidersRequested(shareProvidersRequestedRegistration);
            shareProvidersRequestedRegistration = 0;
        }
        if (targetApplicationChosenRegistration != 0) {
            dataTransferManager.TargetApplicationChosen(targetApplicationChosenRegistration);
            targetApplicationChosenRegistration = 0;
        }
        dataTransferManager = DataTransferManager();
    }
}

void Win32ShareDialog::addCustomShareProvider(const String& tag, const String& title, const String& iconName,
                                              const Color& backgroundColor) {
    addProvider(tag, title, iconName, argbOf(backgroundColor), nullptr);
}

void Win32ShareDialog::addCustomShareProvider(const String& tag, const String& title, const String& iconName) {
    // The desktop here gives no accent colour: the providers get the fallback, transparent white.
    addProvider(tag, title, iconName, kNoAccentArgb, nullptr);
}

void Win32ShareDialog::addCustomShareProvider(const String& tag, const String& title, const String& iconName,
                                              ShareProviderHandler handler) {
    addProvider(tag, title, iconName, kNoAccentArgb, std::move(handler));
}

void Win32ShareDialog::addProvider(const String& tag, const String& title, const String& iconName, uint32_t argb,
                                   ShareProviderHandler handler) {
    if (tag.empty() || title.empty()) {
        return;
    }
    if (!handler) {
        handler = [this](const transfer::ShareProviderOperation& operation) {
            LockScope scope(lock.get());
            if (!closed) {
                operation.ReportCompleted();
            }
        };
    }
    std::shared_ptr<winrt::Windows::Storage::Streams::RandomAccessStreamReference> icon;
    if (!iconName.empty()) {
        if (PackageResource::isAvailable()) {
            try {
                icon = PackageResource::getStreamReference(String(U"ms-appx:///Assets/") + iconName);
            } catch (const Exception&) {
            }
        }
        if (icon == nullptr) {
            try {
                const uint8_t* bytes = nullptr;
                uint32_t size = 0;
                ResourceLoader::loadResource(iconName, &bytes, &size);
                if (bytes != nullptr && size > 0) {
                    winrt::Windows::Storage::Streams::InMemoryRandomAccessStream stream;
                    stream.WriteAsync(winrt::Windows::Security::Cryptography::CryptographicBuffer::CreateFromByteArray(
                        bytes, size));
                    stream.Seek(0);
                    icon = winrt::Windows::Storage::Streams::RandomAccessStreamReference::CreateFromStream(stream);
                }
            } catch (const Exception&) {
                // A provider without an icon is still offered.
            }
        }
    }
    auto provider = std::make_shared<transfer::ShareProvider>(title.toWString(), icon, argb, std::move(handler));
    provider->Tag(tag.toWString());
    customProviders.push_back(provider);
}

}  // namespace brelo
