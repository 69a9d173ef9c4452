// Bitmap files and bitmap resources of the GDI subset. A resource bitmap is the file "<number>.bmp" (or
// "<name>.bmp") in the resource folder. Files are uncompressed BMPs of 24 or 32 bits per pixel; every size and
// offset is checked against the file before use.
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "CursorFile.h"
#include "GdiObjects.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "windows.h"

namespace detail
{
namespace
{
// The function-local static is built on first use, so the lock also works when another file's
// static initialiser calls SetResourceFolder.
std::mutex& ResourceLock()
{
    static std::mutex s_kLock;
    return s_kLock;
}

// Returns a reference to the shared setting, so callers must hold ResourceLock for as long as they
// read or write through it.
std::string& ResourceFolderSetting()
{
    static std::string s_kFolder;
    return s_kFolder;
}

// Assembles a little-endian value byte by byte, so p needs no alignment. Bytes 0x36, 0, 0, 0 give
// 54. Widening to uint32_t before the shift keeps a high p[3] out of the sign bit of int.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
} // namespace

// Setting an empty folder brings back the default that GetResourceFolder works out from the
// program's path.
void SetResourceFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> guard(ResourceLock());
    ResourceFolderSetting() = folder;
}

// Returns a copy, because the setting may change once the lock is released. The inner block drops
// the lock before the module path is looked up.
std::string GetResourceFolder()
{
    {
        std::lock_guard<std::mutex> guard(ResourceLock());
        if (!ResourceFolderSetting().empty())
            return ResourceFolderSetting();
    }
    char path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, DWORD(sizeof(path)));
    // A failed lookup has length 0 and ends as the relative folder "res". Otherwise everything
    // after the last separator is dropped: C:\app\game.exe gives C:\app\res.
    std::string folder(path, length);
    const size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + "res";
}

// Decodes a BMP file held in memory into a 32-bit top-down bitmap. Null for anything malformed or unsupported.
std::shared_ptr<GdiBitmap> DecodeBmp(const uint8_t* data, size_t size)
{
    // 54 bytes are the 14-byte file header plus the smallest accepted info header of 40, so the
    // fixed-offset reads below stay inside the data.
    if (size < 54 || data[0] != 'B' || data[1] != 'M')
        return nullptr;
    const uint32_t offBits = Read32(data + 10);
    const uint32_t headerSize = Read32(data + 14);
    if (headerSize < 40 || 14u + uint64_t(headerSize) > size)
        return nullptr;
    const int32_t width = int32_t(Read32(data + 18));
    const int32_t rawHeight = int32_t(Read32(data + 22));
    const uint16_t bitCount = Read16(data + 28);
    const uint32_t compression = Read32(data + 30);
    // The limits also protect the arithmetic below: the height can be negated without overflow,
    // and stride times height stays within 2^30 bytes.
    if (width <= 0 || width > 16384 || rawHeight == 0 || rawHeight < -16384 || rawHeight > 16384 ||
        (bitCount != 24 && bitCount != 32) || (compression != BI_RGB && !(compression == 3 && bitCount == 32)))
        return nullptr;
    const int height = rawHeight < 0 ? -rawHeight : rawHeight;
    // Rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits: (120 + 31)
    // / 32 = 4 words, so 16 bytes for 15 bytes of colour.
    const uint64_t stride = ((uint64_t(width) * bitCount + 31) / 32) * 4;
    if (offBits > size || uint64_t(offBits) + stride * uint64_t(height) > size)
        return nullptr;
    auto bitmap = std::make_shared<GdiBitmap>();
    if (!bitmap->Init(width, height, 32, true))
        return nullptr;
    const size_t bytesPerPixel = bitCount / 8;
    for (int y = 0; y < height; ++y)
    {
        // A positive height means the rows are stored bottom-up. With height 3, output row 0 comes
        // from source row 2; a negative height keeps the order.
        const int sourceRow = rawHeight < 0 ? y : height - 1 - y;
        const uint8_t* row = data + offBits + stride * uint64_t(sourceRow);
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = row + size_t(x) * bytesPerPixel;
            // Pixels are stored blue, green, red. A fourth byte at 32 bits is skipped by the step
            // but not read.
            bitmap->Set(x, y, RGB(p[2], p[1], p[0]));
        }
    }
    return bitmap;
}

HBITMAP LoadBmpFile(const std::string& path)
{
    std::string native;
    if (!ResolvePath(path.c_str(), native))
        return nullptr;
    std::ifstream file(native, std::ios::binary);
    if (!file)
    {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. An empty file gives size 0, which DecodeBmp refuses.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return LoadBmpFromMemory(bytes.data(), bytes.size());
}

// The pixels are copied into the new bitmap, so the caller may free data as soon as this returns.
HBITMAP LoadBmpFromMemory(const uint8_t* data, size_t size)
{
    std::shared_ptr<GdiBitmap> bitmap = data != nullptr ? DecodeBmp(data, size) : nullptr;
    if (!bitmap)
    {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return static_cast<HBITMAP>(InsertGdiObject(bitmap));
}

} // namespace detail

extern "C" HBITMAP WINAPI LoadBitmapA(HINSTANCE, LPCSTR lpBitmapName)
{
    if (lpBitmapName == nullptr)
        return nullptr;
    // A numeric resource carries its number in the pointer value, so it must be tested before the
    // pointer is read as text. Number 101 becomes "101".
    const std::string name = IS_INTRESOURCE(lpBitmapName)
                                 ? std::to_string(unsigned(reinterpret_cast<uintptr_t>(lpBitmapName)))
                                 : std::string(lpBitmapName);
    // Refusing separators and ".." keeps the lookup to entries directly in the resource folder.
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        return nullptr;
    return detail::LoadBmpFile(detail::GetResourceFolder() + "/" + name + ".bmp");
}

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int, int, UINT fuLoad)
{
    if (type == IMAGE_CURSOR && name != nullptr && (fuLoad & LR_LOADFROMFILE) != 0 && !IS_INTRESOURCE(name))
        return detail::LoadCursorFile(name);
    if (type != IMAGE_BITMAP || name == nullptr)
        return nullptr;
    // A numeric name goes to the resource folder even with LR_LOADFROMFILE, since it cannot be
    // read as a path.
    HBITMAP hBitmap =
        (fuLoad & LR_LOADFROMFILE) != 0 && !IS_INTRESOURCE(name) ? detail::LoadBmpFile(name) : LoadBitmapA(hInst, name);
    if (hBitmap != nullptr && (fuLoad & LR_LOADMAP3DCOLORS) != 0)
    {
        // The standard grey shades become the current 3-D colours.
        auto bitmap = detail::LookupGdi<detail::GdiBitmap>(hBitmap, detail::GdiKind::Bitmap);
        const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
        const COLORREF face = GetSysColor(COLOR_3DFACE);
        const COLORREF light = GetSysColor(COLOR_3DLIGHT);
        for (int y = 0; bitmap && y < bitmap->m_iHeight; ++y)
            for (int x = 0; x < bitmap->m_iWidth; ++x)
            {
                // The colour is read once and the tests are exclusive, so a pixel just mapped to a
                // system colour that equals another grey is not mapped again.
                const COLORREF color = bitmap->Get(x, y);
                if (color == RGB(128, 128, 128))
                    bitmap->Set(x, y, shadow);
                else if (color == RGB(192, 192, 192))
                    bitmap->Set(x, y, face);
                else if (color == RGB(223, 223, 223))
                    bitmap->Set(x, y, light);
            }
    }
    return hBitmap;
}
