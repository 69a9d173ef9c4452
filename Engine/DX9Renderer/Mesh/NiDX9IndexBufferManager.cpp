/*
 * Creates and fills 16-bit index buffers on one device. PackBuffer copies a caller's indices into
 * a buffer that the caller keeps, while the two ResizeTemp methods generate indices into buffers
 * that the manager keeps and reuses between calls. All three ask Fits whether the present buffer
 * will do and call CreateBuffer when it will not. The temporary buffers are returned without an
 * extra reference, so a caller must not release them, and a later resize or
 * ReleaseTemporaryBuffers can end their life.
 */
#include "NiDX9IndexBufferManager.h"

#include <cstring>

#include <d3d9.h>

// While no hook is set, DebugText drops its messages.
NiDX9IndexBufferManager::DebugTextHook NiDX9IndexBufferManager::ms_pfnDebugText = nullptr;

NiDX9IndexBufferManager::NiDX9IndexBufferManager(IDirect3DDevice9* pkDevice) : m_pkDevice(pkDevice)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX9IndexBufferManager::~NiDX9IndexBufferManager()
{
    // Unbinding makes the device let go of the current index buffer before the temporary ones are
    // released. The device reference goes last because this call still needs it.
    if (m_pkDevice)
        m_pkDevice->SetIndices(nullptr);
    ReleaseTemporaryBuffers();
    if (m_pkDevice)
        m_pkDevice->Release();
}

void NiDX9IndexBufferManager::DebugText(const char* pcText)
{
    if (ms_pfnDebugText)
        ms_pfnDebugText(pcText);
}

