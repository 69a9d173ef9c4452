// The keyframe data objects: stream round-trips of every class and key row, the older layouts and refused files.
#include "AnimationFixtures.h"
#include "NiBoolData.h"
#include "NiColorData.h"
#include "NiFloatData.h"
#include "NiFloatInterpolator.h"
#include "NiMorphData.h"
#include "NiObjectStream.h"
#include "NiPosData.h"
#include "NiRotData.h"
#include "NiTransformData.h"
#include "NiTransformInterpolator.h"
#include "NiUVData.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// The object is the only entry in the list, so the file holds a single root and loading it again
// gives one object to compare with.
std::vector<std::uint8_t> SaveOne(NiObject* pkObject)
{
    return SaveSceneObjects({pkObject});
}

// The stream is local to this call, so the returned reference is what keeps the object alive. A
// null result has to be checked by the caller; tests that need the result code or message keep a
// stream of their own instead.
NiRefPtr<NiObject> Load(const std::vector<std::uint8_t>& kBytes)
{
    NiObjectStream kStream;
    return LoadSceneBytes(kStream, kBytes);
}

// Saves, loads back and compares.
void ExpectRoundTrip(NiObject* pkObject, const char* pcWhat)
{
    NiRefPtr<NiObject> spLoaded = Load(SaveOne(pkObject));
    // ASSERT_TRUE returns from this helper only, so the calling test carries on with its next
    // object after a failed load.
    ASSERT_TRUE(spLoaded) << pcWhat;
    // Equality is asked in both directions, so a comparison that ignores something held by just
    // one of the two objects is noticed.
    EXPECT_TRUE(spLoaded->EqualsObject(pkObject)) << pcWhat;
    EXPECT_TRUE(pkObject->EqualsObject(spLoaded)) << pcWhat;
}

// Every payload without a case of its own yields bool data. A further payload type needs its case
// here, or its keys end up in a NiBoolData.
NiRefPtr<NiKeyChannelData> DataFor(std::uint32_t uiPayload)
{
    switch (uiPayload)
    {
    case PAYLOAD_FLOAT:
        return new NiFloatData;
    case PAYLOAD_POINT3:
        return new NiPosData;
    case PAYLOAD_ROTATION:
        return new NiRotData;
    case PAYLOAD_COLOR:
        return new NiColorData;
    default:
        return new NiBoolData;
    }
}

// Steps by the channel's own key size, because keys of different kinds differ in length. Only the
// time is read, through the base key type, so this works for every payload.
std::vector<float> Times(const NiKeyChannel& kChannel)
{
    std::vector<float> kTimes;
    for (std::uint32_t i = 0; i < kChannel.GetCount(); i++)
        kTimes.push_back(NiKeyAt(kChannel.GetKeys(), i, kChannel.GetSize())->m_fKeyTime);
    return kTimes;
}
} // namespace

