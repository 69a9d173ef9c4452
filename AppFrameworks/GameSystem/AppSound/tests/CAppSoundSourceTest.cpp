// The game's sound sources and the factory: distance volumes as mixed, environment sounds, lookups and sharing.
#include "AppSoundTestFixture.h"

#include "CAppEnvironmentSound.h"

using milestest::ToneFormat;

namespace
{

// Fixture for the positional sound tests: it adds one measuring helper to the shared sound set-up,
// so a test can compare the volume a source reports with what really reaches the mixed output.
class AppSoundSourceTest : public AppSoundTest
{
protected:
    // RMS of what a positional source mixes at (0, d, 0) after its distance volume is applied.
    double MixedAt(CAppSoundSource* pkSource, float fDistance)
    {
        // The order matters: the new translation reaches the source's world position in Update,
        // and UpdateSound then works out the distance volume from it. Rendering before both calls
        // would measure the previous distance.
        pkSource->SetTranslate(NiVector3(0.0f, fDistance, 0.0f));
        pkSource->Update(0.0f);
        pkSource->UpdateSound(0.0f);
        const std::vector<float> out = milestest::Render(milestest::Frames(0.08));
        return milestest::Rms(out, 2, milestest::Frames(0.01));
    }
};

TEST_F(AppSoundSourceTest, DistanceVolumeIsLinearBetweenNearAndFar)
{
    Tone("Sound/hum.wav", ToneFormat::Pcm16, 0.5);
    CAppEnvironmentSoundManager* pkFactory = CAppEnvironmentSoundManager::GetInstance();
    // Full-scale reference: base volume 1.0 at distance 5, which is inside the near range of 10,
    // so distance takes nothing off it.
    NiRefPtr<CAppSoundSource> spReference =
        pkFactory->CreateSound("hum.wav", NiAudioSource::SOURCE_3D, 1.0f, 0, 0, 5, 0, 10.0f, 1000.0f);
    ASSERT_NE(nullptr, spReference);
    ASSERT_TRUE(spReference->Play());
    const double dFull = MixedAt(spReference, 5.0f);
    // Stopped so that the reference does not mix into the measurements of the second source.
    spReference->Stop();
    // dFull is the divisor of the ratios below, so a nearly silent reference has to end the test
    // here.
    ASSERT_GT(dFull, 0.05);

    NiRefPtr<CAppSoundSource> spSource =
        pkFactory->CreateSound("hum.wav", NiAudioSource::SOURCE_3D, 0.8f, 0, 0, 505, 0, 10.0f, 1000.0f);
    float fNear = 0, fFar = 0;
    spSource->GetDistanceRange(fNear, fFar);
    EXPECT_EQ(10.0f, fNear);
    EXPECT_EQ(1000.0f, fFar);
    ASSERT_TRUE(spSource->Play());
    struct Step
    {
        float fDistance;
        double dVolume;
    };
    // Expected volume is base * (far - d) / (far - near), held at the base inside near and at 0
    // beyond far. For 505: 0.8 * (1000 - 505) / 990 = 0.4. The last step returns to 505 to show
    // that a source silenced by distance becomes audible again.
    for (const Step& step :
         {Step{505.0f, 0.4}, Step{5.0f, 0.8}, Step{1000.0f, 0.0}, Step{1500.0f, 0.0}, Step{505.0f, 0.4}})
    {
        const double dMixed = MixedAt(spSource, step.fDistance);
        EXPECT_NEAR(step.dVolume, spSource->GetVolume(), 1e-5) << step.fDistance;
        EXPECT_NEAR(step.dVolume, dMixed / dFull, 0.02) << step.fDistance;
    }
    // The source still stands at 505 from the last step, so the factor stays 0.5 and the new
    // volume is 0.5 * 0.5 = 0.25. No UpdateSound comes between, so SetVolume itself has to apply
    // the distance.
    spSource->SetVolume(0.5f); // a new base volume applies by distance at once
    EXPECT_EQ(0.5f, spSource->GetBaseVolume());
    EXPECT_NEAR(0.25, spSource->GetVolume(), 1e-5);
    const std::vector<float> out = milestest::Render(milestest::Frames(0.08));
    EXPECT_NEAR(0.25, milestest::Rms(out, 2, milestest::Frames(0.01)) / dFull, 0.02);
}

TEST_F(AppSoundSourceTest, OneLoadPerNameAndClonesShareTheSound)
{
    Tone("Sound/bell.wav", ToneFormat::ImaAdpcm, 0.2);
    CAppEnvironmentSoundManager* pkFactory = CAppEnvironmentSoundManager::GetInstance();
    NiRefPtr<CAppSoundSource> spFirst =
        pkFactory->CreateSound("bell.wav", NiAudioSource::SOURCE_3D, 1.0f, 1, 0, 0, 0, 10, 100);
    NiRefPtr<CAppSoundSource> spSecond =
        pkFactory->CreateSound("bell.wav", NiAudioSource::SOURCE_3D, 1.0f, 1, 0, 0, 0, 10, 100);
    ASSERT_NE(nullptr, spSecond);
    // Two requests leave one prototype; the sources are separate objects, yet they point at the
    // same sample data.
    EXPECT_EQ(1u, pkFactory->GetPrototypeGroup()->GetChildCount());
    EXPECT_NE(spFirst.Get(), spSecond.Get());
    EXPECT_EQ(spFirst->GetSampleData(), spSecond->GetSampleData());
    EXPECT_TRUE(spSecond->IsLoaded());
    EXPECT_STREQ("bell.wav", static_cast<const char*>(pkFactory->GetPrototypeGroup()->GetAt(0)->GetName()));

    // A name first made plain stays plain.
    Tone("Sound/gong.wav", ToneFormat::Pcm16, 0.2);
    // The result is dropped on purpose: only the 2D prototype it leaves in the factory matters for
    // the next request.
    pkFactory->CreateSound("gong.wav", NiAudioSource::SOURCE_2D, 1.0f, 1, 0, 0, 0, 0, 0);
    NiRefPtr<CAppSoundSource> spGong =
        pkFactory->CreateSound("gong.wav", NiAudioSource::SOURCE_3D, 1.0f, 1, 0, 0, 0, 10, 100);
    EXPECT_EQ(NiAudioSource::SOURCE_2D, spGong->GetSourceType());
    // A name with no file behind it gives null instead of an empty source.
    EXPECT_EQ(nullptr, pkFactory->CreateSound("none.wav", NiAudioSource::SOURCE_3D, 1, 1, 0, 0, 0, 10, 100));

    pkFactory->ClearPrototypes();
    EXPECT_EQ(0u, pkFactory->GetPrototypeGroup()->GetChildCount());
}

TEST_F(AppSoundSourceTest, SoundFilesAreFoundMp3ThenWavThenBgm)
{
    struct Case
    {
        std::vector<std::string> kFiles;
        const char* pcExpected;
    };
    // Each case leaves out the file that won the case before, so the next place in the search
    // order has to be chosen.
    const Case cases[] = {
        {{"Sound/door.mp3", "Sound/door.wav", "Sound/BGM/door.wav"}, "door.mp3"},
        {{"Sound/door.wav", "Sound/BGM/door.wav"}, "Sound\\door.wav"},
        {{"Sound/BGM/door.wav"}, "BGM\\door.wav"},
    };
    for (const Case& c : cases)
    {
        // Files of the previous case would otherwise still be found first.
        std::filesystem::remove_all(m_kDir.Child("Data/Sound"));
        for (const std::string& kFile : c.kFiles)
            Tone(kFile, kFile.ends_with(".mp3") ? ToneFormat::Mp3 : ToneFormat::Pcm16, 0.1);
        // A new factory has no prototype for door.wav; the old one would answer with the file
        // found in the previous case.
        CAppEnvironmentSoundManager::DestroyInstance();
        // The request names door.wav in every case, so the first case also shows that an mp3 is
        // preferred to the extension asked for.
        NiRefPtr<CAppSoundSource> spSource = CAppEnvironmentSoundManager::GetInstance()->CreateSound(
            "door.wav", NiAudioSource::SOURCE_3D, 1, 1, 0, 0, 0, 10, 100);
        ASSERT_NE(nullptr, spSource) << c.pcExpected;
        EXPECT_TRUE(std::string(spSource->GetFileName()).ends_with(c.pcExpected)) << spSource->GetFileName();
    }
}

TEST_F(AppSoundSourceTest, EnvironmentSoundsPlayOnlyWithinRange)
{
    Tone("Sound/surf.wav", ToneFormat::Pcm16, 0.2);
    // The text holds position, far distance and near distance, and 28 is its length in characters.
    m_pkManager->ParseSoundPlacement("surf.wav (0,0,0) (1000) (10)", 28);
    ASSERT_EQ(1u, m_pkManager->GetPlacedGroup()->GetChildCount());
    auto* pkSurf = NiCastTo<CAppEnvironmentSound>(m_pkManager->GetPlacedGroup()->GetAt(0));

    PlaceListener(1200.0f, 0.0f, 0.0f);
    Frames(0.2f);
    EXPECT_EQ(nullptr, pkSurf->GetHandle());

    // Just inside the far distance: (1000 - 995) / 990 is about 0.00505, which matches the 0.005
    // expected below within its tolerance.
    PlaceListener(995.0f, 0.0f, 0.0f);
    Frame();
    EXPECT_NE(nullptr, pkSurf->GetHandle());
    Frames(0.5f); // loops for ever
    EXPECT_EQ(NiAudioSource::STATUS_PLAYING, pkSurf->GetStatus());
    EXPECT_NEAR(0.005f, pkSurf->GetVolume(), 1e-4f);

    PlaceListener(1200.0f, 0.0f, 0.0f);
    // One frame out of range is enough to give up the handle, and the further frames show that it
    // is not taken again.
    Frame();
    EXPECT_EQ(nullptr, pkSurf->GetHandle());
    Frames(0.2f);
    EXPECT_EQ(nullptr, pkSurf->GetHandle());
}

} // namespace
