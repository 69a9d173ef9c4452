// Passes on the recording device: stage bookkeeping, the vertex layout or program binding with its coordinate
// indices, stages switched off after a gap, and pooled passes coming back empty.
#include <gtest/gtest.h>

#include "NiBoundSphere.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DStageStateSet.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiSpatialTransform.h"
#include "d3d9.h"

namespace
{
// Each test sets up a pass by hand, then reads the outcome back from the renderer's state cache.
// Where it matters whether a call was made at all, the recorded device calls are counted instead.
class NiD3DRenderPassTest : public NiD3DShaderCoreFixture
{
protected:
    NiDX9DeviceStateCache* Cache() { return m_spRenderer->GetDeviceState(); }
    // Only the pass and the mesh data vary between calls, so any difference in the bound state
    // comes from one of those two.
    void Bind(NiD3DRenderPass& kPass, NiGeometryData::RendererData* pkData)
    {
        kPass.BindProgramsAndConstants(nullptr, nullptr, nullptr, pkData, nullptr, nullptr, NiSpatialTransform(),
                                       NiBoundSphere(), 0);
    }
};

// Two counters are told apart here. The current stage follows the top of the stage list, while the
// stage count adds up assignments and does not fall when a stage is cleared.
TEST_F(NiD3DRenderPassTest, StageBookkeeping)
{
    NiD3DRenderPassPtr spPass = NiD3DRenderPass::AcquirePass();
    const std::uint32_t uiMaxSamplers = NiD3DPassLimits::GetMaxSamplers();
    NiD3DTexStagePtr spRefused = NiD3DTexStage::AcquireTexStage();
    // Valid indices end at the sampler limit minus one. A refused stage gives 1 and leaves the
    // count alone; an accepted one gives 0.
    EXPECT_EQ(spPass->SetStage(uiMaxSamplers, spRefused), 1u);
    EXPECT_EQ(spPass->GetStageCount(), 0u);

    for (std::uint32_t ui = 0; ui < 3; ++ui)
        EXPECT_EQ(spPass->SetStage(ui, NiD3DTexStage::AcquireTexStage()), 0u);
    EXPECT_EQ(spPass->GetCurrentStage(), 3u);
    EXPECT_EQ(spPass->GetStage(2)->GetStage(), 2u);
    // Clearing stage 0 leaves a hole below the top, so the current stage stays 3. Clearing stage 2
    // removes the top itself, and it drops to 2.
    spPass->SetStage(0, nullptr);
    EXPECT_EQ(spPass->GetCurrentStage(), 3u);
    spPass->SetStage(2, nullptr);
    EXPECT_EQ(spPass->GetCurrentStage(), 2u);
    spPass->SetStage(1, NiD3DTexStage::AcquireTexStage());
    EXPECT_EQ(spPass->GetStageCount(), 4u); // replacing counts as an assignment
    EXPECT_EQ(spPass->GetTexturedStageCount(), 0u);

    // Room: current stage 2 of at most 8 blend stages and 8 textures in the fixture's caps.
    EXPECT_TRUE(spPass->HasRoomFor(NiD3DPassLimits::GetMaxTextureBlendStages() - 2, 0));
    // The limit itself still fits: with 8 blend stages, 2 + 6 = 8 is accepted and 2 + 7 = 9 is
    // refused.
    EXPECT_FALSE(spPass->HasRoomFor(NiD3DPassLimits::GetMaxTextureBlendStages() - 1, 0));
}

// Three ways to bind follow each other on one pass: mesh data with an FVF code, mesh data with a
// vertex declaration, and a vertex program without mesh data. Only the last one rewrites the
// coordinate indices.
TEST_F(NiD3DRenderPassTest, FixedPipelineLayoutOrProgramWithCoordinateIndices)
{
    NiD3DRenderPassPtr spPass = NiD3DRenderPass::AcquirePass();
    NiDX9MeshStreamData kFVFData;
    kFVFData.SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    Bind(*spPass, &kFVFData);
    EXPECT_EQ(Cache()->GetFVF(), std::uint32_t(D3DFVF_XYZ | D3DFVF_TEX1));
    EXPECT_EQ(Count("SetTextureStageState"), 0u);

    IDirect3DVertexDeclaration9* pkDecl = nullptr;
    const D3DVERTEXELEMENT9 akElements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                            D3DDECL_END()};
    m_spRenderer->GetD3DDevice()->CreateVertexDeclaration(akElements, &pkDecl);
    NiDX9MeshStreamData kDeclData;
    kDeclData.SetVertexDeclaration(pkDecl);
    Bind(*spPass, &kDeclData);
    EXPECT_EQ(Cache()->GetVertexDeclaration(), pkDecl);

