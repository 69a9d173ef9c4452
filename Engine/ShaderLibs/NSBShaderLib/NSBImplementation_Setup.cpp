// The set-up of a renderer shader's passes, stages, states and constant maps from a binary shader implementation.
#include "NSBImplementation.h"

#include "NSBBinaryIO.h"

#include "NiBinaryShader.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderDescription.h"
#include "NiD3DTexStage.h"
#include "NiShaderRegistry.h"

namespace
{
// A new render-state set filled from the group, null when the group is absent or empty; bFailed when applying
// failed (the set is then released).
NiD3DRenderStateSet* MakeRenderStates(const NSBStateGroup* pkGroup, bool& bFailed)
{
    // The flag tells the two null results apart: no states to set, which is fine, and states that
    // could not be applied.
    bFailed = false;
    if (!pkGroup || pkGroup->GetStateCount() == 0)
        return nullptr;
    NiD3DRenderStateSet* pkSet = NiD3DRenderStateSet::AcquireRenderStateSet();
    if (!pkGroup->SetupRenderStateGroup(*pkSet))
    {
        // The set has no other holder yet, so it has to be given back here.
        NiD3DRenderStateSet::ReleaseRenderStateSet(pkSet);
        bFailed = true;
        return nullptr;
    }
    return pkSet;
}
} // namespace

// Fills the renderer pass in the order render states, constant maps, programs and texture stages.
// On false the pass keeps what was set so far, and the caller has to let go of it.
bool NSBPass::SetupShaderPass(NiD3DRenderPass& kPass, NiD3DShaderDescription* pkDesc)
{
    bool bFailed = false;
    NiD3DRenderStateSet* pkSet = MakeRenderStates(m_pkRenderStateGroup.get(), bFailed);
    if (bFailed)
        return false;
    // A null set is passed on as well, so a pass without states of its own does not keep an
    // earlier set.
    kPass.SetRenderStateSet(pkSet);

    NiDX9Renderer* pkRenderer = NiD3DRenderPass::GetRenderer();
    // The maps are made for this description, from which attribute entries take their values. A
    // pass without a map sets null.
    kPass.SetPixelConstantMap(m_spPixelConstantMap ? m_spPixelConstantMap->GetPixelConstantMap(pkRenderer, pkDesc)
                                                   : nullptr);
    kPass.SetVertexConstantMap(m_spVertexConstantMap ? m_spVertexConstantMap->GetVertexConstantMap(pkRenderer, pkDesc)
                                                     : nullptr);
    kPass.SetVertexProgramFile(NSBBinaryIO::TextOrNull(m_kVertexProgram.m_kFile));
    kPass.SetPixelProgramFile(NSBBinaryIO::TextOrNull(m_kPixelProgram.m_kFile));
    kPass.SetVertexEntryPoint(NSBBinaryIO::TextOrNull(m_kVertexProgram.m_kEntryPoint));
    kPass.SetVertexTarget(NSBBinaryIO::TextOrNull(m_kVertexProgram.m_kTarget));
    kPass.SetPixelEntryPoint(NSBBinaryIO::TextOrNull(m_kPixelProgram.m_kEntryPoint));
    kPass.SetPixelTarget(NSBBinaryIO::TextOrNull(m_kPixelProgram.m_kTarget));
    kPass.SetSoftwareVertexProcessing(m_bSoftwareVP);

    // The limit is checked before the first stage is touched. The count includes empty slots, so a
    // gap counts towards the limit too.
    if (GetStageCount() > NiD3DPassLimits::GetMaxTextureBlendStages())
        return false;
    for (std::uint32_t ui = 0; ui < GetStageCount(); ++ui)
    {
        // An empty slot leaves that stage of the pass as it is, and the stages after it keep their
        // own numbers.
        if (!m_kStages[ui])
            continue;
        // A stage the pass already has is filled again in place; a new one is acquired only for a
        // slot without any.
        NiD3DTexStagePtr spStage = kPass.GetStage(ui);
        if (!spStage)
            spStage = NiD3DTexStage::AcquireTexStage();
        // A stage that fails is let go here; one already in the pass stays there for the pass to release.
        if (!m_kStages[ui]->SetupTextureStage(*spStage))
            return false;
        kPass.SetStage(ui, spStage);
    }
    return true;
}

