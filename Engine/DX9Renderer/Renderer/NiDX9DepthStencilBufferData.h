// NiDX9DepthStencilBufferData: the buffer data kinds whose surface is a depth-stencil surface.
//
// They bind as the device's depth-stencil surface (once per surface while it stays bound) and tell whether the
// format has depth and stencil bits. NiDX9Direct3DDepthStencilBufferData and
// NiDX9SwapChainDepthStencilBufferData are type records only. Main thread.
#pragma once

#include "NiDX92DBufferData.h"

class NiDX9DepthStencilBufferData : public NiDX92DBufferData
{
    NiDeclareTypeRecord(NiDX9DepthStencilBufferData, NiDX92DBufferData)

public:
    ~NiDX9DepthStencilBufferData() override;

    // False without a surface or when the device refuses; true without a call when it is bound already (answered
    // inline: a call through this class's type makes no virtual call).
    bool SetDepthStencilTarget(IDirect3DDevice9* pkDevice) final
    {
        if (m_pkSurface && pkDevice && GetBoundDepthStencil() == m_pkSurface)
            return true;
        return BindDepthStencil(pkDevice);
    }
    bool HasDepth() const { return m_bFormatHasDepth && m_pkSurface; }
    bool HasStencil() const { return m_bFormatHasStencil && m_pkSurface; }

protected:
    NiDX9DepthStencilBufferData() { m_bDepthStencilKind = true; }

private:
    // SetDepthStencilTarget when the surface is not bound yet.
    bool BindDepthStencil(IDirect3DDevice9* pkDevice);
};

class NiDX9Direct3DDepthStencilBufferData : public NiDX9DepthStencilBufferData
{
    NiDeclareTypeRecord(NiDX9Direct3DDepthStencilBufferData, NiDX9DepthStencilBufferData)

protected:
    NiDX9Direct3DDepthStencilBufferData() = default;
};

class NiDX9SwapChainDepthStencilBufferData : public NiDX9DepthStencilBufferData
{
    NiDeclareTypeRecord(NiDX9SwapChainDepthStencilBufferData, NiDX9DepthStencilBufferData)

protected:
    NiDX9SwapChainDepthStencilBufferData() = default;
};
