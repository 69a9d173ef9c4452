// NiDepthStencilBuffer: a 2D buffer whose surface has a depth/stencil format.
//
// Created only with a pixel format of kind TK_DEPTH; its renderer data is made by the current renderer
// (CreateDepthStencilRendererData). A depth buffer may be shared by several render target groups. Main-thread
// use; creation answers null instead of building a partial buffer.
#pragma once

#include "Ni2DBuffer.h"

class NiRenderer;

class NiDepthStencilBuffer : public Ni2DBuffer
{
    NiDeclareTypeRecord(NiDepthStencilBuffer, Ni2DBuffer)

public:
    ~NiDepthStencilBuffer() override;

    // A depth buffer of that size with renderer data for the format; null when the format is not a depth format
    // or the renderer data cannot be created.
    static NiDepthStencilBuffer* Create(std::uint32_t uiWidth, std::uint32_t uiHeight, NiRenderer* pkRenderer,
                                        const NiTexelFormat* pkFormat, std::uint32_t uiMultisample);
    // A depth buffer matching the buffer's size and multisample setting in the renderer's closest depth/stencil
    // format (32 depth and 8 stencil bits wanted); null when either argument is null or creation fails.
    static NiDepthStencilBuffer* CreateCompatible(Ni2DBuffer* pkBuffer, NiRenderer* pkRenderer);
    // A depth buffer of that size around renderer data that already holds its surface (the device's own depth
    // buffer); null when the data is null.
    static NiDepthStencilBuffer* CreateWithData(std::uint32_t uiWidth, std::uint32_t uiHeight, RendererData* pkData);

    // True when data is present; otherwise true without a current renderer, else the renderer's
    // CreateDepthStencilRendererData for this buffer.
    bool CreateRendererData(const NiTexelFormat* pkPixelFormat, std::uint32_t uiMultisample) override;

protected:
    NiDepthStencilBuffer() = default;
};

typedef NiRefPtr<NiDepthStencilBuffer> NiDepthStencilBufferPtr;
