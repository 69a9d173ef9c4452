// The sound path's hot spots, each against a reference doing the same work in the same run:
//   BM_Mix64PositionalSources  one second of 64 looping positional sources mixed on the loopback device (the
//                              sound-system stand-in), against a plain loop applying gain and pan to the same 64
//                              mono buffers; counters: ratio (mixer CPU / plain loop CPU) and core_share (mixer CPU
//                              per second of audio).
//   BM_CreateSoundClone        the factory's second CreateSound of a name (a clone sharing the decoded sound)
//                              against its first (file lookup, read and MP3 decode); counter: ratio (clone / first).
#include <benchmark/benchmark.h>

#include "CAppEnvironmentSoundManager.h"
#include "CAppSoundManager.h"
#include "CAppSoundSource.h"
#include "CAppCameraManager.h"
#include "CAppPathManager.h"
#include "MilesDetail.h"
#include "MilesTestTones.h"
#include "NiAudioLibrary.h"
#include "NiAudioListener.h"
#include "NiCamera.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiMilesSource.h"
#include "NiNode.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
constexpr int SOURCE_COUNT = 64;

// Reads CPU time of the calling thread alone, so time spent asleep or preempted is left out, and
// so is work done on other threads. Only differences between two readings mean anything.
double ThreadSeconds()
{
    timespec kNow{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &kNow);
    return double(kNow.tv_sec) + double(kNow.tv_nsec) * 1e-9;
}

// The engine with the audio library, an installation in a temporary folder and sound started on the loopback
// device through the game's sound manager (as the client starts it).
struct SoundInstallation
{
    // Declared first so that it is destroyed last, after the destructor body has shut down sound
    // and the engine.
    milestest::TempDir kDir;
    NiRefPtr<NiCamera> spCamera;
    CAppSoundManager* pkManager = nullptr;
    bool bReady = false;

    SoundInstallation()
    {
        // Has to be set before InitAudio below, so that the device is chosen with loopback in
        // effect.
        setenv("TALUVESTA_SOUND", "loopback", 1);
        NiMainLibrary::Register();
        NiAudioLibrary::Register();
        NiEngineStartup();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        // Roots the game's paths in the temporary folder. The module path is only a string here;
        // the benchmarks write their sounds under Data/Sound of the same folder.
        g_pkAppPathManager->BuildFromModuleFileName((kDir.Path() + "\\Bin\\gameclient.bin").c_str());
        spCamera = new NiCamera;
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(spCamera);
        CAppEnvironmentSoundManager::GetInstance();
        pkManager = CAppSoundManager::GetInstance();
        // Ready needs both a successful start and the loopback device, because the mixing
        // benchmark pulls its audio through MilesRenderLoopback.
        bReady = pkManager->InitAudio(nullptr) && detail::MilesIsLoopback();
    }

    // Tears down roughly in reverse of the constructor, with the managers going before the engine
    // they were built on.
    ~SoundInstallation()
    {
        CAppSoundManager::DestroyInstance();
        CAppEnvironmentSoundManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppPathManager::Destroy();
        // Released by hand because a member is otherwise destroyed after this body, which would
        // drop the camera reference after NiEngineShutdown.
        spCamera = nullptr;
        NiEngineShutdown();
        NiLibraryRegistry::RemoveAll();
    }
};

// Built on the first call and shared by both benchmarks, then destroyed at program exit. State
// left in the sound system by one run is therefore visible to the next.
SoundInstallation& Installation()
{
    static SoundInstallation s_kInstallation;
    return s_kInstallation;
}

