/*
 * Turns a constant-map entry into writes to shader registers, for vertex and pixel programs alike.
 * The two senders first fetch the renderer's constant shadow, then have ResolveEntry look up the
 * entry's variable and store its register in the entry, so later sends skip the lookup. The data
 * is then checked, reordered if it is a matrix, and passed to the shadow, not to the device
 * directly. The namespace keeps no state of its own: what is remembered between calls lives in the
 * entry and in the shadow.
 */
#include "NiD3DHLSLConstants.h"

#include <cstring>

#include <d3dx9shader.h>

#include "NiD3DConstantMapEntry.h"
#include "NiD3DShaderTools.h"

namespace NiD3DHLSLConstants
{
// An entry already marked resolved returns before the table is looked at, so it keeps the register
// from its first lookup even if another table is passed while the mark stands.
bool ResolveEntry(ID3DXConstantTable* pkTable, NiD3DConstantMapEntry& kEntry, const char* pcClassName,
                  const char* pcOperation, const char* pcProgramName)
{
    if (kEntry.IsVariableResolved())
        return true;
    const char* pcVariable = kEntry.GetVariableName();
    if (!pkTable || !pcVariable)
        return false;
    D3DXHANDLE hConstant = pkTable->GetConstantByName(nullptr, pcVariable);
    // uiCount goes in as the room for one description and comes back as the number written, so
    // zero also counts as not found.
    D3DXCONSTANT_DESC kDesc = {};
    UINT uiCount = 1;
    if (!hConstant || FAILED(pkTable->GetConstantDesc(hConstant, &kDesc, &uiCount)) || uiCount == 0)
    {
        NiD3DShaderTools::Log("%s::%s - %s - variable %s not found\n", pcClassName, pcOperation,
                              pcProgramName ? pcProgramName : "", pcVariable);
        return false;
    }
    // The name looked up may be the entry's key standing in for a missing variable name; storing
    // it makes the entry carry the name it was resolved by.
    if (!kEntry.HasVariableName())
        kEntry.SetVariableName(pcVariable);
    kEntry.SetShaderRegister(static_cast<std::int32_t>(kDesc.RegisterIndex));
    kEntry.SetRegisterCount(kDesc.RegisterCount);
    // Marked only after the register and count are stored; a failed lookup leaves the entry
    // unmarked, so the next send tries again and logs again.
    kEntry.SetVariableResolved(true);
    return true;
}

// Works from a zeroed local copy, so a short or null source gives zeros instead of a read past its
// end, and afOut may be the source itself. Input float 12, the first of the last row, lands at
// output 3, the end of the first row.
void Transpose(const float* pfMatrix, std::uint32_t uiFloats, float (&afOut)[16])
{
    float afIn[16] = {};
    if (pfMatrix)
        std::memcpy(afIn, pfMatrix, sizeof(float) * (uiFloats < 16 ? uiFloats : 16));
    for (std::uint32_t uiRow = 0; uiRow < 4; ++uiRow)
    {
        for (std::uint32_t uiColumn = 0; uiColumn < 4; ++uiColumn)
            afOut[uiRow * 4 + uiColumn] = afIn[uiColumn * 4 + uiRow];
    }
}

std::uint32_t GetVariableCount(ID3DXConstantTable* pkTable)
{
    D3DXCONSTANTTABLE_DESC kDesc = {};
    if (!pkTable || FAILED(pkTable->GetDesc(&kDesc)))
        return 0;
    return kDesc.Constants;
}

// An index past the last constant gives no handle and so null. The returned text belongs to the
// constant table and lasts only as long as the table does.
const char* GetVariableName(ID3DXConstantTable* pkTable, std::uint32_t uiIndex)
{
    if (!pkTable)
        return nullptr;
    D3DXHANDLE hConstant = pkTable->GetConstant(nullptr, uiIndex);
    D3DXCONSTANT_DESC kDesc = {};
    UINT uiCount = 1;
    if (!hConstant || FAILED(pkTable->GetConstantDesc(hConstant, &kDesc, &uiCount)) || uiCount == 0)
        return nullptr;
    return kDesc.Name;
}
} // namespace NiD3DHLSLConstants

