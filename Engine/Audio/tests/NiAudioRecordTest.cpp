// Scene-file records, cloning and equality of the audio classes, the listener's hand-over and the audio system.
#include "AudioTestFixture.h"

#include "NiEngineAlloc.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "mss.h"

#include <cstring>

using milestest::ToneFormat;

namespace
{

// Checks what the audio objects write to scene files and read back, how equality and cloning treat
// them, and what the listener and the system hand to the sound system. The fixture starts the
// system and opens the listener before each TEST_F and shuts down after it. Records go out and
// back through the engine's own streams, or come from OldSourceFile, which lays out an older file
// by hand. The system and listener outlive a single record, so tests that change the unit scale
// put it back to 1. The last test is a plain TEST that starts and stops the system itself.
class NiAudioRecordTest : public AudioTest
{
};

// Saves a source and loads it again, once with a cone and once without, since the cone is the part
// of the record that depends on a flag.
TEST_F(NiAudioRecordTest, SourceRecordRoundTrips)
{
    for (bool bCone : {true, false})
    {
        NiRefPtr<NiMilesSource> spSource = new NiMilesSource(NiAudioSource::SOURCE_3D);
        spSource->SetFileName("Data\\Sound\\bell.wav");
        spSource->SetFaceVector(0.0f, 0.0f, 1.0f);
        if (bCone)
            spSource->SetCone(30.0f, 60.0f, 0.25f);
        // Neighbouring fields get different values, so a field read from the wrong place fails the
        // comparison below. The file is only named, not loaded, so these calls just store.
        spSource->SetDistanceRange(12.0f, 800.0f);
        spSource->SetVolume(0.75f);
        spSource->SetLoopCount(3);
        spSource->SetPlaybackRate(22050);
        spSource->SetPlayTime(1.5f);
        spSource->SetPlayOffset(64);
        spSource->SetEffectsLevel(0.2f);
        spSource->SetOcclusion(0.3f);
        spSource->SetObstruction(0.4f);
        // The arguments are target volume, start time and duration, so the loaded source must
        // report 3.0 as its fade start.
        spSource->StartFade(0.5f, 3.0f, 2.0f);
        spSource->SetVelocity(1.0f, 2.0f, 3.0f);
        NiRefPtr<NiObject> spLoaded = SaveAndLoad(spSource);
        auto* pkLoaded = NiCastTo<NiMilesSource>(spLoaded.Get());
        ASSERT_NE(nullptr, pkLoaded);
        // Everything after the cone (read or skipped) lands in its field.
        EXPECT_TRUE(spSource->EqualsObject(pkLoaded)) << bCone;
        EXPECT_EQ(bCone, pkLoaded->IsConeEnabled());
        EXPECT_STREQ("bell.wav", pkLoaded->GetLocalFileName());
        // The loaded source points to the same provider object that SetFileName took from the
        // system, not to a copy.
        EXPECT_EQ(spSource->GetProvider(), pkLoaded->GetProvider());
        EXPECT_EQ(0.2f, pkLoaded->GetEffectsLevel());
        EXPECT_EQ(3.0f, pkLoaded->GetFadeStartTime());
    }
}

// A file of version 10.0.1.0 holding one positional NiMilesSource: the record has no flags field, the flags come
// from the scene object's legacy flags word.
std::vector<std::uint8_t> OldSourceFile(std::uint16_t usLegacyFlags)
{
    // One byte per part of the version: 0x0A, 0x00, 0x01, 0x00 is 10.0.1.0.
    const std::uint32_t uiVersion = 0x0A000100;
    SceneBytes kBody = SceneBody(uiVersion);
    // NiObject, NiObjectNET and NiAVObject parts.
    WriteObjectPart(kBody, uiVersion);
    kBody.Text("old source");
    kBody.U32(0);
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U16(usLegacyFlags);
    // Thirteen floats: the translation (1, 2, 3), the nine of an identity matrix and a closing 1.
    for (float f : {1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f})
        kBody.F32(f);
    kBody.U32(0); // properties
    kBody.U32(NiObjectStream::NULL_LINK_ID);
    // The audio source part, without the flags field.
    kBody.U32(NiAudioSource::SOURCE_3D);
    kBody.Text("Sound\\old.wav");
    kBody.U8(0);
    kBody.U8(1);
    // Two vectors, then the cone (20, 40, 0.5), the distances 5 and 500 and the volume 0.7. The
    // cone values are in the bytes whether or not the flags word turns the cone on, so the reader
    // has to step over them when it is off.
    for (float f : {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 20.0f, 40.0f, 0.5f, 5.0f, 500.0f, 0.7f})
        kBody.F32(f);
    kBody.U32(2);     // loop count
    kBody.U32(11025); // playback rate
    kBody.F32(0.0f);
    kBody.U32(0);
    // The -1 is the fade start time that stands for no fade; the test reads it back.
    for (float f : {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        kBody.F32(f);
    kBody.Text(""); // provider
    return BuildSceneFile(uiVersion, {{"NiMilesSource", kBody.m_kBytes}}, {}, {0});
}

TEST_F(NiAudioRecordTest, OldFilesTakeTheFlagsFromTheLegacyWord)
{
    struct Case
    {
        std::uint16_t usLegacy;
        bool bCone;
    };
    // The shift binds before the or: the cone flag moves up six bits and bit 0 is set as well. The
    // second case keeps only bit 0, so the cone flag is all that differs.
    for (const Case& c : {Case{std::uint16_t(NiAudioSource::CONE_MASK << 6 | 0x0001), true}, Case{0x0001, false}})
    {
        const std::vector<std::uint8_t> kBytes = OldSourceFile(c.usLegacy);
        NiObjectStream kIn;
        ASSERT_TRUE(kIn.Load(kBytes.data(), std::uint32_t(kBytes.size()))) << kIn.GetMessage();
        auto* pkSource = NiCastTo<NiMilesSource>(kIn.GetObjectAt(0));
        ASSERT_NE(nullptr, pkSource);
        EXPECT_EQ(c.bCone, pkSource->IsConeEnabled());
        float fInner = 0, fOuter = 0, fOuterVolume = 0;
        pkSource->GetCone(fInner, fOuter, fOuterVolume);
        // With the flag clear, the 40 in the file is ignored and the outer angle is 0. The
        // distances checked below show that reading still went on at the right place.
        EXPECT_EQ(c.bCone ? 40.0f : 0.0f, fOuter);
        EXPECT_STREQ("old.wav", pkSource->GetLocalFileName());
        float fNear = 0, fFar = 0;
        pkSource->GetDistanceRange(fNear, fFar);
        EXPECT_EQ(5.0f, fNear);
        EXPECT_EQ(500.0f, fFar);
        EXPECT_EQ(0.7f, pkSource->GetVolume());
        EXPECT_EQ(2, pkSource->GetLoopCount());
        EXPECT_EQ(11025, pkSource->GetStoredPlaybackRate());
        EXPECT_EQ(-1.0f, pkSource->GetFadeStartTime());
        EXPECT_EQ(NiVector3(1.0f, 2.0f, 3.0f), pkSource->GetTranslate());
    }
}

// The tolerance grows with the value: at 0.5 it is 0.0005, so a difference of 0.0004 counts as
// equal and one of 0.001 does not.
TEST_F(NiAudioRecordTest, EqualityAllowsAThousandthOfTheValue)
{
    NiRefPtr<NiMilesSource> spA = new NiMilesSource(NiAudioSource::SOURCE_2D);
    NiRefPtr<NiMilesSource> spB = new NiMilesSource(NiAudioSource::SOURCE_2D);
    spA->SetVolume(0.5f);
    spB->SetVolume(0.5004f);
    EXPECT_TRUE(spA->EqualsObject(spB));
    spB->SetVolume(0.501f);
    EXPECT_FALSE(spA->EqualsObject(spB));
}

TEST_F(NiAudioRecordTest, SystemAndListenerRecordsReadIntoTheExistingObjects)
{
    const std::uint32_t uiSources = m_pkSystem->GetSourceCount();
    m_pkSystem->SetUnitsPerMeter(2.0f);
    m_pkListener->SetFaceVector(0.0f, 0.0f, 1.0f);
    m_pkListener->SetTranslate(NiVector3(4.0f, 5.0f, 6.0f));

    NiObjectStream kOut;
    kOut.InsertTopObject(m_pkListener);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));

    // Other values go in between saving and loading, so a match afterwards can only come from the
    // record.
    m_pkSystem->SetUnitsPerMeter(1.0f);
    m_pkListener->SetFaceVector(0.0f, 1.0f, 0.0f);
    m_pkListener->SetTranslate(NiVector3(0.0f, 0.0f, 0.0f));
    {
        NiObjectStream kIn;
        ASSERT_TRUE(kIn.Load(pvData, uiSize)) << kIn.GetMessage();
        EXPECT_EQ(m_pkListener, kIn.GetObjectAt(0));
    }
    // Save leaves the block to the caller, who frees it with the engine's allocator once the input
    // stream is gone.
    NiEngineFree(pvData);
    EXPECT_EQ(m_pkListener, m_pkSystem->GetListener());
    EXPECT_EQ(2.0f, m_pkSystem->GetUnitsPerMeter()); // the system's record came along
    EXPECT_EQ(NiVector3(0.0f, 0.0f, 1.0f), m_pkListener->GetFaceVector());
    EXPECT_EQ(NiVector3(4.0f, 5.0f, 6.0f), m_pkListener->GetTranslate());
    EXPECT_EQ(uiSources, m_pkSystem->GetSourceCount());
    // Cloning the listener gives back the listener itself, so there is still just one.
    EXPECT_EQ(m_pkListener, m_pkListener->Clone());
    m_pkSystem->SetUnitsPerMeter(1.0f);
}

TEST_F(NiAudioRecordTest, ListenerReachesTheSoundSystemWithZNegated)
{
    m_pkListener->SetFaceVector(0.0f, 1.0f, 0.0f);
    m_pkListener->SetUpVector(0.0f, 0.0f, 1.0f);
    m_pkListener->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    // Update carries the new translation into the world transform, and UpdateListener hands that
    // on; in the other order the old position would go out.
    m_pkListener->Update(0.0f);
    m_pkListener->UpdateListener();
    auto hListener = static_cast<H3DPOBJECT>(m_pkListener->GetHandle());
    float afPos[3], afOrient[6];
    AIL_3D_position(hListener, &afPos[0], &afPos[1], &afPos[2]);
    // Face first, then up. Only the z of each changes sign, so up (0, 0, 1) arrives as (0, 0, -1);
    // a face z of -0 would still compare equal to 0.
    AIL_3D_orientation(hListener, &afOrient[0], &afOrient[1], &afOrient[2], &afOrient[3], &afOrient[4], &afOrient[5]);
    EXPECT_EQ(1.0f, afPos[0]);
    EXPECT_EQ(2.0f, afPos[1]);
    EXPECT_EQ(-3.0f, afPos[2]);
    EXPECT_EQ(0.0f, afOrient[0]);
    EXPECT_EQ(1.0f, afOrient[1]);
    EXPECT_EQ(0.0f, afOrient[2]);
    EXPECT_EQ(0.0f, afOrient[3]);
    EXPECT_EQ(0.0f, afOrient[4]);
    EXPECT_EQ(-1.0f, afOrient[5]);
    // Reading back negates z again, so the sound system's -3 returns as 3.
    EXPECT_EQ(NiVector3(1.0f, 2.0f, 3.0f), m_pkListener->GetSoundPosition());

    // Closed, it hands over nothing.
    m_pkListener->CloseListener();
    m_pkListener->SetTranslate(NiVector3(9.0f, 9.0f, 9.0f));
    m_pkListener->Update(0.0f);
    m_pkListener->UpdateListener();
    // Once closed, the position reads as zero: neither the new 9s nor the last one handed over.
    EXPECT_EQ(NiVector3(0.0f, 0.0f, 0.0f), m_pkListener->GetSoundPosition());
}

TEST_F(NiAudioRecordTest, UnitsPerMeterAndTheRegistry)
{
    // Zero and negative scales are refused and leave the old value in place.
    EXPECT_FALSE(m_pkSystem->SetUnitsPerMeter(0.0f));
    EXPECT_FALSE(m_pkSystem->SetUnitsPerMeter(-2.0f));
    EXPECT_EQ(1.0f, m_pkSystem->GetUnitsPerMeter());
    EXPECT_TRUE(m_pkSystem->SetUnitsPerMeter(100.0f));
    // The sound system takes meters per unit, the inverse of the setting: 1 / 100 = 0.01.
    EXPECT_NEAR(0.01f, AIL_3D_distance_factor(m_pkSystem->GetCurrentProvider()->GetHandle()), 1e-7f);
    m_pkSystem->SetUnitsPerMeter(1.0f);

    const std::uint32_t uiBefore = m_pkSystem->GetSourceCount();
    NiRefPtr<NiMilesSource> spSource = new NiMilesSource(NiAudioSource::SOURCE_2D);
    EXPECT_EQ(uiBefore + 1, m_pkSystem->GetSourceCount());
    // A source stays registered as long as someone holds it; the count drops when the last
    // reference goes.
    m_pkSystem->RemoveSource(spSource); // still referenced
    EXPECT_EQ(uiBefore + 1, m_pkSystem->GetSourceCount());
    spSource = nullptr;
    EXPECT_EQ(uiBefore, m_pkSystem->GetSourceCount());
    // An unknown kind gives null, not a source of some default kind.
    EXPECT_EQ(nullptr, m_pkSystem->CreateSource(7));
    NiRefPtr<NiAudioSource> spCreated = m_pkSystem->CreateSource(NiAudioSource::SOURCE_2D);
    EXPECT_EQ(NiAudioSource::SOURCE_2D, spCreated->GetSourceType());
}

TEST(NiMilesAudioSystemProviders, SpeakerTypesRoomTypesAndFailedStarts)
{
    auto* pkSystem = NiCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
    ASSERT_NE(nullptr, pkSystem);
    // Set before Startup so that the system lists these two. The checks below rely on only the
    // second supporting room types, and on it offering surround but not 5.1.
    detail::MilesSetProviders({{"First", 0x1, false}, {"Rooms Only Two", 0x4, true}});
    ASSERT_TRUE(pkSystem->Startup(""));
    NiMilesAudioSystem::ProviderPos kPos = pkSystem->GetFirstProviderPos();
    NiMilesProvider* pkFirst = pkSystem->GetNextProvider(kPos);
    NiMilesProvider* pkSecond = pkSystem->GetNextProvider(kPos);
    ASSERT_NE(nullptr, pkSecond);
    EXPECT_EQ(nullptr, pkSystem->GetNextProvider(kPos));
    EXPECT_FALSE(pkFirst->IsOpen()); // listed and closed again
    EXPECT_FALSE(pkSecond->IsOpen());

    EXPECT_FALSE(pkSystem->SetBestSpeakerType()); // no current provider
    EXPECT_FALSE(pkSystem->SetRoomType(1));
    EXPECT_EQ(0, pkSystem->GetRoomType());
    // The answer is available for a closed provider, which is closed again afterwards.
    EXPECT_TRUE(pkSystem->ProviderSupportsRoomType(pkSecond));
    EXPECT_FALSE(pkSecond->IsOpen());
    EXPECT_FALSE(pkSystem->ProviderSupportsRoomType(pkFirst));

    ASSERT_TRUE(pkSecond->Open());
    pkSystem->SetCurrentProvider(pkSecond);
    EXPECT_TRUE(pkSystem->SetBestSpeakerType());
    EXPECT_EQ(AIL_3D_SURROUND, pkSystem->GetSpeakerType());
    EXPECT_FALSE(pkSystem->SetSpeakerType(AIL_3D_51_SPEAKER));
    EXPECT_TRUE(pkSystem->SetRoomType(3));
    EXPECT_EQ(3, pkSystem->GetRoomType());

    pkSystem->Shutdown();
    pkSystem->Shutdown(); // repeatable
    EXPECT_EQ(nullptr, pkSystem->GetCurrentProvider());
    EXPECT_EQ(nullptr, pkSystem->GetDigitalDriver());
    detail::MilesSetProviders({});
    // One start is made to fail; the next must work with no cleanup by the caller in between.
    detail::MilesFailNextStartups(1);
    EXPECT_FALSE(pkSystem->Startup(""));
    EXPECT_TRUE(pkSystem->Startup(""));
    pkSystem->Shutdown();
}

} // namespace
