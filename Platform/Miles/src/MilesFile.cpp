// Files and memory images of the sound-system stand-in: reading, typing, WAV information and decoding.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MilesInternal.h"
#include "Win32Detail.h"
#include "mss.h"

namespace detail::miles
{
namespace
{

// Turns files and memory blocks into sound images and decoded 16-bit samples. Memory the layer
// gives out is registered in the shared state's image map, under its lock, so that a bare pointer
// can later be matched to its size and released. The WAV parser reads header fields only, while
// sample data is decoded by libsndfile through callbacks over a byte range. The decompressors
// chain these parts: find the extent, decode to Pcm, then write a new registered WAV image that
// the caller releases with AIL_mem_free_lock. The loopback capture at the end keeps its own single
// file handle.
uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
// Built from bytes, so it works at odd addresses and on hosts of either byte order.
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// libsndfile's virtual I/O over a byte range.
struct MemoryReader
{
    const uint8_t* data;
    sf_count_t size;
    // Stays within 0..size: VioSeek refuses a target outside it and VioRead clamps its count.
    sf_count_t pos;
};

sf_count_t VioLength(void* user)
{
    return static_cast<MemoryReader*>(user)->size;
}
sf_count_t VioSeek(sf_count_t offset, int whence, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    sf_count_t base = whence == SEEK_CUR ? r->pos : whence == SEEK_END ? r->size : 0;
    sf_count_t target = base + offset;
    // A target equal to size is allowed, as it is the end of the data. A refused seek leaves pos
    // where it was.
    if (target < 0 || target > r->size)
        return -1;
    r->pos = target;
    return r->pos;
}
sf_count_t VioRead(void* ptr, sf_count_t count, void* user)
{
    auto* r = static_cast<MemoryReader*>(user);
    if (count < 0)
        return 0;
    // Reads near the end come back short: with size 100 and pos 90, a request for 32 gives 10
    // bytes, and the next one gives 0.
    const sf_count_t n = std::min(count, r->size - r->pos);
    if (n > 0)
        std::memcpy(ptr, r->data + r->pos, size_t(n));
    r->pos += n;
    return n;
}
// Fills the write slot of the callback table; the range is opened for reading only.
sf_count_t VioWrite(const void*, sf_count_t, void*)
{
    return 0;
}
sf_count_t VioTell(void* user)
{
    return static_cast<MemoryReader*>(user)->pos;
}

// 2^26 samples, counted over both channels, which is 128 MiB of 16-bit data.
constexpr size_t kMaxSamples = size_t(1) << 26;

} // namespace

void* AllocImage(size_t size)
{
    // An empty image still gets one byte, so it has an address of its own and null can mean
    // failure alone. The registry keeps the size asked for, 0 in that case.
    auto* p = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    if (!p)
        return nullptr;
    State& s = Get();
    std::lock_guard lock(s.mutex);
    s.images[p] = size;
    return p;
}

bool FreeImage(void* p)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    // Matches only the exact start of an image. A pointer into the middle of one, or memory from
    // elsewhere, is left alone and answered with false.
    auto it = s.images.find(static_cast<const uint8_t*>(p));
    if (it == s.images.end())
        return false;
    s.images.erase(it);
    std::free(p);
    return true;
}

bool FindImage(const void* p, size_t& extent)
{
    State& s = Get();
    std::lock_guard lock(s.mutex);
    extent = 0;
    const auto* b = static_cast<const uint8_t*>(p);
    // upper_bound gives the first image that starts after b, so the one before it is the only
    // image that can hold b.
    auto it = s.images.upper_bound(b);
    if (it == s.images.begin())
        return false;
    --it;
    // The address just past an image does not belong to it, except for an empty image, whose start
    // and end are the same. For an image at 1000 of size 100, 1040 leaves an extent of 60 and 1100
    // is not found.
    if (b > it->first + it->second || (b == it->first + it->second && b != it->first))
        return false;
    extent = size_t(it->first + it->second - b);
    return true;
}

size_t ReadableExtent(const void* p)
{
    if (!p)
        return 0;
    if (size_t n = 0; FindImage(p, n))
        return n;
    // Memory of the caller's own must have 4 readable bytes, and 8 when it begins with RIFF. The
    // RIFF size leaves out its own 8-byte header, so a size of 4036 means 4044 bytes.
    const auto* b = static_cast<const uint8_t*>(p);
    if (std::memcmp(b, "RIFF", 4) == 0)
        return size_t(Le32(b + 4)) + 8;
    return 0;
}

