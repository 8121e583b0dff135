#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/runtime/MediaManagerListener.h"
#include "veskpaint/shell/SdkInitializationListener.h"

namespace veskpaint {

class PhotoImagePickerEventListener;

class VeskPaintEngine;
class VeskPaintView;

// The application's one top-level window: it makes the application's view and engine,
// its caption and fatal error text, and receives lists of file arguments from a second
// start, from drops and from the start's command line. Until the file import exists every
// list waits in deferredArguments.
class VeskPaintWindow : public brelo::BreloWindow,
                        public SdkInitializationListener,
                        public brelo::MediaManagerListener {
public:
    static constexpr int kArgumentsDataId = 4096;
    static constexpr UINT kMessageArguments = 0x8000 + 20;
    static constexpr WPARAM kSysCommandKeyMenu = 0xF100;
    static constexpr LPARAM kKeyMenuSpace = 32;
    static constexpr int32_t kMinimumClientSize = 320;

    // The kinds of file a save dialog offers, each with its remembered filter.
    enum SaveDialogKind : int { Png = 0, Jpeg = 1, Movie = 2, Psd = 3, Zef = 4, Zcfg = 5, NoKind = 6 };

    explicit VeskPaintWindow(HINSTANCE module);
    ~VeskPaintWindow() override;

    // Opens the photo picker for the listener; without a picker the listener hears that
    // the pick failed.
    void openPhotoImagePicker(PhotoImagePickerEventListener* listener, int32_t maximumCount);

    // The argument list in one WM_COPYDATA (data id 4096) to the target; true when the
    // target took it. False without sending for a null target or a text that cannot be
    // encoded.
    static bool sendCommandLineArguments(HWND target, WPARAM sender, const std::vector<brelo::String>& arguments);
    // The payload of the hand-over: int32 big-endian count, then each text in modified UTF-8
    // with a 16-bit length. Throws Exception for a text longer than 65535 encoded bytes.
    static std::vector<uint8_t> encodeArguments(const std::vector<brelo::String>& arguments);
    // False for a payload that ends early, holds a negative or impossible count, bytes
    // after the texts or a text that is not modified UTF-8.
    static bool decodeArguments(const void* data, size_t size, std::vector<brelo::String>* arguments);

    // The MIME type decides first, then the suggested path's extension.
    static SaveDialogKind getSaveDialogKind(const brelo::String& path, const brelo::String& mimeType);
    // "<extra> - <display name>", or the display name alone for an empty extra text.
    static brelo::String composeWindowTitle(const brelo::String& extraText, const brelo::String& displayName);
    // Same client for every kind, the suggested name, the kind's filter and the one used last.
    void configureFileDialog(brelo::Win32FileSaveDialog* dialog, const brelo::String& path,
                             const brelo::String& mimeType);
    // Remembers the filter chosen in a dialog that was not cancelled.
    void onFileDialogClosed(brelo::Win32FileSaveDialog* dialog, bool cancelled);
    void onMediaManagerPrepareSaveDialog(brelo::MediaManager* manager, brelo::Win32FileSaveDialog* dialog,
                                         int requestId, const brelo::String& path,
                                         const brelo::String& mimeType) override;
    void onMediaManagerSaveDialogClosed(brelo::MediaManager* manager, brelo::Win32FileSaveDialog* dialog,
                                        int requestId, const brelo::String& path, const brelo::String& mimeType,
                                        bool cancelled) override;

    static constexpr int kIconResourceId = 102;

    void initialize() override;
    void setUpWindowClass(WNDCLASSEXW& windowClass) override;
    void destroyEngine() override;
    void createView() override;
    void createEngine() override;
    brelo::String getWindowTitle() override;
    brelo::String getErrorMessage(const brelo::Exception& exception) override;
    std::unique_ptr<brelo::ScreenWindow> createScreenWindow(int type, const brelo::Object* parameter) override;
    bool canAcceptDrop(IDataObject* data, DWORD keyState, POINTL point) override;
    std::vector<brelo::File> filterDropFiles(const std::vector<brelo::File>& files) override;
    bool onCopyData(HWND sender, int kind, const void* data, DWORD size) override;
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool handleMessageSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void onSdkInitialized(VeskPaintBreloApplication* application) override;

    // Takes the posted list (deleting it); true, result 0.
    virtual bool handleArgumentsMessage(HWND hwnd, WPARAM wParam, std::vector<brelo::String>* arguments,
                                        LRESULT* result);

    const std::vector<brelo::String>& getDeferredArguments() const { return deferredArguments; }
    int getStartupArgumentCount() const { return startupArgumentCount; }
    bool isImportingFiles() const { return isImporting; }
    VeskPaintEngine* getApplicationEngine() const;

private:
    void deferArguments(const std::vector<brelo::String>& arguments);

    std::unordered_map<brelo::Win32FileSaveDialog*, int> dialogKinds;
    std::vector<brelo::String> deferredArguments;
    int startupArgumentCount = 0;
    bool isImporting = false;
};

}  // namespace veskpaint
