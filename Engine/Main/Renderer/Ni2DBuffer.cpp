/*
 * Joins a pixel size to an optional renderer data object, which answers for the pixel format and
 * multisample preference. The data can be given at creation or set later. Both copy calls are
 * passed to the current renderer and need data on source and destination alike.
 */
#include "Ni2DBuffer.h"

#include "NiDebugLines.h"
#include "NiRenderer.h"
#include "NiTArray.h"

Ni2DBuffer::RendererData::~RendererData() = default;

Ni2DBuffer::~Ni2DBuffer() = default;

Ni2DBuffer* Ni2DBuffer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    Ni2DBuffer* pkBuffer = new Ni2DBuffer;
    pkBuffer->SetSize(uiWidth, uiHeight);
    return pkBuffer;
}

Ni2DBuffer* Ni2DBuffer::Create(std::uint32_t uiWidth, std::uint32_t uiHeight, RendererData* pkData)
{
    // Data without a pixel format is refused and no buffer is made. CreateWithData makes no such
    // check.
    if (!pkData || !pkData->GetPixelFormat())
        return nullptr;
    return CreateWithData(uiWidth, uiHeight, pkData);
}

Ni2DBuffer* Ni2DBuffer::CreateWithData(std::uint32_t uiWidth, std::uint32_t uiHeight, RendererData* pkData)
{
    Ni2DBuffer* pkBuffer = Create(uiWidth, uiHeight);
    pkBuffer->m_spRendererData = pkData;
    return pkBuffer;
}

void Ni2DBuffer::SetRendererData(RendererData* pkData)
{
    m_spRendererData = pkData;
}

const NiTexelFormat* Ni2DBuffer::GetPixelFormat() const
{
    return m_spRendererData ? m_spRendererData->GetPixelFormat() : nullptr;
}

std::uint32_t Ni2DBuffer::GetMSAAPref() const
{
    // Without renderer data the preference reads as 0.
    return m_spRendererData ? m_spRendererData->GetMSAAPref() : 0;
}

bool Ni2DBuffer::FastCopy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect, std::uint32_t uiDestX,
                          std::uint32_t uiDestY)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Fails early unless a renderer exists and both buffers have data; the rectangle and position
    // go to the renderer as given.
    if (!pkRenderer || !m_spRendererData || !pkDest || !pkDest->m_spRendererData)
        return false;
    return pkRenderer->FastCopy(this, pkDest, pkSrcRect, uiDestX, uiDestY);
}

bool Ni2DBuffer::Copy(Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect, const NiPixelRect* pkDestRect,
                      std::uint32_t uiFilter)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !m_spRendererData || !pkDest || !pkDest->m_spRendererData)
        return false;
    return pkRenderer->Copy(this, pkDest, pkSrcRect, pkDestRect, uiFilter);
}

// Creates nothing: both arguments are unused, and the result tells whether data is already
// attached.
bool Ni2DBuffer::CreateRendererData(const NiTexelFormat*, std::uint32_t)
{
    return m_spRendererData != nullptr;
}

void Ni2DBuffer::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("Ni2DBuffer"));
}