bool ParseWav(const uint8_t* data, size_t size, AILSOUNDINFO& info)
{
    // Cleared before any check, so a false return leaves info either zeroed or partly filled,
    // never with old values.
    std::memset(&info, 0, sizeof(info));
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    size_t end = std::min(size, size_t(Le32(data + 4)) + 8);
    bool haveFmt = false, haveData = false;
    uint32_t fact = 0;
    size_t pos = 12;
    // Stops once both chunks are found, in either order; a fact chunk that follows them is not
    // read.
    while (pos + 8 <= end && !(haveFmt && haveData))
    {
        const uint8_t* chunk = data + pos;
        const size_t len = Le32(chunk + 4);
        const size_t body = pos + 8;
        const size_t avail = end - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The fields below take up 16 bytes, so a shorter or cut-off fmt chunk fails the whole
            // parse.
            if (len < 16 || len > avail)
                return false;
            info.format = Le16(chunk + 8);
            info.channels = Le16(chunk + 10);
            info.rate = Le32(chunk + 12);
            info.block_size = Le16(chunk + 20);
            info.bits = Le16(chunk + 22);
            haveFmt = true;
        }
        else if (std::memcmp(chunk, "fact", 4) == 0 && len >= 4 && len <= avail)
        {
            fact = Le32(chunk + 8);
        }
        else if (std::memcmp(chunk, "data", 4) == 0)
        {
            info.data_ptr = chunk + 8;
            info.data_len = uint32_t(std::min(len, avail)); // a truncated data chunk plays what is there
            haveData = true;
        }
        if (len > avail)
            break;
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 8 + 5 + 1.
        pos = body + len + (len & 1);
    }
    if (!haveFmt || !haveData || info.channels < 1 || info.channels > 2 || info.rate == 0 || info.rate > 384000)
        return false;
    info.initial_ptr = data;
    if (info.format == WAVE_FORMAT_PCM)
    {
        if (info.bits != 8 && info.bits != 16)
            return false;
        // Worked out again from bits and channels, whatever the header said. 16-bit stereo gives
        // 4, so 4000 data bytes are 1000 frames.
        info.block_size = uint32_t(info.bits / 8 * info.channels);
        info.samples = info.data_len / info.block_size;
        return true;
    }
    if (info.format == WAVE_FORMAT_IMA_ADPCM)
    {
        // A block opens with 4 header bytes per channel and has to hold more than that; otherwise
        // the subtraction below would leave nothing or wrap.
        if (info.bits != 4 || info.block_size <= uint32_t(4 * info.channels))
            return false;
        // Two samples per byte after the header, plus the one held in the header itself: a mono
        // block of 1024 gives 1020 * 2 + 1 = 2041 frames.
        const uint32_t perBlock = (info.block_size - 4 * info.channels) * 2 / info.channels + 1;
        const uint32_t blocks = info.data_len / info.block_size;
        // The fact chunk counts frames; some writers put other counts there, so it is believed only when it
        // agrees with the blocks present.
        const uint64_t fromBlocks = uint64_t(blocks) * perBlock;
        // With 3 blocks of 2041 frames there are 6123: a fact of 5000 falls inside the last block
        // and is taken, while 4000 is more than a block short and 6123 is used.
        info.samples = fact && fact <= fromBlocks && fromBlocks - fact < perBlock ? fact : uint32_t(fromBlocks);
        return true;
    }
    return false;
}

bool DecodeMemory(const void* data, size_t size, Pcm& out)
{
    out = Pcm();
    if (!data || size == 0)
        return false;
    // libsndfile keeps a pointer to reader and calls back through it, so reader has to outlive the
    // file; sf_close below runs before it leaves scope.
    MemoryReader reader{static_cast<const uint8_t*>(data), sf_count_t(size), 0};
    SF_VIRTUAL_IO io{VioLength, VioSeek, VioRead, VioWrite, VioTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file)
        return false;
    bool ok = info.channels >= 1 && info.channels <= 2 && info.samplerate >= 1 && info.samplerate <= 384000;
    if (ok)
    {
        out.channels = info.channels;
        out.rate = info.samplerate;
        std::vector<int16_t> chunk(size_t(4096) * info.channels);
        for (;;)
        {
            const sf_count_t n = sf_readf_short(file, chunk.data(), 4096);
            if (n <= 0)
                break;
            out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
            // Checked after the append, so the result may pass the limit by up to one chunk.
            // Reaching it cuts the sound short but does not count as a failure.
            if (out.samples.size() > kMaxSamples)
                break;
        }
        // A file that opens but yields no frames is a failure, so a true return means at least one
        // sample.
        ok = !out.samples.empty();
    }
    sf_close(file);
    if (!ok)
        out = Pcm();
    return ok;
}

