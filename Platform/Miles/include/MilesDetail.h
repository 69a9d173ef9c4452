// MilesDetail.h: the sound-system stand-in's own controls, for tests, tools and the game's sound update.
//
// Purpose: drive the loopback output (mix a given time, or render into the caller's buffer), and replace the
//          provider list or make start-ups fail to exercise the callers' fallbacks. Nothing here has a platform
//          name. Threads: any thread. Failure: false / 0 results; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace detail
{

// A 3D provider as the layer lists it. speakerTypes: bit n set when the provider accepts speaker type n.
// roomTypes: whether it answers room types (otherwise it answers -1).
struct MilesProviderDesc
{
    std::string name;
    uint32_t speakerTypes = 0x3;
    bool roomTypes = false;
};

// The providers the next AIL_quick_startup lists (default: one, "Miles Fast 2D Positional Audio"). An empty
// list restores the default.
void MilesSetProviders(const std::vector<MilesProviderDesc>& providers);
// The next `count` calls of AIL_quick_startup fail as if no output could be opened.
void MilesFailNextStartups(int count);

// A memory image holding a copy of `size` bytes, as AIL_file_read makes of a file; freed with
// AIL_mem_free_lock. Null when out of memory.
void* MilesImageFromMemory(const void* data, size_t size);

// Whether the output is the loopback device (mixed only through the two calls below).
bool MilesIsLoopback();
// Output frames per second (0 before start-up).
int MilesOutputRate();
// Mixes `frames` stereo frames of float samples (left, right) into `out`, which holds 2 × frames floats, as
// the device would have played them next. False (out untouched) when the output is not the loopback device.
bool MilesRenderLoopback(float* out, int frames);
// Lets `seconds` of output pass on the loopback device (mixed and dropped, or written to the WAV file named by
// TALUVESTA_SOUND_CAPTURE when the output started), so that statuses move on as they would on a device; does
// nothing on a real device.
void MilesAdvance(float seconds);
// The clock AIL_serve measures the loopback's time on, in seconds (e.g. a test's frame clock); an empty
// function restores the steady clock. Serving resumes from the new clock's present time.
void MilesSetClock(std::function<double()> clock);

} // namespace detail
