// tonegen: writes sine-tone sound files (PCM WAV, IMA ADPCM WAV, MP3) for fixtures and fuzz seeds, and scene
// files holding the audio classes' records.
//
//   tonegen <folder>                  writes pcm16_mono.wav, pcm16_stereo.wav, adpcm_mono.wav,
//                                     adpcm_stereo.wav and tone_mono.mp3 (a few milliseconds each)
//   tonegen --scene-seeds <folder>    writes audio_*.nif: positional and plain sources, the listener and the
//                                     audio system, in both byte orders, with the cone on and off
//   tonegen --demo <folder>           writes the demo installation's sounds (its Data/Sound folder): click.wav,
//                                     the UI's click, event.wav, the event sounds' chime, and stone_03.wav, the
//                                     footstep
#include "ToolUsage.h"
#include <cstdio>
#include <cstring>
#include <string>

#include "MilesTestTones.h"
#include "NiAudioLibrary.h"
#include "NiAudioListener.h"
#include "NiEngineStartup.h"
#include "NiLibraryRegistry.h"
#include "NiMainLibrary.h"
#include "NiMilesAudioSystem.h"
#include "NiMilesSource.h"
#include "NiObjectStream.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: tonegen FOLDER\n"
    "       tonegen --scene-seeds FOLDER\n"
    "       tonegen --demo FOLDER\n"
    "Writes sine-tone sound files for fixtures and fuzz seeds, audio scene files, or the demo installation's sounds.\n"
    "  FOLDER                 the tone files (PCM WAV, IMA ADPCM WAV, MP3)\n"
    "  --scene-seeds FOLDER   scene files holding the audio classes' records\n"
    "  --demo FOLDER          the demo installation's sounds\n";

namespace
{

int WriteTones(const std::string& folder)
{
    using milestest::ToneFormat;
    struct Out
    {
        const char* name;
        ToneFormat format;
        double seconds;
        int rate;
        int channels;
    };
    const Out outs[] = {{"pcm16_mono.wav", ToneFormat::Pcm16, 0.005, 22050, 1},
                        {"pcm16_stereo.wav", ToneFormat::Pcm16, 0.005, 11025, 2},
                        {"adpcm_mono.wav", ToneFormat::ImaAdpcm, 0.02, 22050, 1},
                        {"adpcm_stereo.wav", ToneFormat::ImaAdpcm, 0.02, 11025, 2},
                        {"tone_mono.mp3", ToneFormat::Mp3, 0.05, 22050, 1}};
    for (const Out& o : outs)
    {
        const std::string bytes = milestest::ToneBytes(o.format, o.seconds, o.rate, o.channels);
        const std::string path = folder + "/" + o.name;
        if (bytes.empty() || !milestest::WriteFile(path, bytes))
        {
            std::fprintf(stderr, "tonegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

// The demo installation's sounds: a short bright tone for UI clicks, a chime for event sounds and a low, short
// footstep.
int WriteDemoSounds(const std::string& folder)
{
    const struct
    {
        const char* m_pcName;
        double m_dSeconds;
        double m_dFrequency;
    } akSounds[] = {{"click.wav", 0.3, 880.0}, {"event.wav", 0.5, 660.0}, {"stone_03.wav", 0.08, 110.0}};
    for (const auto& kSound : akSounds)
    {
        const std::string bytes =
            milestest::ToneBytes(milestest::ToneFormat::Pcm16, kSound.m_dSeconds, 44100, 1, kSound.m_dFrequency, 0.5);
        const std::string path = folder + "/" + kSound.m_pcName;
        if (bytes.empty() || !milestest::WriteFile(path, bytes))
        {
            std::fprintf(stderr, "tonegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

NiRefPtr<NiMilesSource> MakeSource(std::uint32_t uiKind, bool bCone)
{
    NiRefPtr<NiMilesSource> spSource = new NiMilesSource(uiKind);
    spSource->SetName(uiKind == NiAudioSource::SOURCE_3D ? "bell" : "theme");
    spSource->SetFileName(uiKind == NiAudioSource::SOURCE_3D ? "Data\\Sound\\bell.wav" : "Data\\Sound\\BGM\\theme.mp3");
    spSource->SetStreaming(uiKind == NiAudioSource::SOURCE_2D);
    spSource->SetTranslate(NiVector3(10.0f, 20.0f, -5.0f));
    if (bCone)
        spSource->SetCone(30.0f, 90.0f, 0.25f);
    spSource->SetDistanceRange(10.0f, 1000.0f);
    spSource->SetVolume(0.8f);
    spSource->SetLoopCount(uiKind == NiAudioSource::SOURCE_3D ? 2 : 0);
    spSource->SetPlaybackRate(22050);
    spSource->SetPlayTime(0.25f);
    spSource->SetEffectsLevel(0.5f);
    spSource->StartFade(1.0f, 2.0f, 3.0f);
    spSource->SetVelocity(1.0f, 0.0f, -1.0f);
    return spSource;
}

// Both sources, then the listener (whose registration brings the audio system along).
bool SaveAudioScene(const std::string& path, bool bCone, std::uint8_t ucEndian)
{
    NiRefPtr<NiMilesSource> spPositional = MakeSource(NiAudioSource::SOURCE_3D, bCone);
    NiRefPtr<NiMilesSource> spPlain = MakeSource(NiAudioSource::SOURCE_2D, bCone);
    NiAudioListener* pkListener = NiAudioSystem::GetAudioSystem()->GetListener();
    NiObjectStream kStream;
    kStream.SetWriteEndian(ucEndian);
    kStream.InsertTopObject(spPositional);
    kStream.InsertTopObject(spPlain);
    kStream.InsertTopObject(pkListener);
    return kStream.Save(path.c_str());
}

int WriteSceneSeeds(const std::string& folder)
{
    NiMainLibrary::Register();
    NiAudioLibrary::Register();
    NiEngineStartup();
    int result = 0;
    if (!NiAudioSystem::GetAudioSystem())
        result = 1;
    struct Out
    {
        const char* name;
        bool cone;
        std::uint8_t endian;
    };
    for (const Out& o : {Out{"audio_20.2.0.7_le.nif", true, 1}, Out{"audio_20.2.0.7_be.nif", true, 0},
                         Out{"audio_nocone_20.2.0.7.nif", false, 1}})
    {
        const std::string path = folder + "/" + o.name;
        if (result == 0 && !SaveAudioScene(path, o.cone, o.endian))
        {
            std::fprintf(stderr, "tonegen: cannot write %s\n", path.c_str());
            result = 1;
        }
    }
    NiEngineShutdown();
    NiLibraryRegistry::RemoveAll();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE, {"--scene-seeds", "--demo"}); iExit >= 0)
        return iExit;
    if (argc == 2 && argv[1][0] != '-')
        return WriteTones(argv[1]);
    if (argc == 3 && std::strcmp(argv[1], "--scene-seeds") == 0)
        return WriteSceneSeeds(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--demo") == 0)
        return WriteDemoSounds(argv[2]);
    std::fputs(USAGE, stderr);
    return 2;
}
