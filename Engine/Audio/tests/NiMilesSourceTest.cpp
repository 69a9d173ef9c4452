// Sources as the loopback device mixes them: volumes, fades, positions, distances and loops.
#include "AudioTestFixture.h"

#include "mss.h"

#include <cmath>

using milestest::ToneFormat;

namespace
{

// Plays sources on the loopback device and measures the mixed output, so a value counts only if it
// can be heard. Volumes are compared as ratios to a reference render, which keeps the device's own
// gain out of the results. Rendering moves the sound on, while fades and the release of finished
// handles happen in UpdateSound, so the tests call it between renders. A positional source is
// placed with SetTranslate and Update before it plays. The fixture gives each test a fresh start
// with the listener at the origin.
class NiMilesSourceTest : public AudioTest
{
};

// Three volumes are in play: the stored one, the clamped one the sound system holds, and the one
// heard. GetVolume returns the stored value without a handle and the sound system's with one.
TEST_F(NiMilesSourceTest, VolumeAboveOneIsStoredButPlaysAsOne)
{
    const std::string path = Tone("tone.wav", ToneFormat::Pcm16, 0.5);
    NiRefPtr<NiMilesSource> spReference = Source(path, NiAudioSource::SOURCE_2D, 1.0f);
    ASSERT_TRUE(spReference->Play());
    const double dReference = PlayedRms();
    // Stopped before the next source starts, or both tones would be mixed into the second
    // measurement.
    spReference->Stop();

    NiRefPtr<NiMilesSource> spLoud = Source(path, NiAudioSource::SOURCE_2D, 1.5f);
    EXPECT_EQ(1.5f, spLoud->GetVolume()); // no handle: the stored value
    ASSERT_TRUE(spLoud->Play());
    EXPECT_EQ(1.0f, spLoud->GetVolume()); // what the sound system was given
    EXPECT_EQ(1.5f, spLoud->GetStoredVolume());
    // A silent reference would make the ratios below meaningless.
    ASSERT_GT(dReference, 0.05);
    EXPECT_NEAR(1.0, PlayedRms() / dReference, 0.02);

    // With a handle present the new volume is heard without another Play. The two renders take 0.2
    // s of the 0.5 s tone, so it has not run out.
    spLoud->SetVolume(0.5f);
    EXPECT_NEAR(0.5, PlayedRms() / dReference, 0.02);
}

TEST_F(NiMilesSourceTest, FadeStepsTheVolumeOverItsDuration)
{
    const std::string path = Tone("tone.wav", ToneFormat::Pcm16, 0.5);
    NiRefPtr<NiMilesSource> spSource = Source(path, NiAudioSource::SOURCE_2D, 1.0f);
    // Loops without end: the five renders of 0.1 s would otherwise use up the whole 0.5 s tone.
    spSource->SetLoopCount(0);
    ASSERT_TRUE(spSource->Play());
    const double dFull = PlayedRms();
    ASSERT_GT(dFull, 0.05);

    // The fade starts from the current volume, so this makes it run from 0 to 1 between times 10
    // and 12.
    spSource->SetVolume(0.0f);
    spSource->StartFade(1.0f, 10.0f, 2.0f);
    struct Step
    {
        float fTime;
        double dVolume;
        bool bFading;
    };
    // Before the start nothing changes; at 11 the volume is (11 - 10) / 2 = 0.5. At 12 it has
    // reached the target but still counts as fading, and the first update after that resets the
    // start time to -1.
    for (const Step& step :
         {Step{9.0f, 0.0, true}, Step{11.0f, 0.5, true}, Step{12.0f, 1.0, true}, Step{12.1f, 1.0, false}})
    {
        spSource->UpdateSound(step.fTime);
        EXPECT_NEAR(step.dVolume, spSource->GetVolume(), 1e-5) << step.fTime;
        EXPECT_NEAR(step.dVolume, PlayedRms() / dFull, 0.02) << step.fTime;
        EXPECT_EQ(step.bFading, spSource->GetFadeStartTime() != -1.0f) << step.fTime;
    }
}

TEST_F(NiMilesSourceTest, FadeWithoutDurationReachesItsTargetAtOnce)
{
    NiRefPtr<NiMilesSource> spSource = Source(Tone("tone.wav", ToneFormat::Pcm16, 0.2), NiAudioSource::SOURCE_2D);
    // Zero and negative durations both jump to the target at the first update that reaches the
    // start time, and the fade ends in the same call.
    for (float fDuration : {0.0f, -1.0f})
    {
        // Back to full volume, so the second pass cannot succeed on the 0.25 left by the first.
        spSource->SetVolume(1.0f);
        spSource->StartFade(0.25f, 5.0f, fDuration);
        spSource->UpdateSound(5.0f);
        EXPECT_EQ(0.25f, spSource->GetVolume());
        EXPECT_EQ(-1.0f, spSource->GetFadeStartTime());
    }
}

TEST_F(NiMilesSourceTest, PositionalSourceToTheRightIsLouderOnTheRight)
{
    NiRefPtr<NiMilesSource> spSource = Source(Tone("tone.wav", ToneFormat::Pcm16, 0.5), NiAudioSource::SOURCE_3D);
    spSource->SetDistanceRange(5.0f, 1000.0f);
    // Five units along x, to the right of the unrotated listener and exactly at the near distance,
    // so only the panning differs between the channels.
    spSource->SetTranslate(NiVector3(5.0f, 0.0f, 0.0f));
    spSource->Update(0.0f);
    ASSERT_TRUE(spSource->Play());
    spSource->UpdateSound(0.0f);
    const std::vector<float> out = milestest::Render(milestest::Frames(0.1));
    const int from = milestest::Frames(0.01);
    // Channel 1 is the right one and 0 the left; passing 2, as PlayedRms does, measures both.
    EXPECT_GT(milestest::Rms(out, 1, from), 2.0 * milestest::Rms(out, 0, from));
}

TEST_F(NiMilesSourceTest, TwiceTheNearDistanceHalvesTheGain)
{
    const std::string path = Tone("tone.wav", ToneFormat::Pcm16, 0.5);
    double adRms[2] = {};
    const float afDistance[2] = {8.0f, 16.0f};
    for (int i = 0; i < 2; ++i)
    {
        // Held only for one pass, so the first source is gone before the second is measured.
        NiRefPtr<NiMilesSource> spSource = Source(path, NiAudioSource::SOURCE_3D);
        spSource->SetDistanceRange(8.0f, 1000.0f);
        spSource->SetTranslate(NiVector3(0.0f, afDistance[i], 0.0f));
        spSource->Update(0.0f);
        ASSERT_TRUE(spSource->Play());
        spSource->UpdateSound(0.0f);
        adRms[i] = PlayedRms();
    }
    ASSERT_GT(adRms[0], 0.02);
    EXPECT_NEAR(0.5, adRms[1] / adRms[0], 0.02);
}

TEST_F(NiMilesSourceTest, LoopCountsEndAfterTheLastLoop)
{
    const std::string path = Tone("short.wav", ToneFormat::Pcm16, 0.010);
    for (std::uint32_t uiKind : {NiAudioSource::SOURCE_3D, NiAudioSource::SOURCE_2D})
    {
        NiRefPtr<NiMilesSource> spSource = Source(path, uiKind);
        spSource->SetDistanceRange(10.0f, 1000.0f);
        // One unit away is well inside the near distance of 10, so distance takes nothing off the
        // volume.
        spSource->SetTranslate(NiVector3(0.0f, 1.0f, 0.0f));
        spSource->Update(0.0f);
        spSource->SetLoopCount(2); // not playing: reaches the sound system at Play
        ASSERT_TRUE(spSource->Play());
        // 15 ms lies inside the second run of the 10 ms file; a source that ignored the loop count
        // would already be done.
        std::vector<float> out = milestest::Render(milestest::Frames(0.015));
        spSource->UpdateSound(0.0f);
        EXPECT_EQ(NiAudioSource::STATUS_PLAYING, spSource->GetStatus()) << uiKind;
        const std::vector<float> rest = milestest::Render(milestest::Frames(0.05));
        out.insert(out.end(), rest.begin(), rest.end());
        // Two loops of 10 ms must end at 20 ms, give or take 1 ms, measured over both renders
        // joined together.
        EXPECT_NEAR(milestest::Frames(0.020), milestest::AudibleEnd(out), milestest::Frames(0.001)) << uiKind;
        spSource->UpdateSound(0.0f);
        EXPECT_EQ(nullptr, spSource->GetHandle()) << uiKind; // finished: the handle went back
        EXPECT_EQ(NiAudioSource::STATUS_DONE, spSource->GetStatus()) << uiKind;

        // A count of 0 loops without end: after 100 ms, ten times the file's length, it still
        // plays. Playing again after the end also has to make a new handle.
        spSource->SetLoopCount(0);
        ASSERT_TRUE(spSource->Play());
        milestest::Render(milestest::Frames(0.1));
        spSource->UpdateSound(0.0f);
        EXPECT_EQ(NiAudioSource::STATUS_PLAYING, spSource->GetStatus()) << uiKind;
        const std::vector<float> later = milestest::Render(milestest::Frames(0.05));
        EXPECT_GT(milestest::Rms(later, 2), 0.05) << uiKind;
        // Stop gives the handle back at once, without waiting for UpdateSound.
        EXPECT_TRUE(spSource->Stop());
        EXPECT_EQ(nullptr, spSource->GetHandle()) << uiKind;
    }
}

TEST_F(NiMilesSourceTest, EveryFileTypeLoadsAsPositionalAndPlainSound)
{
    struct Case
    {
        const char* pcName;
        ToneFormat eFormat;
    };
    for (const Case& c :
         {Case{"a.wav", ToneFormat::Pcm16}, Case{"b.wav", ToneFormat::ImaAdpcm}, Case{"c.mp3", ToneFormat::Mp3}})
    {
        const std::string path = Tone(c.pcName, c.eFormat, 0.3, 2);
        for (std::uint32_t uiKind : {NiAudioSource::SOURCE_3D, NiAudioSource::SOURCE_2D})
        {
            for (bool bStream : {false, true})
            {
                NiRefPtr<NiMilesSource> spSource = new NiMilesSource(uiKind);
                // Set before Load. A positional source refuses to stream, so both of its passes
                // take the decoded path.
                spSource->SetStreaming(bStream);
                spSource->SetFileName(path.c_str());
                ASSERT_TRUE(spSource->Load()) << c.pcName;
                spSource->SetVolume(1.0f);
                spSource->SetTranslate(NiVector3(0.0f, 1.0f, 0.0f));
                spSource->Update(0.0f);
                ASSERT_TRUE(spSource->Play()) << c.pcName << uiKind << bStream;
                spSource->UpdateSound(0.0f);
                EXPECT_GT(PlayedRms(0.1), 0.05) << c.pcName << " kind " << uiKind << " stream " << bStream;
                float fLength = 0.0f;
                // The length is checked in every combination but one: a plain, unstreamed MP3.
                if (!(uiKind == NiAudioSource::SOURCE_2D && !bStream && c.eFormat == ToneFormat::Mp3))
                {
                    ASSERT_TRUE(spSource->GetPlayLength(fLength)) << c.pcName << uiKind << bStream;
                    // The margin of 0.06 s leaves room for MP3's whole frames, each 1152 samples
                    // or 24 ms at 48 kHz.
                    EXPECT_NEAR(0.3, fLength, 0.06) << c.pcName << uiKind << bStream;
                }
            }
        }
    }
    // A positional source of a file that is no sound does not load.
    ASSERT_TRUE(milestest::WriteFile(m_kDir.Child("bad.wav"), "RIFF....WAVEjunk"));
    // The file has the RIFF and WAVE marks but no sound behind them, so decoding fails in Load,
    // and Play then has no data to make a handle from.
    NiRefPtr<NiMilesSource> spBad = new NiMilesSource(NiAudioSource::SOURCE_3D);
    spBad->SetFileName(m_kDir.Child("bad.wav").c_str());
    EXPECT_FALSE(spBad->Load());
    EXPECT_FALSE(spBad->Play());
    EXPECT_EQ(NiAudioSource::STATUS_NOT_READY, spBad->GetStatus());
}

TEST_F(NiMilesSourceTest, PositionalSourcesShareSampleDataByLocalFileName)
{
    const std::string first = Tone("one/door.wav", ToneFormat::Pcm16, 0.1);
    const std::string second = Tone("two/door.wav", ToneFormat::Pcm16, 0.2);
    NiRefPtr<NiMilesSource> spA = Source(first, NiAudioSource::SOURCE_3D);
    // Only the name after the last slash counts: the second door.wav, though twice as long and in
    // another folder, gets the data already decoded from the first.
    NiRefPtr<NiMilesSource> spB = Source(second, NiAudioSource::SOURCE_3D);
    EXPECT_STREQ("door.wav", spB->GetLocalFileName());
    EXPECT_EQ(spA->GetSampleData(), spB->GetSampleData());
    EXPECT_FALSE(m_pkSystem->IsOnlySampleUser(spA));

    spA->SetStreaming(true); // positional sources never stream
    EXPECT_FALSE(spA->GetStreaming());
    EXPECT_TRUE(spA->GetDataSharing());

    // Naming the file again leaves the source to load anew; the shared data stays with the other user.
    const void* pvShared = spB->GetSampleData();
    // Naming the file drops the data of a source that is not playing, even when the name is the
    // same; compare the playing source below.
    spA->SetFileName(first.c_str());
    EXPECT_FALSE(spA->IsLoaded());
    EXPECT_EQ(nullptr, spA->GetSampleData());
    EXPECT_TRUE(m_pkSystem->IsOnlySampleUser(spB));
    EXPECT_EQ(pvShared, spB->GetSampleData());
    ASSERT_TRUE(spB->Play());
    // The remaining user still plays, so the first source's release did not free the shared data.
    EXPECT_GT(PlayedRms(0.05), 0.01);
    spB->SetFileName(second.c_str()); // the same name while it plays: nothing changes
    EXPECT_TRUE(spB->IsLoaded());
    EXPECT_NE(nullptr, spB->GetHandle());
    EXPECT_EQ(pvShared, spB->GetSampleData());

    // A clone shares the data, is loaded and has no handle.
    NiRefPtr<NiMilesSource> spClone = NiCastTo<NiMilesSource>(spB->Clone());
    ASSERT_NE(nullptr, spClone);
    EXPECT_EQ(spB->GetSampleData(), spClone->GetSampleData());
    EXPECT_TRUE(spClone->IsLoaded());
    // The original is playing at this point, so a null handle shows that the clone did not take it
    // over.
    EXPECT_EQ(nullptr, spClone->GetHandle());
    EXPECT_EQ(spB->GetProvider(), spClone->GetProvider());
}

TEST_F(NiMilesSourceTest, PlayAppliesTheStoredValuesAndNearZeroLeavesDistances)
{
    NiRefPtr<NiMilesSource> spSource = Source(Tone("tone.wav", ToneFormat::Pcm16, 1.0), NiAudioSource::SOURCE_3D);
    spSource->SetDistanceRange(0.0f, 50.0f);
    spSource->SetCone(90.0f, 180.0f, 0.5f);
    // Stored only, as there is no handle yet; Play has to seek to it.
    spSource->SetPlayTime(0.5f);
    ASSERT_TRUE(spSource->Play());
    auto hSample = static_cast<H3DSAMPLE>(spSource->GetHandle());
    float fMax = 0, fMin = 0;
    // The sound system gives the far distance first, the reverse of SetDistanceRange.
    AIL_3D_sample_distances(hSample, &fMax, &fMin);
    EXPECT_NE(50.0f, fMax); // near 0: the sound system's distances stay as they are
    float fInner = 0, fOuter = 0, fOuterVolume = 0;
    spSource->GetCone(fInner, fOuter, fOuterVolume);
    EXPECT_EQ(180.0f, fOuter);
    EXPECT_NEAR(0.5f, spSource->GetPlayTime(), 0.01f);
    // Starting at 0.5 s leaves 0.5 s of the 1 s tone. The render runs 0.7 s so that the end falls
    // inside it.
    const std::vector<float> out = milestest::Render(milestest::Frames(0.7));
    EXPECT_NEAR(milestest::Frames(0.5), milestest::AudibleEnd(out), milestest::Frames(0.002));
}

} // namespace