// The library may call this several times with growing iteration counts, and the setup before the
// timed loop is repeated on each call. The reported time covers the mixer and the plain loop
// together, so the counters are what separates the two.
void BM_Mix64PositionalSources(benchmark::State& kState)
{
    SoundInstallation& kInstall = Installation();
    if (!kInstall.bReady)
    {
        kState.SkipWithError("no loopback sound output");
        return;
    }
    // 64 different one-second tones (no two share a buffer), placed around the listener.
    const int iRate = detail::MilesOutputRate();
    std::vector<NiRefPtr<NiMilesSource>> kSources;
    std::vector<std::vector<float>> kMono(SOURCE_COUNT);
    for (int i = 0; i < SOURCE_COUNT; i++)
    {
        const std::string kPath = kInstall.kDir.Child("Data/Sound/tone" + std::to_string(i) + ".wav");
        const double dFrequency = 200.0 + 20.0 * i;
        milestest::WriteFile(kPath, milestest::ToneBytes(milestest::ToneFormat::Pcm16, 1.0, iRate, 1, dFrequency));
        NiRefPtr<NiMilesSource> spSource = new NiMilesSource(NiAudioSource::SOURCE_3D);
        spSource->SetFileName(kPath.c_str());
        if (!spSource->Load())
        {
            kState.SkipWithError("a tone did not load");
            return;
        }
        // Spreads the sources evenly on a circle of radius 20 in the XY plane: i = 0 lands at (20,
        // 0), i = 16 at about (0, 20) and i = 32 at about (-20, 0).
        const float fAngle = 6.2831853f * float(i) / SOURCE_COUNT;
        spSource->SetTranslate(NiVector3(20.0f * std::cos(fAngle), 20.0f * std::sin(fAngle), 0.0f));
        spSource->Update(0.0f);
        spSource->SetDistanceRange(10.0f, 1000.0f);
        spSource->SetVolume(0.5f);
        // The tone lasts one second, as does each iteration, so the source has to loop to pass the
        // still-playing check after the timed loop.
        spSource->SetLoopCount(0);
        if (!spSource->Play())
        {
            kState.SkipWithError("a source did not start");
            return;
        }
        spSource->UpdateSound(0.0f);
        kSources.push_back(spSource);
        kMono[i].resize(std::size_t(iRate));
        for (int f = 0; f < iRate; f++)
            kMono[i][f] = float(0.5 * std::sin(6.283185307 * dFrequency * f / iRate));
    }
    std::vector<float> kGain(SOURCE_COUNT), kPan(SOURCE_COUNT);
    for (int i = 0; i < SOURCE_COUNT; i++)
    {
        // The source volume of 0.5 times a further 0.5, which equals 10 / 20, the near distance
        // over the circle's radius.
        kGain[i] = 0.5f * 0.5f;
        // Maps the cosine from -1..1 to a pan of 0..1: i = 0 gives 1 (right only), i = 16 about
        // 0.5 (both sides equal) and i = 32 about 0 (left only).
        kPan[i] = 0.5f + 0.5f * std::cos(6.2831853f * float(i) / SOURCE_COUNT);
    }

    const int iBlock = 1024;
    std::vector<float> kOut(std::size_t(iBlock) * 2);
    std::vector<float> kPlain(std::size_t(iRate) * 2);
    double dMixer = 0.0, dPlain = 0.0;
    for (auto _ : kState)
    {
        const double dStart = ThreadSeconds();
        // Renders exactly iRate frames, one second, in blocks of at most 1024; the min shortens
        // the last block. At 44100 Hz that would be 43 full blocks and one of 68 frames.
        for (int iDone = 0; iDone < iRate; iDone += iBlock)
        {
            if (!detail::MilesRenderLoopback(kOut.data(), std::min(iBlock, iRate - iDone)))
            {
                kState.SkipWithError("the loopback device did not render");
                return;
            }
        }
        const double dMiddle = ThreadSeconds();
        std::fill(kPlain.begin(), kPlain.end(), 0.0f);
        for (int i = 0; i < SOURCE_COUNT; i++)
        {
            const float fLeft = kGain[i] * (1.0f - kPan[i]);
            const float fRight = kGain[i] * kPan[i];
            const float* pfIn = kMono[i].data();
            for (int f = 0; f < iRate; f++)
            {
                kPlain[2 * f] += pfIn[f] * fLeft;
                kPlain[2 * f + 1] += pfIn[f] * fRight;
            }
        }
        // Makes the result count as used, so the compiler cannot drop the plain loop and leave the
        // ratio without a reference.
        benchmark::DoNotOptimize(kPlain.data());
        const double dEnd = ThreadSeconds();
        dMixer += dMiddle - dStart;
        dPlain += dEnd - dMiddle;
    }
    // Every source must still be playing: a silent mix would measure nothing.
    for (const NiRefPtr<NiMilesSource>& spSource : kSources)
    {
        if (spSource->GetStatus() != NiAudioSource::STATUS_PLAYING)
        {
            kState.SkipWithError("a source stopped playing");
            return;
        }
    }
    // Each block overwrites kOut from its start, so this samples the end of the last rendered
    // second, not the whole run.
    if (milestest::Rms(kOut, 2) < 1e-3)
        kState.SkipWithError("the mix is silent");
    const double dIterations = double(kState.iterations());
    kState.counters["mixer_ms"] = 1e3 * dMixer / dIterations;
    kState.counters["plain_ms"] = 1e3 * dPlain / dIterations;
    kState.counters["ratio"] = dPlain > 0.0 ? dMixer / dPlain : 0.0;
    // One iteration renders one second of audio, so CPU seconds per iteration is already the
    // share: 0.02 would be 2% of a core.
    kState.counters["core_share"] = dMixer / dIterations; // CPU seconds per second of audio
    // The installation outlives this function, so sources left playing could add to the mix of a
    // later run.
    for (const NiRefPtr<NiMilesSource>& spSource : kSources)
        spSource->Stop();
}

