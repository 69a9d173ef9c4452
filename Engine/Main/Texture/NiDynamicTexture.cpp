/*
 * Makes a texture of a given size and has the current renderer build its device data, handing the
 * texture out only if that succeeds.
 */
#include "NiDynamicTexture.h"

#include "NiRenderer.h"

NiDynamicTexture::~NiDynamicTexture() = default;

NiDynamicTexture* NiDynamicTexture::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, const FormatPrefs& kPrefs,
                                           bool bTiled)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || uiWidth == 0 || uiHeight == 0)
        return nullptr;
    auto* pkTexture = new NiDynamicTexture;
    // The fields are set before the renderer call, which is given only the texture.
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_uiWidth = uiWidth;
    pkTexture->m_uiHeight = uiHeight;
    pkTexture->m_bTiled = bTiled;
    if (!pkRenderer->CreateDynamicTextureRendererData(pkTexture))
    {
        // If the failed attempt left a reference, deleting here would leave its holder with a
        // dangling pointer.
        if (pkTexture->GetRefCount() == 0)
            delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}
