#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "compat/win32/GlobalMemory.h"

namespace brelo {

class BreloWaitIndicatorScope;
class ClipboardData;
class ClipboardImageAdapter;
class ClipboardImageEventListener;

// The system clipboard: a data set (an image with optional private bytes and text) is
// written or read on a worker thread while the engine's wait indicator shows, and plain
// text is set at once. One job at a time; the engine owns the one instance.
class ClipboardManager : public Object {
public:
    static constexpr const char16_t* kPngFormatName = u"PNG";
    static constexpr const char16_t* kImagePngFormatName = u"image/png";
    static constexpr const char16_t* kBinaryDataFormatName = u"Brelo.BinaryData";

    // Fills clipboard memory; false (with the error text) refuses it.
    using MemoryFiller = std::function<bool(uint8_t* memory, size_t count, String* error)>;
    // Reads locked clipboard memory.
    using MemoryReader = std::function<bool(const uint8_t* memory, size_t count, String* error)>;

    ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;
    // Waits for a running job; its listener is not told.
    ~ClipboardManager() override;

    // Without a listener the items and the scope are dropped. While a job runs the listener
    // is told at once that the clipboard is busy, with its scope back.
    void saveClipboard(std::vector<std::unique_ptr<ClipboardData>> items, ClipboardImageEventListener* listener,
                       std::unique_ptr<BreloWaitIndicatorScope> waitScope);
    void loadClipboard(ClipboardImageEventListener* listener, std::vector<std::unique_ptr<ClipboardData>> items,
                       std::unique_ptr<BreloWaitIndicatorScope> waitScope);
    bool isBusy() const { return adapter != nullptr; }

    bool hasImage() const;
    // Line ends become CR LF.
    bool setText(const String& text, String* error);

    // The engine's current view window; null when it has none.
    void setWindow(HWND newWindow) { window.store(newWindow); }
    HWND getWindow() const { return window.load(); }
    UINT getPngFormat() const { return pngFormat; }
    UINT getImagePngFormat() const { return imagePngFormat; }
    UINT getBinaryDataFormat() const { return binaryDataFormat; }

    static HGLOBAL createClipboardData(const uint8_t* bytes, size_t count, String* error);
    static HGLOBAL createClipboardData(size_t count, const MemoryFiller& filler, String* error);
    static bool readClipboardData(HANDLE memory, const MemoryReader& reader, String* error);
    // A copy of the whole memory object (which may be longer than what was written).
    static std::unique_ptr<uint8_t[]> readClipboardData(HANDLE memory, int* count, String* error);
    // Every CR, lone LF and CR LF pair as one CR LF pair.
    static std::u16string toClipboardLineEnds(const std::u16string& text);

    // Worker thread: the jobs' bodies. Null for success, else the error text.
    std::unique_ptr<String> saveImage(std::vector<std::unique_ptr<ClipboardData>>& items);
    std::unique_ptr<String> loadImage(std::vector<std::unique_ptr<ClipboardData>>& items);
    // Main thread: the job's end.
    void onSaveFinished(const String& error);
    void onLoadFinished(std::vector<std::unique_ptr<ClipboardData>> items, const String& error);

private:
    bool openClipboard(String* error) const;
    bool openAndClearClipboard(String* error) const;
    void start(int job, const char32_t* name, std::vector<std::unique_ptr<ClipboardData>> items,
               ClipboardImageEventListener* newListener, std::unique_ptr<BreloWaitIndicatorScope> scope);
    void releaseAdapter();

    std::unique_ptr<ClipboardImageAdapter> adapter;
    ClipboardImageEventListener* listener = nullptr;
    std::atomic<HWND> window{nullptr};
    UINT pngFormat = 0;
    UINT imagePngFormat = 0;
    UINT binaryDataFormat = 0;
    std::unique_ptr<BreloWaitIndicatorScope> waitScope;
    // Adapters whose thread ended but whose end is being reported: deleted afterwards.
    std::vector<std::unique_ptr<ClipboardImageAdapter>> finishedAdapters;
};

}  // namespace brelo