void* WriteWavImage(const Pcm& pcm, U32* outsize)
{
    const size_t dataBytes = pcm.samples.size() * 2;
    // Keeps the sizes written below, up to 44 + dataBytes, within 32 bits.
    if (dataBytes > 0xFFFFFF00u)
        return nullptr;
    auto* image = static_cast<uint8_t*>(AllocImage(44 + dataBytes));
    if (!image)
        return nullptr;
    std::memcpy(image, "RIFF", 4);
    // The RIFF size is the whole image less 8 bytes: 1000 stereo frames make 4000 data bytes, 4036
    // here and 4044 in all.
    Put32(image + 4, uint32_t(36 + dataBytes));
    std::memcpy(image + 8, "WAVEfmt ", 8);
    Put32(image + 16, 16);
    Put16(image + 20, WAVE_FORMAT_PCM);
    Put16(image + 22, uint16_t(pcm.channels));
    Put32(image + 24, uint32_t(pcm.rate));
    Put32(image + 28, uint32_t(pcm.rate * pcm.channels * 2));
    Put16(image + 32, uint16_t(pcm.channels * 2));
    Put16(image + 34, 16);
    std::memcpy(image + 36, "data", 4);
    Put32(image + 40, uint32_t(dataBytes));
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        Put16(image + 44 + 2 * i, uint16_t(pcm.samples[i]));
    // Written on success only; on failure the caller's size keeps its old value.
    if (outsize)
        *outsize = U32(44 + dataBytes);
    return image;
}

namespace
{
// Null while no capture is running, which turns WriteCapture and CloseCapture into no-ops.
SNDFILE* s_capture = nullptr;
}

bool OpenCapture(const char* path, int rate)
{
    // Ends a capture still running, so its file is closed before the handle is replaced.
    CloseCapture();
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    s_capture = sf_open(path, SFM_WRITE, &info);
    return s_capture != nullptr;
}

void WriteCapture(const float* stereo, int frames)
{
    // The count is in frames, so stereo must hold 2 * frames floats.
    if (s_capture && stereo && frames > 0)
        sf_writef_float(s_capture, stereo, frames);
}

void CloseCapture()
{
    if (s_capture)
        sf_close(s_capture);
    s_capture = nullptr;
}

} // namespace detail::miles

using namespace detail::miles;

