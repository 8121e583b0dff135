#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/Control.h"

namespace Microsoft::Graphics::Canvas {
class CanvasDevice;
struct CanvasColor;
namespace Text {
class CanvasFontFace;
class CanvasFontSet;
class CanvasTextFormat;
}  // namespace Text
}  // namespace Microsoft::Graphics::Canvas

namespace brelo {

enum class GenericFontFamily : int32_t {
    Default = 0,
    Monospace = 1,
    SansSerif = 2,
    Serif = 3,
};

enum class FontStyle : int32_t {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    BoldItalic = 3,
};

// One registered font face of the catalogue, owned by its family's record.
struct FontFaceRecord {
    static constexpr int32_t kNormalStretch = 5;
    static constexpr int32_t kNormalStyle = 0;
    static constexpr uint16_t kNormalWeight = 400;

    String postScriptName;
    String familyName;
    String faceName;
    String win32FamilyName;
    String win32SubfamilyName;
    String displayFallbackName;
    int32_t stretch = kNormalStretch;
    int32_t style = kNormalStyle;
    uint16_t weight = kNormalWeight;
    std::unordered_map<String, String> fullNames;
    GenericFontFamily genericFamily = GenericFontFamily::Default;
    FontStyle styleClass = FontStyle::Normal;
    std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace> face;
};

// One font family of the catalogue, owned by the family table.
struct FontFamilyRecord {
    String name;
    bool isCustom = false;
    bool isLoaded = false;
    int32_t faceCount = 0;
    std::vector<std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace>> pendingFaces;
    std::unordered_map<String, std::unique_ptr<FontFaceRecord>> faces;
};

// The base of every control that shows text: the shared text style, the emoji fact of the
// text, the vocabulary of generic font names, and, as static services usable from any
// thread, the font catalogue and text measurement over the platform's text services.
class TextControlBase : public Control {
public:
    static constexpr int32_t kHorizontalAlignmentLeft = 0;
    static constexpr int32_t kHorizontalAlignmentCenter = 1;
    static constexpr int32_t kHorizontalAlignmentRight = 2;
    static constexpr int32_t kVerticalAlignmentTop = 0;
    static constexpr int32_t kVerticalAlignmentMiddle = 1;
    static constexpr int32_t kVerticalAlignmentBottom = 2;
    static constexpr int32_t kLabelTypeNormal = 0;
    static constexpr int32_t kLabelTypeSmall = 1;
    static constexpr int32_t kLabelTypeLineBreak = 2;
    static constexpr int32_t kLabelTypeTruncateHead = 3;
    static constexpr int32_t kLabelTypeTruncateMiddle = 4;
    static constexpr int32_t kLabelTypeTruncateTail = 5;
    static constexpr float kDefaultLineSpacing = 2.0f;
    static constexpr float kDefaultFontSize = 16.0f;
    static constexpr float kSmallestFittingFontSize = 2.0f;
    static constexpr uint32_t kFlagTextColorInTexture = 0x10000;
    static constexpr uint32_t kFlagContainsEmoji = 0x200000;
    static constexpr int32_t kLayoutDirectionRightToLeft = 1;
    static constexpr uint64_t kErrorTextMeasurement = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorPlatformLookup = 0x4001001000000000ULL;
    static constexpr uint64_t kErrorUnknownPostScriptName = 0x2001001300000000ULL;

    using FontSetProvider = std::function<std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontSet>(
        const std::shared_ptr<Microsoft::Graphics::Canvas::CanvasDevice>&, const String&)>;
    using TextFormatFactory = std::function<std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasTextFormat>(
        const std::shared_ptr<Microsoft::Graphics::Canvas::CanvasDevice>&, const String& fontName,
        const String& familyName, float size, uint16_t weight, int32_t style, int32_t stretch)>;
    using FontNameAlias = std::function<String(const String&)>;
    using MeasureFunction = std::function<Vector(const String&)>;

    TextControlBase();
    explicit TextControlBase(int32_t id);
    TextControlBase(float x, float y, float width, float height);
    ~TextControlBase() override;

    void setText(String value) override;

