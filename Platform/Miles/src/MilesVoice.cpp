// Voices of the sound-system stand-in: 3D samples, 2D samples and streams as OpenAL sources.
//
// A sample's sound sits in one OpenAL buffer. One loop plays it once; 0 loops sets the source looping; n loops
// queue the buffer again as the mixer consumes it, so the source ends after the last copy. A stream decodes its
// file into a ring of small buffers that are refilled as they are played. Refilling (and the status that
// follows from it) happens between mixing blocks on the loopback device and in a service thread otherwise.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "MilesInternal.h"
#include "Win32Detail.h"
#include "mss.h"

namespace detail::miles
{
namespace
{

// Carries out the handle-based sound calls on OpenAL sources. The calls that act on a voice take
// the state's lock, look the handle up by kind and pass the voice to helpers shared by the three
// kinds. Data has to be attached first, by SetSampleFile or OpenStreamFile, which leaves the voice
// at SMP_DONE. StartVoice then makes it SMP_PLAYING, StopVoice pauses it as SMP_STOPPED, and
// ServiceVoice refills its queue and returns it to SMP_DONE at the end. That status is kept here,
// apart from OpenAL's own, so an ending shows only once the voice has been serviced.
constexpr int kStreamBuffers = 4;
// At 44100 Hz one buffer lasts about 93 ms and the ring of four about 370 ms, which is how long a
// stream plays on without being serviced.
constexpr int kStreamFrames = 4096;
// The most copies of a sample queued at once; the rest wait in copiesLeft, so a large loop count
// does not make a long queue.
constexpr int kQueuedCopies = 4;

// Only 1 or 2 channels get here, as DecodeMemory and OpenStreamFile refuse other counts.
ALenum FormatFor(int channels)
{
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

ALint SourceInt(ALuint source, ALenum param)
{
    // Starts at 0, so a query that fails and writes nothing reads as 0.
    ALint value = 0;
    alGetSourcei(source, param, &value);
    return value;
}

void ResetSource(Voice* v)
{
    // The stop comes first because OpenAL refuses to change the buffer of a playing or paused
    // source. queuedStarts mirrors the queue and is emptied with it; the voice's status is left to
    // the caller.
    alSourceStop(v->source);
    alSourcei(v->source, AL_LOOPING, AL_FALSE);
    alSourcei(v->source, AL_BUFFER, 0); // also empties the queue
    v->queuedStarts.clear();
}

// Decodes the next stream block into buffer; false at the end of the data (after looping as asked).
bool FillStreamBuffer(Voice* v, ALuint buffer)
{
    std::vector<int16_t> block(size_t(kStreamFrames) * v->channels);
    sf_count_t got = 0;
    // Two attempts are enough: the first may meet the end of the file and rewind, the second reads
    // the new pass. A file without any frames gives up here instead of looping for ever.
    for (int attempt = 0; attempt < 2 && got == 0; ++attempt)
    {
        if (v->decodeEnded)
            return false;
        got = sf_readf_short(v->stream.file, block.data(), kStreamFrames);
        if (got > 0)
            break;
        // End of the file: loop again when loops remain.
        if (v->loopCount == 0 || v->copiesLeft > 0)
        {
            if (v->copiesLeft > 0)
                --v->copiesLeft;
            if (sf_seek(v->stream.file, 0, SEEK_SET) < 0)
                v->decodeEnded = true;
            v->decodeFrame = 0;
        }
        else
        {
            v->decodeEnded = true;
        }
    }
    // Nothing was queued. The buffer stays listed in streamBuffers, so the next start can use it
    // again and DeleteVoice still frees it.
    if (got <= 0)
        return false;
    // Sized by the frames read, so the last block of a pass is short: 1000 stereo frames are 4000
    // bytes. A block does not run across the loop point, so one start frame describes all of it.
    alBufferData(buffer, FormatFor(v->channels), block.data(), ALsizei(got * v->channels * 2), v->rate);
    alSourceQueueBuffers(v->source, 1, &buffer);
    // Records where this block begins, so it has to come before decodeFrame moves on; VoiceFrame
    // adds the source's offset to it.
    v->queuedStarts.push_back(v->decodeFrame);
    v->decodeFrame += got;
    return true;
}

Voice* NewVoiceUnlocked(VoiceKind kind)
{
    State& s = Get();
    // Without a context there is no output to play on, and no voice is made.
    if (!s.context)
        return nullptr;
    auto* v = new Voice();
    v->kind = kind;
    // Drops any earlier error, so the check below answers for alGenSources alone.
    alGetError();
    alGenSources(1, &v->source);
    if (alGetError() != AL_NO_ERROR)
    {
        delete v;
        SetError("Out of sample handles.");
        return nullptr;
    }
    if (kind != VoiceKind::Sample3D)
    {
        // These kinds are heard the same wherever the listener is: placed at the listener itself,
        // with no fall-off over distance.
        alSourcei(v->source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(v->source, AL_POSITION, 0, 0, 0);
        alSourcef(v->source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    // From here on FindVoice accepts the pointer as a handle.
    s.voices.insert(v);
    if (kind != VoiceKind::Sample3D)
        return v;
    // Gives the new source the voice's default place, distances and cone instead of OpenAL's own.
    Apply3D(v);
    return v;
}

} // namespace

Voice* FindVoice(const void* handle)
{
    State& s = Get();
    auto* v = static_cast<Voice*>(const_cast<void*>(handle));
    // The handle is compared, not read, so a stale one is harmless to ask about. The answer holds
    // only while the caller keeps the state's lock.
    return s.voices.count(v) ? v : nullptr;
}

Voice* NewVoice(VoiceKind kind)
{
    return NewVoiceUnlocked(kind);
}

void DeleteVoice(Voice* v)
{
    State& s = Get();
    // Leaving the set first makes the handle invalid and turns a second delete of the same pointer
    // into a no-op.
    if (!s.voices.erase(v))
        return;
    // OpenAL does not delete a buffer that is still attached to a source, so the source is emptied
    // and deleted before the buffers.
    ResetSource(v);
    alDeleteSources(1, &v->source);
    if (v->buffer)
        alDeleteBuffers(1, &v->buffer);
    if (!v->streamBuffers.empty())
        alDeleteBuffers(ALsizei(v->streamBuffers.size()), v->streamBuffers.data());
    if (v->stream.file)
        sf_close(v->stream.file);
    delete v;
}

void ReleaseAllVoices()
{
    State& s = Get();
    // Takes the first voice afresh on each round, since DeleteVoice removes it from the set and
    // ends any iterator to it.
    while (!s.voices.empty())
        DeleteVoice(*s.voices.begin());
}

bool UploadSample(Voice* v, const Pcm& pcm)
{
    // Detaches the old buffer, which could not be deleted while the source still held it.
    ResetSource(v);
    if (v->buffer)
        alDeleteBuffers(1, &v->buffer);
    v->buffer = 0;
    v->hasData = false;
    const Pcm* data = &pcm;
    Pcm mono;
    if (v->kind == VoiceKind::Sample3D && pcm.channels == 2)
    {
        // Positional sound is mixed from one channel.
        mono.channels = 1;
        mono.rate = pcm.rate;
        mono.samples.resize(size_t(pcm.Frames()));
        // The two channels are added as int, since 30000 + 30000 does not fit 16 bits, and the
        // average does: 100 and 51 give 75.
        for (size_t i = 0; i < mono.samples.size(); ++i)
            mono.samples[i] = int16_t((int(pcm.samples[2 * i]) + pcm.samples[2 * i + 1]) / 2);
        data = &mono;
    }
    alGetError();
    alGenBuffers(1, &v->buffer);
    alBufferData(v->buffer, FormatFor(data->channels), data->samples.data(), ALsizei(data->samples.size() * 2),
                 data->rate);
    if (alGetError() != AL_NO_ERROR)
    {
        // If no buffer was made the name is still 0, which OpenAL ignores on deletion.
        alDeleteBuffers(1, &v->buffer);
        v->buffer = 0;
        SetError("Sample data could not be stored.");
        return false;
    }
    // Describes the data as stored, so a stereo file on a 3D sample counts as mono here.
    // blockBytes keeps the size of the original frames, which byte offsets are based on.
    v->channels = data->channels;
    v->rate = data->rate;
    v->frames = data->Frames();
    v->hasData = true;
    v->status = SMP_DONE;
    v->startFrame = 0;
    // The pitch is a ratio to the data's rate, so it is worked out again once the new rate is set.
    ApplyPitch(v);
    return true;
}

void SetLooping(Voice* v, S32 loops)
{
    // 0 means endless and a negative count means once. This only stores the value; SetLoops
    // adjusts a voice that is already playing.
    v->loopCount = loops < 0 ? 1 : loops;
}

void StartVoice(Voice* v)
{
    if (!v->hasData)
        return;
    // Clears what an earlier start left on the source, so a voice can be started again in any
    // state.
    ResetSource(v);
    if (v->kind == VoiceKind::Stream)
    {
        v->decodeEnded = false;
        // Counts the repeats after the first pass: 3 loops leave 2 rewinds for FillStreamBuffer.
        v->copiesLeft = v->loopCount > 1 ? v->loopCount - 1 : 0;
        const int64_t start = std::min(v->startFrame, v->frames);
        if (sf_seek(v->stream.file, start, SEEK_SET) < 0)
            return;
        v->decodeFrame = start;
        // A short file may end before the ring is full; the remaining buffers then stay out of the
        // queue.
        for (ALuint b : v->streamBuffers)
            if (!FillStreamBuffer(v, b))
                break;
    }
    else if (v->loopCount == 0)
    {
        // An endless sample is attached as a single buffer, not queued, and the source repeats it
        // by itself without servicing.
        alSourcei(v->source, AL_BUFFER, ALint(v->buffer));
        alSourcei(v->source, AL_LOOPING, AL_TRUE);
        // Kept to the last frame at most, because OpenAL rejects an offset past the end of the
        // data.
        alSourcei(v->source, AL_SAMPLE_OFFSET, ALint(std::min(v->startFrame, v->frames - 1)));
    }
    else
    {
        // With 10 loops, 4 copies are queued now and 6 are left for ServiceVoice to add as copies
        // finish.
        const int copies = std::min(v->loopCount, kQueuedCopies);
        for (int i = 0; i < copies; ++i)
        {
            alSourceQueueBuffers(v->source, 1, &v->buffer);
            v->queuedStarts.push_back(0);
        }
        v->copiesLeft = v->loopCount - copies;
        // The offset counts from the head of the queue, so only the first copy starts late and
        // later ones play whole.
        alSourcei(v->source, AL_SAMPLE_OFFSET, ALint(std::min(v->startFrame, v->frames - 1)));
    }
    v->startFrame = 0; // a position set before the start is used once
    v->paused = false;
    v->status = SMP_PLAYING;
    alSourcePlay(v->source);
}

void StopVoice(Voice* v)
{
    if (v->status == SMP_PLAYING)
    {
        // Read before the status changes, because VoiceFrame asks the source only while the voice
        // is playing. The frame stays in startFrame, so StartVoice on a stopped voice begins
        // there.
        v->startFrame = VoiceFrame(v);
        alSourcePause(v->source);
        v->status = SMP_STOPPED;
    }
}

void ServiceVoice(Voice* v)
{
    if (v->status != SMP_PLAYING)
        return;
    ALint processed = SourceInt(v->source, AL_BUFFERS_PROCESSED);
    // A sample started with loop count 0 repeats inside OpenAL and has no finished buffers to
    // exchange.
    if (v->kind == VoiceKind::Stream || v->loopCount != 0)
    {
        while (processed-- > 0)
        {
            ALuint b = 0;
            alSourceUnqueueBuffers(v->source, 1, &b);
            // One entry leaves for each buffer taken off, so the front of queuedStarts keeps
            // describing the head of the queue.
            if (!v->queuedStarts.empty())
                v->queuedStarts.pop_front();
            // The buffer just played is filled with the next block and goes to the back of the
            // ring; once the file has ended it is not queued again and the ring drains.
            if (v->kind == VoiceKind::Stream)
                FillStreamBuffer(v, b);
            else if (v->copiesLeft > 0)
            {
                --v->copiesLeft;
                alSourceQueueBuffers(v->source, 1, &v->buffer);
                v->queuedStarts.push_back(0);
            }
        }
    }
    // The source's own state is what reveals the end; until a service call sees it, the voice
    // still reports SMP_PLAYING.
    if (SourceInt(v->source, AL_SOURCE_STATE) == AL_STOPPED)
    {
        if (SourceInt(v->source, AL_BUFFERS_QUEUED) > SourceInt(v->source, AL_BUFFERS_PROCESSED))
            alSourcePlay(v->source); // ran dry before the refill
        else
        {
            // Finished: the queue is emptied and the next start begins at frame 0.
            ResetSource(v);
            v->status = SMP_DONE;
            v->startFrame = 0;
        }
    }
}

void ServiceAll()
{
    State& s = Get();
    // Servicing changes voices but does not add or remove any, so the set can be walked directly.
    for (Voice* v : s.voices)
        ServiceVoice(v);
}

void ApplyGain(Voice* v)
{
    // A source has a single gain, so left and right are averaged: 1.0 and 0.5 play at 0.75 on both
    // sides. The two levels stay stored for reading back.
    const float gain = v->kind == VoiceKind::Sample3D ? v->volume : (v->left + v->right) * 0.5f;
    // A NaN would pass through clamp unchanged, so a value that is not finite becomes silence
    // first.
    alSourcef(v->source, AL_GAIN, std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f));
}

void ApplyPitch(Voice* v)
{
    float pitch = 1.0f;
    // Data at 44100 Hz with a playback rate of 22050 gives a pitch of 0.5. Without a rate set, or
    // before data is loaded, the pitch stays 1.
    if (v->playbackRate > 0 && v->rate > 0)
        pitch = std::clamp(float(v->playbackRate) / float(v->rate), 0.01f, 10.0f);
    alSourcef(v->source, AL_PITCH, pitch);
}

// The playback rate of any voice kind: stored, then applied as the source's pitch; a voice at rate 0 plays
// at its data's own rate.
void SetPlaybackRate(Voice* v, S32 playbackRate)
{
    // Callers pass the result of Lookup straight in, so null means an unknown handle.
    if (!v)
        return;
    v->playbackRate = playbackRate;
    ApplyPitch(v);
}

S32 PlaybackRate(const Voice* v)
{
    // Without a positive rate of its own a voice answers the rate of its data; an unknown handle
    // answers 0.
    return v ? (v->playbackRate > 0 ? v->playbackRate : v->rate) : 0;
}

void Apply3D(Voice* v)
{
    if (v->kind != VoiceKind::Sample3D)
        return;
    const Positional& p = v->obj;
    // z changes sign because OpenAL looks along negative z while voices here face positive z: the
    // default facing of 0, 0, 1 becomes 0, 0, -1.
    alSource3f(v->source, AL_POSITION, p.pos[0], p.pos[1], -p.pos[2]);
    alSource3f(v->source, AL_VELOCITY, p.vel[0], p.vel[1], -p.vel[2]);
    alSource3f(v->source, AL_DIRECTION, p.face[0], p.face[1], -p.face[2]);
    const float minDist = std::isfinite(v->minDist) ? std::max(v->minDist, 0.0f) : 1.0f;
    // Uses the adjusted minDist, so the far distance is never below the near one: min 50 with max
    // 10 gives 50 for both. The voice keeps the values as they were set.
    const float maxDist = std::isfinite(v->maxDist) ? std::max(v->maxDist, minDist) : 1.0e9f;
    alSourcef(v->source, AL_REFERENCE_DISTANCE, minDist);
    alSourcef(v->source, AL_MAX_DISTANCE, maxDist);
    alSourcef(v->source, AL_CONE_INNER_ANGLE, std::clamp(v->cone[0], 0.0f, 360.0f));
    alSourcef(v->source, AL_CONE_OUTER_ANGLE, std::clamp(v->cone[1], 0.0f, 360.0f));
    alSourcef(v->source, AL_CONE_OUTER_GAIN, std::clamp(v->cone[2], 0.0f, 1.0f));
}

int64_t VoiceFrame(Voice* v)
{
    if (v->status != SMP_PLAYING && v->status != SMP_STOPPED)
        return v->status == SMP_DONE ? 0 : v->startFrame;
    if (v->status == SMP_STOPPED)
        return v->startFrame;
    // The offset counts from the head of the queue, including buffers that have finished but are
    // not yet taken off.
    const int64_t offset = SourceInt(v->source, AL_SAMPLE_OFFSET);
    if (v->kind == VoiceKind::Stream)
        return v->queuedStarts.empty() ? 0 : v->queuedStarts.front() + offset;
    // Several copies may be queued, so the offset can pass one length of the sound: 2300 in a
    // sound of 1000 frames is frame 300.
    return v->frames ? offset % v->frames : 0;
}

void SetVoiceFrame(Voice* v, int64_t frame)
{
    // Kept between 0 and the last frame; a voice with no frames gets 0.
    frame = std::clamp<int64_t>(frame, 0, std::max<int64_t>(v->frames - 1, 0));
    // For a voice that is neither playing nor paused this is all that happens, and the next
    // StartVoice uses it.
    v->startFrame = frame;
    if (v->status == SMP_STOPPED)
    {
        // Paused: move the place the source resumes from.
        if (v->kind == VoiceKind::Stream)
        {
            // StartVoice counts the repeats anew, so the remaining number is saved and put back.
            // Without this, moving within the last of 3 passes would add 2 more.
            const S32 copies = v->copiesLeft;
            StartVoice(v);
            v->copiesLeft = copies;
            // Queued blocks hold decoded data from the old place, so the stream is restarted at
            // the new one and paused again straight away.
            alSourcePause(v->source);
            v->status = SMP_STOPPED;
            // StartVoice has set it to 0, and a paused voice answers its position from here.
            v->startFrame = frame;
        }
        else
        {
            alSourcei(v->source, AL_SAMPLE_OFFSET, ALint(frame));
        }
    }
    else if (v->status == SMP_PLAYING)
    {
        if (v->kind == VoiceKind::Stream)
        {
            // A playing stream is restarted at the new place in the same way, keeping its
            // remaining repeats.
            const S32 copies = v->copiesLeft;
            StartVoice(v);
            v->copiesLeft = copies;
        }
        else
        {
            alSourcei(v->source, AL_SAMPLE_OFFSET, ALint(frame));
        }
    }
}

bool OpenStreamFile(Voice* v, const char* path)
{
    std::string native;
    if (!path || !detail::ResolvePath(path, native))
        return false;
    // On a later failure the open file stays in the voice; the caller deletes the voice, and that
    // closes it.
    v->stream.file = sf_open(native.c_str(), SFM_READ, &v->stream.info);
    if (!v->stream.file)
        return false;
    const SF_INFO& info = v->stream.info;
    if (info.channels < 1 || info.channels > 2 || info.samplerate < 1 || info.samplerate > 384000)
        return false;
    v->channels = info.channels;
    v->rate = info.samplerate;
    v->frames = info.frames;
    const int sub = info.format & SF_FORMAT_SUBMASK;
    // 8-bit data counts one byte per channel and other formats two, so a compressed stereo file
    // has 4 bytes per frame in byte positions.
    v->blockBytes = (sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8 ? 1 : 2) * info.channels;
    v->streamBuffers.resize(kStreamBuffers);
    alGetError();
    alGenBuffers(kStreamBuffers, v->streamBuffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        // No buffers were made, so the list is emptied to keep DeleteVoice from deleting names
        // that do not exist.
        v->streamBuffers.clear();
        return false;
    }
    v->hasData = true;
    v->status = SMP_DONE;
    ApplyPitch(v);
    return true;
}

} // namespace detail::miles

using namespace detail::miles;

namespace
{

Voice* Lookup(const void* handle, VoiceKind kind)
{
    // A live handle of another kind is treated as unknown, so a stream passed to a sample call
    // does nothing.
    Voice* v = FindVoice(handle);
    return v && v->kind == kind ? v : nullptr;
}

// Declares s and holds the lock until the enclosing scope ends, so it belongs at the start of a
// function body. The mutex is recursive, so helpers that lock again are fine.
#define MILES_LOCK                                                                                                     \
    State& s = Get();                                                                                                  \
    std::lock_guard lock(s.mutex)

void SetLoops(Voice* v, S32 loops)
{
    // Remembered before SetLooping overwrites it, since a switch to or from endless looping is
    // handled apart from a change of count.
    const bool wasForever = v->loopCount == 0;
    SetLooping(v, loops);
    if (v->status != SMP_PLAYING || v->kind == VoiceKind::Stream)
    {
        if (v->kind == VoiceKind::Stream && v->status == SMP_PLAYING)
            v->copiesLeft = v->loopCount > 1 ? v->loopCount - 1 : 0;
        return;
    }
    // A playing sample: switching between looping for ever and counted loops takes effect at once.
    if (wasForever && v->loopCount != 0)
    {
        // With looping off, the source stops at the end of the pass in progress.
        alSourcei(v->source, AL_LOOPING, AL_FALSE);
        v->copiesLeft = 0;
    }
    else if (!wasForever && v->loopCount == 0)
    {
        v->copiesLeft = 1 << 30;
    }
    else
    {
        // Copies already queued count towards the new number: 10 with 4 queued leaves 6 to add. A
        // number below what is queued adds none, and the queued copies still play.
        v->copiesLeft = std::max<S32>(v->loopCount - SourceInt(v->source, AL_BUFFERS_QUEUED), 0);
    }
}

bool SetSampleFile(Voice* v, const void* image)
{
    const size_t extent = ReadableExtent(image);
    // The type check takes a signed size, so a larger extent is cut to the largest S32. Data of
    // unknown extent is not looked at.
    const S32 type = extent ? AIL_file_type(image, S32(std::min<size_t>(extent, 0x7FFFFFFF))) : 0;
    Pcm pcm;
    AILSOUNDINFO info{};
    if (type == AILFILETYPE_PCM_WAV || type == AILFILETYPE_ADPCM_WAV)
    {
        if (!ParseWav(static_cast<const uint8_t*>(image), extent, info))
            return false;
        // 16-bit stereo gives 4 bytes per frame. 4-bit ADPCM would divide to 0, so it counts as
        // one byte per channel.
        v->blockBytes = std::max(1, info.bits / 8) * info.channels;
    }
    else if (type != AILFILETYPE_MPEG_L3_AUDIO)
    {
        SetError("Unsupported sample data.");
        return false;
    }
    if (!DecodeMemory(image, extent, pcm))
    {
        SetError("Sample data could not be decoded.");
        return false;
    }
    if (type == AILFILETYPE_MPEG_L3_AUDIO)
        v->blockBytes = 2 * pcm.channels;
    return UploadSample(v, pcm);
}

} // namespace

// ---- 3D samples ----

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER lib)
{
    MILES_LOCK;
    // A provider handle is its place in the list plus one, so 0 is no provider and 1 is the first.
    // The provider has to be open.
    if (lib == 0 || lib > s.providers.size() || !s.providers[lib - 1].open)
        return nullptr;
    Voice* v = NewVoice(VoiceKind::Sample3D);
    if (v)
        v->provider = lib;
    return reinterpret_cast<H3DSAMPLE>(v);
}

void AIL_release_3D_sample_handle(H3DSAMPLE S)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
        DeleteVoice(v);
}

S32 AIL_set_3D_sample_file(H3DSAMPLE S, void const* file_image)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    // The sound is decoded and copied into an OpenAL buffer, and the voice keeps no pointer to the
    // image.
    return v && file_image && SetSampleFile(v, file_image) ? 1 : 0;
}

