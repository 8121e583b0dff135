#pragma once

namespace veskpaint {

class ArtTool;
class ShareTool;
class VeskPaintDownloader;

// The application-wide services that the application object owns, as the application
// utilities reach them through the framework's application instance. The object lives
// above this library, hence the interface; a service that is not built yet is null.
class ApplicationServices {
public:
    virtual ~ApplicationServices() = default;

    // The art file store.
    virtual ArtTool* getArtTool() const = 0;
    // Sharing of files and images.
    virtual ShareTool* getShareTool() const = 0;
    // The application's own download queue (drawing files from the web).
    virtual VeskPaintDownloader* getDownloader() const = 0;
};

}  // namespace veskpaint
