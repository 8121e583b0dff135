#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/LayerComposeShader.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/image/Color.h"

namespace brelo {

struct BoxTexture;
class Texture;

// Composes one layer onto a destination with one of the blend modes, optionally merging
// the stroke in progress into it first and limiting it by a selection. Every key is its
// own program, generated from the key's bits.
class ComposeShader : public LayerComposeShader {
public:
    // Uniform indices of the location table.
    enum Uniform : int32_t {
        kTextureCurrentRaw = 0,
        kTextureCurrentPos = 1,
        kTextureCurrentImg = 2,
        kTextureCurrentRawSize = 3,
        kTextureCurrentPosSize = 4,
        kTextureCurrentImgSize = 5,
        kTextureCurrentBlockSize = 6,
        kTextureCurrentBlockWidthCount = 7,
        kTextureDrawing = 8,
        kTextureDst = 9,
        kTextureSelRaw = 10,
        kTextureSelPos = 11,
        kTextureSelImg = 12,
        kTextureSelRawSize = 13,
        kTextureSelPosSize = 14,
        kTextureSelImgSize = 15,
        kTextureSelBlockSize = 16,
        kTextureSelBlockWidthCount = 17,
        kColor = 18,
        kSubColor = 19,
        kColorDrawing = 20,
        kPatternSize = 21,
        kTexturePat = 22,
        kTextureTemp = 23,
        kDstAlpha = 24,
        kTexDstPos = 25,
        kTexDstSize = 26,
    };
    static constexpr int32_t kFirstTextureUnit = 2;

    explicit ComposeShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override;
    virtual void writeFragmentComposition(std::string& out) const;
    // Global declarations a subclass's composition reads; written before main.
    virtual void writeFragmentDeclarations(std::string& out) const;
    virtual bool isDestinationTextureUsed() const;
    virtual void prepareVariables(const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                                  const BoxTexture& current, const Vector* currentTexCoords,
                                  const BoxTexture* selection, const Vector* selectionTexCoords, Texture* drawing,
                                  const Vector* drawingTexCoords, const Color& drawingColor, Texture* temporary,
                                  const Vector* temporaryTexCoords, const Color& color, const Color& subColor,
                                  float destinationAlpha, int32_t firstTextureUnit, BlendConfiguration& blend,
                                  std::vector<TextureBindInfo>& textures, std::vector<VertexAttribute>& attributes,
                                  UniformVariableMap& uniforms);
    void drawArrays(int32_t mode, const Vector* positions, const BoxTexture& current, const Vector* currentTexCoords,
                    int32_t count, const Color& color, const Color& subColor, Texture* destination,
                    const Vector* destinationTexCoords, Texture* drawing, const Vector* drawingTexCoords,
                    const Color& drawingColor, const BoxTexture* selection, const Vector* selectionTexCoords,
                    Texture* temporary, const Vector* temporaryTexCoords, float destinationAlpha) override;
    virtual void setPatternPosition(const float position[2]);

    // Sets the compressed bits of key from the box textures a draw will use.
    static ShaderId setBoxTextureBits(const ShaderId& key, const BoxTexture& current, const BoxTexture* selection);
    // Whether this class can build the key: pattern keys are drawn by a program that joins
    // the system separately.
    static bool isSupportedKey(const ShaderId& key);

    // On by default. Off, every draw goes through the key's own program, which computes the
    // same pixels as the lean forms; it is there to compare the two.
    void setLeanFormsEnabled(bool enabled) { leanFormsEnabled = enabled; }

protected:
    std::string buildVertexShader() const;
    std::string buildFragmentShader() const;
    bool hasDrawing() const;
    bool isSelectionUsed() const;
    // Composes a water-colour source: blend type t, with modeKey's selection and alpha lock.
    void writeTemporaryComposition(std::string& out, int32_t t, uint64_t modeKey) const;
    uint64_t key() const { return getShaderId().getValue(); }
    // Samplers on two units from firstUnit and the block layout, from uniform firstIndex on.
    void setCompressedUniforms(const BoxTexture& box, int32_t firstIndex, int32_t firstUnit,
                               UniformVariableMap& uniforms) const;

private:
    // What a draw lets a program of the same key leave out of every fragment. Layer
    // composition passes one coordinate array for all its textures, and often a white
    // colour: the key's own program would interpolate a second varying and multiply by one
    // for nothing. The lean forms live beside the key's program, not in the key, whose bits
    // are fixed and shared with other programs.
    enum LeanForm : int32_t {
        // The destination is sampled at the current texture's coordinates: one varying less.
        kSharedCoordinates = 1,
        // u_color is white and u_dstAlpha, where read, is 1: no multiplies by them.
        kNeutralFactors = 2,
        kLeanFormCount = 4,
    };

    ComposeShader(const ShaderId& id, int32_t leanForm);
    int32_t chooseLeanForm(const Vector* currentTexCoords, const Vector* destinationTexCoords, int32_t count,
                           const Color& color, float destinationAlpha) const;
    // The program that draws in the given form; built on first use like the key's own.
    ComposeShader* getLeanForm(int32_t form);
    bool hasDestinationCoordinates() const;
    const char* destinationCoordinateName() const;

    int32_t leanForm = 0;
    bool leanFormsEnabled = true;
    // Indexed by form - 1: the key's own program is this object's.
    std::unique_ptr<ComposeShader> leanForms[kLeanFormCount - 1];
};

}  // namespace brelo
