#include "brelo/runtime/ClipboardManager.h"

#include <cstring>
#include <new>

#include "brelo/clipboard/ClipboardData.h"
#include "brelo/clipboard/ClipboardDataImage.h"
#include "brelo/clipboard/ClipboardDataText.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/ClipboardImageAdapter.h"
#include "brelo/runtime/ClipboardImageEventListener.h"
#include "brelo/stream/Buffer.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Clipboard.h"
#include "compat/win32/Error.h"

namespace brelo {

namespace {

constexpr const char32_t* kInvalidParameterKey = U"Brelo_Error_General_Invalid_Parameter";
constexpr const char32_t* kNoImageText = U"Could not read an image from the clipboard.";
constexpr const char32_t* kBusyText = U"The clipboard is busy with another copy or paste.";

void report(String* error, const String& text) {
    if (error != nullptr) {
        *error = text;
    }
}

void reportSystemError(String* error, const char32_t* prefix) {
    if (error != nullptr) {
        *error = String(prefix) + ErrorUtil::getStringFromWin32Error(GetLastError());
    }
}

ClipboardData* firstOfKind(std::vector<std::unique_ptr<ClipboardData>>& items, int32_t kind) {
    for (auto& item : items) {
        if (item != nullptr && item->getKind() == kind) {
            return item.get();
        }
    }
    return nullptr;
}

std::vector<uint8_t> utf16Bytes(const std::u16string& text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// The UTF-16 units before the first 0 unit: the memory object may be longer than the text.
std::unique_ptr<Buffer> withoutTerminator(std::unique_ptr<Buffer> units) {
    uint64_t length = 0;
    const uint8_t* bytes = units->getData();
    while (length + 1 < units->getSize() && (bytes[length] != 0 || bytes[length + 1] != 0)) {
        length += 2;
    }
    std::unique_ptr<uint8_t[]> data = units->release();
    return std::make_unique<Buffer>(std::move(data), length);
}

// Puts a block on the open clipboard; on failure the block is freed and the error text is
// the decimal error code alone.
bool putOnClipboard(UINT format, HGLOBAL memory, String* error) {
    if (SetClipboardData(format, memory) == nullptr) {
        DWORD code = GetLastError();
        GlobalFree(memory);
        report(error, String::fromUtf8Text(std::to_string(code)));
        return false;
    }
    return true;
}

std::unique_ptr<Buffer> copyToBuffer(HANDLE memory, String* error) {
    int count = 0;
    std::unique_ptr<uint8_t[]> bytes = ClipboardManager::readClipboardData(memory, &count, error);
    if (bytes == nullptr) {
        return nullptr;
    }
    return std::make_unique<Buffer>(std::move(bytes), static_cast<uint64_t>(count));
}

}  // namespace

ClipboardManager::ClipboardManager()
    : pngFormat(RegisterClipboardFormatW(kPngFormatName)),
      imagePngFormat(RegisterClipboardFormatW(kImagePngFormatName)),
      binaryDataFormat(RegisterClipboardFormatW(kBinaryDataFormatName)) {}

ClipboardManager::~ClipboardManager() {
    if (adapter != nullptr) {
        adapter->detachManager();
        if (ThreadManager::isInitialized()) {
            ThreadManager::joinRunningThread(adapter.get(), ClipboardImageAdapter::kSaveJob);
            ThreadManager::joinRunningThread(adapter.get(), ClipboardImageAdapter::kLoadJob);
        }
    }
}

void ClipboardManager::saveClipboard(std::vector<std::unique_ptr<ClipboardData>> items,
                                     ClipboardImageEventListener* newListener,
                                     std::unique_ptr<BreloWaitIndicatorScope> scope) {
    if (newListener == nullptr) {
        return;
    }
    if (isBusy()) {
        newListener->onClipboardImageSaved(this, String(kBusyText), std::move(scope));
        return;
    }
    start(ClipboardImageAdapter::kSaveJob, U"SaveClipboard", std::move(items), newListener, std::move(scope));
}

void ClipboardManager::loadClipboard(ClipboardImageEventListener* newListener,
                                     std::vector<std::unique_ptr<ClipboardData>> items,
                                     std::unique_ptr<BreloWaitIndicatorScope> scope) {
    if (newListener == nullptr) {
        return;
    }
    if (isBusy()) {
        newListener->onClipboardImageLoaded(this, {}, String(kBusyText), std::move(scope));
        return;
    }
    start(ClipboardImageAdapter::kLoadJob, U"LoadClipboard", std::move(items), newListener, std::move(scope));
}

void ClipboardManager::start(int job, const char32_t* name, std::vector<std::unique_ptr<ClipboardData>> items,
                             ClipboardImageEventListener* newListener,
                             std::unique_ptr<BreloWaitIndicatorScope> scope) {
    finishedAdapters.clear();
    waitScope = std::move(scope);
    listener = newListener;
    adapter = std::make_unique<ClipboardImageAdapter>(this, std::move(items));
    ThreadManager::startThread(adapter.get(), job, String(name), nullptr);
}

void ClipboardManager::releaseAdapter() {
    // The adapter is still inside its own end report: it is deleted at the next job or
    // with the manager.
    if (adapter != nullptr) {
        finishedAdapters.push_back(std::move(adapter));
    }
}

void ClipboardManager::onSaveFinished(const String& error) {
    ClipboardImageEventListener* told = listener;
    listener = nullptr;
    std::unique_ptr<BreloWaitIndicatorScope> scope = std::move(waitScope);
    releaseAdapter();
    if (told != nullptr) {
        told->onClipboardImageSaved(this, error, std::move(scope));
    }
}

void ClipboardManager::onLoadFinished(std::vector<std::unique_ptr<ClipboardData>> items, const String& error) {
    ClipboardImageEventListener* told = listener;
    listener = nullptr;
    std::unique_ptr<BreloWaitIndicatorScope> scope = std::move(waitScope);
    releaseAdapter();
    if (told != nullptr) {
        told->onClipboardImageLoaded(this, std::move(items), error, std::move(scope));
    }
}

bool ClipboardManager::hasImage() const {
    return (pngFormat != 0 && IsClipboardFormatAvailable(pngFormat)) ||
           (imagePngFormat != 0 && IsClipboardFormatAvailable(imagePngFormat)) ||
           IsClipboardFormatAvailable(CF_BITMAP);
}

std::u16string ClipboardManager::toClipboardLineEnds(const std::u16string& text) {
    std::u16string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (unit == u'\r') {
            converted += u"\r\n";
        } else if (unit == u'\n') {
            if (i == 0 || text[i - 1] != u'\r') {
                converted += u"\r\n";
            }
        } else {
            converted.push_back(unit);
        }
    }
    return converted;
}

bool ClipboardManager::setText(const String& text, String* error) {
    std::vector<uint8_t> bytes = utf16Bytes(toClipboardLineEnds(text.toUtf16()));
    HGLOBAL memory = createClipboardData(bytes.data(), bytes.size(), error);
    if (memory == nullptr) {
        return false;
    }
    if (!openAndClearClipboard(error)) {
        GlobalFree(memory);
        return false;
    }
    bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!set) {
        reportSystemError(error, U"Failed to set the text to the clipboard: ");
        GlobalFree(memory);
    }
    CloseClipboard();
    return set;
}

