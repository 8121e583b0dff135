#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace brelo {

class File;

// One FreeType face opened on font bytes the caller keeps alive, to test font files,
// count and name their faces and ask for glyphs. No glyph is rendered with it.
class FreeTypeFace {
public:
    static constexpr int32_t kTypeNone = 0;
    static constexpr int32_t kTypeTrueType = 1;
    static constexpr int32_t kTypeOpenType = 2;
    static constexpr int32_t kTypeCollection = 3;
    // Opens only far enough to learn the number of faces.
    static constexpr int32_t kCountFacesIndex = -1;

    // The process's one library, made on first use; null for good when that failed.
    static FT_LibraryRec_* getFreeTypeLibrary();

    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    virtual ~FreeTypeFace();

    bool open(const uint8_t* data, int32_t size, int32_t faceIndex);
    void close();
    int32_t getFaceCount() const;
    bool hasCharacter(char16_t character) const;
    String getPostScriptName() const;
    // The Windows Unicode full name in the language, empty when the face has none.
    String getFullName(int16_t languageId) const;

    static int32_t getFontFileType(const String& path);
    static int32_t getFaceCountOf(FT_LibraryRec_* library, const uint8_t* data, int32_t size);
    static bool collectFaceNames(FT_LibraryRec_* library, const uint8_t* data, int32_t size,
                                 std::vector<String>& names, bool firstOnly);
    static bool readFaceNames(FT_LibraryRec_* library, const File& file, std::vector<String>& names, bool firstOnly);
    static bool isFontFile(FT_LibraryRec_* library, const File& file);

private:
    bool openWith(FT_LibraryRec_* library, const uint8_t* data, int32_t size, int32_t faceIndex);

    FT_FaceRec_* face = nullptr;
    bool ownsData = false;
    const uint8_t* data = nullptr;
};

}  // namespace brelo
