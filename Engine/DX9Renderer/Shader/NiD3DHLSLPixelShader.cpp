/*
 * Lets a pixel program compiled from HLSL set constants by variable name. It holds one reference
 * to the constant table of its code and passes that table to the shared NiD3DHLSLConstants
 * functions, which do the lookup and sending. Without a table the program reports no variables and
 * refuses constants.
 */
#include "NiD3DHLSLPixelShader.h"

#include <d3dx9shader.h>

#include "NiD3DHLSLConstants.h"
#include "NiD3DShaderTools.h"
#include "NiEngineAlloc.h"

// The base constructor sets this flag to true, so it has to be overwritten here, after the base is
// built.
NiD3DHLSLPixelShader::NiD3DHLSLPixelShader(NiDX9Renderer* pkRenderer) : NiD3DPixelShader(pkRenderer)
{
    // Values are transposed and resolved by variable name here: never written in place.
    m_bTakesRegisterImages = false;
}

// The table must be released here: when the base destructor calls DestroyRendererData, this
// class's override is no longer reached.
NiD3DHLSLPixelShader::~NiD3DHLSLPixelShader()
{
    SetConstantTable(nullptr);
    NiD3DShaderTools::SetString(m_pcEntryPoint, m_uiEntryPointSize, nullptr);
    NiD3DShaderTools::SetString(m_pcShaderTarget, m_uiShaderTargetSize, nullptr);
}

std::uint32_t NiD3DHLSLPixelShader::GetVariableCount()
{
    return NiD3DHLSLConstants::GetVariableCount(m_pkConstantTable);
}

const char* NiD3DHLSLPixelShader::GetVariableName(std::uint32_t uiIndex)
{
    return NiD3DHLSLConstants::GetVariableName(m_pkConstantTable, uiIndex);
}

// The register count argument is ignored; the count comes from the resolved entry.
bool NiD3DHLSLPixelShader::SetShaderConstant(NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t)
{
    return NiD3DHLSLConstants::SetConstant(*this, m_pkConstantTable, "NiD3DHLSLPixelShader", pkEntry, pvData);
}

bool NiD3DHLSLPixelShader::SetShaderConstantArray(NiD3DConstantMapEntry* pkEntry, const void* pvData,
                                                  std::uint32_t uiCount, std::uint32_t uiRegistersPerElement,
                                                  const std::uint16_t* pusIndices)
{
    return NiD3DHLSLConstants::SetConstantArray(*this, m_pkConstantTable, "NiD3DHLSLPixelShader", pkEntry, pvData,
                                                uiCount, uiRegistersPerElement, pusIndices);
}

// Afterwards both constant setters return false until SetConstantTable supplies a table again.
void NiD3DHLSLPixelShader::DestroyRendererData()
{
    SetConstantTable(nullptr);
    NiD3DPixelShader::DestroyRendererData();
}

// The returned size must be stored with the buffer, since the next SetString call is given both.
void NiD3DHLSLPixelShader::SetEntryPoint(const char* pcEntryPoint)
{
    m_uiEntryPointSize = NiD3DShaderTools::SetString(m_pcEntryPoint, m_uiEntryPointSize, pcEntryPoint);
}

void NiD3DHLSLPixelShader::SetShaderTarget(const char* pcShaderTarget)
{
    m_uiShaderTargetSize = NiD3DShaderTools::SetString(m_pcShaderTarget, m_uiShaderTargetSize, pcShaderTarget);
}

// The new reference is taken before the old one is dropped, so setting the same table again cannot
// destroy it on the way: its count goes from 1 to 2 and back to 1.
void NiD3DHLSLPixelShader::SetConstantTable(ID3DXConstantTable* pkTable)
{
    if (pkTable)
        pkTable->AddRef();
    if (m_pkConstantTable)
        m_pkConstantTable->Release();
    m_pkConstantTable = pkTable;
}
