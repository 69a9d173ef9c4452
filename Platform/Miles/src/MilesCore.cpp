// Start-up, output devices, providers and listeners of the sound-system stand-in.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "MilesInternal.h"
#include "Win32WindowDetail.h"
#include "mss.h"

namespace detail::miles
{
namespace
{

constexpr int kOutputRate = 48000;
constexpr const char* kDefaultProvider = "Miles Fast 2D Positional Audio";
// A non-null token to hand out as the driver handle. It points at nothing and is only compared, so
// it must not be dereferenced.
_DIG_DRIVER* const kDriver = reinterpret_cast<_DIG_DRIVER*>(uintptr_t(0xD16D));

// Body of the service thread that runs beside a real device. The lock is held for one pass and
// released during the sleep, so that API calls get their turn; the loop ends at the first check
// after CloseOutput sets stopService.
void ServiceLoop()
{
    State& s = Get();
    while (!s.stopService.load())
    {
        {
            std::lock_guard lock(s.mutex);
            ServiceAll();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool OpenLoopback(State& s, int rate)
{
    // Loopback is an OpenAL extension, so its entry points are looked up at run time; without them
    // there is no loopback output.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    s.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !s.render)
        return false;
    s.device = open(nullptr);
    if (!s.device)
        return false;
    // Stereo floats match the two floats per frame that MilesRenderLoopback hands to s.render.
    // HRTF and the limiter are off, so neither alters the mixed samples.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            rate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            ALC_OUTPUT_LIMITER_SOFT,
                            ALC_FALSE,
                            0};
    s.context = alcCreateContext(s.device, attrs);
    if (!s.context)
    {
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    s.loopback = true;
    s.rate = rate;
    return true;
}

bool OpenDevice(State& s)
{
    s.device = alcOpenDevice(nullptr);
    if (!s.device)
        return false;
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context)
    {
        alcCloseDevice(s.device);
        s.device = nullptr;
        return false;
    }
    // A real device runs at its own rate, not the one asked of AIL_quick_startup; kOutputRate
    // stands in when it reports none.
    ALCint rate = 0;
    alcGetIntegerv(s.device, ALC_FREQUENCY, 1, &rate);
    s.rate = rate > 0 ? rate : kOutputRate;
    s.loopback = false;
    return true;
}

// Undoes AIL_quick_startup, and finds nothing to do when no output is open. The caller must hold
// s.mutex exactly once, because the single unlock below has to free it for the service thread.
void CloseOutput(State& s)
{
    if (s.service.joinable())
    {
        s.stopService = true;
        // ServiceLoop needs the mutex to finish its pass and see the flag, so joining with it held
        // would deadlock.
        s.mutex.unlock();
        s.service.join();
        s.mutex.lock();
        s.stopService = false;
    }
    // Voices go while the context is still current; then the context is detached and destroyed,
    // and its device is closed last.
    ReleaseAllVoices();
    for (Listener* l : s.listeners)
        delete l;
    s.listeners.clear();
    if (s.context)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        s.context = nullptr;
    }
    if (s.device)
    {
        alcCloseDevice(s.device);
        s.device = nullptr;
    }
    CloseCapture();
    s.loopback = false;
    s.rate = 0;
    s.render = nullptr;
    // Provider handles are positions in this list, so the old ones find nothing until the next
    // start-up fills it.
    s.providers.clear();
}

// A handle is the list index plus one, which leaves 0 to mean no provider: handle 1 is
// providers[0]. The pointer holds only while the caller keeps the lock and the list is not
// rebuilt.
Provider* FindProvider(HPROVIDER lib)
{
    State& s = Get();
    if (lib == 0 || lib > s.providers.size())
        return nullptr;
    return &s.providers[lib - 1];
}

// Each vector has its z negated, the orientation's two included, or the listener would face one
// way and move another. OpenAL takes the orientation as six floats, facing first, then up.
void SetListenerAL(const Positional& p)
{
    alListener3f(AL_POSITION, p.pos[0], p.pos[1], -p.pos[2]);
    alListener3f(AL_VELOCITY, p.vel[0], p.vel[1], -p.vel[2]);
    const ALfloat orientation[6] = {p.face[0], p.face[1], -p.face[2], p.up[0], p.up[1], -p.up[2]};
    alListenerfv(AL_ORIENTATION, orientation);
}

// Resolves a handle that may be a listener or a 3D sample. *voice is set for a sample and null for
// a listener, which tells the setters whom to update; a 2D sample is refused.
Positional* FindObject(H3DPOBJECT obj, Voice** voice)
{
    *voice = nullptr;
    if (Listener* l = FindListener(obj))
        return &l->obj;
    if (Voice* v = FindVoice(obj); v && v->kind == VoiceKind::Sample3D)
    {
        *voice = v;
        return &v->obj;
    }
    return nullptr;
}

} // namespace

// The two clocks start from unrelated origins, so only differences between readings of the same
// clock mean anything.
double ClockNow(const State& s)
{
    if (s.clock)
        return s.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

State& Get()
{
    static State* state = new State(); // lives to process exit; AIL_shutdown runs from atexit
    return *state;
}

// Takes the lock although AIL_quick_startup already holds it, so s.mutex has to be recursive. Text
// longer than the buffer is cut.
void SetError(const char* text)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    std::snprintf(s.lastError, sizeof(s.lastError), "%s", text);
}

// The handle is only compared with the known listeners and not dereferenced, so a closed or
// foreign one gives null.
Listener* FindListener(const void* handle)
{
    State& s = Get();
    auto* l = static_cast<Listener*>(const_cast<void*>(handle));
    return s.listeners.count(l) ? l : nullptr;
}

} // namespace detail::miles

using namespace detail::miles;

char* AIL_set_redist_directory(char const* dir)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.redist = dir ? dir : "";
    // Points into the stored string, so the next call may invalidate it.
    return s.redist.data();
}

