// Fuzzes the shader string and buffer records: the input is read as a sequence of (string record, buffer record,
// u32 type, u32 stride) through a memory byte stream, in both byte orders, and each buffer is then used as
// constant data: converted into a register image with the type and stride, and added to a constant map as a
// constant, attribute and global entry that a vertex program then sets. Nothing may read past a record or a
// buffer, whatever counts, sizes and strides the input holds.
#include <cstddef>
#include <cstdint>

#include "NiD3DConstantMapEntry.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderTools.h"
#include "NiD3DVertexShader.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiMemStream.h"

namespace
{
struct Engine
{
    Engine()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
    }
};

void ReadAll(const std::uint8_t* pucData, size_t stSize, bool bSwap)
{
    NiMemStream kStream(pucData, static_cast<std::uint32_t>(stSize));
    kStream.SetEndianSwap(bSwap);
    NiRefPtr<NiD3DShaderConstantMap> spMap = new NiD3DShaderConstantMap(0, nullptr);
    NiRefPtr<NiD3DVertexShader> spProgram = new NiD3DVertexShader(nullptr);
    NiD3DConstantMapArgs kArgs;
    kArgs.pkProgram = spProgram;
    for (int iRecord = 0; iRecord < 64; ++iRecord)
    {
        char* pcKey = nullptr;
        std::uint32_t uiKeySize = 0;
        void* pvData = nullptr;
        std::uint32_t uiDataSize = 0;
        std::uint32_t uiType = 0;
        std::uint32_t uiStride = 0;
        const bool bKey = NiD3DShaderTools::ReadString(kStream, pcKey, uiKeySize);
        const bool bData = bKey && NiD3DShaderTools::ReadBuffer(kStream, pvData, uiDataSize);
        if (!bKey || !bData || !kStream.ReadValue(uiType) || !kStream.ReadValue(uiStride))
        {
            NiEngineFree(pcKey);
            NiEngineFree(pvData);
            break;
        }
        std::uint32_t auiImage[NiD3DShaderConstantMap::MAX_VALUE_FLOATS];
        NiD3DShaderConstantMap::ConvertValue(uiType & 0xFF, pvData, uiDataSize, uiStride, auiImage);
        for (const NiD3DConstantMapEntry::Kind eKind :
             {NiD3DConstantMapEntry::KIND_CONSTANT, NiD3DConstantMapEntry::KIND_ATTRIBUTE,
              NiD3DConstantMapEntry::KIND_GLOBAL})
        {
            spMap->AddEntry(pcKey, NiD3DConstantMapEntry::MakeFlags(eKind, uiType), uiType >> 8, uiStride & 0xFF, 4,
                            nullptr, uiDataSize, uiStride, pvData, true);
        }
        NiEngineFree(pcKey);
        NiEngineFree(pvData);
    }
    for (std::uint32_t ui = 0; ui < spMap->GetEntryCount(); ++ui)
    {
        if (NiD3DConstantMapEntry* pkEntry = spMap->GetEntryAt(ui))
        {
            spMap->SetConstantEntry(*pkEntry, kArgs);
            spMap->SetGlobalConstant(*pkEntry, kArgs);
            spProgram->SetShaderConstant(pkEntry);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, size_t stSize)
{
    static Engine s_kEngine;
    ReadAll(pucData, stSize, false);
    ReadAll(pucData, stSize, true);
    return 0;
}
