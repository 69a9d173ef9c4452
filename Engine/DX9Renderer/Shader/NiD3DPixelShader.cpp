/*
 * Ties a pixel program to its Direct3D shader object and passes constants on to the base class's
 * writers. The object can be given up and later made again by the creator while the program itself
 * lives on.
 */
#include "NiD3DPixelShader.h"

#include "NiD3DShaderProgramFactory.h"

#include <d3d9.h>

#include "NiD3DShaderProgramCreator.h"
#include "NiDX9Renderer.h"

NiD3DPixelShader::NiD3DPixelShader(NiDX9Renderer* pkRenderer) : NiD3DShaderProgram(PROGRAM_PIXEL, pkRenderer)
{
    m_bTakesRegisterImages = true;
}

// Leaves the factory before the device object is given up. The virtual call runs this class's
// version, whatever the derived type was.
NiD3DPixelShader::~NiD3DPixelShader()
{
    NiD3DShaderProgramFactory::RemovePixelShader(this);
    DestroyRendererData();
}

bool NiD3DPixelShader::SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData,
                                         std::uint32_t uiRegisterCount)
{
    return WriteConstant(pkEntry, pvData, uiRegisterCount);
}

bool NiD3DPixelShader::SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                                              std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices)
{
    return WriteConstantArray(pkEntry, pvData, uiCount, uiRegistersPerElement, pusIndices);
}

void NiD3DPixelShader::DestroyRendererData()
{
    if (!m_pkHandle)
        return;
    if (NiDX9Renderer* pkRenderer = GetLiveRenderer())
    {
        pkRenderer->ReleasePixelShaderObject(m_pkHandle);
        return;
    }
    // No live renderer is left to release through, so the program drops its own reference
    // directly.
    m_pkHandle->Release();
    m_pkHandle = nullptr;
}

// False when there is no creator.
bool NiD3DPixelShader::RecreateRendererData()
{
    if (m_pkHandle)
        return true;
    return m_pkCreator && m_pkCreator->RecreatePixelShader(this);
}
