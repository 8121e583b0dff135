#include "brelo/gl/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

#include <algorithm>
#include <cctype>
#include <mutex>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/io/FileInputStream.h"

namespace brelo {

namespace {

constexpr FT_UShort kFullNameId = 4;
constexpr FT_UShort kWindowsPlatformId = 3;
constexpr FT_UShort kUnicodeBmpEncodingId = 1;
constexpr size_t kExtensionLength = 3;

FT_Library freeTypeLibrary = nullptr;
std::once_flag freeTypeLibraryOnce;

}  // namespace

FT_LibraryRec_* FreeTypeFace::getFreeTypeLibrary() {
    std::call_once(freeTypeLibraryOnce, [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) == 0) {
            freeTypeLibrary = library;
        }
    });
    return freeTypeLibrary;
}

FreeTypeFace::~FreeTypeFace() { close(); }

bool FreeTypeFace::openWith(FT_LibraryRec_* library, const uint8_t* bytes, int32_t size, int32_t faceIndex) {
    close();
    if (library == nullptr || bytes == nullptr || size <= 0) {
        return false;
    }
    FT_Face opened = nullptr;
    if (FT_New_Memory_Face(library, bytes, size, faceIndex, &opened) != 0) {
        return false;
    }
    face = opened;
    data = bytes;
    ownsData = false;
    return true;
}

bool FreeTypeFace::open(const uint8_t* bytes, int32_t size, int32_t faceIndex) {
    return openWith(getFreeTypeLibrary(), bytes, size, faceIndex);
}

void FreeTypeFace::close() {
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (ownsData) {
        delete[] data;
    }
    data = nullptr;
    ownsData = false;
}

int32_t FreeTypeFace::getFaceCount() const { return face != nullptr ? static_cast<int32_t>(face->num_faces) : -1; }

bool FreeTypeFace::hasCharacter(char16_t character) const {
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

String FreeTypeFace::getPostScriptName() const {
    const char* name = face != nullptr ? FT_Get_Postscript_Name(face) : nullptr;
    return name != nullptr ? String::fromUtf8Text(name) : String();
}

String FreeTypeFace::getFullName(int16_t languageId) const {
    if (face == nullptr) {
        return String();
    }
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name{};
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) {
            continue;
        }
        if (name.name_id == kFullNameId && name.platform_id == kWindowsPlatformId &&
            name.encoding_id == kUnicodeBmpEncodingId && name.language_id == static_cast<FT_UShort>(languageId)) {
            std::u16string units;
            for (FT_UInt b = 0; b + 1 < name.string_len; b += 2) {
                units.push_back(static_cast<char16_t>((name.string[b] << 8) | name.string[b + 1]));
            }
            return String(units);
        }
    }
    return String();
}

int32_t FreeTypeFace::getFontFileType(const String& path) {
    const std::string text = path.toUtf8();
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos || text.size() - dot - 1 != kExtensionLength) {
        return kTypeNone;
    }
    std::string extension = text.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "ttf") {
        return kTypeTrueType;
    }
    if (extension == "otf") {
        return kTypeOpenType;
    }
    if (extension == "ttc") {
        return kTypeCollection;
    }
    return kTypeNone;
}

int32_t FreeTypeFace::getFaceCountOf(FT_LibraryRec_* library, const uint8_t* bytes, int32_t size) {
    FreeTypeFace counter;
    if (!counter.openWith(library, bytes, size, kCountFacesIndex)) {
        return -1;
    }
    return counter.getFaceCount();
}

bool FreeTypeFace::collectFaceNames(FT_LibraryRec_* library, const uint8_t* bytes, int32_t size,
                                    std::vector<String>& names, bool firstOnly) {
    const int32_t count = getFaceCountOf(library, bytes, size);
    if (count < 1) {
        return false;
    }
    for (int32_t i = 0;; ++i) {
        FreeTypeFace face;
        if (!face.openWith(library, bytes, size, i)) {
            return false;
        }
        names.push_back(face.getPostScriptName());
        if (firstOnly || i + 1 >= count) {
            return true;
        }
    }
}

bool FreeTypeFace::readFaceNames(FT_LibraryRec_* library, const File& file, std::vector<String>& names,
                                 bool firstOnly) {
    std::vector<uint8_t> bytes;
    try {
        const int64_t length = file.getLength();
        // FreeType takes the size as a long, the callers as an int.
        if (length <= 0 || length > INT32_MAX) {
            return false;
        }
        bytes.resize(static_cast<size_t>(length));
        FileInputStream in(file);
        int32_t got = 0;
        while (got < static_cast<int32_t>(length)) {
            const int32_t n = in.read(bytes.data(), got, static_cast<int32_t>(length) - got);
            if (n <= 0) {
                return false;
            }
            got += n;
        }
        in.close();
    } catch (const Exception&) {
        return false;
    }
    return collectFaceNames(library, bytes.data(), static_cast<int32_t>(bytes.size()), names, firstOnly);
}

bool FreeTypeFace::isFontFile(FT_LibraryRec_* library, const File& file) {
    try {
        if (!file.exists() || file.isDirectory() || getFontFileType(file.toString()) == kTypeNone) {
            return false;
        }
    } catch (const Exception&) {
        return false;
    }
    std::vector<String> names;
    return readFaceNames(library, file, names, false) && !names.empty();
}

}  // namespace brelo
