/*
 * Ties a Direct3D vertex shader object to a program whose constant writes are handled by the base
 * class. The handle is null while there is no device object, and both DestroyRendererData and
 * RecreateRendererData test it first, so repeated calls do no extra work. Recreation is delegated
 * to the creator.
 */
#include "NiD3DVertexShader.h"

#include "NiD3DShaderProgramFactory.h"

#include <d3d9.h>

#include "NiD3DShaderProgramCreator.h"
#include "NiDX9Renderer.h"

NiD3DVertexShader::NiD3DVertexShader(NiDX9Renderer* pkRenderer) : NiD3DShaderProgram(PROGRAM_VERTEX, pkRenderer)
{
    m_bTakesRegisterImages = true;
}

NiD3DVertexShader::~NiD3DVertexShader()
{
    // The factory drops its entry before the device object is given up, so it cannot hand out a
    // dying program.
    NiD3DShaderProgramFactory::RemoveVertexShader(this);
    DestroyRendererData();
}

bool NiD3DVertexShader::SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData,
                                          std::uint32_t uiRegisterCount)
{
    return WriteConstant(pkEntry, pvData, uiRegisterCount);
}

bool NiD3DVertexShader::SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData,
                                               std::uint32_t uiCount, std::uint32_t uiRegistersPerElement,
                                               const std::uint16_t* pusIndices)
{
    return WriteConstantArray(pkEntry, pvData, uiCount, uiRegistersPerElement, pusIndices);
}

void NiD3DVertexShader::DestroyRendererData()
{
    if (!m_pkHandle)
        return;
    if (NiDX9Renderer* pkRenderer = GetLiveRenderer())
    {
        pkRenderer->ReleaseVertexShaderObject(m_pkHandle);
        return;
    }
    m_pkHandle->Release();
    m_pkHandle = nullptr;
}

bool NiD3DVertexShader::RecreateRendererData()
{
    if (m_pkHandle)
        return true;
    // Without a creator the answer is false.
    return m_pkCreator && m_pkCreator->RecreateVertexShader(this);
}
