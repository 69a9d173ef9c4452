// NSBPass: one pass of an implementation of a binary shader: render states, the pixel and vertex programs with
// their constant maps, software vertex processing and the texture stages (slots may be empty). Owned by its
// implementation. Main thread only.
#pragma once

#include "NSBConstantMap.h"
#include "NSBStateGroup.h"
#include "NSBTextureStage.h"
#include "NSBUserDefinedDataSet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class NiByteStream;
class NiD3DRenderPass;
class NiD3DShaderDescription;

class NSBPass : public NiHeapObject
{
public:
    // The four names of a program: file name, second file name, entry point, shader target.
    struct Program
    {
        std::string m_kFile;
        std::string m_kFile2;
        std::string m_kEntryPoint;
        std::string m_kTarget;
    };

    NSBPass() = default;

    const char* GetName() const { return m_kName.empty() ? nullptr : m_kName.c_str(); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserData; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserData = pkSet; }
    NSBStateGroup* GetRenderStateGroup(bool bCreate = true);
    Program& GetPixelProgram() { return m_kPixelProgram; }
    const Program& GetPixelProgram() const { return m_kPixelProgram; }
    Program& GetVertexProgram() { return m_kVertexProgram; }
    const Program& GetVertexProgram() const { return m_kVertexProgram; }
    NSBConstantMap* GetPixelConstantMap(bool bCreate = true);
    NSBConstantMap* GetVertexConstantMap(bool bCreate = true);
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware; }

    // The stage in the slot; with bCreate every missing slot up to the index gets a stage numbered by its slot.
    NSBTextureStage* GetStage(std::uint32_t uiIndex, bool bCreate);
    // The used size of the stage array, empty slots included.
    std::uint32_t GetStageCount() const { return std::uint32_t(m_kStages.size()); }

    bool LoadBinary(NiByteStream& kStream);
    bool SaveBinary(NiByteStream& kStream) const;

    // Fills the Direct3D pass: states, constant maps, program names and the stages; false when the pass has more
    // stages than the device allows or a part fails.
    bool SetupShaderPass(NiD3DRenderPass& kPass, NiD3DShaderDescription* pkDesc);

private:
    static bool LoadProgram(NiByteStream& kStream, Program& kProgram, bool bPixel);
    static bool SaveProgram(NiByteStream& kStream, const Program& kProgram);

    std::string m_kName;
    NSBUserDefinedDataSetPtr m_spUserData;
    std::unique_ptr<NSBStateGroup> m_pkRenderStateGroup;
    Program m_kPixelProgram;
    NSBConstantMapPtr m_spPixelConstantMap;
    Program m_kVertexProgram;
    NSBConstantMapPtr m_spVertexConstantMap;
    bool m_bSoftwareVP = false;
    std::vector<std::unique_ptr<NSBTextureStage>> m_kStages;
};
