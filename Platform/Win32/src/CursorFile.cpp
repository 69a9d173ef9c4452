// Cursor file decoding: ICONDIR headers, DIB images with palettes and AND masks, PNG images, RIFF animations.
#include "CursorFile.h"

#include <png.h>

#include <cstring>

namespace detail
{
namespace
{
// Built from single bytes, so p need not be aligned and the host's byte order does not matter. The
// caller makes sure the bytes exist.
uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool DecodePng(const uint8_t* data, size_t size, CursorImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    // This step reads the header alone, so the size can be checked before memory for the pixels is
    // reserved.
    if (!png_image_begin_read_from_memory(&png, data, size))
        return false;
    if (png.width == 0 || png.height == 0 || png.width > MAX_CURSOR_SIDE || png.height > MAX_CURSOR_SIDE)
    {
        // An image begun but not finished still owns libpng's read state, so leaving early has to
        // free it.
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA; // 0xAARRGGBB words on a little-endian machine
    image.m_iWidth = int(png.width);
    image.m_iHeight = int(png.height);
    image.m_kPixels.assign(size_t(png.width) * png.height, 0);
    // A row stride of 0 means tightly packed rows from the top, the layout of m_kPixels.
    if (!png_image_finish_read(&png, nullptr, image.m_kPixels.data(), 0, nullptr))
    {
        png_image_free(&png);
        return false;
    }
    return true;
}

// A DIB of an icon resource: the header's height counts the colour image and the AND mask.
bool DecodeDib(const uint8_t* data, size_t size, CursorImage& image)
{
    if (size < 40)
        return false;
    const uint32_t headerSize = Le32(data);
    const int32_t width = int32_t(Le32(data + 4));
    const int32_t doubleHeight = int32_t(Le32(data + 8));
    const uint16_t bits = Le16(data + 14);
    const uint32_t compression = Le32(data + 16);
    uint32_t colorsUsed = Le32(data + 32);
    // Both sides are positive and bounded after this, so the casts to size_t below cannot wrap. An
    // odd height could not be split into two images of equal height.
    if (headerSize < 40 || headerSize > size || compression != 0 || width <= 0 || width > MAX_CURSOR_SIDE ||
        doubleHeight <= 0 || doubleHeight > 2 * MAX_CURSOR_SIDE || doubleHeight % 2 != 0)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return false;
    const int height = doubleHeight / 2;
    // A count of 0 stands for the full palette of the depth: 2, 16 or 256 entries.
    const uint32_t paletteCount = bits <= 8 ? (colorsUsed != 0 ? colorsUsed : (1u << bits)) : 0;
    if (paletteCount > 256)
        return false;
    const size_t paletteOffset = headerSize;
    const size_t colorOffset = paletteOffset + size_t(paletteCount) * 4;
    // Rows are padded to 32-bit words: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
    // words, 32 bytes. The mask follows the same rule at one bit per pixel.
    const size_t colorStride = ((size_t(width) * bits + 31) / 32) * 4;
    const size_t maskStride = ((size_t(width) + 31) / 32) * 4;
    const size_t maskOffset = colorOffset + colorStride * size_t(height);
    // This check keeps the loops below inside data. The mask has to be present even when the
    // pixels carry alpha.
    if (maskOffset + maskStride * size_t(height) > size)
        return false;

    image.m_iWidth = width;
    image.m_iHeight = height;
    image.m_kPixels.assign(size_t(width) * size_t(height), 0);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = data + colorOffset + colorStride * size_t(height - 1 - y); // rows bottom-up
        for (int x = 0; x < width; ++x)
        {
            uint32_t pixel = 0;
            if (bits == 32)
            {
                pixel = Le32(row + size_t(x) * 4);
                anyAlpha = anyAlpha || (pixel >> 24) != 0;
            }
            else if (bits == 24)
                pixel = uint32_t(row[x * 3]) | (uint32_t(row[x * 3 + 1]) << 8) | (uint32_t(row[x * 3 + 2]) << 16);
            else
            {
                const size_t bit = size_t(x) * bits;
                // Pixels are packed from the high bits down. With 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 8 - 4 - 4 = 0, the low nibble. An index beyond a short palette
                // leaves the pixel black.
                const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < paletteCount)
                    pixel = Le32(data + paletteOffset + size_t(index) * 4) & 0xFFFFFF;
            }
            image.m_kPixels[size_t(y) * size_t(width) + size_t(x)] = pixel;
        }
    }
    // Without alpha in the colour image, the AND mask says which pixels are transparent.
    if (!anyAlpha)
        for (int y = 0; y < height; ++y)
        {
            // Mask rows run bottom-up as well. A single nonzero alpha in a 32-bit image is enough
            // to skip this pass for the whole image.
            const uint8_t* mask = data + maskOffset + maskStride * size_t(height - 1 - y);
            for (int x = 0; x < width; ++x)
            {
                const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
                uint32_t& pixel = image.m_kPixels[size_t(y) * size_t(width) + size_t(x)];
                pixel = transparent ? 0 : (pixel | 0xFF000000u);
            }
        }
    return true;
}

// An icon directory file (type 1 icon or 2 cursor): its first image.
bool DecodeIconDirectory(const uint8_t* data, size_t size, CursorImage& image)
{
    if (size < 6 + 16 || Le16(data) != 0 || (Le16(data + 2) != 1 && Le16(data + 2) != 2) || Le16(data + 4) == 0)
        return false;
    const bool cursor = Le16(data + 2) == 2;
    const uint8_t* entry = data + 6;
    const uint32_t bytes = Le32(entry + 8);
    const uint32_t offset = Le32(entry + 12);
    // offset is tested first, so that size - offset cannot wrap. The minimum of 8 bytes covers the
    // signature comparison.
    if (offset > size || bytes > size - offset || bytes < 8)
        return false;
    const uint8_t* imageData = data + offset;
    static const uint8_t s_pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    const bool decoded = std::memcmp(imageData, s_pngSignature, 8) == 0 ? DecodePng(imageData, bytes, image)
                                                                        : DecodeDib(imageData, bytes, image);
    if (!decoded)
        return false;
    // In a cursor entry these two words are the hot spot; an icon entry keeps planes and bit count
    // there, hence the zero.
    image.m_kHotSpot = cursor ? POINT{LONG(Le16(entry + 4)), LONG(Le16(entry + 6))} : POINT{0, 0};
    // Compared with the decoded size, so a hot spot outside the image falls back to the top left
    // corner.
    if (image.m_kHotSpot.x >= image.m_iWidth || image.m_kHotSpot.y >= image.m_iHeight)
        image.m_kHotSpot = {0, 0};
    return true;
}

// A RIFF "ACON" animation: the first "icon" chunk of its "fram" list.
bool DecodeAnimation(const uint8_t* data, size_t size, CursorImage& image)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "ACON", 4) != 0)
        return false;
    size_t position = 12;
    // The RIFF size leaves out its own 8-byte header. The smaller limit holds for truncated files
    // and for trailing bytes alike.
    const size_t end = std::min<size_t>(size, size_t(Le32(data + 4)) + 8);
    while (position + 8 <= end)
    {
        const uint8_t* chunk = data + position;
        const uint32_t chunkSize = Le32(chunk + 4);
        if (chunkSize > end - position - 8)
            return false;
        if (std::memcmp(chunk, "LIST", 4) == 0 && chunkSize >= 4 && std::memcmp(chunk + 8, "fram", 4) == 0)
        {
            // Counted from the start of the chunk: 8 bytes of tag and size, then 4 of list type.
            // That is why the limits add 8 to chunkSize.
            size_t inner = 12;
            while (inner + 8 <= size_t(chunkSize) + 8)
            {
                const uint8_t* sub = chunk + inner;
                const uint32_t subSize = Le32(sub + 4);
                if (subSize > chunkSize + 8 - inner - 8)
                    return false;
                if (std::memcmp(sub, "icon", 4) == 0)
                    return DecodeIconDirectory(sub + 8, subSize, image);
                // Chunks are padded to an even length that the size does not count: size 5
                // advances 8 + 5 + 1 = 14 bytes.
                inner += 8 + size_t(subSize) + (subSize & 1);
            }
            return false;
        }
        position += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    return false;
}
} // namespace

bool DecodeCursorFile(const uint8_t* data, size_t size, CursorImage& image)
{
    if (data == nullptr)
        return false;
    // Drops what an earlier decode left in image. The two formats differ in their first bytes, so
    // a broken animation is not mistaken for an icon directory.
    image = CursorImage();
    return DecodeAnimation(data, size, image) || DecodeIconDirectory(data, size, image);
}

} // namespace detail
