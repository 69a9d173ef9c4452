// Text keys, the string palette and the older clip forms (NiSequence, the stream helper of the oldest files).
#include "NiSequence.h"
#include "AnimationFixtures.h"
#include "NiExtraDataControllers.h"
#include "NiObjectStream.h"
#include "NiStringPalette.h"
#include "NiTextKeyExtraData.h"
#include "NiTransformController.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(NiSequenceTest, TextKeysStreamCompareAndClone)
{
    // Empty text keys load, save and compare equal; keys keep file order, times and text handles.
    NiRefPtr<NiTextKeyExtraData> spEmpty = new NiTextKeyExtraData;
    NiRefPtr<NiObject> spEmptyCopy = spEmpty->CreateDeepCopy();
    ASSERT_NE(spEmptyCopy, nullptr);
    EXPECT_TRUE(spEmptyCopy->EqualsObject(spEmpty));
    EXPECT_EQ(static_cast<NiTextKeyExtraData*>(spEmptyCopy.Get())->GetNumKeys(), 0u);

    const NiTextKey akKeys[3] = {{0.5f, "morph:a"}, {0.0f, "start"}, {2.0f, "end"}};
    NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
    spKeys->SetKeys(akKeys, 3);
    NiRefPtr<NiObject> spCopy = spKeys->CreateDeepCopy();
    ASSERT_NE(spCopy, nullptr);
    EXPECT_TRUE(spCopy->EqualsObject(spKeys));
    EXPECT_FALSE(spCopy->EqualsObject(spEmpty));
    NiRefPtr<NiObject> spClone = spKeys->Clone();
    const auto* pkClone = static_cast<NiTextKeyExtraData*>(spClone.Get());
    ASSERT_EQ(pkClone->GetNumKeys(), 3u);
    EXPECT_NE(pkClone->GetKeys(), spKeys->GetKeys());
    EXPECT_STREQ(pkClone->GetKeys()[0].m_kText.GetString(), "morph:a");
    EXPECT_EQ(pkClone->GetKeys()[2].m_fTime, 2.0f);

    // A key count the file cannot hold fails the load.
    SceneBytes kBody = SceneBody(0x14020007);
    kBody.U32(0xFFFFFFFF);
    kBody.U32(0x10000000);
    kBody.F32(0.0f), kBody.U32(0);
    NiObjectStream kIn;
    EXPECT_EQ(LoadSceneBytes(kIn, BuildSceneFile(0x14020007, {{"NiTextKeyExtraData", kBody.m_kBytes}}, {"a"}, {0})),
              nullptr);
}

TEST(NiSequenceTest, StringPaletteOffsets)
{
    NiRefPtr<NiStringPalette> spPalette = new NiStringPalette;
    EXPECT_EQ(spPalette->AddString("Bip01"), 0u);
    EXPECT_EQ(spPalette->AddString("Bip01 Spine"), 6u);
    EXPECT_STREQ(spPalette->TextAt(0), "Bip01");
    EXPECT_STREQ(spPalette->TextAt(6), "Bip01 Spine");
    EXPECT_STREQ(spPalette->TextAt(9), "01 Spine");
    EXPECT_EQ(spPalette->TextAt(18), nullptr);         // the used length
    EXPECT_EQ(spPalette->TextAt(0xFFFFFFFF), nullptr); // -1: none
    NiRefPtr<NiObject> spCopy = spPalette->CreateDeepCopy();
    ASSERT_NE(spCopy, nullptr);
    EXPECT_TRUE(spCopy->EqualsObject(spPalette));
    EXPECT_EQ(spPalette->Clone(), spPalette.Get());

    // A text that runs to the end of the used bytes without a terminator is no text; a used length past the
    // buffer fails the load.
    struct Case
    {
        std::uint32_t uiUsed;
        bool bLoads;
    };
    for (const Case& kCase : {Case{3, true}, Case{5, false}})
    {
        SceneBytes kBody = SceneBody(0x14020007);
        kBody.U32(4);
        kBody.U8('a'), kBody.U8(0), kBody.U8('b'), kBody.U8('c');
        kBody.U32(kCase.uiUsed);
        NiObjectStream kIn;
        NiRefPtr<NiObject> spTop =
            LoadSceneBytes(kIn, BuildSceneFile(0x14020007, {{"NiStringPalette", kBody.m_kBytes}}, {}, {0}));
        ASSERT_EQ(spTop != nullptr, kCase.bLoads);
        if (!spTop)
            continue;
        const auto* pkLoaded = static_cast<NiStringPalette*>(spTop.Get());
        EXPECT_STREQ(pkLoaded->TextAt(0), "a");
        EXPECT_EQ(pkLoaded->TextAt(2), nullptr); // "bc" is cut at the used length 3
    }
}

