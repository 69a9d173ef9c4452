// NiDX9IndexBufferManager: creates and fills the renderer's 16-bit index buffers: the index buffer of each packed
// mesh or skin partition, and the two shared temporary buffers that turn points into quads and vertex lists into
// line lists.
//
// Holds one reference to the device and to each temporary buffer (released before a device reset and at
// destruction). Main thread only. Failures answer null, with a debug text, and leave no buffer locked.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiRefCountedBase.h"

struct IDirect3DDevice9;
struct IDirect3DIndexBuffer9;

class NiDX9IndexBufferManager : public NiRefCountedBase
{
public:
    // At most this many point quads: the last index 4n + 3 must fit 16 bits.
    static constexpr std::uint32_t MAX_POINT_QUADS = 16384;

    explicit NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice);
    ~NiDX9IndexBufferManager() override;

    // An index buffer holding the indices: the existing buffer when it fits a capacity of uiCapacity indices,
    // else a new one (uiSize receives its bytes; the caller releases the old one). Null without indices, when
    // there are more indices than the capacity, or when creation or the lock fails.
    IDirect3DIndexBuffer9* PackBuffer(const std::uint16_t* pusIndices, std::uint32_t uiIndexCount,
                                      std::uint32_t uiCapacity, IDirect3DIndexBuffer9* pkExisting,
                                      std::uint32_t& uiSize, D3DPOOL ePool, DWORD uiUsage);
    // The shared buffer with two triangles (c, c+1, c+2, c, c+2, c+3 with c = 4i) per point; refilled when asked.
    IDirect3DIndexBuffer9* ResizeTempPointConnectivity(std::uint32_t uiPoints, bool bRefill, DWORD uiUsage,
                                                       D3DPOOL ePool);
    // The shared buffer of line pairs (i, i+1) for every flagged vertex (the last one closes to 0);
    // uiIndexCount receives the number of indices written.
    IDirect3DIndexBuffer9* ResizeTempLineConnectivity(std::uint32_t uiVertices, const bool* pbFlags,
                                                      std::uint32_t& uiIndexCount, DWORD uiUsage, D3DPOOL ePool);
    void ReleaseTemporaryBuffers();

    // A buffer fits when it is INDEX16 index buffer with that usage and pool and at least uiBytes long.
    static bool Fits(IDirect3DIndexBuffer9* pkBuffer, std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool);

    using DebugTextHook = void (*)(const char* pcText);
    static void SetDebugTextHook(DebugTextHook pfnHook) { ms_pfnDebugText = pfnHook; }

private:
    IDirect3DIndexBuffer9* CreateBuffer(std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool);
    static void DebugText(const char* pcText);

    IDirect3DDevice9* m_pkDevice;
    IDirect3DIndexBuffer9* m_pkPointBuffer = nullptr;
    std::uint32_t m_uiPointBufferSize = 0;
    IDirect3DIndexBuffer9* m_pkLineBuffer = nullptr;
    std::uint32_t m_uiLineBufferSize = 0;

    static DebugTextHook ms_pfnDebugText;
};