// Only notes the start; the output is opened by AIL_quick_startup.
S32 AIL_startup(void)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.started = true;
    return 1;
}

S32 AIL_quick_startup(S32 use_digital, S32, U32 output_rate, S32, S32)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (!use_digital)
        return 0;
    // Checked before the open device, so a requested failure also hits a repeated start-up and
    // leaves the running output as it is.
    if (s.failStartups > 0)
    {
        --s.failStartups;
        SetError("No digital output device could be opened.");
        return 0;
    }
    // Already open: succeeds and keeps the current device, rate and providers, whatever the
    // arguments.
    if (s.device)
        return 1;
    const char* choice = std::getenv("TALUVESTA_SOUND");
    const std::string mode = choice ? choice : "";
    // Used by the loopback only: 44100 is kept, while 0 or 4000 becomes 48000.
    const int rate = output_rate >= 8000 && output_rate <= 192000 ? int(output_rate) : kOutputRate;
    bool ok = false;
    if (mode == "device")
        ok = OpenDevice(s);
    else if (mode == "loopback" || detail::IsHeadless())
        ok = OpenLoopback(s, rate);
    else
        ok = OpenDevice(s) || OpenLoopback(s, rate);
    if (!ok)
    {
        SetError("No digital output device could be opened.");
        return 0;
    }
    // The al* calls below act on the current context, so this has to come first.
    alcMakeContextCurrent(s.context);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    // 343.3 m/s is 0.3433 m/ms.
    alSpeedOfSound(0.3433f); // meters per millisecond: velocities arrive per millisecond
    SetListenerAL(Positional());
    s.providers.clear();
    // The list from MilesSetProviders is copied in here, so a change made while the output is open
    // waits for the next opening.
    const std::vector<detail::MilesProviderDesc> descs =
        s.nextProviders.empty() ? std::vector<detail::MilesProviderDesc>{{kDefaultProvider, 0x3, false}}
                                : s.nextProviders;
    for (const detail::MilesProviderDesc& d : descs)
        s.providers.push_back(Provider{d});
    s.advanceCarry = 0.0;
    // Restarts the time count, so that the first AIL_serve does not mix the time before start-up.
    s.lastServe = ClockNow(s);
    // The portable build's capture: what the loopback device plays goes to a WAV file as well.
    const char* capture = std::getenv("TALUVESTA_SOUND_CAPTURE");
    if (s.loopback && capture && *capture)
        OpenCapture(capture, s.rate);
    // Started once the state is complete; its first pass waits for the lock held here. The
    // loopback needs no thread, since MilesRenderLoopback services the voices as it mixes.
    if (!s.loopback)
        s.service = std::thread(ServiceLoop);
    return 1;
}

void AIL_quick_handles(HDIGDRIVER* pdig, HMDIDRIVER* pmdi, HDLSDEVICE* pdls)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (pdig)
        *pdig = s.device ? kDriver : nullptr;
    if (pmdi)
        *pmdi = nullptr;
    if (pdls)
        *pdls = nullptr;
}