TEST(NiSequenceTest, LegacySequenceFromStream)
{
    NiObjectStream kIn;
    ASSERT_NE(LoadSceneBytes(kIn, LegacySequenceFile()), nullptr) << kIn.GetMessage();
    EXPECT_EQ(LegacySequenceFromStream(kIn, 1, nullptr), nullptr);
    NiRefPtr<NiSequence> spSequence = LegacySequenceFromStream(kIn, 0, nullptr);
    ASSERT_NE(spSequence, nullptr);
    EXPECT_STREQ(spSequence->GetName(), "walk");
    EXPECT_EQ(spSequence->GetLegacyValue(), 7u);
    ASSERT_NE(spSequence->GetTextKeys(), nullptr);
    EXPECT_EQ(spSequence->GetTextKeys()->GetKeys()[1].m_fTime, 2.0f);
    ASSERT_EQ(spSequence->GetCount(), 1u);
    EXPECT_STREQ(spSequence->GetObjectNameAt(0), "bone1");
    EXPECT_NE(NiCastTo<NiTransformController>(spSequence->GetControllerAt(0)), nullptr);
    EXPECT_STREQ(LegacySequenceFromStream(kIn, 0, "run")->GetName(), "run");
    // Saved, it loads back the same way.
    NiObjectStream kAgain;
    NiRefPtr<NiObject> spSaved = LoadSceneBytes(kAgain, SaveSceneObjects({spSequence}));
    ASSERT_NE(NiCastTo<NiSequence>(spSaved.Get()), nullptr) << kAgain.GetMessage();
    EXPECT_EQ(static_cast<NiSequence*>(spSaved.Get())->GetCount(), 1u);
}

TEST(NiSequenceTest, LegacySequenceFromHelper)
{
    NiObjectStream kIn;
    NiRefPtr<NiObject> spRoot = LoadSceneBytes(kIn, LegacyHelperFile());
    auto* pkHelper = NiCastTo<NiSequenceStreamHelper>(spRoot.Get());
    ASSERT_NE(pkHelper, nullptr) << kIn.GetMessage() << " " << kIn.GetResultCode();
    ASSERT_EQ(pkHelper->GetExtraDataSize(), 3);
    // The stream reads no file old enough for the helper path, and a helper is no NiSequence.
    EXPECT_EQ(LegacySequenceFromHelper(kIn, 0, nullptr), nullptr);
    EXPECT_EQ(LegacySequenceFromStream(kIn, 0, nullptr), nullptr);

    NiRefPtr<NiSequence> spSequence = LegacySequenceFromHelperObject(pkHelper, nullptr);
    ASSERT_NE(spSequence, nullptr);
    EXPECT_STREQ(spSequence->GetName(), "clip");
    ASSERT_NE(spSequence->GetTextKeys(), nullptr);
    EXPECT_EQ(spSequence->GetTextKeys()->GetNumKeys(), 2u);
    // The names pair with the chain in file order; only a transform controller is taken.
    ASSERT_EQ(spSequence->GetCount(), 2u);
    EXPECT_STREQ(spSequence->GetObjectNameAt(0), "bone1");
    EXPECT_STREQ(spSequence->GetObjectNameAt(1), "bone2");
    NiTimeController* pkTaken = spSequence->GetControllerAt(0);
    ASSERT_NE(NiCastTo<NiTransformController>(pkTaken), nullptr);
    EXPECT_EQ(pkTaken->GetTarget(), nullptr);
    EXPECT_EQ(spSequence->GetControllerAt(1), nullptr);
    EXPECT_EQ(pkHelper->GetExtraDataSize(), 0);
    ASSERT_NE(NiCastTo<NiFloatExtraDataController>(pkHelper->GetControllers()), nullptr);
    EXPECT_EQ(pkHelper->GetControllers()->GetNext(), nullptr);
    // A stream of NiSequence objects has no helper.
    NiObjectStream kSequenceFile;
    ASSERT_NE(LoadSceneBytes(kSequenceFile, LegacySequenceFile()), nullptr);
    EXPECT_EQ(LegacySequenceFromHelper(kSequenceFile, 0, nullptr), nullptr);
}
