// NiRenderTargetGroup: the buffers one render pass writes together.
//
// Up to four colour buffers (the usable count is fixed at creation) plus an optional depth/stencil buffer, all
// shared by reference. The group owns the renderer's data object for it; attaching a buffer deletes that data,
// and the renderer rebuilds it the next time the group is used. Main-thread use; creation answers null instead
// of building a partial group.
#pragma once

#include "Ni2DBuffer.h"
#include "NiDepthStencilBuffer.h"
#include "NiObject.h"

#include <cstdint>

class NiRenderer;
class NiTexelFormat;

// Final, so that the renderer's per-frame reads of the buffers below compile to plain loads.
class NiRenderTargetGroup final : public NiObject
{
    NiDeclareTypeRecord(NiRenderTargetGroup, NiObject)

public:
    // The most colour buffers a group can hold.
    static constexpr std::uint32_t MAX_RENDER_TARGETS = 4;

    // The renderer's object for one group; the group owns it and deletes it through the virtual destructor.
    class RendererData
    {
    public:
        RendererData() = default;
        virtual ~RendererData();

        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;
    };

    ~NiRenderTargetGroup() override;

    // An empty group for that many buffers; null without a renderer or when the count exceeds the renderer's
    // limit or MAX_RENDER_TARGETS.
    static NiRenderTargetGroup* Create(std::uint32_t uiBufferCount, NiRenderer* pkRenderer);
    // A group of one buffer with an optional depth buffer; null when buffer or renderer is null or the renderer
    // allows no buffers.
    static NiRenderTargetGroup* Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer, NiDepthStencilBuffer* pkDSBuffer);
    // A group of one buffer sharing the renderer's default depth buffer when asked and compatible, else with a
    // new compatible depth buffer when asked, else without one.
    static NiRenderTargetGroup* Create(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer, bool bUseDefaultDepthStencil,
                                       bool bCreateDepthStencil = false);

    virtual std::uint32_t GetWidth(std::uint32_t uiIndex) const;
    virtual std::uint32_t GetHeight(std::uint32_t uiIndex) const;
    virtual std::uint32_t GetDepthStencilWidth() const;
    virtual std::uint32_t GetDepthStencilHeight() const;
    virtual const NiTexelFormat* GetPixelFormat(std::uint32_t uiIndex) const;
    virtual const NiTexelFormat* GetDepthStencilPixelFormat() const;
    virtual std::uint32_t GetBufferCount() const { return m_uiNumBuffers; }
    // Deletes the renderer data first; false when the index is at or above the buffer count.
    virtual bool AttachBuffer(Ni2DBuffer* pkBuffer, std::uint32_t uiIndex);
    // Deletes the renderer data and replaces the depth buffer.
    virtual bool AttachDepthStencilBuffer(NiDepthStencilBuffer* pkDSBuffer);
    // Null for an index at or above MAX_RENDER_TARGETS.
    virtual Ni2DBuffer* GetBuffer(std::uint32_t uiIndex) const
    {
        return uiIndex < MAX_RENDER_TARGETS ? m_aspBuffers[uiIndex].Get() : nullptr;
    }
    virtual NiDepthStencilBuffer* GetDepthStencilBuffer() const;
    virtual RendererData* GetRendererData() const;
    // Deletes the previous data and keeps the new one (owned by the group).
    virtual void SetRendererData(RendererData* pkData);
    virtual Ni2DBuffer::RendererData* GetBufferRendererData(std::uint32_t uiIndex) const
    {
        const Ni2DBuffer* pkBuffer = GetBuffer(uiIndex);
        return pkBuffer ? pkBuffer->GetRendererData() : nullptr;
    }
    virtual Ni2DBuffer::RendererData* GetDepthStencilBufferRendererData() const
    {
        return m_spDepthStencilBuffer ? m_spDepthStencilBuffer->GetRendererData() : nullptr;
    }

    // The current renderer's ValidateRenderTargetGroup; false without a renderer.
    bool IsValid();

    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

protected:
    NiRenderTargetGroup() = default;

    NiRefPtr<Ni2DBuffer> m_aspBuffers[MAX_RENDER_TARGETS];
    std::uint32_t m_uiNumBuffers = 0;
    NiRefPtr<NiDepthStencilBuffer> m_spDepthStencilBuffer;
    RendererData* m_pkRendererData = nullptr;
};

typedef NiRefPtr<NiRenderTargetGroup> NiRenderTargetGroupPtr;