void AIL_set_3D_sample_loop_count(H3DSAMPLE S, U32 loops)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
        SetLoops(v, S32(std::min<U32>(loops, 0x7FFFFFFF)));
}

U32 AIL_3D_sample_loop_count(H3DSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    return v ? U32(v->loopCount) : 0;
}

void AIL_start_3D_sample(H3DSAMPLE S)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
        StartVoice(v);
}

void AIL_stop_3D_sample(H3DSAMPLE S)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
        StopVoice(v);
}

void AIL_resume_3D_sample(H3DSAMPLE S)
{
    MILES_LOCK;
    // Only a paused voice resumes. Playing a paused source continues at its place with the queue
    // intact, where StartVoice would rebuild it.
    if (Voice* v = Lookup(S, VoiceKind::Sample3D); v && v->status == SMP_STOPPED)
    {
        v->status = SMP_PLAYING;
        alSourcePlay(v->source);
    }
}

U32 AIL_3D_sample_status(H3DSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    if (!v)
        return 0;
    // Servicing here lets a caller see the end of a sound at once. On the loopback device that is
    // left to the mixing, so asking for the status does not change its course.
    if (!s.loopback)
        ServiceVoice(v);
    return v->status;
}

void AIL_set_3D_sample_volume(H3DSAMPLE S, F32 volume)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
    {
        // Stored already limited, so the getter answers the value in effect and not the one passed
        // in.
        v->volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
        ApplyGain(v);
    }
}

