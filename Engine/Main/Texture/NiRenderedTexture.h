// NiRenderedTexture: a render target that can also be sampled as a texture.
//
// The texture owns (by reference) the 2D buffer that is rendered into; the renderer attaches the device surface
// as the texture's renderer data. Created only through Create, which refuses sizes the renderer cannot hold.
// Main thread. Failure: Create answers null.
#pragma once

#include "NiRefPtr.h"
#include "NiTexture.h"

#include <cstdint>

class Ni2DBuffer;
class NiRenderer;

class NiRenderedTexture : public NiTexture
{
    NiDeclareTypeRecord(NiRenderedTexture, NiTexture)

public:
    ~NiRenderedTexture() override;

    // A rendered texture of that size with a new buffer and the renderer's data; null without a renderer, for a
    // size that is not a power of two on a renderer without non-power-of-two textures, or when the renderer
    // cannot create its data. The hint is kept for the renderer (GetRendererHint). No references yet.
    static NiRenderedTexture* Create(std::uint32_t uiWidth, std::uint32_t uiHeight, NiRenderer* pkRenderer,
                                     const FormatPrefs& kPrefs = FormatPrefs(), std::uint32_t uiRendererHint = 0);

    std::uint32_t GetWidth() const override;
    std::uint32_t GetHeight() const override;
    Ni2DBuffer* GetBuffer() const;
    std::uint32_t GetRendererHint() const { return m_uiRendererHint; }

    // True for 1, 2, 4, 8 ...; false for 0.
    static bool IsPowerOfTwo(std::uint32_t uiValue) { return uiValue != 0 && (uiValue & (uiValue - 1)) == 0; }

protected:
    NiRenderedTexture();
    // The size check shared with the cube form.
    static bool RendererHoldsSize(const NiRenderer* pkRenderer, std::uint32_t uiWidth, std::uint32_t uiHeight);

    NiRefPtr<Ni2DBuffer> m_spBuffer;
    std::uint32_t m_uiRendererHint;
};