    // With a vertex program every blend stage gets its own coordinate index; a projected stage keeps the divide.
    NiD3DVertexShaderPtr spProgram = new NiD3DVertexShader(m_spRenderer);
    spPass->SetVertexShader(spProgram);
    NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
    // The flags go in as COUNT3 | PROJECTED, 3 + 256 = 259. After the bind with a program just
    // PROJECTED, 256, is expected: the coordinate count is dropped and the divide stays.
    pkStage->GetStageStateSet()->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT3 | D3DTTFF_PROJECTED, true);
    spPass->SetStage(1, pkStage);
    // Index 7 is written everywhere first, so that finding stage 0 at 0 or stage 1 at 1 afterwards
    // proves the bind wrote it.
    for (std::uint32_t ui = 0; ui < NiD3DPassLimits::GetMaxTextureBlendStages(); ++ui)
        Cache()->SetTextureStageState(ui, D3DTSS_TEXCOORDINDEX, 7, false);
    Bind(*spPass, nullptr);
    for (std::uint32_t ui = 0; ui < NiD3DPassLimits::GetMaxTextureBlendStages(); ++ui)
    {
        EXPECT_EQ(Cache()->GetTextureStageState(ui, D3DTSS_TEXCOORDINDEX), ui);
        EXPECT_EQ(Cache()->GetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS),
                  ui == 1 ? std::uint32_t(D3DTTFF_PROJECTED) : 0u);
    }
    spPass = nullptr;
    spProgram = nullptr;
    // The cache may still hold this declaration, so it is cleared before the test gives up its own
    // reference.
    Cache()->SetVertexDeclaration(nullptr, false);
    pkDecl->Release();
}

// Stages 0 and 2 are filled and stage 1 is left empty. The walk ends at the hole, so the ADD set
// on stage 2 must not show up: stage 2 is expected to be disabled like the rest.
TEST_F(NiD3DRenderPassTest, AGapSwitchesOffEveryLaterStage)
{
    NiD3DRenderPassPtr spPass = NiD3DRenderPass::AcquirePass();
    NiD3DTexStage* pkFirst = NiD3DTexStage::AcquireTexStage();
    pkFirst->GetStageStateSet()->SetStageState(D3DTSS_COLOROP, D3DTOP_MODULATE, false);
    NiD3DTexStage* pkThird = NiD3DTexStage::AcquireTexStage();
    pkThird->GetStageStateSet()->SetStageState(D3DTSS_COLOROP, D3DTOP_ADD, false);
    spPass->SetStage(0, pkFirst);
    spPass->SetStage(2, pkThird);
    NiD3DRenderStateSet* pkStates = NiD3DRenderStateSet::AcquireRenderStateSet();
    // The last argument marks the state as saved, which is what lets RestoreSavedStates put the
    // earlier value back.
    pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, true);
    spPass->SetRenderStateSet(pkStates);

    // Starting from FALSE makes both steps visible: applying turns blending to TRUE, restoring
    // returns it to FALSE.
    Cache()->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
    // States an earlier draw left on later stages are switched off too.
    const std::uint32_t uiLast = NiD3DPassLimits::GetMaxTextureBlendStages() - 1;
    Cache()->SetTextureStageState(uiLast, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2, false);
    Cache()->SetTextureStageState(uiLast, D3DTSS_ALPHAOP, D3DTOP_MODULATE, false);
    EXPECT_TRUE(spPass->ApplyStatesAndStages());
    EXPECT_EQ(Cache()->GetTextureStageState(0, D3DTSS_COLOROP), std::uint32_t(D3DTOP_MODULATE));
    for (std::uint32_t ui = 1; ui < NiD3DPassLimits::GetMaxTextureBlendStages(); ++ui)
    {
        EXPECT_EQ(Cache()->GetTextureStageState(ui, D3DTSS_COLOROP), std::uint32_t(D3DTOP_DISABLE)) << ui;
        EXPECT_EQ(Cache()->GetTextureStageState(ui, D3DTSS_ALPHAOP), std::uint32_t(D3DTOP_DISABLE)) << ui;
        EXPECT_EQ(Cache()->GetTextureStageState(ui, D3DTSS_TEXTURETRANSFORMFLAGS), std::uint32_t(D3DTTFF_DISABLE))
            << ui;
    }
    EXPECT_EQ(Cache()->GetRenderState(D3DRS_ALPHABLENDENABLE), std::uint32_t(TRUE));
    spPass->RestoreSavedStates(0);
    EXPECT_EQ(Cache()->GetRenderState(D3DRS_ALPHABLENDENABLE), std::uint32_t(FALSE));
    // Applied again, every stage is already in its state: nothing reaches the device.
    Clear();
    EXPECT_TRUE(spPass->ApplyStatesAndStages());
    // Only stage and texture calls are counted. The restore above put alpha blending back to
    // FALSE, so applying the pass again has to change that render state once more.
    EXPECT_EQ(Count("SetTextureStageState"), 0u);
    EXPECT_EQ(Count("SetTexture"), 0u);
    spPass->RestoreSavedStates(0);

    // No stage at all: false.
    NiD3DRenderPassPtr spEmpty = NiD3DRenderPass::AcquirePass();
    EXPECT_FALSE(spEmpty->ApplyStatesAndStages());
}