F32 AIL_3D_sample_volume(H3DSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    return v ? v->volume : 0.0f;
}

void AIL_set_3D_sample_playback_rate(H3DSAMPLE S, S32 playback_rate)
{
    MILES_LOCK;
    SetPlaybackRate(Lookup(S, VoiceKind::Sample3D), playback_rate);
}

S32 AIL_3D_sample_playback_rate(H3DSAMPLE S)
{
    MILES_LOCK;
    return PlaybackRate(Lookup(S, VoiceKind::Sample3D));
}

void AIL_set_3D_sample_offset(H3DSAMPLE S, U32 offset)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D); v && v->hasData)
        SetVoiceFrame(v, offset / U32(std::max(v->blockBytes, 1)));
}

U32 AIL_3D_sample_offset(H3DSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    // Answered in bytes of the original data, so a stereo file mixed down to mono still counts
    // both channels.
    return v && v->hasData ? U32(VoiceFrame(v) * v->blockBytes) : 0;
}

U32 AIL_3D_sample_length(H3DSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    // 44100 frames of 16-bit stereo answer 176400.
    return v && v->hasData ? U32(v->frames * v->blockBytes) : 0;
}

void AIL_set_3D_sample_distances(H3DSAMPLE S, F32 max_dist, F32 min_dist)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
    {
        // Kept as given, so the getter returns the same numbers; Apply3D limits only what reaches
        // the source.
        v->maxDist = max_dist;
        v->minDist = min_dist;
        Apply3D(v);
    }
}