    virtual Color getTextColor() const { return textColor; }
    virtual void setTextColor(const Color& color);
    virtual String getFontName() const { return fontName; }
    virtual void setFontName(const String& name);
    virtual float getFontSize() const { return fontSize; }
    virtual void setFontSize(float size);
    virtual int getHorizontalAlignment() const { return horizontalAlignment; }
    virtual void setHorizontalAlignment(int alignment) { horizontalAlignment = alignment; }
    virtual int getVerticalAlignment() const { return verticalAlignment; }
    virtual void setVerticalAlignment(int alignment) { verticalAlignment = alignment; }
    virtual int getLabelType() const { return labelType; }
    virtual void setLabelType(int type) { labelType = type; }
    virtual float getActualFontSize() const { return actualFontSize; }
    virtual float getLineSpacing() const { return lineSpacing; }
    virtual void setLineSpacing(float spacing);
    virtual bool isTextColorInTexture() const { return hasFlag(kFlagTextColorInTexture); }
    virtual void setIsTextColorInTexture(bool value) { setFlag(kFlagTextColorInTexture, value); }
    virtual bool isAutoMirroring() const { return autoMirroring; }
    virtual void setIsAutoMirroring(bool value) { autoMirroring = value; }

    int getDrawingHorizontalAlignment() const;
    bool containsEmoji() const { return hasFlag(kFlagContainsEmoji); }

    // Generic font names.
    static String getDefaultFontName();
    static String getDefaultBoldFontName();
    static String getDefaultItalicFontName();
    static String getDefaultBoldItalicFontName();
    static bool isGenericFontName(const String& name);
    static bool parseGenericFontName(const String& name, GenericFontFamily& family, FontStyle& style);
    static String getGenericFontName(int family, int style);
    static String getGenericFontDisplayName(const String& name);
    static bool isRightToLeftText(const String& text);
    static float getFittingFontSize(const String& text, const String& fontName, const Vector& maxSize, float size,
                                    float lineSpacing);

    // Font catalogue.
    static FontFaceRecord* findFont(const String& fontName);
    static FontFaceRecord* findFontByPostScriptName(const String& name, bool nullIfMissing);
    static FontFaceRecord* resolveGenericFont(const String& genericName);
    static void getAllFontNames(std::vector<String>& out);
    static void getFontNamesOfFamily(const String& familyName, std::vector<String>& out);
    static bool getFontStyle(const String& fontName, int& genericFamily, int& styleClass);
    static String getFontDisplayName(const String& fontName);
    static String getWin32FamilyName(const String& fontName);
    static String resolveFontName(const String& fontName);
    static void removeFontFamily(const String& postScriptName);
    static String getFontLanguageTag();
    static void setFontSetProvider(FontSetProvider provider);
    static void setTextFormatFactory(TextFormatFactory factory);
    static void setFontNameAlias(FontNameAlias alias);

    // Text measurement.
    static Vector getTextDrawingSize(const String& text, const String& fontName, float fontSize, float lineSpacing);
    static std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasTextFormat> createTextFormat(
        const String& fontName, float pixelSize);
    static std::shared_ptr<Microsoft::Graphics::Canvas::CanvasDevice> getSharedCanvasDevice();
    static std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace> getFontFace(const String& fontName);
    static std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace> findFontFace(const String& fontName);
    static void getFontMetrics(const String& fontName, float size, float* ascent, float* descent, float* lineGap,
                               float* lineHeight, float* lowercaseHeight, float* capHeight);
    static float getLineHeight(const Microsoft::Graphics::Canvas::Text::CanvasFontFace* face);
    static std::vector<String> splitIntoBreakSegments(const String& text);
    static std::vector<String> wrapSegments(const String& text, float maxWidth, const MeasureFunction& measure);
    static int toTextDirection(int rightToLeft) { return rightToLeft == 1 ? 1 : 0; }
    static Microsoft::Graphics::Canvas::CanvasColor toPlatformColor(const Color& color);
    static float getDefaultFontSize() { return kDefaultFontSize; }
    static void initializeTextServices();
    static void terminateTextServices();

protected:
    static void classifyFontFace(FontFaceRecord& record);
    static void refreshFontCatalogue();
    static void loadFontFamily(const std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontSet>& fontSet,
                               const String& familyName);

    // Written by the drawing of subclasses and by the label texture generators.
    float actualFontSize = 0.0f;

private:
    static FontFaceRecord* resolveFontOrDefault(const String& fontName);
    static void discardFontFamily(const String& familyName);

    Color textColor{0, 0, 0, 255};
    String fontName;
    float fontSize = 0.0f;
    int horizontalAlignment = kHorizontalAlignmentLeft;
    int verticalAlignment = kVerticalAlignmentMiddle;
    int labelType = kLabelTypeNormal;
    float lineSpacing = kDefaultLineSpacing;
    bool autoMirroring = true;
};

}  // namespace brelo
