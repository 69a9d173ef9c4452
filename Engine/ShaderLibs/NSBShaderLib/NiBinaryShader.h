// NiBinaryShader: the renderer shader made from a binary shader's implementation (NSBShader::GetD3DShader):
// its passes, stages, states, constant maps and declaration as the Direct3D shader core holds them, plus what
// the implementation's requirements say about skinning, binormals and the engine's own states, and the user-data
// sets of the shader, the implementation and each pass.
//
// This is the form shader creation needs; drawing goes through NiD3DShader. Reference-counted; main thread.
#pragma once

#include "NSBUserDefinedDataSet.h"
#include "NiD3DShader.h"

#include <cstdint>
#include <vector>

class NiBinaryShader : public NiD3DShader
{
    NiDeclareTypeRecord(NiBinaryShader, NiD3DShader)

public:
    NiBinaryShader() = default;

    void SetName(const char* pcName) { m_kName = pcName; }
    void SetImplementation(std::uint32_t uiImplementation) { m_uiImplementation = uiImplementation; }

    void SetUsesNiRenderState(bool bUses) { m_bApplyPropertyStates = bUses; }
    bool GetUsesNiRenderState() const { return m_bApplyPropertyStates; }
    void SetUsesNiLightState(bool bUses) { m_bUseLightManager = bUses; }
    bool GetUsesNiLightState() const { return m_bUseLightManager; }
    void SetBonesPerPartition(std::uint32_t uiBones) { m_uiBonesPerPartition = uiBones; }
    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBoneMatrixRegisters(std::uint32_t uiRows) { m_uiBoneMatrixRegisters = uiRows; }
    std::uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneCalcMethod(std::uint32_t uiMethod) { m_uiBoneCalcMethod = uiMethod; }
    std::uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBinormalTangentMethod(std::uint32_t uiMethod) { m_uiBinormalTangentMethod = uiMethod; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentUVSource(std::uint32_t uiSource) { m_uiBinormalTangentUVSource = uiSource; }
    std::uint32_t GetBinormalTangentUVSource() const { return m_uiBinormalTangentUVSource; }

    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }

    void SetShaderUserData(NSBUserDefinedDataSet* pkSet) { m_spShaderUserData = pkSet; }
    NSBUserDefinedDataSet* GetShaderUserData() const { return m_spShaderUserData; }
    void SetImplementationUserData(NSBUserDefinedDataSet* pkSet) { m_spImplementationUserData = pkSet; }
    NSBUserDefinedDataSet* GetImplementationUserData() const { return m_spImplementationUserData; }
    // The pass array grows to the index as needed.
    void SetPassUserData(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet);
    NSBUserDefinedDataSet* GetPassUserData(std::uint32_t uiPass) const;
    // Stores the pass as the next one and sizes the pass user-data array to the pass count.
    void InsertPass(NiD3DRenderPass* pkPass);
    void SetShaderDecl(NiShaderDeclaration* pkDeclaration) { SetDeclaration(pkDeclaration); }

    // Marks the shader ready; what drawing needs (programs, declarations on the device) comes with the binary
    // shader library.
    bool Initialize() override;

private:
    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    std::uint32_t m_uiBinormalTangentUVSource = 0xFFFF;
    NSBUserDefinedDataSetPtr m_spShaderUserData;
    NSBUserDefinedDataSetPtr m_spImplementationUserData;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUserData;
};
typedef NiRefPtr<NiBinaryShader> NiBinaryShaderPtr;
