// D3DX textures from image files in memory, decoded by the engine's readers: DDS (DXT levels and a cube map),
// TGA, BMP and PNG files written here, made into textures on the recording backend and read back by locking.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9DeviceTest.h"
#include "D3DXImageDecoders.h"
#include "NiDX9D3DXImageDecoders.h"
#include "d3d9.h"
#include "d3dx9.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

// Channels sit in one fixed order whatever the file or surface uses, so whole pixels can be
// compared with ==.
struct Rgba
{
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// The 2x2 picture every file here holds: red, green on top; blue, white (alpha 0x80 where the file has alpha)
// below.
constexpr Rgba kakPicture[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}}, {{0, 0, 255, 255}, {255, 255, 255, 0x80}}};

// Only the low 16 bits are written; the casts drop anything above them.
void PutLE16(Bytes& kOut, std::uint32_t ui)
{
    kOut.push_back(std::uint8_t(ui));
    kOut.push_back(std::uint8_t(ui >> 8));
}
void PutLE32(Bytes& kOut, std::uint32_t ui)
{
    PutLE16(kOut, ui & 0xFFFF);
    PutLE16(kOut, ui >> 16);
}
// PNG lengths and checksums are stored high byte first: 0x01020304 is written as 01 02 03 04.
void PutBE32(Bytes& kOut, std::uint32_t ui)
{
    for (int iShift = 24; iShift >= 0; iShift -= 8)
        kOut.push_back(std::uint8_t(ui >> iShift));
}

// A 24-bit uncompressed TGA stored bottom row first.
Bytes MakeTga()
{
    // Image type 2 is uncompressed true colour. The zeros around it mean no identification text,
    // no colour map and an origin of 0, 0.
    Bytes kOut = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLE16(kOut, 2);
    PutLE16(kOut, 2);
    kOut.push_back(24);
    // A zero descriptor puts the origin at the lower left, which is why the bottom row has to come
    // first below.
    kOut.push_back(0);
    for (int iRow = 1; iRow >= 0; --iRow)
        for (const Rgba& k : kakPicture[iRow])
            kOut.insert(kOut.end(), {k.b, k.g, k.r});
    return kOut;
}

// A 24-bit BMP stored bottom row first, rows padded to 4 bytes.
Bytes MakeBmp()
{
    Bytes kOut = {'B', 'M'};
    // The file is 14 + 40 = 54 bytes of headers and 16 bytes of pixels: two rows of 6 bytes, each
    // padded to 8.
    PutLE32(kOut, 54 + 16);
    PutLE32(kOut, 0);
    // Offset of the pixels, directly after the two headers.
    PutLE32(kOut, 54);
    // Size of the info header, then width and height. A positive height means the bottom row is
    // stored first.
    for (std::uint32_t ui : {40u, 2u, 2u})
        PutLE32(kOut, ui);
    // One plane, then 24 bits per pixel.
    PutLE16(kOut, 1);
    PutLE16(kOut, 24);
    // No compression, 16 bytes of pixels, 2835 pixels per metre each way (72 per inch) and no
    // palette.
    for (std::uint32_t ui : {0u, 16u, 2835u, 2835u, 0u, 0u})
        PutLE32(kOut, ui);
    for (int iRow = 1; iRow >= 0; --iRow)
    {
        for (const Rgba& k : kakPicture[iRow])
            kOut.insert(kOut.end(), {k.b, k.g, k.r});
        // Two pixels take 6 bytes, and two more bring the row to a multiple of 4.
        kOut.insert(kOut.end(), {0, 0});
    }
    return kOut;
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. The register starts as
// all ones and is inverted at the end, so empty input gives 0.
std::uint32_t Crc32(const std::uint8_t* puc, std::size_t st)
{
    std::uint32_t uiCrc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < st; ++i)
    {
        uiCrc ^= puc[i];
        // 0 - (uiCrc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int iBit = 0; iBit < 8; ++iBit)
            uiCrc = (uiCrc >> 1) ^ (0xEDB88320 & (0 - (uiCrc & 1)));
    }
    return ~uiCrc;
}

// The length counts the data alone, while the checksum covers the type and the data, which is why
// the two are joined first. Empty data is valid and makes a 12-byte chunk, as for IEND.
void PutPngChunk(Bytes& kOut, const char* pcType, const Bytes& kData)
{
    PutBE32(kOut, static_cast<std::uint32_t>(kData.size()));
    Bytes kTyped(pcType, pcType + 4);
    kTyped.insert(kTyped.end(), kData.begin(), kData.end());
    kOut.insert(kOut.end(), kTyped.begin(), kTyped.end());
    PutBE32(kOut, Crc32(kTyped.data(), kTyped.size()));
}

