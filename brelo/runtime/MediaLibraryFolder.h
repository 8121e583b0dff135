#pragma once

#include "brelo/engine/String.h"

namespace brelo {

// The user's media library on this desktop: the XDG pictures and videos folders, as the
// desktop's own "xdg-user-dir" names them, else "Pictures" and "Videos" in the home folder.
class MediaLibraryFolder {
public:
    static constexpr const char* kUserDirProgram = "xdg-user-dir";
    static constexpr const char* kPicturesKey = "PICTURES";
    static constexpr const char* kVideosKey = "VIDEOS";
    static constexpr const char* kPicturesFallback = "Pictures";
    static constexpr const char* kVideosFallback = "Videos";

    static String getPicturesPath();
    static String getVideosPath();
    // Videos for "video/..." types, pictures for everything else.
    static String getPathForMimeType(const String& mimeType);

private:
    // Empty without a home folder.
    static String resolve(const char* key, const char* fallbackName);
};

}  // namespace brelo