void AIL_3D_sample_distances(H3DSAMPLE S, F32* max_dist, F32* min_dist)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    // Either pointer may be null, and an unknown handle writes 0 to those given.
    if (max_dist)
        *max_dist = v ? v->maxDist : 0.0f;
    if (min_dist)
        *min_dist = v ? v->minDist : 0.0f;
}

void AIL_set_3D_sample_cone(H3DSAMPLE S, F32 inner_angle, F32 outer_angle, F32 outer_volume)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample3D))
    {
        // Angles are in degrees and the volume applies outside the outer angle; Apply3D limits
        // them to 0..360 and 0..1.
        v->cone[0] = inner_angle, v->cone[1] = outer_angle, v->cone[2] = outer_volume;
        Apply3D(v);
    }
}

void AIL_3D_sample_cone(H3DSAMPLE S, F32* inner_angle, F32* outer_angle, F32* outer_volume)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample3D);
    if (inner_angle)
        *inner_angle = v ? v->cone[0] : 0.0f;
    if (outer_angle)
        *outer_angle = v ? v->cone[1] : 0.0f;
    if (outer_volume)
        *outer_volume = v ? v->cone[2] : 0.0f;
}

// Effects level, occlusion and obstruction are kept and answered; the providers listed here model no rooms.
#define MILES_3D_FLOAT(setter, getter, member)                                                                         \
    void setter(H3DSAMPLE S, F32 value)                                                                                \
    {                                                                                                                  \
        MILES_LOCK;                                                                                                    \
        if (Voice* v = Lookup(S, VoiceKind::Sample3D))                                                                 \
            v->member = value;                                                                                         \
    }                                                                                                                  \
    F32 getter(H3DSAMPLE S)                                                                                            \
    {                                                                                                                  \
        MILES_LOCK;                                                                                                    \
        Voice* v = Lookup(S, VoiceKind::Sample3D);                                                                     \
        return v ? v->member : 0.0f;                                                                                   \
    }
