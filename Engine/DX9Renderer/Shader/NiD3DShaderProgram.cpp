/*
 * Holds the state shared by device programs and turns constant map entries into writes to the
 * renderer's constant shadow. The constructor takes the device and the state cache from the
 * renderer, and the setters then fill in names and code. The public constant setters refuse here;
 * WriteConstant and WriteConstantArray do the register work for derived programs, and
 * PrepareDirectRegisters exposes the same shadow's float registers for direct writing. All three
 * need the state cache, so a program built without a renderer writes no constants.
 */
#include "NiD3DShaderProgram.h"

#include <d3d9.h>

#include "NiD3DConstantMapEntry.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderTools.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiEngineAlloc.h"

namespace
{
// Bytes of one register of each constant file.
constexpr std::uint32_t FLOAT_REGISTER_BYTES = 16;
constexpr std::uint32_t BOOL_REGISTER_BYTES = 4;
} // namespace

NiD3DShaderProgram::NiD3DShaderProgram(ProgramType eType, NiDX9Renderer* pkRenderer)
    : NiGPUProgram(eType), m_pkRenderer(pkRenderer)
{
    if (pkRenderer)
    {
        m_pkDevice = pkRenderer->GetD3DDevice();
        // Paired with the Release in the destructor, so the device outlives this program even if
        // the renderer goes first. The renderer and the state cache are held without a reference.
        if (m_pkDevice)
            m_pkDevice->AddRef();
        m_pkDeviceState = pkRenderer->GetDeviceState();
    }
}

NiD3DShaderProgram::~NiD3DShaderProgram()
{
    NiEngineFree(m_pcName);
    NiEngineFree(m_pcProgramFileName);
    NiEngineFree(m_pvCode);
    if (m_pkDevice)
        m_pkDevice->Release();
}

void NiD3DShaderProgram::SetName(const char* pcName)
{
    m_uiNameSize = NiD3DShaderTools::SetString(m_pcName, m_uiNameSize, pcName);
}

void NiD3DShaderProgram::SetProgramFileName(const char* pcFileName)
{
    m_uiProgramFileNameSize = NiD3DShaderTools::SetString(m_pcProgramFileName, m_uiProgramFileNameSize, pcFileName);
}

void NiD3DShaderProgram::SetCode(std::uint32_t uiSize, void* pvCode)
{
    // Passing the buffer already held must not free it, because the same pointer is stored again
    // below; then only the size can change.
    if (pvCode != m_pvCode)
        NiEngineFree(m_pvCode);
    m_pvCode = pvCode;
    m_uiCodeSize = pvCode ? uiSize : 0;
}

bool NiD3DShaderProgram::SetShaderConstant(NiD3DConstantMapEntry*, const void*, std::uint32_t)
{
    return false;
}

bool NiD3DShaderProgram::SetShaderConstantArray(NiD3DConstantMapEntry*, const void*, std::uint32_t, std::uint32_t,
                                                const std::uint16_t*)
{
    return false;
}

NiDX9Renderer* NiD3DShaderProgram::GetLiveRenderer() const
{
    // The stored pointer is only compared, not followed, because the renderer it names may already
    // be gone.
    return (m_pkRenderer && m_pkRenderer == NiD3DShaderTools::GetRenderer()) ? m_pkRenderer : nullptr;
}

bool NiD3DShaderProgram::PrepareDirectRegisters(NiD3DDirectRegisters& kDirect) const
{
    NiDX9ShaderConstantShadow* pkShadow =
        m_bTakesRegisterImages && m_pkDeviceState ? m_pkDeviceState->GetShaderConstantShadow() : nullptr;
    if (!pkShadow)
        return false;
    const auto eFile = GetProgramType() == PROGRAM_VERTEX ? NiD3DShaderConstantShadow::VERTEX_FLOAT
                                                          : NiD3DShaderConstantShadow::PIXEL_FLOAT;
    kDirect.pkShadow = pkShadow;
    kDirect.uiFile = eFile;
    kDirect.pfRegisters = static_cast<float*>(pkShadow->GetRegisters(eFile));
    // The answer is still true when the shadow has no registers for this file, so the caller must
    // look at the capacity, which is then 0.
    kDirect.uiCapacity = kDirect.pfRegisters ? pkShadow->GetCapacity(eFile) : 0;
    return true;
}