// An 8-bit RGBA PNG whose image data is one stored (uncompressed) deflate block.
Bytes MakePng()
{
    Bytes kOut = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes kHeader;
    PutBE32(kHeader, 2);
    PutBE32(kHeader, 2);
    // Bit depth 8 and colour type 6 (RGBA), then the standard compression and filter methods and
    // no interlacing.
    kHeader.insert(kHeader.end(), {8, 6, 0, 0, 0});
    PutPngChunk(kOut, "IHDR", kHeader);

    Bytes kRaw;
    for (const auto& akRow : kakPicture)
    {
        // Each row starts with its filter type, and 0 means the bytes are stored as they are. The
        // raw data is thus 2 x (1 + 8) = 18 bytes.
        kRaw.push_back(0);
        for (const Rgba& k : akRow)
            kRaw.insert(kRaw.end(), {k.r, k.g, k.b, k.a});
    }
    // Adler-32 of the uncompressed bytes, which closes a zlib stream. The first sum starts at 1,
    // and both are kept modulo 65521.
    std::uint32_t uiA = 1, uiB = 0;
    for (std::uint8_t uc : kRaw)
    {
        uiA = (uiA + uc) % 65521;
        uiB = (uiB + uiA) % 65521;
    }
    // Two bytes of zlib header, then a deflate byte marking a final, stored block.
    Bytes kZlib = {0x78, 0x01, 0x01};
    // A stored block gives its length and then the complement, low byte first: 18 is 0x0012
    // followed by 0xFFED. The field has 16 bits, so this scheme holds at most 65535 raw bytes.
    PutLE16(kZlib, static_cast<std::uint32_t>(kRaw.size()));
    PutLE16(kZlib, static_cast<std::uint32_t>(~kRaw.size() & 0xFFFF));
    kZlib.insert(kZlib.end(), kRaw.begin(), kRaw.end());
    // Unlike the block lengths, the checksum is stored high byte first.
    PutBE32(kZlib, (uiB << 16) | uiA);
    PutPngChunk(kOut, "IDAT", kZlib);
    PutPngChunk(kOut, "IEND", {});
    return kOut;
}

// A DDS header; the pixel format is a FourCC when uiFourCC is set, else 32-bit BGRA masks.
Bytes MakeDdsHeader(std::uint32_t uiSize, std::uint32_t uiLevels, std::uint32_t uiFourCC, bool bCube)
{
    Bytes kOut = {'D', 'D', 'S', ' '};
    PutLE32(kOut, 124);
    // Marks caps, height, width, pixel format and the level count as present.
    PutLE32(kOut, 0x1007 | 0x20000);
    PutLE32(kOut, uiSize);
    PutLE32(kOut, uiSize);
    PutLE32(kOut, 0);
    PutLE32(kOut, 0);
    PutLE32(kOut, uiLevels);
    for (int i = 0; i < 11; ++i)
        PutLE32(kOut, 0);
    PutLE32(kOut, 32);
    if (uiFourCC)
    {
        PutLE32(kOut, 0x4);
        // With a FourCC the bit count and the four masks have no meaning and stay zero.
        PutLE32(kOut, uiFourCC);
        for (int i = 0; i < 5; ++i)
            PutLE32(kOut, 0);
    }
    else
    {
        PutLE32(kOut, 0x40 | 0x1);
        PutLE32(kOut, 0);
        // Bits per pixel, then the red, green, blue and alpha masks. Read as little-endian, they
        // put the bytes in the order B, G, R, A.
        for (std::uint32_t ui : {32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u})
            PutLE32(kOut, ui);
    }
    // Mipmapped and cube textures are both marked as complex; the texture bit is set in either
    // case.
    PutLE32(kOut, 0x1000 | (uiLevels > 1 ? 0x400008u : 0u) | (bCube ? 0x8u : 0u));
    // The cube map bit together with the bits of all six faces.
    PutLE32(kOut, bCube ? 0x200 | 0xFC00 : 0);
    for (int i = 0; i < 3; ++i)
        PutLE32(kOut, 0);
    return kOut;
}

class NiDX9D3DXImageDecodersTest : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        // The decoder list is not part of the fixture, so it is emptied here and again in
        // TearDown; otherwise entries would pass from one test to the next.
        detail::D3DXRemoveAllImageDecoders();
        ASSERT_TRUE(NiDX9RegisterD3DXImageDecoders());
        StartDevice(
            {.eBackend = detail::D3D9BackendKind::Recording, .uiWidth = 64, .uiHeight = 64, .bDepthStencil = false});
    }

    void TearDown() override
    {
        D3D9DeviceTest::TearDown();
        detail::D3DXRemoveAllImageDecoders();
    }
};