// Each use makes a setter and getter pair for one Voice field; the source is not touched.
MILES_3D_FLOAT(AIL_set_3D_sample_effects_level, AIL_3D_sample_effects_level, effects)
MILES_3D_FLOAT(AIL_set_3D_sample_occlusion, AIL_3D_sample_occlusion, occlusion)
MILES_3D_FLOAT(AIL_set_3D_sample_obstruction, AIL_3D_sample_obstruction, obstruction)
#undef MILES_3D_FLOAT

void AIL_set_3D_sample_preference(H3DSAMPLE, char const*, void const*) {}

S32 AIL_3D_sample_attribute(H3DSAMPLE, char const*, void*)
{
    // No attribute is supported, and the output pointer is not written.
    return 0;
}

// ---- 2D samples ----

HSAMPLE AIL_allocate_file_sample(HDIGDRIVER dig, void const* file_image, S32)
{
    MILES_LOCK;
    if (!dig || !file_image)
        return nullptr;
    Voice* v = NewVoice(VoiceKind::Sample2D);
    // The caller gets either a sample with its sound loaded or null; a voice whose data fails is
    // deleted here.
    if (v && !SetSampleFile(v, file_image))
    {
        DeleteVoice(v);
        v = nullptr;
    }
    return reinterpret_cast<HSAMPLE>(v);
}