S32 AIL_file_size(char const* filename)
{
    FILE* f = filename ? detail::OpenFile(filename, "rb") : nullptr;
    if (!f)
    {
        SetError("File not found.");
        return -1;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::fclose(f);
    // long can be wider than 32 bits, so a size that does not fit S32 is answered as -1 as well.
    return size < 0 || size > 0x7FFFFFFF ? -1 : S32(size);
}

void* AIL_file_read(char const* filename, void* dest)
{
    FILE* f = filename ? detail::OpenFile(filename, "rb") : nullptr;
    if (!f)
    {
        SetError("File not found.");
        return nullptr;
    }
    void* result = nullptr;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    if (size >= 0 && size <= 0x7FFFFFFF && std::fseek(f, 0, SEEK_SET) == 0)
    {
        // A dest from the caller must have room for the whole file and is not registered as an
        // image. Without one the result is a new image, which an empty file gets too.
        void* target = dest ? dest : AllocImage(size_t(size));
        if (target && std::fread(target, 1, size_t(size), f) == size_t(size))
            result = target;
        else if (target && !dest)
            FreeImage(target);
    }
    std::fclose(f);
    if (!result)
        SetError("File read failed.");
    return result;
}

S32 AIL_file_type(void const* data, S32 size)
{
    const auto* b = static_cast<const uint8_t*>(data);
    if (!b || size < 4)
        return AILFILETYPE_UNKNOWN;
    if (size >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0)
    {
        size_t pos = 12;
        while (pos + 8 <= size_t(size))
        {
            const size_t len = Le32(b + pos + 4);
            if (std::memcmp(b + pos, "fmt ", 4) == 0)
            {
                if (len < 2 || pos + 10 > size_t(size))
                    return AILFILETYPE_OTHER_WAV;
                // The format tag alone decides the type. Chunks ahead of fmt are stepped over, and
                // a WAV without a readable tag counts as OTHER_WAV.
                const uint16_t tag = Le16(b + pos + 8);
                return tag == WAVE_FORMAT_PCM         ? AILFILETYPE_PCM_WAV
                       : tag == WAVE_FORMAT_IMA_ADPCM ? AILFILETYPE_ADPCM_WAV
                       : tag == 0x55                  ? AILFILETYPE_MPEG_L3_AUDIO
                                                      : AILFILETYPE_OTHER_WAV;
            }
            // Compared with what remains instead of adding to pos, so a huge length cannot wrap
            // the sum.
            if (len > size_t(size) - pos - 8)
                break;
            pos += 8 + len + (len & 1);
        }
        return AILFILETYPE_OTHER_WAV;
    }
    if (std::memcmp(b, "ID3", 3) == 0)
        return AILFILETYPE_MPEG_L3_AUDIO;
    // An MPEG audio frame header: sync, any version, layer III.
    if (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 1) & 3) == 1)
        return AILFILETYPE_MPEG_L3_AUDIO;
    return AILFILETYPE_UNKNOWN;
}

S32 AIL_WAV_info(void const* data, AILSOUNDINFO* info)
{
    if (!data || !info)
        return 0;
    // An unknown extent comes back as 0, which ParseWav turns down before it reads anything.
    const size_t extent = ReadableExtent(data);
    return ParseWav(static_cast<const uint8_t*>(data), extent, *info) ? 1 : 0;
}

S32 AIL_decompress_ADPCM(AILSOUNDINFO const* info, void** outdata, U32* outsize)
{
    // Expects info as ParseWav fills it: initial_ptr at the RIFF header and data_ptr inside the
    // same image.
    if (!info || !outdata || info->format != WAVE_FORMAT_IMA_ADPCM || !info->initial_ptr || !info->data_ptr)
        return 0;
    *outdata = nullptr;
    const auto* start = static_cast<const uint8_t*>(info->initial_ptr);
    const auto* dataPtr = static_cast<const uint8_t*>(info->data_ptr);
    const size_t extent = ReadableExtent(start);
    // The length is checked against the bytes left after data_ptr rather than added to the offset,
    // so the check itself cannot overflow.
    if (dataPtr < start || size_t(dataPtr - start) > extent || info->data_len > extent - size_t(dataPtr - start))
    {
        SetError("Invalid ADPCM data.");
        return 0;
    }
    Pcm pcm;
    // Decodes from the RIFF header to the end of the sample data; chunks after it are left out.
    if (!DecodeMemory(start, size_t(dataPtr - start) + info->data_len, pcm))
    {
        SetError("ADPCM decoding failed.");
        return 0;
    }
    *outdata = WriteWavImage(pcm, outsize);
    return *outdata ? 1 : 0;
}

// The format is recognised by libsndfile from the bytes themselves; the string and the callback
// are ignored. The size comes from the caller, so the image registry is not consulted.
S32 AIL_decompress_ASI(void const* indata, U32 insize, char const*, void** outdata, U32* outsize, AILLENGTHYCB)
{
    if (!outdata)
        return 0;
    *outdata = nullptr;
    Pcm pcm;
    if (!indata || !DecodeMemory(indata, insize, pcm))
    {
        SetError("Audio decoding failed.");
        return 0;
    }
    *outdata = WriteWavImage(pcm, outsize);
    return *outdata ? 1 : 0;
}

void AIL_mem_free_lock(void* ptr)
{
    // Pointers the layer did not hand out are ignored, because FreeImage releases registered
    // images only.
    if (ptr)
        FreeImage(ptr);
}

void* detail::MilesImageFromMemory(const void* data, size_t size)
{
    // The copy is registered like any other image, so it is released through AIL_mem_free_lock.
    // With size 0, data is not read and may be null.
    void* image = AllocImage(size);
    if (image && size)
        std::memcpy(image, data, size);
    return image;
}