void BM_CreateSoundClone(benchmark::State& kState)
{
    SoundInstallation& kInstall = Installation();
    if (!kInstall.bReady)
    {
        kState.SkipWithError("no loopback sound output");
        return;
    }
    // Written once before the loop, which keeps generating and encoding the tone out of the
    // measured times. The file is an .mp3 while the sound is requested as surf.wav, so the first
    // creation includes finding it under the other extension.
    milestest::WriteFile(kInstall.kDir.Child("Data/Sound/surf.mp3"),
                         milestest::ToneBytes(milestest::ToneFormat::Mp3, 1.0, 44100, 1));
    CAppEnvironmentSoundManager* pkFactory = CAppEnvironmentSoundManager::GetInstance();
    double dFirst = 0.0, dClone = 0.0;
    for (auto _ : kState)
    {
        // Forgets the sound decoded in the previous iteration; without this, only the first
        // iteration would measure a real load. It runs before the clock is read, so it is not
        // counted.
        pkFactory->ClearPrototypes();
        const double dStart = ThreadSeconds();
        NiRefPtr<CAppSoundSource> spFirst =
            pkFactory->CreateSound("surf.wav", NiAudioSource::SOURCE_3D, 1.0f, 1, 0.0f, 0.0f, 0.0f, 10.0f, 1000.0f);
        const double dMiddle = ThreadSeconds();
        NiRefPtr<CAppSoundSource> spSecond =
            pkFactory->CreateSound("surf.wav", NiAudioSource::SOURCE_3D, 1.0f, 1, 0.0f, 0.0f, 0.0f, 10.0f, 1000.0f);
        const double dEnd = ThreadSeconds();
        // Equal sample data pointers show that the second sound shares the first one's decoded
        // buffer. Had it been decoded again, the ratio would compare two full loads.
        if (!spFirst || !spSecond || spFirst->GetSampleData() != spSecond->GetSampleData())
        {
            kState.SkipWithError("the second sound is not a clone of the first");
            return;
        }
        dFirst += dMiddle - dStart;
        dClone += dEnd - dMiddle;
    }
    pkFactory->ClearPrototypes();
    const double dIterations = double(kState.iterations());
    kState.counters["first_us"] = 1e6 * dFirst / dIterations;
    kState.counters["clone_us"] = 1e6 * dClone / dIterations;
    // Below 1 when cloning is cheaper: 5 us against 500 us gives 0.01. The guard avoids dividing
    // by a zero first time.
    kState.counters["ratio"] = dFirst > 0.0 ? dClone / dFirst : 0.0;
}
} // namespace

BENCHMARK(BM_Mix64PositionalSources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateSoundClone)->Unit(benchmark::kMicrosecond);