#include "NiD3DShaderProgram.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShaderConstantShadow.h"

namespace
{
// Null when the program has no renderer, or the renderer has no device or state cache; both
// senders then return false before touching the entry.
NiDX9ShaderConstantShadow* ShadowOf(NiD3DShaderProgram& kProgram)
{
    NiDX9Renderer* pkRenderer = kProgram.GetRenderer();
    if (!pkRenderer || !pkRenderer->GetD3DDevice() || !pkRenderer->GetDeviceState())
        return nullptr;
    return pkRenderer->GetDeviceState()->GetShaderConstantShadow();
}

// uiCount is in registers of four floats, not in floats.
bool SendFloats(NiDX9ShaderConstantShadow& kShadow, bool bVertex, std::uint32_t uiRegister, const float* pfData,
                std::uint32_t uiCount)
{
    return bVertex ? kShadow.SetVertexShaderConstantF(uiRegister, pfData, uiCount, false)
                   : kShadow.SetPixelShaderConstantF(uiRegister, pfData, uiCount, false);
}
} // namespace

namespace NiD3DHLSLConstants
{
// Resolves first, because the register and count used below come from the entry. With null pvData
// the entry's own data is sent, and its size then limits how much is read.
bool SetConstant(NiD3DShaderProgram& kProgram, ID3DXConstantTable* pkTable, const char* pcClassName,
                 NiD3DConstantMapEntry* pkEntry, const void* pvData)
{
    NiDX9ShaderConstantShadow* pkShadow = ShadowOf(kProgram);
    if (!pkEntry || !pkTable || !pkShadow)
        return false;
    if (!ResolveEntry(pkTable, *pkEntry, pcClassName, "SetShaderConstant", kProgram.GetName()))
        return false;
    // Tested while still signed: a register of -1 would become 4294967295 after the cast below.
    if (pkEntry->GetShaderRegister() < 0)
        return false;
    const std::uint32_t uiStart = static_cast<std::uint32_t>(pkEntry->GetShaderRegister());
    std::uint32_t uiCount = pkEntry->GetRegisterCount() ? pkEntry->GetRegisterCount() : 1;
    const bool bVertex = kProgram.GetProgramType() == NiGPUProgram::PROGRAM_VERTEX;
    const std::uint32_t uiType = pkEntry->GetDataType();

    // Caller data is a register image of the entry's count; the entry's own data is never read past its size.
    std::uint32_t uiHeldBytes = 0xFFFFFFFFu;
    if (!pvData)
    {
        pvData = pkEntry->GetData();
        uiHeldBytes = pkEntry->GetDataSize();
        if (!pvData || uiHeldBytes == 0)
            return false;
    }
    // A bool register takes one 32-bit value, an integer or float register four. With 40 bytes
    // held, a float entry has 40 / 16 = 2 full registers, so a count of 3 is cut to 2. Matrices
    // skip this, since Transpose fills missing floats with zero.
    const std::uint32_t uiRegisterBytes = uiType == NiD3DConstantMapEntry::TYPE_BOOL ? 4 : 16;
    if (uiHeldBytes != 0xFFFFFFFFu && uiType != NiD3DConstantMapEntry::TYPE_MATRIX3 &&
        uiType != NiD3DConstantMapEntry::TYPE_MATRIX4)
    {
        const std::uint32_t uiHeld = uiHeldBytes / uiRegisterBytes;
        if (uiHeld == 0)
            return false;
        if (uiCount > uiHeld)
            uiCount = uiHeld;
    }

    switch (uiType)
    {
    case NiD3DConstantMapEntry::TYPE_BOOL:
        return bVertex ? pkShadow->SetVertexShaderConstantB(uiStart, static_cast<const int*>(pvData), uiCount, false)
                       : pkShadow->SetPixelShaderConstantB(uiStart, static_cast<const int*>(pvData), uiCount, false);
    case NiD3DConstantMapEntry::TYPE_UNSIGNEDINT:
        return bVertex ? pkShadow->SetVertexShaderConstantI(uiStart, static_cast<const int*>(pvData), uiCount, false)
                       : pkShadow->SetPixelShaderConstantI(uiStart, static_cast<const int*>(pvData), uiCount, false);
    case NiD3DConstantMapEntry::TYPE_MATRIX3:
    case NiD3DConstantMapEntry::TYPE_MATRIX4:
    {
        float afTransposed[16];
        // Caller data is read as 16 floats for both matrix types, whatever the register count, so
        // the caller must supply that many.
        const std::uint32_t uiFloats = uiHeldBytes == 0xFFFFFFFFu ? 16 : uiHeldBytes / 4;
        Transpose(static_cast<const float*>(pvData), uiFloats, afTransposed);
        // afTransposed holds four registers, hence the cap. A count of 3 sends the first three
        // columns of the source and leaves out the fourth.
        return SendFloats(*pkShadow, bVertex, uiStart, afTransposed, uiCount > 4 ? 4 : uiCount);
    }
    case NiD3DConstantMapEntry::TYPE_FLOAT:
    case NiD3DConstantMapEntry::TYPE_POINT2:
    case NiD3DConstantMapEntry::TYPE_POINT3:
    case NiD3DConstantMapEntry::TYPE_POINT4:
    case NiD3DConstantMapEntry::TYPE_COLOR:
        return SendFloats(*pkShadow, bVertex, uiStart, static_cast<const float*>(pvData), uiCount);
    default:
        return false;
    }
}

// The index list picks only the source element; destinations stay consecutive. With a list of {5,
// 2} and 3 registers per element, element 5 goes to start + 0 and element 2 to start + 3.
bool SetConstantArray(NiD3DShaderProgram& kProgram, ID3DXConstantTable* pkTable, const char* pcClassName,
                      NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                      std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices)
{
    NiDX9ShaderConstantShadow* pkShadow = ShadowOf(kProgram);
    if (!pkEntry || !pkTable || !pkShadow || !pvData)
        return false;
    if (!ResolveEntry(pkTable, *pkEntry, pcClassName, "SetShaderConstantArray", kProgram.GetName()))
        return false;
    const std::uint32_t uiType = pkEntry->GetDataType();
    // More than four registers per element would not fit the 16-float buffer used for transposing.
    if ((uiType != NiD3DConstantMapEntry::TYPE_MATRIX3 && uiType != NiD3DConstantMapEntry::TYPE_MATRIX4) ||
        pkEntry->GetShaderRegister() < 0 || uiCount == 0 || uiRegistersPerElement == 0 || uiRegistersPerElement > 4)
        return false;
    const std::uint32_t uiStart = static_cast<std::uint32_t>(pkEntry->GetShaderRegister());
    const bool bVertex = kProgram.GetProgramType() == NiGPUProgram::PROGRAM_VERTEX;
    const float* pfData = static_cast<const float*>(pvData);
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const std::size_t stElement = pusIndices ? pusIndices[i] : i;
        // Offset in floats: element 5 at 3 registers each starts at float 5 * 3 * 4 = 60, so
        // source elements must be packed without padding.
        const float* pfElement = pfData + stElement * uiRegistersPerElement * 4;
        // A 4x4 element is transposed. An element of fewer rows is the 3-row form of a bone (rows of the
        // transform for column vectors, which already are the columns of the program's float4x3): transposing it
        // would push the translation out of the registers sent, so its rows go as they are.
        float afTransposed[16];
        if (uiRegistersPerElement == 4)
        {
            // Only the element's own registers are read.
            Transpose(pfElement, uiRegistersPerElement * 4, afTransposed);
            pfElement = afTransposed;
        }
        // Stops at the first refusal; elements already sent stay in the shadow.
        if (!SendFloats(*pkShadow, bVertex, uiStart + i * uiRegistersPerElement, pfElement, uiRegistersPerElement))
            return false;
    }
    return true;
}
} // namespace NiD3DHLSLConstants