S32 AIL_waveOutClose(HDIGDRIVER dig)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // Accepts only the token given by AIL_quick_handles, and only while the output is open.
    if (dig != kDriver || !s.device)
        return 0;
    CloseOutput(s);
    return 1;
}

void AIL_quick_shutdown(void)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    CloseOutput(s);
}

void AIL_shutdown(void)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    CloseOutput(s);
    s.started = false;
}

void AIL_serve(void)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (!s.loopback)
        return;
    const double now = ClockNow(s);
    const double passed = now - s.lastServe;
    // Moved on even when AdvanceLoopback refuses the gap: after a pause of 12 s nothing is mixed,
    // and the next call counts from now instead of meeting the same gap again.
    s.lastServe = now;
    AdvanceLoopback(s, float(passed));
}

char* AIL_last_error(void)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // The shared buffer itself, so a later error overwrites the text the caller sees.
    return s.lastError;
}

S32 AIL_enumerate_3D_providers(HPROENUM* next, HPROVIDER* dest, char** name)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (!next || *next >= s.providers.size())
        return 0;
    // The caller's cursor is the next index: starting from HPROENUM_FIRST, the first call gives
    // handle 1 and leaves the cursor at 1. The call that finds it at the list's end returns 0.
    const HPROENUM index = (*next)++;
    if (dest)
        *dest = HPROVIDER(index + 1);
    // Points into the provider list, so it lasts only until the output closes.
    if (name)
        *name = s.providers[index].desc.name.data();
    return 1;
}

M3DRESULT AIL_open_3D_provider(HPROVIDER lib)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    if (!p || !s.device)
        return M3D_NOTINIT;
    p->open = true;
    return M3D_NOERR;
}

void AIL_close_3D_provider(HPROVIDER lib)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (Provider* p = FindProvider(lib))
        p->open = false;
}

void AIL_set_3D_speaker_type(HPROVIDER lib, S32 speaker_type)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    // The range check keeps the shift within the mask's 32 bits. With the default mask 0x3, types
    // 0 and 1 pass, while type 2 gives 0x3 >> 2 = 0 and the old setting stays.
    if (p && p->open && speaker_type >= 0 && speaker_type < 32 && (p->desc.speakerTypes >> speaker_type & 1))
        p->speaker = speaker_type;
}

S32 AIL_3D_speaker_type(HPROVIDER lib)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    return p ? p->speaker : 0;
}

void AIL_set_3D_room_type(HPROVIDER lib, S32 room_type)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    if (p && p->open && p->desc.roomTypes)
        p->room = room_type;
}

S32 AIL_3D_room_type(HPROVIDER lib)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    // -1 covers an unknown or closed provider as well as one without room types.
    if (!p || !p->open || !p->desc.roomTypes)
        return -1;
    return p->room;
}

void AIL_set_3D_distance_factor(HPROVIDER lib, F32 factor)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // Zero, negative, infinite and NaN factors are ignored, keeping the last good one. Unlike the
    // speaker and room types, this needs no open provider.
    if (Provider* p = FindProvider(lib); p && std::isfinite(factor) && factor > 0)
        p->distanceFactor = factor;
}

F32 AIL_3D_distance_factor(HPROVIDER lib)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    return p ? p->distanceFactor : 0.0f;
}

H3DPOBJECT AIL_open_3D_listener(HPROVIDER lib)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Provider* p = FindProvider(lib);
    if (!p || !p->open || !s.context)
        return nullptr;
    // OpenAL has one listener per context, so each of these objects writes to the same one: the
    // last opened or changed decides what is heard. Closing one leaves OpenAL's values as they
    // were.
    auto* l = new Listener();
    s.listeners.insert(l);
    SetListenerAL(l->obj);
    return reinterpret_cast<H3DPOBJECT>(l);
}

void AIL_close_3D_listener(H3DPOBJECT listener)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (Listener* l = FindListener(listener))
    {
        s.listeners.erase(l);
        delete l;
    }
}

void AIL_set_3D_position(H3DPOBJECT obj, F32 X, F32 Y, F32 Z)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Voice* v;
    if (Positional* p = FindObject(obj, &v))
    {
        p->pos[0] = X, p->pos[1] = Y, p->pos[2] = Z;
        // A null v means that the handle was a listener.
        v ? Apply3D(v) : SetListenerAL(*p);
    }
}

