#include "NiD3DShaderConstantShadow.h"

#include <algorithm>
#include <cstring>

#include <d3d9.h>

#include "NiEngineAlloc.h"

// Collects shader constants in memory and widens a dirty range per register file as they arrive,
// so that a later commit has one span to upload for each. The constructor fixes the register
// sizes, AllocateFile turns a capacity into two buffers using that size, and the six setters all
// go through Write, differing only in the file they name. The size table follows the order of
// RegisterFile, so the two have to change together.
NiD3DShaderConstantShadow::NiD3DShaderConstantShadow(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice)
    : m_pkDevice(pkDevice), m_pkRenderer(pkRenderer)
{
    static constexpr std::uint32_t s_auiRegisterSize[FILE_COUNT] = {16, 16, 16, 16, 4, 4};
    for (std::uint32_t ui = 0; ui < FILE_COUNT; ++ui)
        m_akFiles[ui].uiRegisterSize = s_auiRegisterSize[ui];
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiD3DShaderConstantShadow::~NiD3DShaderConstantShadow()
{
    for (File& kFile : m_akFiles)
    {
        NiEngineFree(kFile.pcCurrent);
        NiEngineFree(kFile.pcSaved);
    }
    if (m_pkDevice)
        m_pkDevice->Release();
}

bool NiD3DShaderConstantShadow::AllocateFile(RegisterFile eFile, std::uint32_t uiCapacity)
{
    File& kFile = m_akFiles[eFile];
    kFile.uiCapacity = uiCapacity;
    // Has to follow the capacity, since a clean file starts at its capacity and ends at 0. With 32
    // registers, a first write of 4 at 10 then gives min(32, 10) = 10 and max(0, 14) = 14.
    MarkClean(eFile);
    if (uiCapacity == 0)
        return true;
    std::size_t stBytes = std::size_t(uiCapacity) * kFile.uiRegisterSize;
    kFile.pcCurrent = static_cast<std::uint8_t*>(NiEngineAlloc(stBytes));
    kFile.pcSaved = static_cast<std::uint8_t*>(NiEngineAlloc(stBytes));
    if (!kFile.pcCurrent || !kFile.pcSaved)
        return false;
    std::memset(kFile.pcCurrent, 0, stBytes);
    std::memset(kFile.pcSaved, 0, stBytes);
    return true;
}

bool NiD3DShaderConstantShadow::Write(RegisterFile eFile, std::uint32_t uiStart, const void* pvData,
                                      std::uint32_t uiCount, bool bSave)
{
    File& kFile = m_akFiles[eFile];
    // Checked without an addition that could wrap.
    if (uiStart > kFile.uiCapacity || uiCount > kFile.uiCapacity - uiStart)
        return false;
    // Tested before the pointer, so an empty write succeeds even with null values.
    if (uiCount == 0)
        return true;
    if (!pvData)
        return false;
    std::size_t stOffset = std::size_t(uiStart) * kFile.uiRegisterSize;
    std::size_t stBytes = std::size_t(uiCount) * kFile.uiRegisterSize;
    // Has to run before the new values land. There is one saved copy of a register, so a second
    // saving write replaces what the first one kept.
    if (bSave)
        std::memcpy(kFile.pcSaved + stOffset, kFile.pcCurrent + stOffset, stBytes);
    std::memcpy(kFile.pcCurrent + stOffset, pvData, stBytes);
    // One range covers all writes: registers 2 to 3 and then 10 to 11 leave [2, 12), with the
    // untouched ones between included.
    kFile.uiDirtyStart = std::min(kFile.uiDirtyStart, uiStart);
    kFile.uiDirtyEnd = std::max(kFile.uiDirtyEnd, uiStart + uiCount);
    return true;
}

bool NiD3DShaderConstantShadow::SetVertexShaderConstantF(std::uint32_t uiStart, const float* pfData,
                                                         std::uint32_t uiCount, bool bSave)
{
    return Write(VERTEX_FLOAT, uiStart, pfData, uiCount, bSave);
}

bool NiD3DShaderConstantShadow::SetVertexShaderConstantI(std::uint32_t uiStart, const int* piData,
                                                         std::uint32_t uiCount, bool bSave)
{
    return Write(VERTEX_INT, uiStart, piData, uiCount, bSave);
}

// One int makes a register here, against four for the integer files.
bool NiD3DShaderConstantShadow::SetVertexShaderConstantB(std::uint32_t uiStart, const int* piData,
                                                         std::uint32_t uiCount, bool bSave)
{
    return Write(VERTEX_BOOL, uiStart, piData, uiCount, bSave);
}

bool NiD3DShaderConstantShadow::SetPixelShaderConstantF(std::uint32_t uiStart, const float* pfData,
                                                        std::uint32_t uiCount, bool bSave)
{
    return Write(PIXEL_FLOAT, uiStart, pfData, uiCount, bSave);
}

bool NiD3DShaderConstantShadow::SetPixelShaderConstantI(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount,
                                                        bool bSave)
{
    return Write(PIXEL_INT, uiStart, piData, uiCount, bSave);
}

bool NiD3DShaderConstantShadow::SetPixelShaderConstantB(std::uint32_t uiStart, const int* piData, std::uint32_t uiCount,
                                                        bool bSave)
{
    return Write(PIXEL_BOOL, uiStart, piData, uiCount, bSave);
}
