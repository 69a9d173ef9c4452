/*
 * Builds depth/stencil buffers along three paths. Create checks the format, then has the current
 * renderer make the surface through CreateRendererData. CreateCompatible takes size and
 * multisample setting from another buffer, asks the renderer for a format and ends in Create.
 * CreateWithData wraps a surface that already exists and skips both steps.
 */
#include "NiDepthStencilBuffer.h"

#include "NiRenderer.h"
#include "NiTexelFormat.h"

NiDepthStencilBuffer::~NiDepthStencilBuffer() = default;

NiDepthStencilBuffer* NiDepthStencilBuffer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                   NiRenderer* pkRenderer, const NiTexelFormat* pkFormat,
                                                   std::uint32_t uiMultisample)
{
    if (!pkFormat || pkFormat->GetKind() != NiTexelFormat::TK_DEPTH)
        return nullptr;

    NiDepthStencilBuffer* pkBuffer = new NiDepthStencilBuffer;
    pkBuffer->SetSize(uiWidth, uiHeight);
    if (!pkBuffer->CreateRendererData(pkFormat, uiMultisample))
    {
        delete pkBuffer;
        return nullptr;
    }
    return pkBuffer;
}

NiDepthStencilBuffer* NiDepthStencilBuffer::CreateCompatible(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer)
{
    if (!pkBuffer || !pkRenderer)
        return nullptr;
    // The renderer may find no match; Create turns a null format into a null result.
    const NiTexelFormat* pkFormat = pkRenderer->FindClosestDepthStencilFormat(pkBuffer->GetPixelFormat());
    return Create(pkBuffer->GetWidth(), pkBuffer->GetHeight(), pkRenderer, pkFormat, pkBuffer->GetMSAAPref());
}

NiDepthStencilBuffer* NiDepthStencilBuffer::CreateWithData(std::uint32_t uiWidth, std::uint32_t uiHeight,
                                                           RendererData* pkData)
{
    if (!pkData)
        return nullptr;
    NiDepthStencilBuffer* pkBuffer = new NiDepthStencilBuffer;
    pkBuffer->SetSize(uiWidth, uiHeight);
    pkBuffer->SetRendererData(pkData);
    return pkBuffer;
}

bool NiDepthStencilBuffer::CreateRendererData(const NiTexelFormat* pkPixelFormat, std::uint32_t uiMultisample)
{
    // Data set earlier, as CreateWithData does, is kept whatever format and multisample setting
    // are passed, so a second call makes no second surface.
    if (m_spRendererData)
        return true;
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer)
        return true;
    return pkRenderer->CreateDepthStencilRendererData(this, pkPixelFormat, uiMultisample);
}