// A pass is filled, released into its pool and acquired again. Whatever the first user set must be
// gone, or it would leak into the next user's draw.
TEST_F(NiD3DRenderPassTest, PooledPassComesBackEmpty)
{
    NiD3DRenderStateSet::CreateRenderStateSetPools();
    NiD3DStageStateSet::CreateStateSetPool();
    NiD3DRenderPass::CreatePassPool();
    NiD3DTexStage::CreateTexStagePool();
    // This raw pointer outlives the reference taken in the block below, so it is used only to
    // compare addresses.
    NiD3DRenderPass* pkFirst = nullptr;
    {
        NiD3DRenderPassPtr spPass = NiD3DRenderPass::AcquirePass();
        pkFirst = spPass;
        EXPECT_TRUE(spPass->IsPooled());
        spPass->SetPixelTarget("ps_2_0");
        spPass->SetVertexProgramFile("x.vsh");
        spPass->SetStage(0, NiD3DTexStage::AcquireTexStage());
        spPass->SetRenderStateSet(NiD3DRenderStateSet::AcquireRenderStateSet());
        spPass->SetVertexShader(new NiD3DVertexShader(m_spRenderer));
        spPass->SetSoftwareVertexProcessing(true);
    }
    NiD3DRenderPassPtr spAgain = NiD3DRenderPass::AcquirePass();
    // The same address shows that the pool handed back the used object, which gives the checks for
    // empty fields their meaning.
    EXPECT_EQ(spAgain.Get(), pkFirst);
    EXPECT_EQ(spAgain->GetPixelTarget(), nullptr);
    EXPECT_EQ(spAgain->GetVertexProgramFile(), nullptr);
    EXPECT_EQ(spAgain->GetStage(0), nullptr);
    EXPECT_EQ(spAgain->GetCurrentStage(), 0u);
    EXPECT_EQ(spAgain->GetStageCount(), 0u);
    EXPECT_EQ(spAgain->GetRenderStateSet(), nullptr);
    EXPECT_EQ(spAgain->GetVertexShader(), nullptr);
    EXPECT_FALSE(spAgain->GetSoftwareVertexProcessing());
    // The last reference goes before the pools do, since releasing a pooled pass needs its pool to
    // still exist.
    spAgain = nullptr;
    // Pools are destroyed from holder to held: passes refer to stages and render state sets, and
    // stages refer to stage state sets.
    NiD3DRenderPass::DestroyPassPool();
    NiD3DTexStage::DestroyTexStagePool();
    NiD3DRenderStateSet::DestroyRenderStateSetPools();
    NiD3DStageStateSet::DestroyStateSetPool();
}
} // namespace
