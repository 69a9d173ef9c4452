// NSBImplementation: one implementation of a binary shader, written for a class of hardware: requirements,
// user data, packing-definition name, render states, constant maps and passes (slots may be empty).
// Owned by its NSBShader. Main thread only.
#pragma once

#include "NSBConstantMap.h"
#include "NSBPass.h"
#include "NSBRequirements.h"
#include "NSBStateGroup.h"
#include "NSBUserDefinedDataSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiBinaryShader;
class NiByteStream;
class NiD3DShaderDescription;

class NSBImplementation : public NiHeapObject
{
public:
    NSBImplementation();
    ~NSBImplementation();

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetDescription() const { return m_kDescription.empty() ? nullptr : m_kDescription.c_str(); }
    void SetDescription(const char* pcText) { m_kDescription = pcText ? pcText : ""; }
    const char* GetClassName() const { return m_kClassName.empty() ? nullptr : m_kClassName.c_str(); }
    void SetClassName(const char* pcName) { m_kClassName = pcName ? pcName : ""; }
    std::uint32_t GetIndex() const { return m_uiIndex; }
    void SetIndex(std::uint32_t uiIndex) { m_uiIndex = uiIndex; }

    // Creates default requirements when there are none.
    NSBRequirements* GetRequirements();
    bool HasRequirements() const { return m_pkRequirements != nullptr; }
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserData; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserData = pkSet; }
    const char* GetPackingDef() const { return m_kPackingDef.empty() ? nullptr : m_kPackingDef.c_str(); }
    void SetPackingDef(const char* pcName) { m_kPackingDef = pcName ? pcName : ""; }
    NSBStateGroup* GetRenderStateGroup(bool bCreate = true);
    NSBConstantMap* GetPixelConstantMap(bool bCreate = true);
    NSBConstantMap* GetVertexConstantMap(bool bCreate = true);
    bool GetSoftwareVP() const { return m_bSoftwareVP; }
    void SetSoftwareVP(bool bSoftware) { m_bSoftwareVP = bSoftware; }

    // The pass in the slot, or with bCreate a new pass made in that slot.
    NSBPass* GetPass(std::uint32_t uiIndex, bool bCreate);
    // The number of non-empty pass slots.
    std::uint32_t GetPassCount() const;
    // The used size of the pass array, empty slots included.
    std::uint32_t GetPassArraySize() const { return std::uint32_t(m_kPasses.size()); }

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

    // Fills the renderer shader with this implementation's requirements, constant maps, render states and passes;
    // false (with the shader half built, for the caller to release) when a part fails.
    bool SetupNiBinaryShader(NiBinaryShader& kShader, NiD3DShaderDescription* pkDesc);
    // The renderer shader most recently set up from this implementation.
    NiBinaryShader* GetLastShader() const;
    void ReleaseLastShader();

private:
    std::string m_kName;
    std::string m_kDescription;
    std::string m_kClassName;
    std::uint32_t m_uiIndex = 0xFFFFFFFFu;
    std::unique_ptr<NSBRequirements> m_pkRequirements;
    NSBUserDefinedDataSetPtr m_spUserData;
    std::string m_kPackingDef;
    std::unique_ptr<NSBStateGroup> m_pkRenderStateGroup;
    NSBConstantMapPtr m_spPixelConstantMap;
    NSBConstantMapPtr m_spVertexConstantMap;
    std::vector<std::unique_ptr<NSBPass>> m_kPasses;
    bool m_bSoftwareVP = false;
    NiRefPtr<NiBinaryShader> m_spLastShader;
};