void AIL_release_sample_handle(HSAMPLE S)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample2D))
        DeleteVoice(v);
}

void AIL_set_sample_loop_count(HSAMPLE S, S32 loop_count)
{
    MILES_LOCK;
    // The count is signed here, and SetLooping turns a negative one into a single pass.
    if (Voice* v = Lookup(S, VoiceKind::Sample2D))
        SetLoops(v, loop_count);
}

S32 AIL_sample_loop_count(HSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample2D);
    return v ? v->loopCount : 0;
}

void AIL_start_sample(HSAMPLE S)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample2D))
        StartVoice(v);
}

void AIL_stop_sample(HSAMPLE S)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample2D))
        StopVoice(v);
}

U32 AIL_sample_status(HSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample2D);
    if (!v)
        return 0;
    if (!s.loopback)
        ServiceVoice(v);
    return v->status;
}

namespace
{
void SetLevels(Voice* v, F32 left, F32 right)
{
    // Each side is limited to 0..1 on its own, with values that are not finite taken as 0, before
    // ApplyGain averages them.
    v->left = std::clamp(std::isfinite(left) ? left : 0.0f, 0.0f, 1.0f);
    v->right = std::clamp(std::isfinite(right) ? right : 0.0f, 0.0f, 1.0f);
    ApplyGain(v);
}
void GetLevels(Voice* v, F32* left, F32* right)
{
    // Takes the result of Lookup as it comes: null answers 0, and either output may be left out.
    if (left)
        *left = v ? v->left : 0.0f;
    if (right)
        *right = v ? v->right : 0.0f;
}
void MsPosition(Voice* v, S32* total, S32* current)
{
    // A voice without data has rate 0, so 1 is used to keep the divisions below defined.
    const int rate = v && v->rate > 0 ? v->rate : 1;
    if (total)
        *total = v ? S32(v->frames * 1000 / rate) : 0;
    if (current)
        *current = v ? S32(VoiceFrame(v) * 1000 / rate) : 0;
}
void SetMsPosition(Voice* v, S32 ms)
{
    // 1500 ms at 22050 Hz is frame 33075. Negative times mean the start, and SetVoiceFrame limits
    // times past the end.
    if (v->hasData)
        SetVoiceFrame(v, int64_t(std::max(ms, 0)) * v->rate / 1000);
}
} // namespace

