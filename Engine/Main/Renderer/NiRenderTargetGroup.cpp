/*
 * Assembles the colour buffers and the depth buffer of one pass and ties the renderer's data
 * object to that set. The single-buffer Create overloads end in the counted one and then attach.
 * Both attach methods drop the renderer data first, so data made for the old set does not survive
 * a change. The size and format getters read through to the attached buffers and answer 0 or null
 * for an empty slot.
 */
#include "NiRenderTargetGroup.h"

#include "NiDebugLines.h"
#include "NiRenderer.h"
#include "NiTArray.h"

NiRenderTargetGroup::RendererData::~RendererData() = default;

// The renderer data goes first, while the group's references still keep the buffers alive for its
// destructor. The colour buffers are then released from slot 3 down to slot 0.
NiRenderTargetGroup::~NiRenderTargetGroup()
{
    SetRendererData(nullptr);
    m_spDepthStencilBuffer = nullptr;
    for (std::uint32_t i = MAX_RENDER_TARGETS; i > 0; i--)
        m_aspBuffers[i - 1] = nullptr;
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(std::uint32_t uiBufferCount, NiRenderer* pkRenderer)
{
    // Both limits apply: if the renderer allows 8, a count of 5 is still refused, because
    // m_aspBuffers has four slots.
    if (!pkRenderer || uiBufferCount > pkRenderer->GetMaxBuffersPerRenderTargetGroup() ||
        uiBufferCount > MAX_RENDER_TARGETS)
        return nullptr;
    NiRenderTargetGroup* pkGroup = new NiRenderTargetGroup;
    pkGroup->m_uiNumBuffers = uiBufferCount;
    return pkGroup;
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer,
                                                 NiDepthStencilBuffer* pkDSBuffer)
{
    if (!pkBuffer || !pkRenderer || pkRenderer->GetMaxBuffersPerRenderTargetGroup() == 0)
        return nullptr;
    // Cannot be null here: the renderer is present and allows at least one buffer, so a count of 1
    // passes.
    NiRenderTargetGroup* pkGroup = Create(1, pkRenderer);
    pkGroup->AttachBuffer(pkBuffer, 0);
    if (pkDSBuffer)
        pkGroup->AttachDepthStencilBuffer(pkDSBuffer);
    return pkGroup;
}

NiRenderTargetGroup* NiRenderTargetGroup::Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer,
                                                 bool bUseDefaultDepthStencil, bool bCreateDepthStencil)
{
    if (!pkBuffer || !pkRenderer)
        return nullptr;

    // Holds a newly created depth buffer until the group takes its own reference; if the group is
    // refused, this one releases it.
    NiRefPtr<NiDepthStencilBuffer> spDSBuffer;
    NiDepthStencilBuffer* pkDefault = bUseDefaultDepthStencil ? pkRenderer->GetDefaultDepthStencilBuffer() : nullptr;
    if (pkDefault && pkRenderer->IsDepthBufferCompatible(pkBuffer, pkDefault))
        spDSBuffer = pkDefault;
    else if (bCreateDepthStencil)
        spDSBuffer = NiDepthStencilBuffer::CreateCompatible(pkBuffer, pkRenderer);

    return Create(pkBuffer, pkRenderer, spDSBuffer);
}

std::uint32_t NiRenderTargetGroup::GetWidth(std::uint32_t uiIndex) const
{
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderTargetGroup::GetHeight(std::uint32_t uiIndex) const
{
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetHeight() : 0;
}

std::uint32_t NiRenderTargetGroup::GetDepthStencilWidth() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetWidth() : 0;
}

std::uint32_t NiRenderTargetGroup::GetDepthStencilHeight() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetHeight() : 0;
}

const NiTexelFormat* NiRenderTargetGroup::GetPixelFormat(std::uint32_t uiIndex) const
{
    const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
    return pkBuffer ? pkBuffer->GetPixelFormat() : nullptr;
}

const NiTexelFormat* NiRenderTargetGroup::GetDepthStencilPixelFormat() const
{
    return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetPixelFormat() : nullptr;
}

bool NiRenderTargetGroup::AttachBuffer(Ni2DBuffer* pkBuffer, std::uint32_t uiIndex)
{
    SetRendererData(nullptr);
    if (uiIndex >= m_uiNumBuffers)
        return false;
    m_aspBuffers[uiIndex] = pkBuffer;
    return true;
}

bool NiRenderTargetGroup::AttachDepthStencilBuffer(NiDepthStencilBuffer* pkDSBuffer)
{
    SetRendererData(nullptr);
    m_spDepthStencilBuffer = pkDSBuffer;
    return true;
}

NiDepthStencilBuffer* NiRenderTargetGroup::GetDepthStencilBuffer() const
{
    return m_spDepthStencilBuffer;
}

NiRenderTargetGroup::RendererData* NiRenderTargetGroup::GetRendererData() const
{
    return m_pkRendererData;
}

void NiRenderTargetGroup::SetRendererData(RendererData* pkData)
{
    // Without this test, setting the data the group already has would delete it and keep a
    // dangling pointer.
    if (pkData == m_pkRendererData)
        return;
    delete m_pkRendererData;
    m_pkRendererData = pkData;
}

bool NiRenderTargetGroup::IsValid()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    return pkRenderer && pkRenderer->ValidateRenderTargetGroup(this);
}

void NiRenderTargetGroup::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiObject::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiRenderTargetGroup"));
}