TEST(NiKeyframeDataTest, EveryRowAndClassRoundTrips)
{
    std::uint32_t uiRows = 0;
    for (std::uint32_t uiRow = 0; uiRow < NI_KEY_ROW_COUNT; uiRow++)
    {
        // The routine table holds six kinds for each payload in turn: row 14 is payload 14 / 6 = 2
        // with kind 14 % 6 = 2.
        const std::uint32_t uiPayload = uiRow / 6;
        const std::uint32_t uiKind = uiRow % 6;
        if (uiKind == PLAINKEY || NiKeyRoutineTable[uiRow].KeyStride == 0)
            continue;
        // Counts the rows that were really tried. Without the check after the loop, a table whose
        // strides had become 0 would skip everything and still pass.
        uiRows++;
        NiRefPtr<NiKeyChannelData> spData = DataFor(uiPayload);
        const std::uint32_t uiCount = uiKind == AXISKEY ? 1 : 3;
        // The channel takes over the key array, so nothing here frees it.
        spData->GetChannel(0).Replace(AnimationTestKeys(uiPayload, uiKind, uiCount), uiCount, uiKind);
        ExpectRoundTrip(spData, ("row " + std::to_string(uiRow)).c_str());
    }
    EXPECT_EQ(uiRows, 16u);

    // The position channel stays empty, so this round trip covers filled and empty channels side
    // by side in one object.
    NiRefPtr<NiTransformData> spTransform = new NiTransformData;
    spTransform->ReplaceRotKeys(AnimationTestKeys(PAYLOAD_ROTATION, TCBKEY, 3), 3, TCBKEY);
    spTransform->ReplaceScaleKeys(AnimationTestKeys(PAYLOAD_FLOAT, BEZKEY, 3), 3, BEZKEY);
    ExpectRoundTrip(spTransform, "NiTransformData");

    NiRefPtr<NiUVData> spUV = new NiUVData;
    // The two channels get different kinds, so a reader or writer that swapped them would not
    // produce an equal object.
    spUV->ReplaceKeyArray(NiUVData::V_OFFSET, AnimationTestKeys(PAYLOAD_FLOAT, LINKEY, 3), 3, LINKEY);
    spUV->ReplaceKeyArray(NiUVData::V_TILING, AnimationTestKeys(PAYLOAD_FLOAT, HOLDKEY, 3), 3, HOLDKEY);
    ExpectRoundTrip(spUV, "NiUVData");

    NiRefPtr<NiMorphData> spMorph = new NiMorphData;
    ASSERT_TRUE(spMorph->SetTargets(2, 3));
    spMorph->GetTarget(0)->m_pcName = "base";
    spMorph->GetTarget(1)->m_pcName = "smile";
    // Index 2 is the last of the three vertices; a copy loop that stopped one short would lose
    // this value.
    spMorph->GetTarget(1)->m_pkVertices[2] = NiVector3(1, 2, 3);
    ExpectRoundTrip(spMorph, "NiMorphData");

    // Equal vertices under other names are another morph.
    NiRefPtr<NiMorphData> spRenamed = NiCastTo<NiMorphData>(Load(SaveOne(spMorph)).Get());
    ASSERT_TRUE(spRenamed);
    spRenamed->GetTarget(1)->m_pcName = "frown";
    EXPECT_FALSE(spRenamed->EqualsObject(spMorph));
}

TEST(NiKeyframeDataTest, OlderLayoutsLoad)
{
    // A count-0 channel is followed directly by the next channel.
    NiRefPtr<NiTransformData> spTransform = NiCastTo<NiTransformData>(Load(ZeroCountChannelFile()).Get());
    ASSERT_TRUE(spTransform);
    EXPECT_EQ(spTransform->GetChannel(NiTransformData::ROTATION).GetCount(), 0u);
    // Stops the test when the key is missing, because the next check reads the first key through a
    // pointer.
    ASSERT_EQ(spTransform->GetChannel(NiTransformData::POSITION).GetCount(), 1u);
    EXPECT_EQ(reinterpret_cast<NiTimedPoint3*>(spTransform->GetChannel(NiTransformData::POSITION).GetKeys())->m_kPoint,
              NiVector3(1, 2, 3));
    EXPECT_EQ(spTransform->GetChannel(NiTransformData::SCALE).GetCount(), 0u);

    // Axis keys of older files skip four bytes; saved again they have none.
    const std::vector<std::uint8_t> kAxisFile = LegacyAxisKeyFile();
    NiRefPtr<NiRotData> spRot = NiCastTo<NiRotData>(Load(kAxisFile).Get());
    ASSERT_TRUE(spRot);
    const NiKeyChannel& kRot = spRot->GetChannel(0);
    ASSERT_EQ(kRot.GetKind(), AXISKEY);
    NiQuat kQuat;
    std::uint32_t uiHint = 0;
    NiEvalQuatKeys(kQuat, 0.0f, kRot.GetKeys(), AXISKEY, kRot.GetCount(), uiHint, kRot.GetSize());
    // z = 1 with w = 0 is a half turn about z, since sin(90 degrees) = 1 and cos(90 degrees) = 0.
    // If the four extra bytes were taken as key data, the fields behind them would shift and the
    // rotation would come out different.
    EXPECT_NEAR(kQuat.z, 1.0f, 1e-6);
    EXPECT_NEAR(kQuat.w, 0.0f, 1e-6);
    const std::vector<std::uint8_t> kResaved = SaveOne(spRot);
    // The saved bytes are loaded once more, as the pattern searched for below covers only the
    // start of the key data.
    NiRefPtr<NiObject> spAgain = Load(kResaved);
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(spAgain->EqualsObject(spRot));
    const std::uint8_t aucAxes[] = {1, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}; // count 1, kind 4, then axis x directly
    EXPECT_NE(std::search(kResaved.begin(), kResaved.end(), std::begin(aucAxes), std::end(aucAxes)), kResaved.end());

    // Bool data without a kind reads as step keys (byte 2 as true) and is saved with kind 5.
    NiRefPtr<NiBoolData> spBool = NiCastTo<NiBoolData>(Load(LegacyBoolDataFile()).Get());
    ASSERT_TRUE(spBool);
    const NiKeyChannel& kBool = spBool->GetChannel(0);
    ASSERT_EQ(kBool.GetCount(), 3u);
    EXPECT_EQ(kBool.GetKind(), HOLDKEY);
    // The flag is compared with exactly 1, not just tested for nonzero: a raw 2 kept from the file
    // would fail here.
    EXPECT_EQ(reinterpret_cast<NiTimedBool*>(NiKeyAt(kBool.GetKeys(), 1, kBool.GetSize()))->m_bFlag, 1);
    const std::vector<std::uint8_t> kBoolSaved = SaveOne(spBool);
    // Count 3 and kind 5 as two 32-bit numbers, lowest byte first.
    const std::uint8_t aucKind[] = {3, 0, 0, 0, 5, 0, 0, 0};
    EXPECT_NE(std::search(kBoolSaved.begin(), kBoolSaved.end(), std::begin(aucKind), std::end(aucKind)),
              kBoolSaved.end());
    NiRefPtr<NiObject> spBoolAgain = Load(kBoolSaved);
    ASSERT_TRUE(spBoolAgain);
    EXPECT_TRUE(spBoolAgain->EqualsObject(spBool));

    // A transform pose of files before 10.1.0.110 carries validity bytes.
    NiRefPtr<NiTransformInterpolator> spPose = NiCastTo<NiTransformInterpolator>(Load(LegacyTransformPoseFile()).Get());
    ASSERT_TRUE(spPose);
    EXPECT_TRUE(spPose->GetPoseValue().IsTranslateValid());
    // Translation is valid while rotation is not, which shows that the validity bytes are applied
    // part by part.
    EXPECT_FALSE(spPose->GetPoseValue().IsRotateValid());
    EXPECT_EQ(spPose->GetPoseValue().m_fScale, 2.0f);
}

