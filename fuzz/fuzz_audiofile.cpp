// Fuzzes the sound-system stand-in's file handling: any bytes go through the file type, the WAV information,
// the decompressors and a 2D and a 3D sample, and whatever plays is mixed on the loopback device.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "MilesDetail.h"
#include "mss.h"

namespace
{

// Built once, as a static on the first input, and shared by all later ones, so the sound system is
// started a single time per process.
struct Output
{
    HDIGDRIVER driver = nullptr;
    HPROVIDER provider = 0;
    Output()
    {
        // Set ahead of AIL_startup so that the choice of device is already in place when the
        // system starts.
        setenv("TALUVESTA_SOUND", "loopback", 1);
        std::atexit(AIL_shutdown);
        AIL_startup();
        AIL_quick_startup(1, 0, 22050, 16, 2);
        AIL_quick_handles(&driver, nullptr, nullptr);
        HPROENUM next = HPROENUM_FIRST;
        char* name = nullptr;
        if (AIL_enumerate_3D_providers(&next, &provider, &name))
            AIL_open_3D_provider(provider);
    }
};

void Play(const Output& out, const void* image)
{
    // Room for 512 frames of two floats each, matching the two channels opened above.
    std::vector<float> mixed(2 * 512);
    if (H3DSAMPLE sample = AIL_allocate_3D_sample_handle(out.provider))
    {
        if (AIL_set_3D_sample_file(sample, image))
        {
            AIL_set_3D_sample_loop_count(sample, 2);
            AIL_start_3D_sample(sample);
            detail::MilesRenderLoopback(mixed.data(), 512);
            // Moves 100 on from wherever mixing stopped, which for a short sound can lie beyond
            // its end.
            AIL_set_3D_sample_offset(sample, AIL_3D_sample_offset(sample) + 100);
            AIL_3D_sample_status(sample);
        }
        // Released even when the file was refused, so no handle stays taken for the next input.
        AIL_release_3D_sample_handle(sample);
    }
    if (HSAMPLE sample = AIL_allocate_file_sample(out.driver, image, 0))
    {
        AIL_start_sample(sample);
        detail::MilesRenderLoopback(mixed.data(), 512);
        S32 total = 0, current = 0;
        AIL_sample_ms_position(sample, &total, &current);
        AIL_release_sample_handle(sample);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Output out;
    // The limit of 1048576 bytes also keeps the casts of the size to S32 in range.
    if (size > (1u << 20))
        return 0;
    void* image = detail::MilesImageFromMemory(data, size);
    if (!image)
        return 0;
    const S32 type = AIL_file_type(image, S32(size));
    AILSOUNDINFO info{};
    const bool wav = AIL_WAV_info(image, &info) != 0;
    // A header may claim any length, but the reported data can't be longer than the whole input:
    // 100 bytes claiming 5000 must not come back as 5000.
    if (wav && info.data_len > size)
        __builtin_trap();
    void* decoded = nullptr;
    U32 decodedSize = 0;
    // The ADPCM path works from the parsed WAV information, so it also needs that parse to have
    // succeeded; the MP3 path takes the raw image.
    if (type == AILFILETYPE_ADPCM_WAV && wav)
        AIL_decompress_ADPCM(&info, &decoded, &decodedSize);
    else if (type == AILFILETYPE_MPEG_L3_AUDIO)
        AIL_decompress_ASI(image, U32(size), "fuzz.mp3", &decoded, &decodedSize, nullptr);
    if (decoded)
    {
        // What a decompressor makes must be a PCM WAV the layer reads back.
        AILSOUNDINFO pcm{};
        if (AIL_file_type(decoded, S32(decodedSize)) != AILFILETYPE_PCM_WAV || !AIL_WAV_info(decoded, &pcm))
            __builtin_trap();
        Play(out, decoded);
        AIL_mem_free_lock(decoded);
    }
    // The undecoded image is played whatever its type, so the samples' own refusal of unsuitable
    // data is exercised too.
    Play(out, image);
    AIL_mem_free_lock(image);
    return 0;
}
