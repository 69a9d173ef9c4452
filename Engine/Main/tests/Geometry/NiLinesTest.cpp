/*
 * Tests line geometry: the per-vertex flags that decide which neighbouring vertices are joined,
 * and the drawing, effects and cloning of the object that holds them. The helpers build a
 * five-vertex line object, with given flags or with null for the default pattern, and read the
 * flags back for comparison. The tests then take it through save and load, feed hand-built bytes
 * to the loader, and draw with a recording renderer that counts calls. Drawing needs an open frame
 * with a render target group in use, so the order of the renderer calls matters.
 */
#include "NiLines.h"
#include "GeometryShapeTestObjects.h"
#include "GeometryTestObjects.h"
#include "Ni2DBuffer.h"
#include "NiEffectState.h"
#include "NiLinesData.h"
#include "NiObjectNETTestFiles.h"
#include "NiPointLight.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiTextureEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// The block comes from the engine's allocator and is handed over raw to NiLines; nothing in these
// tests frees it.
std::uint8_t* NewLineFlags(std::initializer_list<std::uint8_t> kValues)
{
    auto* pucFlags = static_cast<std::uint8_t*>(NiEngineAlloc(kValues.size()));
    std::copy(kValues.begin(), kValues.end(), pucFlags);
    return pucFlags;
}

// Widens the byte flags to int so that a failed comparison prints numbers instead of characters.
// There is one flag per vertex, the last vertex included.
std::vector<int> LineFlagsOf(const NiLinesData* pkData)
{
    return std::vector<int>(pkData->GetFlags(), pkData->GetFlags() + pkData->GetVertexCount());
}

NiRefPtr<NiLines> MakeFiveVertexLines(std::uint8_t* pucFlags)
{
    return new NiLines(5, NewVectors({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}}),
                       NewColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}}), nullptr, 0, 0,
                       pucFlags);
}

TEST(NiLinesDataTest, DefaultFlagsMakeSeparateSegmentsAndGivenFlagsAreKept)
{
    NiRefPtr<NiLines> spLines = MakeFiveVertexLines(nullptr);
    auto* pkData = NiCastTo<NiLinesData>(spLines->GetModelData());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetNormals(), nullptr);
    // 0-1 and 2-3 joined; vertex 4 has no partner and joins nothing.
    EXPECT_EQ(LineFlagsOf(pkData), (std::vector<int>{1, 0, 1, 0, 0}));

    // A 1 joins a vertex to the next one, so four ones and a closing 0 make the single strip
    // 0-1-2-3-4.
    NiRefPtr<NiLines> spStrip = MakeFiveVertexLines(NewLineFlags({1, 1, 1, 1, 0}));
    EXPECT_EQ(LineFlagsOf(static_cast<NiLinesData*>(spStrip->GetModelData())), (std::vector<int>{1, 1, 1, 1, 0}));

    // Lines take no normals even on request: the array stays null.
    pkData->ComputeNormals();
    EXPECT_EQ(pkData->GetNormals(), nullptr);
}

TEST(NiLinesDataTest, RoundTripKeepsFlagsAndEqualityComparesThem)
{
    NiRefPtr<NiLines> spLines = MakeFiveVertexLines(NewLineFlags({1, 1, 0, 1, 0}));
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spLines);
    auto* pkLoaded = NiCastTo<NiLines>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spLines));
    auto* pkData = NiCastTo<NiLinesData>(pkLoaded->GetModelData());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(LineFlagsOf(pkData), (std::vector<int>{1, 1, 0, 1, 0}));

    // Only the loaded copy changes, its flag 2 going from 0 to 1. The difference must show in the
    // data itself and also through the object that holds it.
    pkData->GetFlags()[2] = 1;
    EXPECT_FALSE(pkData->EqualsObject(spLines->GetModelData()));
    EXPECT_FALSE(pkLoaded->EqualsObject(spLines));
}