TEST(NiKeyframeDataTest, MorphTargetsOfThreeLayouts)
{
    NiRefPtr<NiMorphData> spOld = NiCastTo<NiMorphData>(Load(LegacyMorphFile()).Get());
    ASSERT_TRUE(spOld);
    ASSERT_EQ(spOld->GetNumTargets(), 2u);
    EXPECT_TRUE(spOld->GetRelativeTargets());
    EXPECT_STREQ(spOld->GetTarget(0)->m_pcName, "MT 0");
    EXPECT_STREQ(spOld->GetTarget(1)->m_pcName, "MT 1");
    auto* pkFolded = NiCastTo<NiFloatInterpolator>(spOld->GetTarget(0)->m_spInterpolator.Get());
    auto* pkKeyed = NiCastTo<NiFloatInterpolator>(spOld->GetTarget(1)->m_spInterpolator.Get());
    ASSERT_TRUE(pkFolded && pkKeyed);
    // Target 0 has no key data and carries its weight of 1 as a pose value, while target 1 keeps
    // its keys and has to be evaluated.
    EXPECT_EQ(pkFolded->GetData(), nullptr);
    EXPECT_EQ(pkFolded->GetPoseValue(), 1.0f);
    ASSERT_NE(pkKeyed->GetData(), nullptr);
    // Starts at 0 so that the expected 0.25 can only come from the evaluation.
    float fWeight = 0.0f;
    EXPECT_TRUE(pkKeyed->EvaluateFloat(0.25f, nullptr, fWeight));
    EXPECT_FLOAT_EQ(fWeight, 0.25f);
    EXPECT_EQ(spOld->GetTarget(1)->m_pkVertices[0], NiVector3(1, 2, -1));

    NiRefPtr<NiMorphData> spMid = NiCastTo<NiMorphData>(Load(LegacyValueMorphFile()).Get());
    ASSERT_TRUE(spMid);
    EXPECT_STREQ(spMid->GetTarget(1)->m_pcName, "Blink");
    EXPECT_EQ(spMid->GetTarget(0)->m_uiLegacyValue, 7u);
    EXPECT_EQ(spMid->GetTarget(1)->m_uiLegacyValue, 8u);

    NiRefPtr<NiMorphData> spNow = NiCastTo<NiMorphData>(Load(CurrentMorphFile()).Get());
    ASSERT_TRUE(spNow);
    EXPECT_STREQ(spNow->GetTarget(0)->m_pcName, "Smile");
    EXPECT_EQ(spNow->GetTarget(0)->m_uiLegacyValue, 0u);
    // The first target's legacy value is 7 in one file and 0 in the other, yet the objects are
    // equal: m_uiLegacyValue takes no part in the comparison. Target names do, so both files must
    // name their targets alike.
    EXPECT_TRUE(spNow->EqualsObject(spMid));
}

