#pragma once

#include <memory>
#include <string>
#include <vector>

#include "compat/text/CanvasFontFace.h"

struct _FcPattern;

namespace compat::text {

// The listing of one fontconfig pattern as the platform describes a face.
Microsoft::Graphics::Canvas::Text::CanvasFontFaceDescription describeFontPattern(_FcPattern* pattern);
// Every scalable face fontconfig knows, in its order.
std::vector<std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace>> listInstalledFaces();
// The entry for "en-us", else "en", else the first; empty for no entries.
std::u16string localizedName(const Microsoft::Graphics::Canvas::Text::CanvasLocalizedNames& names);
std::u16string utf8ToUtf16(const std::string& text);
// Loads fontconfig's configuration once; it is released again when the process ends, so
// that leak checkers see none of it.
void ensureFontconfig();
// Keeps fontconfig's configuration at exit: a toolkit in the same process (GTK's text
// rendering) still references its caches then, and releasing them under it aborts.
void keepFontconfigAtExit();

}  // namespace compat::text