// A pixel of a locked level as red, green, blue, alpha (alpha 255 for formats without it).
Rgba PixelAt(const D3DLOCKED_RECT& kLocked, D3DFORMAT eFormat, UINT uiX, UINT uiY)
{
    // Rows are stepped by the pitch, which may be larger than the pixels of a row need.
    const std::uint8_t* puc = static_cast<const std::uint8_t*>(kLocked.pBits) + uiY * kLocked.Pitch;
    switch (eFormat)
    {
    case D3DFMT_A8R8G8B8:
        puc += uiX * 4;
        // The format names run from the high bits down, so on a little-endian machine blue is byte
        // 0 and red is byte 2.
        return {puc[2], puc[1], puc[0], puc[3]};
    case D3DFMT_X8R8G8B8:
        puc += uiX * 4;
        return {puc[2], puc[1], puc[0], 255};
    case D3DFMT_A8B8G8R8:
        puc += uiX * 4;
        return {puc[0], puc[1], puc[2], puc[3]};
    case D3DFMT_R8G8B8:
        puc += uiX * 3;
        return {puc[2], puc[1], puc[0], 255};
    default:
        // Fails the running test without stopping it; the zero pixel returned keeps the caller
        // going.
        ADD_FAILURE() << "unexpected format " << eFormat;
        return {};
    }
}

TEST_F(NiDX9D3DXImageDecodersTest, PicturesOfEveryFileTypeLoadTopRowFirst)
{
    const struct
    {
        Bytes kFile;
        D3DXIMAGE_FILEFORMAT eFileFormat;
        bool bAlpha;
    } akCases[] = {
        {MakeTga(), D3DXIFF_TGA, false},
        {MakeBmp(), D3DXIFF_BMP, false},
        {MakePng(), D3DXIFF_PNG, true},
    };
    for (const auto& kCase : akCases)
    {
        D3DXIMAGE_INFO kInfo{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(kCase.kFile.data(), UINT(kCase.kFile.size()), &kInfo), D3D_OK)
            << kCase.eFileFormat;
        EXPECT_EQ(kInfo.ImageFileFormat, kCase.eFileFormat);
        EXPECT_EQ(kInfo.ResourceType, D3DRTYPE_TEXTURE);
        EXPECT_EQ(kInfo.Width, 2u);
        EXPECT_EQ(kInfo.Height, 2u);

        IDirect3DTexture9* pkTexture = nullptr;
        ASSERT_EQ(
            D3DXCreateTextureFromFileInMemory(m_pkDevice, kCase.kFile.data(), UINT(kCase.kFile.size()), &pkTexture),
            D3D_OK)
            << kCase.eFileFormat;
        D3DSURFACE_DESC kDesc{};
        ASSERT_EQ(pkTexture->GetLevelDesc(0, &kDesc), D3D_OK);
        // The format announced for the file must be the one the texture really gets.
        EXPECT_EQ(kDesc.Format, kInfo.Format);
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        // The TGA and BMP files hold the bottom row first, so these comparisons pass only if the
        // decoder turned the rows over.
        for (UINT uiY = 0; uiY < 2; ++uiY)
        {
            for (UINT uiX = 0; uiX < 2; ++uiX)
            {
                Rgba kExpected = kakPicture[uiY][uiX];
                // A 24-bit file could not keep the 0x80 of the white pixel, so it must read back
                // as opaque.
                if (!kCase.bAlpha)
                    kExpected.a = 255;
                const Rgba kActual = PixelAt(kLocked, kDesc.Format, uiX, uiY);
                EXPECT_TRUE(kActual == kExpected)
                    << kCase.eFileFormat << " at " << uiX << "," << uiY << ": " << int(kActual.r) << " "
                    << int(kActual.g) << " " << int(kActual.b) << " " << int(kActual.a);
            }
        }
        pkTexture->UnlockRect(0);
        pkTexture->Release();
    }
}