HGLOBAL ClipboardManager::createClipboardData(const uint8_t* bytes, size_t count, String* error) {
    return createClipboardData(
        count,
        [bytes](uint8_t* memory, size_t size, String*) {
            if (size > 0) {
                std::memcpy(memory, bytes, size);
            }
            return true;
        },
        error);
}

HGLOBAL ClipboardManager::createClipboardData(size_t count, const MemoryFiller& filler, String* error) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, count);
    if (memory == nullptr) {
        reportSystemError(error, U"Failed to alloc the memory for the clipboard: ");
        return nullptr;
    }
    auto* address = static_cast<uint8_t*>(GlobalLock(memory));
    if (address == nullptr) {
        reportSystemError(error, U"Failed to lock the memory for the clipboard: ");
        GlobalFree(memory);
        return nullptr;
    }
    bool filled = filler(address, count, error);
    GlobalUnlock(memory);
    if (!filled) {
        GlobalFree(memory);
        return nullptr;
    }
    return memory;
}

bool ClipboardManager::readClipboardData(HANDLE memory, const MemoryReader& reader, String* error) {
    if (memory == nullptr) {
        report(error, StringUtil::localize(String(kInvalidParameterKey)));
        return false;
    }
    size_t size = GlobalSize(memory);
    if (size == 0) {
        reportSystemError(error, U"Failed to get the size of the memory of the clipboard: ");
        return false;
    }
    auto* address = static_cast<const uint8_t*>(GlobalLock(memory));
    if (address == nullptr) {
        reportSystemError(error, U"Failed to lock the memory of the clipboard: ");
        return false;
    }
    bool result = false;
    try {
        result = reader(address, size, error);
    } catch (...) {
        GlobalUnlock(memory);
        throw;
    }
    GlobalUnlock(memory);
    return result;
}

