#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace veskpaint {

class ArtRemoveTool;
class ArtTool;
class PaintVectorFileManager;

// Renames an artwork, moves it to another folder of its storage, or both: every item moves
// under the new name, the drawing file's stored name follows, and what is left under the old
// name is removed. A failed move is undone by rollbackMoveArt with the same arguments, which
// runs the same steps backwards and ignores every failure.
class ArtRenameTool {
public:
    using ErrorHandler = std::function<void(const brelo::String&)>;
    // The custom code of the failure that ends a move at its first failed step.
    static constexpr int32_t kMoveFailure = 3;

    // The drawing-file manager opens the moved file to rewrite its name; both outlive the tool.
    ArtRenameTool(ArtTool* artTool, PaintVectorFileManager* fileManager);
    ArtRenameTool(const ArtRenameTool&) = delete;
    ArtRenameTool& operator=(const ArtRenameTool&) = delete;
    virtual ~ArtRenameTool();

    bool moveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                 const brelo::String& toName, int32_t storage, bool acceptsDamagedFile, brelo::String* errorMessage);
    bool moveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                 const brelo::String& toName, bool acceptsDamagedFile, brelo::String* errorMessage);
    bool renameArt(const brelo::File& folder, const brelo::String& oldName, const brelo::String& newName,
                   bool acceptsDamagedFile, brelo::String* errorMessage);
    void rollbackMoveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                         const brelo::String& toName, int32_t storage, bool acceptsDamagedFile);
    void rollbackMoveArt(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                         const brelo::String& toName, bool acceptsDamagedFile);
    void rollbackRenameArt(const brelo::File& folder, const brelo::String& oldName, const brelo::String& newName,
                           bool acceptsDamagedFile);
    // The move core: each failed step goes to onError, which may throw to end the move.
    void moveArtFiles(const brelo::File& fromFolder, const brelo::String& fromName, const brelo::File& toFolder,
                      const brelo::String& toName, int32_t storage, bool acceptsDamagedFile, const ErrorHandler& onError);

private:
    struct Place;
    bool moveVectorFile(const Place& place, bool acceptsDamagedFile, brelo::String* errorMessage);
    bool moveLayerImageFiles(const Place& place, brelo::String* errorMessage);

    ArtTool* artTool;
    PaintVectorFileManager* fileManager;
    std::unique_ptr<ArtRemoveTool> removeTool;
};

}  // namespace veskpaint
