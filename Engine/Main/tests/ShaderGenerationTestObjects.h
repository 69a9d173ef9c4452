// Test helpers for shader generation: compiling generated HLSL with the real front end of the D3DX stand-in,
// program caches that compile every text they receive, and small builders of graph nodes.
#pragma once

#include "NiFakeGPUProgramCache.h"
#include "NiMaterialCodeBlock.h"
#include "NiMaterialFragmentNode.h"
#include "NiMaterialResource.h"
#include "d3dx9shader.h"

#include <string>
#include <vector>

// Compiles the text with entry point "Main" for the profile; false with the compiler's messages on failure.
inline bool NiCompileHLSLForTest(const std::string& kText, const char* pcProfile, std::string& kErrors)
{
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXCompileShader(kText.c_str(), static_cast<UINT>(kText.size()), nullptr, nullptr, "Main",
                                         pcProfile, 0, &pkCode, &pkErrors, nullptr);
    if (pkErrors)
    {
        kErrors = static_cast<const char*>(pkErrors->GetBufferPointer());
        pkErrors->Release();
    }
    if (pkCode)
        pkCode->Release();
    return SUCCEEDED(hr);
}

// A cache that compiles every program text it is handed for its own profile.
inline NiFakeGPUProgramCache* NiMakeCompilingProgramCache(NiGPUProgram::ProgramType eType, const char* pcProfile,
                                                          const std::vector<const char*>& kTargets)
{
    NiFakeGPUProgramCache* pkCache = new NiFakeGPUProgramCache(eType, pcProfile, kTargets);
    pkCache->SetCompileFunction(NiCompileHLSLForTest);
    return pkCache;
}

struct NiTestParameter
{
    const char* pcType;
    const char* pcVariable;
    const char* pcSemantic = nullptr;
    const char* pcDefault = nullptr;
    std::uint32_t uiCount = 1;
};

// A fragment with one code block for "hlsl" on "DX9/Xenon/PS3" and the given targets.
inline NiMaterialFragmentNode* NiMakeTestFragment(const char* pcName, const char* pcDescription,
                                                  const std::vector<NiTestParameter>& kInputs,
                                                  const std::vector<NiTestParameter>& kOutputs, const char* pcCode,
                                                  const char* pcTargets = "vs_1_1/vs_2_0/vs_3_0/ps_2_0/ps_3_0")
{
    NiMaterialFragmentNode* pkFragment = new NiMaterialFragmentNode;
    pkFragment->SetType("Vertex/Pixel");
    pkFragment->SetName(pcName);
    pkFragment->SetDescription(pcDescription);
    for (const NiTestParameter& kParameter : kInputs)
    {
        NiMaterialResource* pkResource = pkFragment->AddInputResource(kParameter.pcType, kParameter.pcSemantic, nullptr,
                                                                      kParameter.pcVariable, kParameter.uiCount);
        if (kParameter.pcDefault)
            pkResource->SetDefaultValue(kParameter.pcDefault);
    }
    for (const NiTestParameter& kParameter : kOutputs)
        pkFragment->AddOutputResource(kParameter.pcType, kParameter.pcSemantic, nullptr, kParameter.pcVariable,
                                      kParameter.uiCount);
    NiMaterialCodeBlock* pkBlock = new NiMaterialCodeBlock;
    pkBlock->SetLanguages("hlsl/Cg");
    pkBlock->SetPlatforms("DX9/Xenon/PS3");
    pkBlock->SetTargets(pcTargets);
    pkBlock->SetCode(pcCode);
    pkFragment->AddCodeBlock(pkBlock);
    return pkFragment;
}