TEST(NiKeyframeDataTest, RefusedFilesFailWithACode)
{
    const std::vector<std::uint8_t> akFiles[] = {ColorBezierFile(), FloatAxisFile(), FloatPlainFile(), HugeCountFile(),
                                                 MorphOverflowFile()};
    for (const std::vector<std::uint8_t>& kFile : akFiles)
    {
        // Each file gets a new stream, so a result code cannot be left over from the file before.
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
    for (const AnimationFixture& kFixture : AnimationFixtureFiles())
    {
        NiObjectStream kStream;
        // Each fixture states itself whether it should load; the name and the stream's message are
        // printed only on a mismatch.
        EXPECT_EQ(kStream.Load(kFixture.kFile.data(), static_cast<std::uint32_t>(kFixture.kFile.size())),
                  kFixture.bLoads)
            << kFixture.kName << ": " << kStream.GetMessage();
    }
}

TEST(NiKeyframeDataTest, ChannelOperations)
{
    NiRefPtr<NiFloatData> spData = new NiFloatData;
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(5);
    const float afTimes[5] = {0.0f, 1.0f, 1.5f, 2.0f, 3.0f};
    // Indexing the array as NiTimedFloat fits only because the keys were allocated for the linear
    // float row. Each value equals its index.
    for (std::uint32_t i = 0; i < 5; i++)
        reinterpret_cast<NiTimedFloat*>(pkKeys)[i] = {afTimes[i], float(i)};
    spData->ReplaceKeyArray(pkKeys, 5, LINKEY);

    NiRefPtr<NiKeyChannelData> spRange = spData->CopyKeyRange(1.0f, 2.0f);
    ASSERT_TRUE(NiCastTo<NiFloatData>(spRange.Get()));
    // Both ends of the range are included and the times are moved to start at 0: 1.0, 1.5 and 2.0
    // become 0.0, 0.5 and 1.0.
    EXPECT_EQ(Times(spRange->GetChannel(0)), (std::vector<float>{0.0f, 0.5f, 1.0f}));

    spRange->CoverTimeSpan(-1.0f, 4.0f);
    // One key is added at each end of the span, and the keys between keep their times.
    EXPECT_EQ(Times(spRange->GetChannel(0)), (std::vector<float>{-1.0f, 0.0f, 0.5f, 1.0f, 4.0f}));

    // Attach takes a new array without freeing the one handed elsewhere; Replace with null empties and frees.
    std::uint32_t uiCount = 0, uiKind = 0;
    std::uint8_t ucSize = 0;
    // The pointer is kept because the attach below makes the channel forget the array without
    // freeing it. With a replace there, pkOld would point at freed memory when it is handed back.
    NiTimedKey* pkOld = spData->GetKeys(uiCount, uiKind, ucSize);
    spData->AttachKeyArray(nullptr, 0, LINKEY);
    EXPECT_EQ(spData->GetKeys(uiCount, uiKind, ucSize), nullptr);
    EXPECT_EQ(uiCount, 0u);
    spData->ReplaceKeyArray(pkOld, 5, LINKEY);
    spData->ReplaceKeyArray(nullptr, 0, LINKEY);
    EXPECT_EQ(spData->GetChannel(0).GetCount(), 0u);
    spData->ReplaceKeyArray(NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(2), 2, PLAINKEY);
    // Keys of the plain kind are not accepted: two were passed and the count remains 0.
    EXPECT_EQ(spData->GetChannel(0).GetCount(), 0u);

    NiRefPtr<NiUVData> spUV = new NiUVData;
    // The working values of a new object are not simply cleared: entry 2 starts at 1 and entry 1
    // at 0.
    EXPECT_EQ(spUV->m_afWorking[2], 1.0f);
    EXPECT_EQ(spUV->m_afWorking[1], 0.0f);
}