std::unique_ptr<uint8_t[]> ClipboardManager::readClipboardData(HANDLE memory, int* count, String* error) {
    if (memory == nullptr || count == nullptr) {
        report(error, StringUtil::localize(String(kInvalidParameterKey)));
        return nullptr;
    }
    std::unique_ptr<uint8_t[]> copy;
    bool read = readClipboardData(
        memory,
        [&](const uint8_t* address, size_t size, String* readError) {
            // The count is an int: a larger block cannot be described to the caller.
            if (size > static_cast<size_t>(INT32_MAX)) {
                report(readError, StringUtil::localize(String(kInvalidParameterKey)));
                return false;
            }
            copy.reset(new (std::nothrow) uint8_t[size]);
            if (copy == nullptr) {
                throw std::bad_alloc();
            }
            std::memcpy(copy.get(), address, size);
            *count = static_cast<int>(size);
            return true;
        },
        error);
    return read ? std::move(copy) : nullptr;
}

bool ClipboardManager::openClipboard(String* error) const {
    if (!OpenClipboard(getWindow())) {
        reportSystemError(error, U"Failed to open the clipboard: ");
        return false;
    }
    return true;
}

bool ClipboardManager::openAndClearClipboard(String* error) const {
    if (!openClipboard(error)) {
        return false;
    }
    if (!EmptyClipboard()) {
        reportSystemError(error, U"Failed to clear the clipboard: ");
        CloseClipboard();
        return false;
    }
    return true;
}

