/*
 * Hands libpng pointers into the caller's pixels and writes them as one image. A libpng error
 * jumps back to the setjmp test, which skips the writing and falls through to the shared cleanup.
 */
#include "ViewerPNG.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <vector>

bool WriteRGBAPNG(const char* pcPath, std::uint32_t uiWidth, std::uint32_t uiHeight, const std::uint8_t* pucPixels,
                  std::size_t uiRowBytes)
{
    if (!pcPath || !pucPixels || uiWidth == 0 || uiHeight == 0)
        return false;
    FILE* pkFile = std::fopen(pcPath, "wb");
    if (!pkFile)
        return false;
    std::vector<png_bytep> kRows(uiHeight);
    // Rows may be padded: with 2 pixels and 16 row bytes, row 1 starts at byte 16, not 8.
    for (std::uint32_t r = 0; r < uiHeight; r++)
        kRows[r] = const_cast<png_bytep>(pucPixels + std::size_t(r) * uiRowBytes);

    png_structp pkPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pkInfo = pkPng ? png_create_info_struct(pkPng) : nullptr;
    // volatile: the flag must keep its value across libpng's error jump
    volatile bool bOk = false;
    if (pkInfo && !setjmp(png_jmpbuf(pkPng)))
    {
        png_init_io(pkPng, pkFile);
        png_set_IHDR(pkPng, pkInfo, uiWidth, uiHeight, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(pkPng, pkInfo);
        png_write_image(pkPng, kRows.data());
        png_write_end(pkPng, nullptr);
        bOk = true;
    }
    png_destroy_write_struct(&pkPng, &pkInfo);
    // fclose comes first so the file is closed even after an error; a failed final flush also
    // returns false.
    return std::fclose(pkFile) == 0 && bOk;
}