TEST_F(NiDX9D3DXImageDecodersTest, DxtLevelsAreKeptAsStored)
{
    Bytes kFile = MakeDdsHeader(8, 2, MAKEFOURCC('D', 'X', 'T', '1'), false);
    const std::size_t stPixelsAt = kFile.size();
    // DXT1 stores each 4x4 block in 8 bytes: the 8x8 level has four blocks, 32 bytes, and the 4x4
    // level one block, 8 bytes. The 40 values all differ, so a block in the wrong place shows.
    for (int i = 0; i < 32 + 8; ++i)
        kFile.push_back(std::uint8_t(i * 7 + 1));

    D3DXIMAGE_INFO kInfo{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(kFile.data(), UINT(kFile.size()), &kInfo), D3D_OK);
    EXPECT_EQ(kInfo.Format, D3DFMT_DXT1);
    EXPECT_EQ(kInfo.MipLevels, 2u);
    EXPECT_EQ(kInfo.ImageFileFormat, D3DXIFF_DDS);

    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(m_pkDevice, kFile.data(), UINT(kFile.size()), &pkTexture), D3D_OK);
    ASSERT_EQ(pkTexture->GetLevelCount(), 2u);
    const std::uint8_t* pucExpected = kFile.data() + stPixelsAt;
    // Rows here are rows of blocks: two of 2 x 8 = 16 bytes in level 0, one of 8 bytes in level 1.
    const UINT auiRowBytes[2] = {16, 8};
    const UINT auiRows[2] = {2, 1};
    for (UINT uiLevel = 0; uiLevel < 2; ++uiLevel)
    {
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkTexture->LockRect(uiLevel, &kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        for (UINT uiRow = 0; uiRow < auiRows[uiLevel]; ++uiRow)
        {
            EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(kLocked.pBits) + uiRow * kLocked.Pitch, pucExpected,
                                  auiRowBytes[uiLevel]),
                      0)
                << uiLevel << " " << uiRow;
            // The file has no gaps between rows or levels, so this pointer moves by the bare row
            // size while the texture is read by its pitch.
            pucExpected += auiRowBytes[uiLevel];
        }
        pkTexture->UnlockRect(uiLevel);
    }
    pkTexture->Release();
}

TEST_F(NiDX9D3DXImageDecodersTest, CubeMapFacesLoadInOrder)
{
    Bytes kFile = MakeDdsHeader(2, 1, 0, true);
    // Blue carries the pixel index and green ten times the face, so every pixel names its place:
    // pixel 2 of face 3 is stored as 2, 30, 0x40, 0xFF.
    for (std::uint8_t ucFace = 0; ucFace < 6; ++ucFace)
        for (int iPixel = 0; iPixel < 4; ++iPixel)
            kFile.insert(kFile.end(), {std::uint8_t(iPixel), std::uint8_t(ucFace * 10), 0x40, 0xFF}); // B G R A

    D3DXIMAGE_INFO kInfo{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(kFile.data(), UINT(kFile.size()), &kInfo), D3D_OK);
    EXPECT_EQ(kInfo.ResourceType, D3DRTYPE_CUBETEXTURE);
    IDirect3DTexture9* pkFlat = nullptr;
    // A cube map is refused as a flat texture; the loader does not fall back to one of its faces.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pkDevice, kFile.data(), UINT(kFile.size()), &pkFlat),
              D3DERR_INVALIDCALL);

    IDirect3DCubeTexture9* pkCube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pkDevice, kFile.data(), UINT(kFile.size()), &pkCube), D3D_OK);
    D3DSURFACE_DESC kDesc{};
    ASSERT_EQ(pkCube->GetLevelDesc(0, &kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Width, 2u);
    for (UINT uiFace = 0; uiFace < 6; ++uiFace)
    {
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkCube->LockRect(static_cast<D3DCUBEMAP_FACES>(uiFace), 0, &kLocked, nullptr, D3DLOCK_READONLY),
                  D3D_OK);
        for (UINT uiPixel = 0; uiPixel < 4; ++uiPixel)
        {
            const Rgba kExpected{0x40, std::uint8_t(uiFace * 10), std::uint8_t(uiPixel), 0xFF};
            // The index counts along the rows of a 2x2 face, so pixel 2 lies at x = 0, y = 1.
            EXPECT_TRUE(PixelAt(kLocked, kDesc.Format, uiPixel % 2, uiPixel / 2) == kExpected)
                << uiFace << " " << uiPixel;
        }
        pkCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(uiFace), 0);
    }
    pkCube->Release();
}

TEST_F(NiDX9D3DXImageDecodersTest, DamagedFilesAreInvalidData)
{
    D3DXIMAGE_INFO kInfo{};
    for (Bytes kFile : {MakeTga(), MakeBmp(), MakePng(), MakeDdsHeader(8, 1, MAKEFOURCC('D', 'X', 'T', '1'), false)})
    {
        // Half of each file ends at a different place: the TGA (15 of 30 bytes), the BMP (35 of
        // 70) and the DDS (64 of 128) break off inside their headers, the PNG (43 of 86) inside
        // its image data.
        kFile.resize(kFile.size() / 2);
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(kFile.data(), UINT(kFile.size()), &kInfo), D3DXERR_INVALIDDATA)
            << kFile.size();
    }
    // Registering again keeps one entry per decoder.
    EXPECT_TRUE(NiDX9RegisterD3DXImageDecoders());
    // SetUp has registered them once already, so the count stays at four instead of growing to
    // eight.
    EXPECT_EQ(detail::D3DXGetImageDecoderCount(), 4u);
}
} // namespace
