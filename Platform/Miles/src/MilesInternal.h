// MilesInternal.h: the state behind the sound-system stand-in, shared by its source files.
//
// One process-wide state guarded by one recursive mutex: the OpenAL device and context, the provider list, the
// live voices (3D samples, 2D samples, streams) and listeners, and the registry of memory images the layer gave
// out. Handles given to callers are pointers to voices and listeners; every call looks them up in the live sets
// first, so a released or foreign handle is ignored instead of touched.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MilesDetail.h"
#include "mss_types.h"

namespace detail::miles
{

struct Positional
{
    float pos[3] = {0, 0, 0};
    float vel[3] = {0, 0, 0};
    float face[3] = {0, 0, 1};
    float up[3] = {0, 1, 0};
};

struct Provider
{
    MilesProviderDesc desc;
    bool open = false;
    S32 speaker = 0;
    S32 room = 0;
    F32 distanceFactor = 1.0f;
};

enum class VoiceKind
{
    Sample3D,
    Sample2D,
    Stream
};

// Decoded sound: interleaved 16-bit frames.
struct Pcm
{
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    int64_t Frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// A libsndfile reader over a file, for streams.
struct StreamFile
{
    SNDFILE* file = nullptr;
    SF_INFO info{};
};

struct Voice
{
    VoiceKind kind = VoiceKind::Sample3D;
    HPROVIDER provider = 0;
    ALuint source = 0;
    ALuint buffer = 0; // samples: the whole sound
    bool hasData = false;
    int channels = 0;
    int rate = 0;
    int64_t frames = 0;
    int blockBytes = 2; // bytes per frame of the original data, for byte offsets
    U32 status = SMP_FREE;
    S32 loopCount = 1;
    S32 copiesLeft = 0; // whole copies still to queue (counted loops)
    int64_t startFrame = 0;
    F32 volume = 1.0f, left = 1.0f, right = 1.0f;
    S32 playbackRate = 0;
    F32 maxDist = 1.0e9f, minDist = 1.0f;
    F32 cone[3] = {360.0f, 360.0f, 1.0f};
    F32 effects = 0, occlusion = 0, obstruction = 0;
    Positional obj;
    // Streams
    StreamFile stream;
    std::vector<ALuint> streamBuffers;
    std::deque<int64_t> queuedStarts; // start frame of each queued buffer
    int64_t decodeFrame = 0;          // next frame the decoder reads
    bool decodeEnded = false;
    bool paused = false;
};

struct Listener
{
    Positional obj;
};

struct State
{
    std::recursive_mutex mutex;
    bool started = false;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 0;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    double advanceCarry = 0.0;
    std::function<double()> clock; // the loopback clock in seconds; empty: the steady clock
    double lastServe = 0.0;        // the loopback clock at start-up or at the last AIL_serve
    std::vector<float> scratch;
    char lastError[256] = "";
    std::string redist;
    std::vector<MilesProviderDesc> nextProviders;
    int failStartups = 0;
    std::vector<Provider> providers;
    std::set<Voice*> voices;
    std::set<Listener*> listeners;
    std::map<const uint8_t*, size_t> images;
    std::thread service;
    std::atomic<bool> stopService{false};
};

State& Get();
void SetError(const char* text);
// The loopback clock's time in seconds (the steady clock unless a test set one).
double ClockNow(const State& s);
// Mixes `seconds` of loopback output (dropped, or written to the capture). Gaps beyond 10 s (a debugger stop, a
// suspended process) are dropped rather than mixed at once. Called under the state's lock.
void AdvanceLoopback(State& s, float seconds);

// Images handed out by the layer (AIL_file_read, the decompressors). Lookup answers the bytes from p to the end
// of the image holding it, or 0 for memory the layer did not give out.
void* AllocImage(size_t size);
bool FreeImage(void* p);
bool FindImage(const void* p, size_t& extent);
// The extent of an image for reading: the registered extent, else (memory of the caller's own) the RIFF size
// the header claims. 0 when unknown.
size_t ReadableExtent(const void* p);

// Decoding through libsndfile. DecodeMemory fails for anything but 1 or 2 channels or a rate outside
// 1..384000, and stops at 2^26 samples.
bool DecodeMemory(const void* data, size_t size, Pcm& out);
// A 16-bit PCM WAV image of decoded sound, allocated as an image.
void* WriteWavImage(const Pcm& pcm, U32* outsize);
// Parse a WAV image of the given extent.
bool ParseWav(const uint8_t* data, size_t size, AILSOUNDINFO& info);

// The capture of the loopback output (TALUVESTA_SOUND_CAPTURE): a float stereo WAV file at the output rate that
// receives what MilesAdvance mixes, closed with the output. Called under the state's lock.
bool OpenCapture(const char* path, int rate);
void WriteCapture(const float* stereo, int frames);
void CloseCapture();

// Voices
Voice* FindVoice(const void* handle);
Listener* FindListener(const void* handle);
Voice* NewVoice(VoiceKind kind);
void DeleteVoice(Voice* v);
bool UploadSample(Voice* v, const Pcm& pcm);
void StartVoice(Voice* v);
void StopVoice(Voice* v);
void ServiceVoice(Voice* v);
void ServiceAll();
void ApplyGain(Voice* v);
void ApplyPitch(Voice* v);
void Apply3D(Voice* v);
int64_t VoiceFrame(Voice* v);
void SetVoiceFrame(Voice* v, int64_t frame);
void SetLooping(Voice* v, S32 loops);
void ReleaseAllVoices();
bool OpenStreamFile(Voice* v, const char* path);

} // namespace detail::miles
