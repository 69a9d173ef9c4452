// NiD3DHLSLConstants: what the HLSL vertex and pixel programs share: finding an entry's register by its variable
// name in the program's constant table, and transposing matrices (HLSL reads them column-major). Internal to the
// shader core. Render thread.
#pragma once

#include <cstdint>

struct ID3DXConstantTable;
class NiD3DConstantMapEntry;

namespace NiD3DHLSLConstants
{
// Resolves the entry once: its register and register count from the table's description of its variable (the
// key when it has none). False, with "<class>::<operation> - <program> - variable <name> not found" sent to the
// debug log, when the table has no such variable.
bool ResolveEntry(ID3DXConstantTable* pkTable, NiD3DConstantMapEntry& kEntry, const char* pcClassName,
                  const char* pcOperation, const char* pcProgramName);

// The transpose of a row-major 4x4 given as uiFloats floats (missing ones are 0).
void Transpose(const float* pfMatrix, std::uint32_t uiFloats, float (&afOut)[16]);

// The number of top-level constants and the name of one (null when there is none).
std::uint32_t GetVariableCount(ID3DXConstantTable* pkTable);
const char* GetVariableName(ID3DXConstantTable* pkTable, std::uint32_t uiIndex);
} // namespace NiD3DHLSLConstants

class NiD3DShaderProgram;

namespace NiD3DHLSLConstants
{
// The HLSL program's SetShaderConstant: resolves the entry, then sends bool, integer or float registers (matrices
// transposed) from the entry's register; null data means the entry's own data. False when the program has no
// table or device, the variable is missing, the type has no registers or the shadow refuses.
bool SetConstant(NiD3DShaderProgram& kProgram, ID3DXConstantTable* pkTable, const char* pcClassName,
                 NiD3DConstantMapEntry* pkEntry, const void* pvData);
// The HLSL program's SetShaderConstantArray: matrix entries only; element i (at index list[i], or i without a
// list) is transposed and sent to register start + i x registers per element. True when every element was sent.
bool SetConstantArray(NiD3DShaderProgram& kProgram, ID3DXConstantTable* pkTable, const char* pcClassName,
                      NiD3DConstantMapEntry* pkEntry, const void* pvData, std::uint32_t uiCount,
                      std::uint32_t uiRegistersPerElement, const std::uint16_t* pusIndices);
} // namespace NiD3DHLSLConstants