void AIL_set_sample_volume_levels(HSAMPLE S, F32 left_level, F32 right_level)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample2D))
        SetLevels(v, left_level, right_level);
}

void AIL_sample_volume_levels(HSAMPLE S, F32* left_level, F32* right_level)
{
    MILES_LOCK;
    GetLevels(Lookup(S, VoiceKind::Sample2D), left_level, right_level);
}

void AIL_set_sample_playback_rate(HSAMPLE S, S32 playback_rate)
{
    MILES_LOCK;
    SetPlaybackRate(Lookup(S, VoiceKind::Sample2D), playback_rate);
}

S32 AIL_sample_playback_rate(HSAMPLE S)
{
    MILES_LOCK;
    return PlaybackRate(Lookup(S, VoiceKind::Sample2D));
}

void AIL_set_sample_position(HSAMPLE S, U32 pos)
{
    MILES_LOCK;
    // A sample without data has no frames to move to, so the call is ignored.
    if (Voice* v = Lookup(S, VoiceKind::Sample2D); v && v->hasData)
        SetVoiceFrame(v, pos / U32(std::max(v->blockBytes, 1)));
}

U32 AIL_sample_position(HSAMPLE S)
{
    MILES_LOCK;
    Voice* v = Lookup(S, VoiceKind::Sample2D);
    return v && v->hasData ? U32(VoiceFrame(v) * v->blockBytes) : 0;
}

