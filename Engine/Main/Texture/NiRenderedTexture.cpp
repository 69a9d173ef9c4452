/*
 * Creates a 2D texture the renderer can draw into, after checking the size against the renderer's
 * capability flags. The buffer is made first and the renderer then attaches its data to the
 * filled-in object. Width and height are read from that buffer and not stored a second time.
 */
#include "NiRenderedTexture.h"

#include "Ni2DBuffer.h"
#include "NiRenderer.h"

NiRenderedTexture::NiRenderedTexture() : m_uiRendererHint(0) {}

NiRenderedTexture::~NiRenderedTexture() = default;

bool NiRenderedTexture::RendererHoldsSize(const NiRenderer* pkRenderer, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    if (!pkRenderer)
        return false;
    if (IsPowerOfTwo(uiWidth) && IsPowerOfTwo(uiHeight))
        return true;
    // Either flag is enough: 256 x 128 has already passed above, while 300 x 200 passes only if
    // one of the two is set.
    return (pkRenderer->GetFlags() & (NiRenderer::CAPS_NONPOW2_TEXT | NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT)) != 0;
}

NiRenderedTexture* NiRenderedTexture::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, NiRenderer* pkRenderer,
                                             const FormatPrefs& kPrefs, std::uint32_t uiRendererHint)
{
    if (!RendererHoldsSize(pkRenderer, uiWidth, uiHeight))
        return nullptr;
    auto* pkTexture = new NiRenderedTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_uiRendererHint = uiRendererHint;
    pkTexture->m_spBuffer = Ni2DBuffer::Create(uiWidth, uiHeight);
    // The || skips the renderer call when no buffer was made, so the renderer is not handed a
    // texture without one.
    if (!pkTexture->m_spBuffer || !pkRenderer->CreateRenderedTextureRendererData(pkTexture))
    {
        // Nobody holds the new texture unless the renderer kept a reference while failing.
        if (pkTexture->GetRefCount() == 0)
            delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

std::uint32_t NiRenderedTexture::GetWidth() const
{
    return m_spBuffer ? m_spBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderedTexture::GetHeight() const
{
    return m_spBuffer ? m_spBuffer->GetHeight() : 0;
}

Ni2DBuffer* NiRenderedTexture::GetBuffer() const
{
    return m_spBuffer;
}
