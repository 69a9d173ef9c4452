/*
 * Checks a list of screen-space rectangles drawn from one texture: how it is built, grown,
 * compared, cloned, saved, drawn and destroyed. MakeScreenTexture supplies numbered rectangles, so
 * a later assertion can tell which one it is reading and whether it moved. The comparison test
 * comes first in importance, since the clone and stream tests use EqualsObject to judge their
 * results. The last test needs a recording renderer, because drawing and destruction leave no
 * trace in the object itself.
 */
#include "NiScreenTexture.h"

#include "Ni2DBuffer.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderer.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"

#include <gtest/gtest.h>

namespace
{
// Rectangle i gets values derived from i. For i = 2 the pixel top is 2, the pixel left 3, the
// texture top -2 and the red channel 0.25 * 2 = 0.5, while width 16, height 8 and texture left 4
// stay fixed. The negative texture top makes sign handling visible in the stream test.
NiRefPtr<NiScreenTexture> MakeScreenTexture(const char* pcFile, std::uint32_t uiRects)
{
    NiRefPtr<NiTexture> spTexture = NiSourceTexture::Create(pcFile);
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(spTexture);
    for (std::uint32_t i = 0; i < uiRects; i++)
    {
        const auto s = static_cast<std::int16_t>(i);
        spScreen->AddScreenRect(s, std::int16_t(s + 1), 16, 8, std::int16_t(-s), 4,
                                NiColorA(0.25f * float(i), 0.5f, 0.75f, 1.0f));
    }
    return spScreen;
}

TEST(NiScreenTextureTest, ConstructionPutsTheTextureInAClampedReplacingBaseMap)
{
    NiRefPtr<NiTexture> spTexture = NiSourceTexture::Create("ui.dds");
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(spTexture);
    NiTexturingProperty* pkProperty = spScreen->GetTexturingProperty();
    ASSERT_NE(pkProperty, nullptr);
    EXPECT_EQ(pkProperty->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE);
    // The mask selects bits 1 to 3 of the property flags, so other bits may be set without failing
    // this check.
    EXPECT_EQ(pkProperty->GetFlags() & 0x000E, 0);
    ASSERT_NE(pkProperty->GetBaseMap(), nullptr);
    EXPECT_EQ(pkProperty->GetBaseMap()->GetTexture(), spTexture);
    EXPECT_EQ(pkProperty->GetBaseMap()->GetClampMode(), NiTexturingProperty::CLAMP_S_CLAMP_T);
    EXPECT_EQ(pkProperty->GetBaseMap()->GetTextureIndex(), 0u);
    EXPECT_EQ(spScreen->GetRectCount(), 0u);
    EXPECT_EQ(spScreen->GetChangeFlags(), 0);

    // The default constructor creates no property at all, so callers must expect a null pointer
    // until one is assigned.
    NiRefPtr<NiScreenTexture> spEmpty = new NiScreenTexture;
    EXPECT_EQ(spEmpty->GetTexturingProperty(), nullptr);
}

TEST(NiScreenTextureTest, CapacityDoublesAndRemovalKeepsTheMemory)
{
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture;
    // Capacity after each insertion: it doubles only when the array is full. The third rectangle
    // takes it from 2 to 4, the fourth fits, and the fifth takes it to 8.
    const std::uint32_t auiCapacity[] = {1, 2, 4, 4, 8};
    for (std::uint32_t i = 0; i < 5; i++)
    {
        EXPECT_EQ(spScreen->AddScreenRect(1, 2, 3, 4, 5, 6), i);
        EXPECT_EQ(spScreen->GetRectCapacity(), auiCapacity[i]) << i;
    }
    // The address of element 0 is kept to prove reuse: if removal had released the array, the next
    // insertion would start again at capacity 1 instead of 8.
    const NiScreenTexture::ScreenRect* pkFirst = &spScreen->GetScreenRect(0);
    spScreen->RemoveAllScreenRects();
    EXPECT_EQ(spScreen->GetRectCount(), 0u);
    EXPECT_EQ(spScreen->AddScreenRect(7, 8, 9, 10, 11, 12), 0u);
    EXPECT_EQ(&spScreen->GetScreenRect(0), pkFirst);
    EXPECT_EQ(spScreen->GetRectCapacity(), 8u);
    EXPECT_EQ(spScreen->GetScreenRect(0).m_sTexLeft, 12);

    // An exact capacity keeps what fits; shrinking below the count drops the rest.
    spScreen->AddScreenRect(13, 14, 15, 16, 17, 18);
    // Two rectangles are stored in eight places here, so reducing to three places loses nothing.
    // The next call reduces to one place and must drop the rectangle whose pixel top is 13,
    // leaving the one with 7.
    spScreen->SetRectCapacity(3);
    EXPECT_EQ(spScreen->GetRectCapacity(), 3u);
    EXPECT_EQ(spScreen->GetRectCount(), 2u);
    EXPECT_EQ(spScreen->GetScreenRect(1).m_sPixTop, 13);
    spScreen->SetRectCapacity(1);
    EXPECT_EQ(spScreen->GetRectCount(), 1u);
    EXPECT_EQ(spScreen->GetScreenRect(0).m_sPixTop, 7);
    spScreen->SetRectCapacity(0);
    EXPECT_EQ(spScreen->GetRectCount(), 0u);
    // Growth has to work from zero capacity too. Plain doubling would stay at 0 for ever, so the
    // first insertion must give room for one.
    EXPECT_EQ(spScreen->AddScreenRect(1, 1, 1, 1, 1, 1), 0u);
    EXPECT_EQ(spScreen->GetRectCapacity(), 1u);
}

TEST(NiScreenTextureTest, EqualityComparesEveryRectangleAndTheProperty)
{
    NiRefPtr<NiScreenTexture> spA = MakeScreenTexture("a.dds", 3);
    NiRefPtr<NiScreenTexture> spB = MakeScreenTexture("a.dds", 3);
    EXPECT_TRUE(spA->EqualsObject(spB));
    // One field is changed in a middle rectangle and then in the last one, and each is put back
    // before the next change. A comparison that looked only at the count or the first element
    // would miss both.
    spB->GetScreenRect(1).m_sPixWidth = 17;
    EXPECT_FALSE(spA->EqualsObject(spB));
    spB->GetScreenRect(1).m_sPixWidth = 16;
    spB->GetScreenRect(2).m_kColor.a = 0.5f;
    EXPECT_FALSE(spA->EqualsObject(spB));
    spB->GetScreenRect(2).m_kColor.a = 1.0f;
    EXPECT_TRUE(spA->EqualsObject(spB));
    // Three rectangles against four: the first three still match, so the difference in count alone
    // must decide.
    spB->AddScreenRect(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(spA->EqualsObject(spB));
    EXPECT_FALSE(spA->EqualsObject(MakeScreenTexture("other.dds", 3)));
    EXPECT_FALSE(spA->EqualsObject(new NiScreenTexture));
}

TEST(NiScreenTextureTest, CloneCopiesRectanglesAndSharesTheProperty)
{
    NiRefPtr<NiScreenTexture> spScreen = MakeScreenTexture("a.dds", 3);
    // Non-default change flags and a renderer pointer are set first, so the clone can show which
    // of them it takes over. The flags are copied, but the renderer data stays with the source.
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
    int iRendererData = 0;
    spScreen->SetRendererData(&iRendererData);
    NiRefPtr<NiObject> spCloneObject = spScreen->Clone();
    auto* pkClone = NiCastTo<NiScreenTexture>(spCloneObject.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(pkClone->EqualsObject(spScreen));
    EXPECT_EQ(pkClone->GetTexturingProperty(), spScreen->GetTexturingProperty());
    EXPECT_EQ(pkClone->GetChangeFlags(), NiScreenTexture::RECTANGLE_COUNT_CHANGED);
    EXPECT_EQ(pkClone->GetRendererData(), nullptr);
    // Writing to the clone proves that the rectangle array is its own, unlike the property, which
    // both objects share.
    pkClone->GetScreenRect(0).m_sPixTop = 99;
    EXPECT_EQ(spScreen->GetScreenRect(0).m_sPixTop, 0);
    // The pointer refers to a local variable declared after spScreen, which therefore dies before
    // it. Clearing it here keeps the destructor from seeing a dangling pointer.
    spScreen->SetRendererData(nullptr);
}

TEST(NiScreenTextureTest, RoundTripKeepsRectanglesColoursAndTexture)
{
    NiRefPtr<NiScreenTexture> spScreen = MakeScreenTexture("hud.dds", 3);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spScreen);
    auto* pkLoaded = NiCastTo<NiScreenTexture>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetRectCount(), 3u);
    EXPECT_TRUE(pkLoaded->EqualsObject(spScreen));
    EXPECT_EQ(pkLoaded->GetScreenRect(2).m_sTexTop, -2);
    EXPECT_EQ(pkLoaded->GetScreenRect(2).m_kColor.r, 0.5f);
    ASSERT_NE(pkLoaded->GetTexturingProperty(), nullptr);
    // Loading creates a separate property, so EqualsObject above matched the two by content and
    // not by address.
    EXPECT_NE(pkLoaded->GetTexturingProperty(), spScreen->GetTexturingProperty());
    auto* pkTexture = NiCastTo<NiSourceTexture>(pkLoaded->GetTexturingProperty()->GetBaseMap()->GetTexture());
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_STREQ(pkTexture->GetFileName(), "hud.dds");

    NiRefPtr<NiScreenTexture> spEmpty = new NiScreenTexture;
    NiRefPtr<NiObject> spLoadedEmpty = SaveAndLoad(spEmpty);
    ASSERT_TRUE(spLoadedEmpty);
    EXPECT_TRUE(spLoadedEmpty->EqualsObject(spEmpty));
}

TEST(NiScreenTextureTest, ACountTheFileCannotHoldFailsTheLoad)
{
    SceneBytes kBody = SceneBody(NiObjectStream::CURRENT_VERSION);
    // This claims 16,777,216 rectangles, yet only six more bytes follow in the object's body. The
    // load has to report failure.
    kBody.U32(0x01000000);
    kBody.U16(1);
    kBody.U32(0xFFFFFFFF);
    const std::vector<std::uint8_t> kFile =
        BuildSceneFile(NiObjectStream::CURRENT_VERSION, {{"NiScreenTexture", kBody.m_kBytes}}, {}, {0});
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())));
}