void AIL_set_sample_ms_position(HSAMPLE S, S32 milliseconds)
{
    MILES_LOCK;
    if (Voice* v = Lookup(S, VoiceKind::Sample2D))
        SetMsPosition(v, milliseconds);
}

void AIL_sample_ms_position(HSAMPLE S, S32* total_milliseconds, S32* current_milliseconds)
{
    MILES_LOCK;
    MsPosition(Lookup(S, VoiceKind::Sample2D), total_milliseconds, current_milliseconds);
}

// ---- Streams ----

HSTREAM AIL_open_stream(HDIGDRIVER dig, char const* filename, S32)
{
    MILES_LOCK;
    if (!dig || !filename)
        return nullptr;
    Voice* v = NewVoice(VoiceKind::Stream);
    // OpenStreamFile may leave a voice half set up, and deleting it here releases the file and the
    // source.
    if (v && !OpenStreamFile(v, filename))
    {
        SetError("Stream could not be opened.");
        DeleteVoice(v);
        v = nullptr;
    }
    return reinterpret_cast<HSTREAM>(v);
}

void AIL_close_stream(HSTREAM stream)
{
    MILES_LOCK;
    if (Voice* v = Lookup(stream, VoiceKind::Stream))
        DeleteVoice(v);
}

void AIL_set_stream_loop_count(HSTREAM stream, S32 count)
{
    MILES_LOCK;
    if (Voice* v = Lookup(stream, VoiceKind::Stream))
        SetLoops(v, count);
}

S32 AIL_stream_loop_count(HSTREAM stream)
{
    MILES_LOCK;
    Voice* v = Lookup(stream, VoiceKind::Stream);
    return v ? v->loopCount : 0;
}

void AIL_start_stream(HSTREAM stream)
{
    MILES_LOCK;
    if (Voice* v = Lookup(stream, VoiceKind::Stream))
        StartVoice(v);
}

void AIL_pause_stream(HSTREAM stream, S32 onoff)
{
    MILES_LOCK;
    Voice* v = Lookup(stream, VoiceKind::Stream);
    if (!v)
        return;
    // Any non-zero value pauses, which only affects a playing stream. Zero resumes a paused one
    // and does not start a stream that was never started or has finished.
    if (onoff)
        StopVoice(v);
    else if (v->status == SMP_STOPPED)
    {
        v->status = SMP_PLAYING;
        alSourcePlay(v->source);
    }
}

S32 AIL_stream_status(HSTREAM stream)
{
    MILES_LOCK;
    Voice* v = Lookup(stream, VoiceKind::Stream);
    if (!v)
        return -1;
    if (!s.loopback)
        ServiceVoice(v);
    return S32(v->status);
}

void AIL_set_stream_volume_levels(HSTREAM stream, F32 left_level, F32 right_level)
{
    MILES_LOCK;
    if (Voice* v = Lookup(stream, VoiceKind::Stream))
        SetLevels(v, left_level, right_level);
}

void AIL_stream_volume_levels(HSTREAM stream, F32* left_level, F32* right_level)
{
    MILES_LOCK;
    GetLevels(Lookup(stream, VoiceKind::Stream), left_level, right_level);
}

void AIL_set_stream_playback_rate(HSTREAM stream, S32 rate)
{
    MILES_LOCK;
    SetPlaybackRate(Lookup(stream, VoiceKind::Stream), rate);
}

S32 AIL_stream_playback_rate(HSTREAM stream)
{
    MILES_LOCK;
    return PlaybackRate(Lookup(stream, VoiceKind::Stream));
}

void AIL_set_stream_position(HSTREAM stream, S32 offset)
{
    MILES_LOCK;
    // Negative offsets go to the start. An open stream has its data already, so no check for it is
    // needed.
    if (Voice* v = Lookup(stream, VoiceKind::Stream))
        SetVoiceFrame(v, std::max(offset, 0) / std::max(v->blockBytes, 1));
}

S32 AIL_stream_position(HSTREAM stream)
{
    MILES_LOCK;
    Voice* v = Lookup(stream, VoiceKind::Stream);
    // The position is in whole frames times blockBytes, so it can differ slightly from an offset
    // set between two frames.
    return v ? S32(VoiceFrame(v) * v->blockBytes) : 0;
}

void AIL_set_stream_ms_position(HSTREAM stream, S32 milliseconds)
{
    MILES_LOCK;
    if (Voice* v = Lookup(stream, VoiceKind::Stream))
        SetMsPosition(v, milliseconds);
}

void AIL_stream_ms_position(HSTREAM stream, S32* total_milliseconds, S32* current_milliseconds)
{
    MILES_LOCK;
    MsPosition(Lookup(stream, VoiceKind::Stream), total_milliseconds, current_milliseconds);
}
