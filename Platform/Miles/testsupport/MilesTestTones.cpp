/*
 * Encodes sine tones in memory through libsndfile, runs the Miles loopback device and measures the
 * sound it mixes. ToneBytes writes into a Growing buffer by way of five callbacks, so making a
 * tone touches no disk until WriteFile stores it. StartLoopback comes before Render, which answers
 * an empty vector when nothing could be mixed. Rendered and captured sound are both interleaved
 * stereo floats, the layout Rms and AudibleEnd expect.
 */
#include "MilesTestTones.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "MilesDetail.h"
#include "mss.h"

namespace milestest
{
namespace
{

// The file behind SF_VIRTUAL_IO. All five callbacks share pos, so a read, write or seek moves the
// same position.
struct Growing
{
    std::string bytes;
    sf_count_t pos = 0;
};

sf_count_t Length(void* user)
{
    return sf_count_t(static_cast<Growing*>(user)->bytes.size());
}
sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    auto* g = static_cast<Growing*>(user);
    const sf_count_t base = whence == SEEK_CUR ? g->pos : whence == SEEK_END ? sf_count_t(g->bytes.size()) : 0;
    g->pos = base + offset;
    return g->pos;
}
sf_count_t Read(void* ptr, sf_count_t count, void* user)
{
    auto* g = static_cast<Growing*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, sf_count_t(g->bytes.size()) - g->pos));
    if (n > 0)
        std::memcpy(ptr, g->bytes.data() + g->pos, size_t(n));
    g->pos += n;
    return n;
}
// Overwrites in place and grows only past the end: with 100 bytes and pos 90, writing 20 resizes
// to 110. libsndfile needs the overwriting to go back and complete the WAV header.
sf_count_t Write(const void* ptr, sf_count_t count, void* user)
{
    auto* g = static_cast<Growing*>(user);
    if (size_t(g->pos + count) > g->bytes.size())
        g->bytes.resize(size_t(g->pos + count));
    std::memcpy(g->bytes.data() + g->pos, ptr, size_t(count));
    g->pos += count;
    return count;
}
sf_count_t Tell(void* user)
{
    return static_cast<Growing*>(user)->pos;
}

} // namespace

std::string ToneBytes(ToneFormat format, double seconds, int rate, int channels, double frequency, double amplitude)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format == ToneFormat::Pcm16      ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                  : format == ToneFormat::ImaAdpcm ? SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM
                                                   : SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    Growing out;
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &out);
    if (!file)
        return {};
    const int frames = int(std::lround(seconds * rate));
    std::vector<float> samples(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * channels + c] = float(amplitude * std::sin(2.0 * M_PI * frequency * i / rate));
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    // Closing finishes the header and the encoder's last block, so out.bytes is complete only
    // after this.
    sf_close(file);
    return ok ? out.bytes : std::string();
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return bool(out);
}

bool StartLoopback()
{
    if (!detail::MilesIsLoopback())
    {
        setenv("TALUVESTA_SOUND", "loopback", 1);
        // The static makes the exit handler register once, however often the device is started.
        static const bool registered = std::atexit(AIL_shutdown) == 0;
        (void)registered;
        AIL_startup();
        AIL_quick_startup(1, 0, 48000, 16, 2);
    }
    return detail::MilesIsLoopback();
}

// Failure clears the buffer, so a caller can tell it from silence, which keeps its size.
std::vector<float> Render(int frames)
{
    std::vector<float> out(size_t(frames) * 2);
    if (!detail::MilesRenderLoopback(out.data(), frames))
        out.clear();
    return out;
}

int Frames(double seconds)
{
    return int(std::lround(seconds * detail::MilesOutputRate()));
}

// The mean is over samples, not frames: with a constant 0.5 on the left and silence on the right,
// channel 0 gives 0.5 and channel 2 gives sqrt(0.25 / 2), about 0.354. An empty range gives 0.
double Rms(const std::vector<float>& stereo, int channel, int from, int to)
{
    const int frames = int(stereo.size() / 2);
    if (to < 0 || to > frames)
        to = frames;
    double sum = 0.0;
    int count = 0;
    for (int i = from; i < to; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            if (channel == 2 || channel == c)
            {
                sum += double(stereo[size_t(i) * 2 + c]) * stereo[size_t(i) * 2 + c];
                ++count;
            }
        }
    }
    return count ? std::sqrt(sum / count) : 0.0;
}

int AudibleEnd(const std::vector<float>& stereo, float threshold)
{
    // Testing before decrementing lets the unsigned index reach 0 without wrapping. A hit at
    // sample 7 is frame 3, so the answer is 4.
    for (size_t i = stereo.size(); i-- > 0;)
    {
        if (std::fabs(stereo[i]) > threshold)
            return int(i / 2) + 1;
    }
    return 0;
}

std::vector<float> ReadStereoFile(const std::string& path)
{
    SF_INFO info = {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> out;
    // The frame limit bounds the buffer allocated from the header's count.
    if (info.channels == 2 && info.frames > 0 && info.frames < (int64_t(1) << 26))
    {
        out.resize(size_t(info.frames) * 2);
        // Shrinks to the frames really decoded, which can be fewer than the header promises.
        out.resize(size_t(sf_readf_float(file, out.data(), info.frames)) * 2);
    }
    sf_close(file);
    return out;
}

} // namespace milestest