bool NiDX9IndexBufferManager::Fits(IDirect3DIndexBuffer9* pkBuffer, std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool)
{
    // Usage and pool must match exactly, but a larger buffer is accepted. A null buffer or a
    // failed GetDesc counts as not fitting, which leads the callers to create a new one.
    D3DINDEXBUFFER_DESC kDesc{};
    if (!pkBuffer || FAILED(pkBuffer->GetDesc(&kDesc)))
        return false;
    return kDesc.Format == D3DFMT_INDEX16 && kDesc.Type == D3DRTYPE_INDEXBUFFER && kDesc.Usage == uiUsage &&
           kDesc.Pool == ePool && kDesc.Size >= uiBytes;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::CreateBuffer(std::uint32_t uiBytes, DWORD uiUsage, D3DPOOL ePool)
{
    IDirect3DIndexBuffer9* pkBuffer = nullptr;
    if (FAILED(m_pkDevice->CreateIndexBuffer(uiBytes, uiUsage, D3DFMT_INDEX16, ePool, &pkBuffer, nullptr)))
        return nullptr;
    return pkBuffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::PackBuffer(const std::uint16_t* pusIndices, std::uint32_t uiIndexCount,
                                                           std::uint32_t uiCapacity, IDirect3DIndexBuffer9* pkExisting,
                                                           std::uint32_t& uiSize, D3DPOOL ePool, DWORD uiUsage)
{
    // More indices than the buffer is sized for would be written past the locked range.
    if (!m_pkDevice || !pusIndices || uiIndexCount > uiCapacity || uiCapacity > 0x7FFFFFFFu)
        return nullptr;
    // The capacity sizes the buffer and the index count sizes the copy: capacity 300 with 120
    // indices gives a 600-byte buffer of which 240 bytes are written. The limit of 0x7FFFFFFF
    // above keeps this doubling within 32 bits.
    const std::uint32_t uiBytes = uiCapacity * 2;
    IDirect3DIndexBuffer9* pkBuffer = pkExisting;
    if (!Fits(pkExisting, uiBytes, uiUsage, ePool))
    {
        pkBuffer = CreateBuffer(uiBytes, uiUsage, ePool);
        if (!pkBuffer)
        {
            DebugText("NiDX9IndexBufferManager::CreateIndexBuffer FAILED");
            return nullptr;
        }
        // Written only for a new buffer; when the existing one is reused, the caller's value stays
        // as it was.
        uiSize = uiBytes;
    }
    // Direct3D takes a lock size of 0 as the whole buffer, so with no indices the lock is skipped
    // and the buffer is returned unfilled.
    if (uiIndexCount * 2 != 0)
    {
        void* pvLocked = nullptr;
        if (FAILED(pkBuffer->Lock(0, uiIndexCount * 2, &pvLocked, 0)) || !pvLocked)
        {
            DebugText("NiDX9IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
            pkBuffer->Unlock();
            // Only a buffer created in this call is released; the existing one still belongs to
            // the caller.
            if (pkBuffer != pkExisting)
                pkBuffer->Release();
            return nullptr;
        }
        std::memcpy(pvLocked, pusIndices, std::size_t(uiIndexCount) * 2);
        pkBuffer->Unlock();
    }
    return pkBuffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempPointConnectivity(std::uint32_t uiPoints, bool bRefill,
                                                                            DWORD uiUsage, D3DPOOL ePool)
{
    if (!m_pkDevice || uiPoints == 0 || uiPoints > MAX_POINT_QUADS)
        return nullptr;
    // Six 16-bit indices per point make 12 bytes.
    const std::uint32_t uiBytes = uiPoints * 12;
    const bool bFits = Fits(m_pkPointBuffer, uiBytes, uiUsage, ePool);
    // The indices of a point depend only on its number, so a buffer filled for more points already
    // starts with the right data for fewer.
    if (bFits && !bRefill)
        return m_pkPointBuffer;
    if (!bFits)
    {
        if (m_pkPointBuffer)
            m_pkPointBuffer->Release();
        // Cleared before the creation, so that a failure leaves a null buffer with size 0.
        m_uiPointBufferSize = 0;
        m_pkPointBuffer = CreateBuffer(uiBytes, uiUsage, ePool);
        if (!m_pkPointBuffer)
        {
            DebugText("NiDX9IndexBufferManager::ResizeTempPointConnectivity> Failed to create index buffer\n");
            return nullptr;
        }
        m_uiPointBufferSize = uiBytes;
    }
    void* pvLocked = nullptr;
    if (FAILED(m_pkPointBuffer->Lock(0, uiBytes, &pvLocked, 0)) || !pvLocked)
    {
        // The buffer is dropped because a new, still unfilled one would pass Fits on the next call
        // and be returned without a refill.
        m_pkPointBuffer->Release();
        m_pkPointBuffer = nullptr;
        m_uiPointBufferSize = 0;
        return nullptr;
    }
    auto* pusIndex = static_cast<std::uint16_t*>(pvLocked);
    for (std::uint32_t ui = 0; ui < uiPoints; ++ui)
    {
        // Point 2 has corner 8 and yields 8, 9, 10 and 8, 10, 11. The last permitted point, 16383,
        // ends at index 65535.
        const auto usCorner = static_cast<std::uint16_t>(4 * ui);
        pusIndex[0] = usCorner;
        pusIndex[1] = static_cast<std::uint16_t>(usCorner + 1);
        pusIndex[2] = static_cast<std::uint16_t>(usCorner + 2);
        pusIndex[3] = usCorner;
        pusIndex[4] = static_cast<std::uint16_t>(usCorner + 2);
        pusIndex[5] = static_cast<std::uint16_t>(usCorner + 3);
        pusIndex += 6;
    }
    m_pkPointBuffer->Unlock();
    return m_pkPointBuffer;
}

IDirect3DIndexBuffer9* NiDX9IndexBufferManager::ResizeTempLineConnectivity(std::uint32_t uiVertices,
                                                                           const bool* pbFlags,
                                                                           std::uint32_t& uiIndexCount, DWORD uiUsage,
                                                                           D3DPOOL ePool)
{
    // Set before the checks, so every failure reports zero indices.
    uiIndexCount = 0;
    // Vertex numbers are 16 bits.
    if (!m_pkDevice || uiVertices == 0 || !pbFlags || uiVertices > 0x10000u)
        return nullptr;
    // With every flag set there are uiVertices pairs of 4 bytes each; the extra 4 bytes leave room
    // for one pair more than is written.
    const std::uint32_t uiBytes = uiVertices * 4 + 4;
    if (!Fits(m_pkLineBuffer, uiBytes, uiUsage, ePool))
    {
        if (m_pkLineBuffer)
            m_pkLineBuffer->Release();
        m_uiLineBufferSize = 0;
        m_pkLineBuffer = CreateBuffer(uiBytes, uiUsage, ePool);
        if (!m_pkLineBuffer)
        {
            DebugText("NiDX9IndexBufferManager::ResizeTempLineConnectivity> Failed to create index buffer\n");
            return nullptr;
        }
        m_uiLineBufferSize = uiBytes;
    }
    void* pvLocked = nullptr;
    if (FAILED(m_pkLineBuffer->Lock(0, uiBytes, &pvLocked, 0)) || !pvLocked)
    {
        m_pkLineBuffer->Release();
        m_pkLineBuffer = nullptr;
        m_uiLineBufferSize = 0;
        return nullptr;
    }
    auto* pusIndex = static_cast<std::uint16_t*>(pvLocked);
    // The flags can differ on each call, so the pairs are always rewritten. Four vertices flagged
    // 1, 0, 1, 1 give (0,1), (2,3) and, from the closing step below, (3,0), so uiIndexCount is 6.
    for (std::uint32_t ui = 0; ui + 1 < uiVertices; ++ui)
    {
        if (!pbFlags[ui])
            continue;
        pusIndex[uiIndexCount++] = static_cast<std::uint16_t>(ui);
        pusIndex[uiIndexCount++] = static_cast<std::uint16_t>(ui + 1);
    }
    if (pbFlags[uiVertices - 1])
    {
        pusIndex[uiIndexCount++] = static_cast<std::uint16_t>(uiVertices - 1);
        pusIndex[uiIndexCount++] = 0;
    }
    m_pkLineBuffer->Unlock();
    return m_pkLineBuffer;
}

void NiDX9IndexBufferManager::ReleaseTemporaryBuffers()
{
    if (m_pkPointBuffer)
        m_pkPointBuffer->Release();
    if (m_pkLineBuffer)
        m_pkLineBuffer->Release();
    // With null pointers a repeated call does nothing, and the next resize creates new buffers.
    m_pkPointBuffer = m_pkLineBuffer = nullptr;
    m_uiPointBufferSize = m_uiLineBufferSize = 0;
}
