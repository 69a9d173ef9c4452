// tonegen: writes sine-tone sound files (PCM WAV, IMA ADPCM WAV, MP3) for fixtures and fuzz seeds.
//
//   tonegen <folder>     writes pcm16_mono.wav, pcm16_stereo.wav, adpcm_mono.wav, adpcm_stereo.wav,
//                        and tone_mono.mp3 (a few milliseconds each) into the folder
#include <cstdio>
#include <string>

#include "MilesTestTones.h"

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tonegen <folder>\n");
        return 2;
    }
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
        const std::string path = std::string(argv[1]) + "/" + o.name;
        if (bytes.empty() || !milestest::WriteFile(path, bytes))
        {
            std::fprintf(stderr, "tonegen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
