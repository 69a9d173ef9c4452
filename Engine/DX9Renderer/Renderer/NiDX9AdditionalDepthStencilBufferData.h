// NiDX9AdditionalDepthStencilBufferData: a depth-stencil surface the renderer creates for a render-target group
// that needs a depth buffer of its own.
//
// Every such data is in a process-wide registry (a list under a re-entrant lock) from construction to
// destruction, so that a device reset can drop (ShutdownAll) and rebuild (RecreateAll) all of them. Creation,
// destruction and both walks hold the lock for their whole length, so they may run on different threads and a
// walk never sees a half-built or half-destroyed data.
#pragma once

#include <d3d9types.h>

#include "NiDX9DepthStencilBufferData.h"

class NiDepthStencilBuffer;
class NiTexelFormat;

class NiDX9AdditionalDepthStencilBufferData : public NiDX9DepthStencilBufferData
{
    NiDeclareTypeRecord(NiDX9AdditionalDepthStencilBufferData, NiDX9DepthStencilBufferData)

public:
    // A depth-stencil surface of the buffer's size in the format, becoming the buffer's renderer data. Null for
    // a null buffer or format, a format without a Direct3D equivalent, one the adapter refuses as a
    // depth-stencil surface, or a failed creation.
    static NiDX9AdditionalDepthStencilBufferData* Create(IDirect3DDevice9* pkDevice, NiDepthStencilBuffer* pkBuffer,
                                                         const NiTexelFormat* pkFormat);
    ~NiDX9AdditionalDepthStencilBufferData() override;

    // Creates the surface again in the stored format at the buffer's current size; false without a format.
    bool Recreate(IDirect3DDevice9* pkDevice) override;

    D3DFORMAT GetD3DFormat() const { return m_eFormat; }
    // Debug read-back for tests: sets the stored format.
    void SetD3DFormat(D3DFORMAT eFormat) { m_eFormat = eFormat; }

    // Shutdown, respectively Recreate, on every registered data.
    static void ShutdownAll();
    static void RecreateAll(IDirect3DDevice9* pkDevice);
    static std::uint32_t GetRegisteredCount();

protected:
    NiDX9AdditionalDepthStencilBufferData();
    // Checks the format with the adapter and creates the surface; false (nothing held) on failure.
    bool CreateSurface(IDirect3DDevice9* pkDevice, std::uint32_t uiWidth, std::uint32_t uiHeight);

    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;

private:
    NiDX9AdditionalDepthStencilBufferData* m_pkPrev = nullptr;
    NiDX9AdditionalDepthStencilBufferData* m_pkNext = nullptr;
    static NiDX9AdditionalDepthStencilBufferData* ms_pkHead;
};