bool NiD3DShaderProgram::WriteConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData,
                                       std::uint32_t uiRegisterCount)
{
    if (!pkEntry || pkEntry->GetShaderRegister() < 0 || !m_pkDeviceState)
        return false;
    NiDX9ShaderConstantShadow* pkShadow = m_pkDeviceState->GetShaderConstantShadow();
    if (!pkShadow)
        return false;
    if (uiRegisterCount == 0)
        uiRegisterCount = pkEntry->GetRegisterCount() ? pkEntry->GetRegisterCount() : 1;

    const std::uint32_t uiType = pkEntry->GetDataType();
    // A boolean register is one 4-byte int. Integer and float registers both have four 4-byte
    // components, so 16 bytes serves for either.
    const std::uint32_t uiRegisterBytes =
        uiType == NiD3DConstantMapEntry::TYPE_BOOL ? BOOL_REGISTER_BYTES : FLOAT_REGISTER_BYTES;
    if (!pvData)
    {
        // The entry's own data: never read past it.
        pvData = pkEntry->GetData();
        // Whole registers only: 40 bytes of float data give 40 / 16 = 2, so a request for 4
        // registers is cut to 2. Data passed in by the caller has no known size and is not cut, so
        // it must cover the full count.
        const std::uint32_t uiHeld = pkEntry->GetDataSize() / uiRegisterBytes;
        if (!pvData || uiHeld == 0)
            return false;
        if (uiRegisterCount > uiHeld)
            uiRegisterCount = uiHeld;
    }

    const std::uint32_t uiStart = static_cast<std::uint32_t>(pkEntry->GetShaderRegister());
    const bool bVertex = GetProgramType() == PROGRAM_VERTEX;
    switch (uiType)
    {
    case NiD3DConstantMapEntry::TYPE_BOOL:
        return bVertex ? pkShadow->SetVertexShaderConstantB(uiStart, static_cast<const int*>(pvData), uiRegisterCount,
                                                            false)
                       : pkShadow->SetPixelShaderConstantB(uiStart, static_cast<const int*>(pvData), uiRegisterCount,
                                                           false);
    case NiD3DConstantMapEntry::TYPE_UNSIGNEDINT:
        return bVertex ? pkShadow->SetVertexShaderConstantI(uiStart, static_cast<const int*>(pvData), uiRegisterCount,
                                                            false)
                       : pkShadow->SetPixelShaderConstantI(uiStart, static_cast<const int*>(pvData), uiRegisterCount,
                                                           false);
    // Every other type, matrices included, is written as float registers.
    default:
        return bVertex ? pkShadow->SetVertexShaderConstantF(uiStart, static_cast<const float*>(pvData), uiRegisterCount,
                                                            false)
                       : pkShadow->SetPixelShaderConstantF(uiStart, static_cast<const float*>(pvData), uiRegisterCount,
                                                           false);
    }
}

bool NiD3DShaderProgram::WriteConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                                            std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices)
{
    // False is kept for a missing or non-matrix entry. From here on the answer is true even when
    // nothing can be written, so true does not prove that registers changed.
    if (!pkEntry || (pkEntry->GetDataType() != NiD3DConstantMapEntry::TYPE_MATRIX3 &&
                     pkEntry->GetDataType() != NiD3DConstantMapEntry::TYPE_MATRIX4))
        return false;
    if (!pvData || !pusIndices || pkEntry->GetShaderRegister() < 0 || !m_pkDeviceState)
        return true;
    NiDX9ShaderConstantShadow* pkShadow = m_pkDeviceState->GetShaderConstantShadow();
    if (!pkShadow)
        return true;
    const std::uint32_t uiStart = static_cast<std::uint32_t>(pkEntry->GetShaderRegister());
    const bool bVertex = GetProgramType() == PROGRAM_VERTEX;
    const float* pfData = static_cast<const float*>(pvData);
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        // The index picks the source only; the destination advances without gaps. With 3 registers
        // per element, start 10 and indices {5, 2}, element 0 is read from float 5 x 3 x 4 = 60
        // into register 10, and element 1 from float 24 into register 13.
        const float* pfElement = pfData + std::size_t(pusIndices[i]) * uiRegistersPerElement * 4;
        const std::uint32_t uiRegister = uiStart + i * uiRegistersPerElement;
        if (bVertex)
            pkShadow->SetVertexShaderConstantF(uiRegister, pfElement, uiRegistersPerElement, false);
        else
            pkShadow->SetPixelShaderConstantF(uiRegister, pfElement, uiRegistersPerElement, false);
    }
    return true;
}