TEST(NiScreenTextureTest, DrawingAndDestructionGoThroughTheRenderer)
{
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
    spRenderer->SetDefaultRenderTargetGroup(spGroup);
    NiRefPtr<NiScreenTexture> spScreen = MakeScreenTexture("a.dds", 1);
    // Outside a frame the public call must stop before it reaches the recorded Do_ function, hence
    // the count of zero. The same call counts once a frame is open and a render target is in use.
    spRenderer->RenderScreenTexture(spScreen);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderScreenTexture"), 0u);
    ASSERT_TRUE(spRenderer->BeginFrame());
    ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    spRenderer->RenderScreenTexture(spScreen);
    EXPECT_EQ(spRenderer->CountCalls("Do_RenderScreenTexture"), 1u);
    spRenderer->EndUsingRenderTargetGroup();
    spRenderer->EndFrame();
    // The purge is expected on the current global renderer, so this must be the recording one
    // before the texture is released.
    ASSERT_EQ(NiRenderer::GetRenderer(), spRenderer.Get());
    // Dropping this reference destroys the texture, and its destruction has to ask the renderer to
    // purge the texture's data exactly once.
    spScreen = nullptr;
    EXPECT_EQ(spRenderer->CountCalls("PurgeScreenTextureRendererData"), 1u);
}
} // namespace