std::unique_ptr<String> ClipboardManager::saveImage(std::vector<std::unique_ptr<ClipboardData>>& items) {
    String error;
    if (!openAndClearClipboard(&error)) {
        return std::make_unique<String>(error);
    }
    // Each step ends the job at its first failure; what was set before stays.
    auto fail = [&error]() {
        CloseClipboard();
        return std::make_unique<String>(error);
    };
    auto* image = static_cast<ClipboardDataImage*>(firstOfKind(items, ClipboardData::kKindImage));
    if (pngFormat != 0) {
        if (image == nullptr) {
            return fail();
        }
        std::unique_ptr<Buffer> png = image->getPngData(&error);
        if (png == nullptr) {
            return fail();
        }
        HGLOBAL memory = createClipboardData(png->getData(), static_cast<size_t>(png->getSize()), &error);
        if (memory == nullptr || !putOnClipboard(pngFormat, memory, &error)) {
            return fail();
        }
    }
    try {
        if (binaryDataFormat != 0) {
            ClipboardData* binary = firstOfKind(items, ClipboardData::kKindBuffer);
            std::unique_ptr<Buffer> bytes = binary != nullptr ? binary->getData(&error) : nullptr;
            if (bytes == nullptr) {
                return fail();
            }
            HGLOBAL memory = createClipboardData(bytes->getData(), static_cast<size_t>(bytes->getSize()), &error);
            if (memory == nullptr || !putOnClipboard(binaryDataFormat, memory, &error)) {
                return fail();
            }
        }
        if (ClipboardData* text = firstOfKind(items, ClipboardData::kKindText)) {
            std::unique_ptr<Buffer> utf8 = text->getData(&error);
            if (utf8 == nullptr) {
                return fail();
            }
            String decoded;
            decoded.fromUtf8(std::string(reinterpret_cast<const char*>(utf8->getData()),
                                         static_cast<size_t>(utf8->getSize())));
            std::vector<uint8_t> bytes = utf16Bytes(decoded.toUtf16());
            HGLOBAL memory = createClipboardData(bytes.data(), bytes.size(), &error);
            if (memory == nullptr || !putOnClipboard(CF_UNICODETEXT, memory, &error)) {
                return fail();
            }
        }
        if (image == nullptr) {
            return fail();
        }
        std::unique_ptr<Buffer> dib = image->getDibData(&error);
        if (dib == nullptr) {
            return fail();
        }
        HGLOBAL memory = createClipboardData(dib->getData(), static_cast<size_t>(dib->getSize()), &error);
        if (memory == nullptr || !putOnClipboard(CF_DIBV5, memory, &error)) {
            return fail();
        }
    } catch (const Exception& exception) {
        error = exception.toString();
        return fail();
    } catch (const std::bad_alloc& failure) {
        error = Exception(failure).toString();
        return fail();
    }
    CloseClipboard();
    return nullptr;
}

std::unique_ptr<String> ClipboardManager::loadImage(std::vector<std::unique_ptr<ClipboardData>>& items) {
    String error;
    if (!openClipboard(&error)) {
        return std::make_unique<String>(error);
    }
    bool imageTaken = false;
    // A damaged or missing form is passed over: the next one may still do.
    auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (const Exception&) {
        } catch (const std::bad_alloc&) {
        }
    };
    attempt([&] {
        ClipboardData* binary = firstOfKind(items, ClipboardData::kKindBuffer);
        if (binaryDataFormat != 0 && binary != nullptr && IsClipboardFormatAvailable(binaryDataFormat)) {
            if (std::unique_ptr<Buffer> bytes = copyToBuffer(GetClipboardData(binaryDataFormat), nullptr)) {
                binary->setData(std::move(bytes));
            }
        }
    });
    attempt([&] {
        auto* text = static_cast<ClipboardDataText*>(firstOfKind(items, ClipboardData::kKindText));
        if (text != nullptr && IsClipboardFormatAvailable(CF_UNICODETEXT)) {
            if (std::unique_ptr<Buffer> bytes = copyToBuffer(GetClipboardData(CF_UNICODETEXT), nullptr)) {
                text->setUtf16Data(withoutTerminator(std::move(bytes)));
            }
        }
    });
    attempt([&] {
        auto* image = static_cast<ClipboardDataImage*>(firstOfKind(items, ClipboardData::kKindImage));
        if (image == nullptr) {
            return;
        }
        UINT pngSource = 0;
        if (pngFormat != 0 && IsClipboardFormatAvailable(pngFormat)) {
            pngSource = pngFormat;
        } else if (imagePngFormat != 0 && IsClipboardFormatAvailable(imagePngFormat)) {
            pngSource = imagePngFormat;
        }
        if (pngSource != 0) {
            if (std::unique_ptr<Buffer> bytes = copyToBuffer(GetClipboardData(pngSource), nullptr)) {
                image->setData(std::move(bytes));
                imageTaken = image->hasData();
            }
        }
        if (!imageTaken && IsClipboardFormatAvailable(CF_DIBV5)) {
            if (std::unique_ptr<Buffer> bytes = copyToBuffer(GetClipboardData(CF_DIBV5), nullptr)) {
                image->setDibData(std::move(bytes));
                imageTaken = image->hasData();
            }
        }
    });
    CloseClipboard();
    if (!imageTaken) {
        return std::make_unique<String>(String(kNoImageText));
    }
    return nullptr;
}

}  // namespace brelo
