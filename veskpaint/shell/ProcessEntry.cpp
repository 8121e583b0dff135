#include "veskpaint/shell/ProcessEntry.h"

#include <cstdio>
#include <memory>
#include <new>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/platform/win32/BreloView.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/NamedMutexScope.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/setup/PlatformSetup.h"
#include "brelo/util/LocalizedStringTable.h"
#include "brelo/util/StringUtil.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Shell.h"
#include "compat/win32/Window.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/PlatformUuidGenerator.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BuiltInBrushTable.h"
#include "veskpaint/chunk/EditRecordFactory.h"
#include "veskpaint/config/ConfigurationSettingsReader.h"
#include "veskpaint/vectorfile/PaintVectorFileRepair.h"
#include "veskpaint/vectorfile/PaintVectorFileRepairer.h"
#include "veskpaint/vectorfile/VectorFile.h"
#include "veskpaint/service/RemoteConfiguration.h"
#include "veskpaint/online/LogReporter.h"
#include "veskpaint/online/LogReporterSink.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/shortcut/KeyboardShortcutManager.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

namespace {

constexpr uint64_t kFailedInitialize = 0x0001001000000000ULL;

int exitCodeOf(const brelo::Exception& exception) {
    return static_cast<int>(static_cast<uint32_t>(exception.getCode() >> 32));
}

String detailOf(const brelo::Exception& exception) {
    return brelo::LocalizedStringTable::isLanguageReady() ? brelo::ErrorUtil::getExceptionMessage(exception)
                                                          : exception.toString();
}

}  // namespace

void ProcessEntry::startUpProcess() {
    SetCurrentProcessExplicitAppUserModelID(kAppUserModelId);
    brelo::BreloWindow::setWindowClassName(String(kWindowClassName));
    brelo::BreloView::setWindowClassName(String(kViewClassName));
    // Windows shown headless would leave the user with a process and no window.
    if (!compat::gtk::initialize()) {
        throw brelo::Exception(kFailedInitialize, String(U"Failed to open the display: no X11 display is available."));
    }
    // Before anything asks for a folder: without the names every file would land directly in
    // the user's home and application-data folders.
    brelo::FileSystem::setDirectoryNames(String(ApplicationUtil::kMakerFolderName),
                                         String(ApplicationUtil::kApplicationName));
    brelo::PlatformSetup::initialize();
    brelo::DrawingShaderRegistration::registerShaderClasses();
    ApplicationUtil::initialize();
    ConfigurationSettingsReader::install();
    UuidGenerator::install(std::make_shared<PlatformUuidGenerator>());
    KeyboardShortcutManager::getInstance();
    // Every reader of drawing files and brush records from here on knows the edit records and
    // refills old brushes from the built-in table; the brush arrays live with the settings.
    EditRecordFactory::install();
    VectorFile::setTopLevelChunkFactory(EditRecordFactory::getInstance().get());
    // A drawing found damaged on opening is repaired from its own records rather than only cut back.
    static PaintVectorFileRepair repair;
    PaintVectorFileRepairer::setInstance(&repair);
    DefaultBrushTable::install(std::make_shared<BuiltInBrushTable>());
    BrushArrayManager::setSettingsFolder(brelo::File(ApplicationUtil::getSettingsDirectoryPath()));
}

void ProcessEntry::shutDownProcess() noexcept {
    PaintVectorFileRepairer::setInstance(nullptr);
    ConfigurationSettingsReader::uninstall();
    brelo::PlatformSetup::terminate();
}

void ProcessEntry::showFatalErrorMessage(const String& detail) {
    String caption;
    String format;
    if (brelo::LocalizedStringTable::isLanguageReady()) {
        caption = StringUtil::localize(String(U"Error"));
        format = StringUtil::localize(String(U"Error_BreloScreen_CannotBack"));
    } else {
        caption = String(U"Error");
        format = String(U"An error occurred.\nThis app will be exited.\nDetail: %ls");
    }
    const String text = StringUtil::format(format, detail.c_str());
    std::fprintf(stderr, "%s: %s\n", caption.toUtf8().c_str(), text.toUtf8().c_str());
    std::fflush(stderr);
    MessageBoxW(nullptr, text.toWString().c_str(), caption.toWString().c_str(), MB_ICONERROR | MB_OK);
}

int ProcessEntry::run(const char16_t* commandLine) {
    int exitCode = 0;
    brelo::FinallyScope shutDown([] {
        brelo::BreloApplication::setInstance(nullptr);
        LogReporterSink::uninstall();
        LogReporter::terminateInstance();
        shutDownProcess();
    });
    auto body = [&]() {
        brelo::NamedMutexScope mutex{String(ApplicationUtil::kApplicationIdentifier)};
        if (mutex.isFailed()) {
            // Without the mark two instances could write the same files: a failed start.
            showFatalErrorMessage(brelo::ErrorUtil::getStringFromWin32Error(mutex.getError()));
            exitCode = kExitLockFailed;
            return;
        }
        startUpProcess();
        // Lives until the entry returns, on every path out of it.
        auto remoteConfiguration = std::make_unique<RemoteConfiguration>();
        RemoteConfiguration::setInstance(remoteConfiguration.get());
        if (!mutex.isNewlyCreated()) {
            VeskPaintBreloApplication::activateRunningInstance(commandLine, nullptr);
            exitCode = 0;
            return;
        }
        // Failures while the application object is built are recorded too.
        LogReporter::initializeInstance();
        LogReporterSink::install();
        std::unique_ptr<VeskPaintBreloApplication> application =
            VeskPaintBreloApplication::create(commandLine, &exitCode);
        if (!application) {
            return;
        }
        if (application->getIsElevated()) {
            const String text = StringUtil::localize(String(U"Warning_Has_Administrative_Rights"));
            MessageBoxW(nullptr, text.toWString().c_str(), application->getProductName().toWString().c_str(),
                        MB_ICONWARNING | MB_OK);
        }
        std::unique_ptr<brelo::BreloWindow> window = application->createMainWindow(nullptr);
        exitCode = window->run();
        window.reset();
        application.reset();
    };
    // Objects are released as the stack unwinds, inside the same handler.
    try {
        body();
    } catch (const brelo::Exception& exception) {
        showFatalErrorMessage(detailOf(exception));
        exitCode = exitCodeOf(exception);
    } catch (const std::bad_alloc& error) {
        const brelo::Exception wrapped(error);
        showFatalErrorMessage(detailOf(wrapped));
        exitCode = exitCodeOf(wrapped);
    }
    return exitCode;
}

std::u16string ProcessEntry::quoteArguments(const std::vector<std::u16string>& arguments) {
    std::u16string line;
    for (const std::u16string& argument : arguments) {
        if (!line.empty()) {
            line += u' ';
        }
        line += u'"';
        size_t slashes = 0;
        for (char16_t c : argument) {
            if (c == u'\\') {
                ++slashes;
                continue;
            }
            if (c == u'"') {
                // Backslashes before a quote are doubled, and the quote escaped.
                line.append(slashes * 2 + 1, u'\\');
                line += u'"';
            } else {
                line.append(slashes, u'\\');
                line += c;
            }
            slashes = 0;
        }
        // Backslashes before the closing quote are doubled so that it stays a quote.
        line.append(slashes * 2, u'\\');
        line += u'"';
    }
    return line;
}

int ProcessEntry::toProcessExitStatus(int code) {
    if (code != 0 && (code & 0xFF) == 0) {
        return 1;
    }
    return code & 0xFF;
}

}  // namespace veskpaint
