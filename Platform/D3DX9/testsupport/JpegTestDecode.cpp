/*
 * Decodes a JPEG held in memory to packed RGB rows with libjpeg, turning the library's fatal
 * errors into a false return with empty outputs by jumping out of its error handler.
 */
#include "JpegTestDecode.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace
{
struct JpegFailure
{
    // Must stay the first member: the error handler casts the jpeg_error_mgr pointer back to
    // JpegFailure to reach the jump buffer.
    jpeg_error_mgr kManager;
    std::jmp_buf kJump;
};
} // namespace

bool DecodeJpegBytes(const void* pvBytes, std::size_t stSize, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                     std::vector<std::uint8_t>& kRgb)
{
    uiWidth = 0;
    uiHeight = 0;
    kRgb.clear();
    if (!pvBytes || stSize == 0)
        return false;
    jpeg_decompress_struct kInfo;
    JpegFailure kError;
    kInfo.err = jpeg_std_error(&kError.kManager);
    kError.kManager.error_exit = [](j_common_ptr pkInfo)
    { std::longjmp(reinterpret_cast<JpegFailure*>(pkInfo->err)->kJump, 1); };
    // A fatal error in the libjpeg calls below lands here, and error_exit must not return to the
    // library.
    if (setjmp(kError.kJump))
    {
        jpeg_destroy_decompress(&kInfo);
        uiWidth = 0;
        uiHeight = 0;
        kRgb.clear();
        return false;
    }
    jpeg_create_decompress(&kInfo);
    jpeg_mem_src(&kInfo, static_cast<const unsigned char*>(pvBytes), static_cast<unsigned long>(stSize));
    jpeg_read_header(&kInfo, TRUE);
    // Has to be set after the header is read, which picks a default, and before decompression
    // starts. It makes the 3 bytes per pixel used below hold for grayscale files too.
    kInfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&kInfo);
    uiWidth = kInfo.output_width;
    uiHeight = kInfo.output_height;
    kRgb.resize(std::size_t(uiWidth) * uiHeight * 3);
    while (kInfo.output_scanline < kInfo.output_height)
    {
        JSAMPROW pkRow = kRgb.data() + std::size_t(kInfo.output_scanline) * uiWidth * 3;
        jpeg_read_scanlines(&kInfo, &pkRow, 1);
    }
    jpeg_finish_decompress(&kInfo);
    jpeg_destroy_decompress(&kInfo);
    return true;
}