TEST(NiLinesDataTest, FlagsCutShortFailTheLoad)
{
    NiRefPtr<NiLines> spLines = MakeFiveVertexLines(nullptr);
    std::vector<std::uint8_t> kBytes = SaveToBytes(spLines->GetModelData());
    bool bLoaded = false;
    auto pkGood = LoadFromBytes(kBytes, bLoaded);
    ASSERT_TRUE(bLoaded) << pkGood->GetMessage();

    // An older file (no object sizes) whose data ends three flags early.
    SceneBytes kBody = SceneBody(0x0A00010C);
    WriteObjectPart(kBody, 0x0A00010C);
    kBody.U16(5);
    kBody.U8(0);  // no positions
    kBody.U16(0); // data flags
    kBody.U8(0);  // no normals
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f})
        kBody.F32(f);
    kBody.U8(0);  // no colours
    kBody.U16(0); // dirty flags
    // Two of the five flags promised by the vertex count; the body stops here.
    kBody.U8(1);
    kBody.U8(0);
    std::vector<std::uint8_t> kFile = BuildSceneFile(0x0A00010C, {{"NiLinesData", kBody.m_kBytes}}, {}, {});
    // Left in place, these four bytes could be read as the three missing flags, and the cut would
    // go unnoticed at that point.
    kFile.erase(kFile.end() - 4, kFile.end()); // no top-object count after the object either
    auto pkBad = LoadFromBytes(kFile, bLoaded);
    EXPECT_FALSE(bLoaded);
}

TEST(NiLinesTest, DrawsLinesOnlyInAFrameAndKeepsOnlyLights)
{
    NiRefPtr<NiLines> spLines = MakeFiveVertexLines(nullptr);
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
    spRenderer->SetDefaultRenderTargetGroup(spGroup);

    // No frame is open yet, so this call must not reach the renderer's line drawing.
    spLines->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderLines"), 0u);
    ASSERT_TRUE(spRenderer->BeginFrame());
    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spLines->DrawNow(spRenderer);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderLines"), 1u);
    spRenderer->EndUsingRenderTargetGroup();
    spRenderer->EndFrame();

    // Lights alone: the incoming state is shared.
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    NiRefPtr<NiEffectState> spLit = new NiEffectState;
    spLit->AddEffect(spLight);
    spLines->PushEffectsDown(spLit);
    EXPECT_EQ(spLines->GetEffectState(), spLit.Get());

    // With a fog map: a new state holding only the light.
    NiRefPtr<NiTextureEffect> spFog = new NiTextureEffect;
    spFog->SetTextureType(NiTextureEffect::FOG_MAP);
    // The lines still hold this same state from the push above, so the fog map is in their state
    // too until the next push replaces it.
    spLit->AddEffect(spFog);
    spLines->PushEffectsDown(spLit);
    NiEffectState* pkStored = spLines->GetEffectState();
    ASSERT_NE(pkStored, nullptr);
    EXPECT_NE(pkStored, spLit.Get());
    EXPECT_EQ(pkStored->GetFogMap(), nullptr);
    NiEffectState::ListIter kIter = pkStored->GetLightHeadPos();
    ASSERT_NE(kIter, nullptr);
    // GetNextLight moves the iterator on, so a null iterator afterwards shows that the light was
    // the only one in the list.
    EXPECT_EQ(pkStored->GetNextLight(kIter), spLight.Get());
    EXPECT_EQ(kIter, nullptr);

    spLines->PushEffectsDown(nullptr);
    EXPECT_EQ(spLines->GetEffectState(), nullptr);
}

TEST(NiLinesTest, CloneSharesDataAndViewerStringsNameTheClasses)
{
    NiRefPtr<NiLines> spLines = MakeFiveVertexLines(nullptr);
    NiRefPtr<NiObject> spClone = spLines->Clone();
    auto* pkClone = NiCastTo<NiLines>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    // The same pointer, not an equal copy: a flag changed through the clone would also change in
    // the original.
    EXPECT_EQ(pkClone->GetModelData(), spLines->GetModelData());

    EXPECT_EQ(ViewerLines(spLines).back(), "--- NiLines ---");
    const std::vector<std::string> kDataLines = ViewerLines(spLines->GetModelData());
    EXPECT_EQ(kDataLines[kDataLines.size() - 2], "--- NiLinesData ---");
    // The flags entry prints a pointer whose value varies between runs, so only the start of the
    // line is compared.
    EXPECT_EQ(kDataLines.back().rfind("m_pkFlags = ", 0), 0u);
}
} // namespace
