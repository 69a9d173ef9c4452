// Test helpers for code that plays sound: tone files written with libsndfile, a temporary folder, starting the
// sound-system stand-in on its loopback device, and measurements of the mixed output.
#pragma once

#include <string>

#include "TestFolder.h"
#include <vector>

namespace milestest
{

enum class ToneFormat
{
    Pcm16,
    ImaAdpcm,
    Mp3
};

// A sine tone of `seconds` at `frequency` Hz and peak `amplitude` (0..1), the same in every channel.
// Answers the file's bytes; empty on failure.
std::string ToneBytes(ToneFormat format, double seconds, int rate = 48000, int channels = 1, double frequency = 1000.0,
                      double amplitude = 0.5);
bool WriteFile(const std::string& path, const std::string& bytes);

// A fresh scratch folder, removed with its contents when destroyed.
class TempDir : public TestFolder
{
public:
    std::string Child(const std::string& name) const { return Path(name); }
};

// Starts the sound system on the loopback device (TALUVESTA_SOUND=loopback) unless it runs; false when the
// output is not the loopback device afterwards.
bool StartLoopback();
// Mixes `frames` stereo frames on the loopback device (empty when it is not running).
std::vector<float> Render(int frames);
int Frames(double seconds);
// Root mean square of one channel (0 left, 1 right, 2 both) over frames [from, to).
double Rms(const std::vector<float>& stereo, int channel, int from = 0, int to = -1);
// One past the last frame whose absolute sample exceeds `threshold` in either channel; 0 when none does.
int AudibleEnd(const std::vector<float>& stereo, float threshold = 1e-3f);
// The stereo float frames of a WAV file (the loopback capture); empty when it does not read as stereo sound.
std::vector<float> ReadStereoFile(const std::string& path);

} // namespace milestest