// Carries the implementation over to the renderer shader: first the requirements, then the
// shader-wide constant maps and render states, and last the passes. The first failure ends the
// set-up, and nothing already set is undone.
bool NSBImplementation::SetupNiBinaryShader(NiBinaryShader& kShader, NiD3DShaderDescription* pkDesc)
{
    // Stands in when there is no requirements block, so the calls below can read defaults without
    // creating a block as GetRequirements would.
    const NSBRequirements kNone;
    const NSBRequirements& kReq = m_pkRequirements ? *m_pkRequirements : kNone;
    kShader.SetUsesNiRenderState(m_pkRequirements && kReq.m_bUsesNiRenderState);
    kShader.SetUsesNiLightState(m_pkRequirements && kReq.m_bUsesNiLightState);
    kShader.SetBonesPerPartition(kReq.m_uiBonesPerPartition);
    kShader.SetBoneMatrixRegisters(kReq.m_uiBoneMatrixRegisters);
    kShader.SetBoneCalcMethod(kReq.m_uiBoneCalcMethod);
    kShader.SetBinormalTangentMethod(kReq.m_uiBinormalTangentMethod);
    // Without a requirements block the UV source is 0xFFFF, not the default held by kNone.
    kShader.SetBinormalTangentUVSource(m_pkRequirements ? kReq.m_uiBinormalTangentUVSource : 0xFFFF);

    NiDX9Renderer* pkRenderer = kShader.GetD3DRenderer();
    kShader.SetPixelConstantMap(m_spPixelConstantMap ? m_spPixelConstantMap->GetPixelConstantMap(pkRenderer, pkDesc)
                                                     : nullptr);
    kShader.SetVertexConstantMap(m_spVertexConstantMap ? m_spVertexConstantMap->GetVertexConstantMap(pkRenderer, pkDesc)
                                                       : nullptr);

    bool bFailed = false;
    NiD3DRenderStateSet* pkSet = MakeRenderStates(m_pkRenderStateGroup.get(), bFailed);
    // Having no render states is not a failure; in that case the null set goes to the shader.
    if (bFailed)
        return false;
    kShader.SetRenderStateSet(pkSet);

    // Passes go to the shader in slot order, with empty slots left out.
    for (const auto& pkPass : m_kPasses)
    {
        if (!pkPass)
            continue;
        const NSBPass::Program& kVertex = pkPass->GetVertexProgram();
        // Either vertex program file name is enough to demand a packing definition. Only its name
        // is checked here, not whether such a definition exists.
        if ((!kVertex.m_kFile.empty() || !kVertex.m_kFile2.empty()) && m_kPackingDef.empty())
        {
            NiShaderRegistry::ReportError(1, false,
                                          "* ERROR: NSBImplementation::SetupNiBinaryShader\n    Failed to find "
                                          "packing definition for implementation that uses vertex shaders.\n"
                                          "    Shader %s, implementation %s\n",
                                          kShader.GetName().Exists() ? (const char*)kShader.GetName() : "",
                                          m_kName.c_str());
            return false;
        }
        // The flag must be set before SetupShaderPass, which hands it on to the renderer pass. It
        // is only ever switched on here, so a pass that asks for software processing by itself
        // keeps it. The change stays in the NSBPass after the set-up.
        if (m_bSoftwareVP)
            pkPass->SetSoftwareVertexProcessing(true);
        NiD3DRenderPassPtr spPass = NiD3DRenderPass::AcquirePass();
        // On failure the local reference to this pass goes with the return, while passes inserted
        // earlier stay with the shader.
        if (!pkPass->SetupShaderPass(*spPass, pkDesc))
            return false;
        kShader.InsertPass(spPass);
    }
    // Reached only when each pass succeeded, so a failed set-up leaves the previous shader in
    // place. The reference keeps the new one alive until ReleaseLastShader or the next successful
    // set-up.
    m_spLastShader = &kShader;
    return true;
}
