#include "compat/text/CanvasFontSet.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <mutex>
#include <optional>

#include "compat/text/FontListing.h"
#include "compat/winrt/HresultError.h"

namespace {

std::mutex overrideMutex;
std::optional<std::vector<Microsoft::Graphics::Canvas::Text::CanvasFontFaceDescription>> systemOverride;
std::atomic<int64_t> systemListCount{0};

// The platform's error for a file that is no font.
constexpr HRESULT kNotAFontError = static_cast<HRESULT>(0x88985000);

}  // namespace

namespace Microsoft::Graphics::Canvas::Text {

std::shared_ptr<CanvasFontSet> CanvasFontSet::GetSystemFontSet() {
    ++systemListCount;
    {
        std::lock_guard<std::mutex> guard(overrideMutex);
        if (systemOverride) {
            std::vector<std::shared_ptr<CanvasFontFace>> faces;
            for (const auto& description : *systemOverride) {
                faces.push_back(std::make_shared<CanvasFontFace>(description));
            }
            return std::make_shared<CanvasFontSet>(std::move(faces));
        }
    }
    return std::make_shared<CanvasFontSet>(compat::text::listInstalledFaces());
}

std::shared_ptr<CanvasFontSet> CanvasFontSet::FromFile(const std::string& path) {
    std::vector<std::shared_ptr<CanvasFontFace>> faces;
    compat::text::ensureFontconfig();
    int count = 0;
    for (int index = 0; index == 0 || index < count; ++index) {
        FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &count);
        if (pattern == nullptr) {
            break;
        }
        faces.push_back(std::make_shared<CanvasFontFace>(compat::text::describeFontPattern(pattern)));
        FcPatternDestroy(pattern);
    }
    if (faces.empty()) {
        throw winrt::hresult_error(kNotAFontError, u"The file is not a font.");
    }
    return std::make_shared<CanvasFontSet>(std::move(faces));
}

std::shared_ptr<CanvasFontSet> CanvasFontSet::GetMatchingFonts(const CanvasFontProperty& property) const {
    std::vector<std::shared_ptr<CanvasFontFace>> matching;
    for (const auto& face : faces) {
        if (property.identifier == CanvasFontPropertyIdentifier::PostscriptName) {
            std::u16string name = face->FilePath().empty() ? compat::text::localizedName(face->GetInformationalStrings(
                                                                  CanvasFontInformation::PostscriptName))
                                                            : face->ListedPostScriptName();
            if (name == property.value) {
                matching.push_back(face);
            }
        }
    }
    return std::make_shared<CanvasFontSet>(std::move(matching));
}

}  // namespace Microsoft::Graphics::Canvas::Text

namespace compat::text {

void setSystemFontSetOverride(std::vector<Microsoft::Graphics::Canvas::Text::CanvasFontFaceDescription> faces) {
    std::lock_guard<std::mutex> guard(overrideMutex);
    systemOverride = std::move(faces);
}

void clearSystemFontSetOverride() {
    std::lock_guard<std::mutex> guard(overrideMutex);
    systemOverride.reset();
}

int64_t getSystemFontSetListCount() { return systemListCount.load(); }

}  // namespace compat::text