void AIL_set_3D_velocity_vector(H3DPOBJECT obj, F32 dX, F32 dY, F32 dZ)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Voice* v;
    if (Positional* p = FindObject(obj, &v))
    {
        p->vel[0] = dX, p->vel[1] = dY, p->vel[2] = dZ;
        v ? Apply3D(v) : SetListenerAL(*p);
    }
}

void AIL_set_3D_orientation(H3DPOBJECT obj, F32 xf, F32 yf, F32 zf, F32 xu, F32 yu, F32 zu)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Voice* v;
    if (Positional* p = FindObject(obj, &v))
    {
        p->face[0] = xf, p->face[1] = yf, p->face[2] = zf;
        p->up[0] = xu, p->up[1] = yu, p->up[2] = zu;
        v ? Apply3D(v) : SetListenerAL(*p);
    }
}

namespace
{
// Null destinations are skipped, so a caller can ask for single components.
void Read3(const float* from, F32* x, F32* y, F32* z)
{
    if (x)
        *x = from[0];
    if (y)
        *y = from[1];
    if (z)
        *z = from[2];
}
} // namespace

void AIL_3D_position(H3DPOBJECT obj, F32* X, F32* Y, F32* Z)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Voice* v;
    const Positional* p = FindObject(obj, &v);
    // An unknown handle reads a default-constructed object's values, so the outputs are still
    // written.
    const Positional none;
    Read3(p ? p->pos : none.pos, X, Y, Z);
}

void AIL_3D_velocity(H3DPOBJECT obj, F32* dX, F32* dY, F32* dZ)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Voice* v;
    const Positional* p = FindObject(obj, &v);
    const Positional none;
    Read3(p ? p->vel : none.vel, dX, dY, dZ);
}

void AIL_3D_orientation(H3DPOBJECT obj, F32* xf, F32* yf, F32* zf, F32* xu, F32* yu, F32* zu)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    Voice* v;
    const Positional* p = FindObject(obj, &v);
    const Positional none;
    Read3(p ? p->face : none.face, xf, yf, zf);
    Read3(p ? p->up : none.up, xu, yu, zu);
}

namespace detail
{

void MilesSetProviders(const std::vector<detail::MilesProviderDesc>& providers)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.nextProviders = providers;
}

void MilesFailNextStartups(int count)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // A negative count becomes 0, which also cancels failures still pending.
    s.failStartups = count > 0 ? count : 0;
}

bool MilesIsLoopback()
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.loopback;
}

int MilesOutputRate()
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    return s.rate;
}

bool MilesRenderLoopback(float* out, int frames)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    if (!s.loopback || !s.render || !out || frames < 0)
        return false;
    // Mix in small blocks and feed queued voices between them, as a device's mixer thread would.
    constexpr int kBlock = 256;
    // 600 frames are mixed as 256, 256 and 88, with the voices serviced before each block.
    for (int done = 0; done < frames;)
    {
        const int n = std::min(kBlock, frames - done);
        ServiceAll();
        // Two floats per frame, so the write position is twice the frames done.
        s.render(s.device, out + size_t(done) * 2, n);
        done += n;
    }
    // Once more, so that the voices reflect the last block before the caller reads a status.
    ServiceAll();
    return true;
}

namespace miles
{

void AdvanceLoopback(State& s, float seconds)
{
    // Written as a negation so that NaN is refused along with zero and negative times. The limit
    // also bounds the scratch buffer; exactly 10 s still passes.
    if (!s.loopback || !(seconds > 0.0f) || seconds > 10.0f)
        return;
    // Carries the fraction of a frame to the next call, or short steps would slowly lose time: at
    // 44100 Hz, 0.125 s is 5512.5 frames, so one call mixes 5512 and the next 5513.
    s.advanceCarry += double(seconds) * s.rate;
    const int frames = int(s.advanceCarry);
    s.advanceCarry -= frames;
    s.scratch.resize(size_t(frames) * 2);
    // Locks s.mutex again under the caller's lock, as SetError does.
    if (MilesRenderLoopback(s.scratch.data(), frames))
        WriteCapture(s.scratch.data(), frames);
}

} // namespace miles

void MilesSetClock(std::function<double()> clock)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.clock = std::move(clock);
    // Without this, the next AIL_serve would subtract a reading of the old clock from one of the
    // new.
    s.lastServe = ClockNow(s);
}

// Leaves lastServe alone, so this time comes on top of what the next AIL_serve measures.
void MilesAdvance(float seconds)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    AdvanceLoopback(s, seconds);
}

} // namespace detail
