#include "veskpaint/gallery/ArtListView.h"

#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtListTask.h"
#include "veskpaint/gallery/ArtOpenRequest.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint {

const brelo::Color ArtListView::kBackgroundColor{0xE9, 0xF4, 0xF5, 0xFF};

ArtListView::ArtListView(int32_t initialFolderKind)
    : currentFolder(initialFolderKind == 1 ? ArtTool::getDownloadsDirectory() : ArtTool::getRootDirectory()),
      state(initialFolderKind),
      taskQueue(this, this, [this] { return canStartTask(); }),
      canvasOpener(nullptr, this) {
    taskQueue.setOwner(this);
}

ArtListView::~ArtListView() {
    if (artTool != nullptr) {
        artTool->setArtToolListener(nullptr);
    }
}

void ArtListView::setArtTool(ArtTool* value) {
    if (artTool != nullptr) {
        artTool->setArtToolListener(nullptr);
    }
    artTool = value;
    taskQueue.setArtTool(value);
    if (artTool != nullptr) {
        artTool->setArtToolListener(this);
    }
}

void ArtListView::setEditScreenFactory(ArtEditScreenFactory* factory) {
    canvasOpener.setFactory(factory);
}

brelo::String ArtListView::getSavedViewName() const {
    return brelo::String(kSavedViewNamePrefix) + (ArtTool::isInDownloadsDirectory(currentFolder) ? U"1" : U"0");
}

int32_t ArtListView::getFolderKindFromSavedViewName(const brelo::String& name) {
    const brelo::String prefix(kSavedViewNamePrefix);
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    if (name.size() > prefix.size() && name[prefix.size()] >= U'0' && name[prefix.size()] <= U'9') {
        return static_cast<int32_t>(name[prefix.size()] - U'0');
    }
    return 0;
}

void ArtListView::addTask(std::unique_ptr<ArtListTask> task) {
    taskQueue.addTask(std::move(task), currentFolder);
}

bool ArtListView::canStartTask() const {
    if (!active || !isInForeground() || viewChangeRequested) {
        return false;
    }
    brelo::BreloEngine* engine = getEngine();
    return engine == nullptr || engine->getCurrentView() == static_cast<const brelo::EngineView*>(this);
}

bool ArtListView::startCanvasView(ArtOpenRequest request) {
    // The user's opening must not wait behind background checks.
    return canvasOpener.startCanvasView(std::move(request), currentFolder);
}

bool ArtListView::openArt(int32_t mode, std::shared_ptr<ArtInfoSubChunk> art, std::unique_ptr<brelo::Object> viewData,
                          int32_t playPosition, uint8_t flag) {
    if (!art) {
        return false;
    }
    ArtOpenRequest request;
    request.mode = mode;
    request.art = std::move(art);
    request.viewData = std::move(viewData);
    request.playPosition = playPosition;
    request.flag = flag;
    return startCanvasView(std::move(request));
}

void ArtListView::requestViewChange() {
    viewChangeRequested = true;
    taskQueue.cancelRunningTask();
}

void ArtListView::onAttached() {
    View::onAttached();
    active = true;
    viewChangeRequested = false;
}

void ArtListView::onDetached() {
    // Not active first, so that an ended task hands its turn to nobody.
    active = false;
    taskQueue.cancelRunningTask();
    taskQueue.cancelBackgroundTasks();
    View::onDetached();
}

void ArtListView::onEnteredForeground() {
    View::onEnteredForeground();
    taskQueue.startNextTask();
}

void ArtListView::onEnteredBackground() {
    View::onEnteredBackground();
    taskQueue.cancelRunningTask();
    taskQueue.cancelBackgroundTasks();
}

void ArtListView::saveState(brelo::DataOutputStream* out) {
    View::saveState(out);
    state.currentFolder = currentFolder;
    state.write(out);
    state.writeFolder(out);
}

void ArtListView::onStateRestored(brelo::DataInputStream* in) {
    View::onStateRestored(in);
    state.read(in);
    state.readFolder(in, [this](const brelo::File& folder) { return folderExists(folder); });
    currentFolder = state.currentFolder;
}

bool ArtListView::folderExists(const brelo::File& folder) const {
    if (artTool == nullptr) {
        return false;
    }
    try {
        return brelo::File(artTool->getDirectoryPath(folder)).isDirectory();
    } catch (const brelo::Exception&) {
        // A folder that cannot be looked at is as good as gone.
        return false;
    }
}

void ArtListView::onArtToolFileListWillChange() {
    taskQueue.cancelRunningTask();
}

void ArtListView::onArtOpeningStarted() {
    lastOpenError.clear();
    taskQueue.cancelBackgroundTasks();
}

void ArtListView::onArtOpeningFailed(const brelo::String& message) {
    lastOpenError = message;
}

}  // namespace veskpaint
