// The options of the Ex texture loaders (size, levels, format, filters, colour key, pool) and the loaders that
// read files, on images of a small test-only container ("OIMG": width, height, levels, faces, format, then the
// level sizes and the pixels) decoded by the test's own decoder.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9DeviceTest.h"
#include "D3DXImageDecoders.h"
#include "d3d9.h"
#include "d3dx9.h"
#include "windows.h"

namespace
{
// Head of this test's container, copied to and from the bytes as raw memory. One UINT per level
// follows it, then the pixels.
struct OptionImageHeader
{
    char acMagic[4];
    UINT uiWidth, uiHeight, uiLevels, uiFaces;
    D3DFORMAT eFormat;
};

// Fills the image from the container and leaves the check of sizes against pixels to the loader.
// An image with no levels is refused here already.
bool DecodeOptionImage(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    OptionImageHeader kHeader;
    if (uiSize < sizeof(kHeader) || std::memcmp(pvData, "OIMG", 4) != 0)
        return false;
    std::memcpy(&kHeader, pvData, sizeof(kHeader));
    // At least one and at most 16 levels: the lower bound means the table copied below is not
    // empty, the upper one keeps the multiplication from wrapping.
    if (kHeader.uiLevels == 0 || kHeader.uiLevels > 16 || uiSize < sizeof(kHeader) + kHeader.uiLevels * sizeof(UINT))
        return false;
    const BYTE* pucData = static_cast<const BYTE*>(pvData);
    kImage.uiWidth = kHeader.uiWidth;
    kImage.uiHeight = kHeader.uiHeight;
    kImage.uiLevels = kHeader.uiLevels;
    kImage.uiFaces = kHeader.uiFaces;
    kImage.eFormat = kHeader.eFormat;
    kImage.eFileFormat = D3DXIFF_DDS;
    kImage.kLevelSizes.resize(kHeader.uiLevels);
    std::memcpy(kImage.kLevelSizes.data(), pucData + sizeof(kHeader), kHeader.uiLevels * sizeof(UINT));
    // All bytes behind the level table are taken as pixels, however many there are.
    kImage.kPixels.assign(pucData + sizeof(kHeader) + kHeader.uiLevels * sizeof(UINT), pucData + uiSize);
    return true;
}

// A one-level A8R8G8B8 image from its texels, row by row.
std::vector<BYTE> ArgbImage(UINT uiWidth, UINT uiHeight, const std::vector<uint32_t>& kTexels, UINT uiFaces = 1)
{
    // The level count is fixed at 1, so a texture with more levels must have had them generated by
    // the loader.
    const OptionImageHeader kHeader{{'O', 'I', 'M', 'G'}, uiWidth, uiHeight, 1, uiFaces, D3DFMT_A8R8G8B8};
    std::vector<BYTE> kBytes(sizeof(kHeader) + sizeof(UINT));
    std::memcpy(kBytes.data(), &kHeader, sizeof(kHeader));
    // The size of one face, 16 bytes for a 2x2 image. It is computed from the width and height
    // while the pixels come from kTexels, so a caller has to pass width * height texels.
    const UINT uiLevelSize = uiWidth * uiHeight * 4;
    std::memcpy(kBytes.data() + sizeof(kHeader), &uiLevelSize, sizeof(UINT));
    // Each face gets the same texels; the level table still holds one entry, since it describes a
    // single face.
    for (UINT uiFace = 0; uiFace < uiFaces; ++uiFace)
    {
        const BYTE* puc = reinterpret_cast<const BYTE*>(kTexels.data());
        kBytes.insert(kBytes.end(), puc, puc + kTexels.size() * 4);
    }
    return kBytes;
}

// Sets up a recording device with DecodeOptionImage as the sole decoder, and offers a way to read
// texels back. The registry is shared between tests, so it is emptied before registration and
// again after the device has been torn down.
class D3DXTextureOptionsTest : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        detail::D3DXRemoveAllImageDecoders();
        ASSERT_TRUE(D3DXRegisterImageDecoder(DecodeOptionImage));
        StartDevice(
            {.eBackend = detail::D3D9BackendKind::Recording, .uiWidth = 16, .uiHeight = 16, .bDepthStencil = false});
    }
    void TearDown() override
    {
        D3D9DeviceTest::TearDown();
        detail::D3DXRemoveAllImageDecoders();
    }

    // A level's texels as 32-bit words (formats of 4 bytes) or 16-bit ones (formats of 2).
    static std::vector<uint32_t> Texels(IDirect3DTexture9* pkTexture, UINT uiLevel)
    {
        D3DSURFACE_DESC kDesc{};
        pkTexture->GetLevelDesc(uiLevel, &kDesc);
        // Only these two 16-bit formats are recognised; any other format is read as four bytes a
        // texel, so a test on a further narrow format has to be added here.
        const UINT uiBytes = kDesc.Format == D3DFMT_R5G6B5 || kDesc.Format == D3DFMT_A8L8 ? 2 : 4;
        std::vector<uint32_t> kOut;
        D3DLOCKED_RECT kLocked{};
        // A failed lock gives an empty list, which cannot equal the non-empty texels the callers
        // expect, so it shows up as a failed comparison.
        if (pkTexture->LockRect(uiLevel, &kLocked, nullptr, D3DLOCK_READONLY) != D3D_OK)
            return kOut;
        // Rows are found through Pitch, which may exceed width times texel size, and the texels
        // are returned tightly packed from the top left.
        for (UINT y = 0; y < kDesc.Height; ++y)
            for (UINT x = 0; x < kDesc.Width; ++x)
            {
                // Cleared first because a 16-bit format fills just two of the four bytes.
                uint32_t uiTexel = 0;
                std::memcpy(&uiTexel, static_cast<const BYTE*>(kLocked.pBits) + y * kLocked.Pitch + x * uiBytes,
                            uiBytes);
                kOut.push_back(uiTexel);
            }
        pkTexture->UnlockRect(uiLevel);
        return kOut;
    }
};

// Opaque texels in A8R8G8B8 order. With alpha at 0xFF even K differs from 0, the transparent black
// that the colour key and the unfiltered border leave behind.
constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000;

// Runs one image through the Ex loader per table entry and compares size, level count and texels.
// Each entry varies an option or two and leaves the others at their defaults, so a failure points
// at the option named in pcWhat.
TEST_F(D3DXTextureOptionsTest, SizeLevelsFormatAndKeyAreAppliedAsAsked)
{
    // The rows are R G and B W. Four different texels make a swapped row, a swapped column or a
    // wrong sample visible.
    const std::vector<BYTE> k2x2 = ArgbImage(2, 2, {R, G, B, W});
    const std::vector<BYTE> k3x1 = ArgbImage(3, 1, {R, G, B});
    struct Case
    {
        const char* pcWhat;
        const std::vector<BYTE>* pkFile;
        // The size and level arguments as passed to the loader. The entries ask for the same full
        // chain both with D3DX_DEFAULT and with 0 levels, while D3DX_FROM_FILE keeps the single
        // level of the file.
        UINT uiWidth, uiHeight, uiLevels;
        D3DFORMAT eFormat;
        // The first filter scales the image to level 0, the second makes the smaller levels from
        // it.
        DWORD uiFilter, uiMipFilter;
        // A key of 0 switches keying off. Otherwise a texel has to match in all 32 bits, alpha
        // included, to become 0.
        D3DCOLOR uiKey;
        // For the 3x1 image the default size rounds 3 up to 4 and leaves 1 alone. The
        // non-power-of-two size stays 3x1, and its larger side halves once, from 3 to 1, giving
        // two levels.
        UINT uiExpectWidth, uiExpectHeight, uiExpectLevels;
        std::vector<uint32_t> kLevel0, kLevel1; // empty: not checked
    } akCases[] = {
        {"the file as it is",
         &k2x2,
         D3DX_FROM_FILE,
         D3DX_FROM_FILE,
         D3DX_FROM_FILE,
         D3DFMT_UNKNOWN,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         0,
         2,
         2,
         1,
         {R, G, B, W},
         {}},
        {"point scaling doubles each texel",
         &k2x2,
         4,
         4,
         1,
         D3DFMT_UNKNOWN,
         D3DX_FILTER_POINT,
         D3DX_DEFAULT,
         0,
         4,
         4,
         1,
         {R, R, G, G, R, R, G, G, B, B, W, W, B, B, W, W},
         {}},
        {"no filter keeps the overlap, the rest transparent black",
         &k2x2,
         4,
         2,
         1,
         D3DFMT_UNKNOWN,
         D3DX_FILTER_NONE,
         D3DX_DEFAULT,
         0,
         4,
         2,
         1,
         {R, G, 0, 0, B, W, 0, 0},
         {}},
        {"a full chain averages by box",
         &k2x2,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         D3DFMT_UNKNOWN,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         0,
         2,
         2,
         2,
         {R, G, B, W},
         {0xFF808080}},
        {"a point mip filter takes one texel",
         &k2x2,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         0,
         D3DFMT_UNKNOWN,
         D3DX_DEFAULT,
         D3DX_FILTER_POINT,
         0,
         2,
         2,
         2,
         {R, G, B, W},
         {W}},
        {"the colour key clears exact matches",
         &k2x2,
         D3DX_FROM_FILE,
         D3DX_FROM_FILE,
         1,
         D3DFMT_UNKNOWN,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         G,
         2,
         2,
         1,
         {R, 0, B, W},
         {}},
        {"the default size rounds up to powers of two",
         &k3x1,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         1,
         D3DFMT_UNKNOWN,
         D3DX_FILTER_POINT,
         D3DX_DEFAULT,
         0,
         4,
         1,
         1,
         {},
         {}},
        {"non-power-of-two keeps the size, levels by the larger side",
         &k3x1,
         D3DX_DEFAULT_NONPOW2,
         D3DX_DEFAULT_NONPOW2,
         D3DX_DEFAULT,
         D3DFMT_UNKNOWN,
         D3DX_DEFAULT,
         D3DX_FILTER_POINT,
         0,
         3,
         1,
         2,
         {R, G, B},
         {G}},
        {"converted to R5G6B5",
         &k2x2,
         D3DX_FROM_FILE,
         D3DX_FROM_FILE,
         1,
         D3DFMT_R5G6B5,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         0,
         2,
         2,
         1,
         {0xF800, 0x07E0, 0x001F, 0xFFFF},
         {}},
        {"converted to A8L8",
         &k2x2,
         D3DX_FROM_FILE,
         D3DX_FROM_FILE,
         1,
         D3DFMT_A8L8,
         D3DX_DEFAULT,
         D3DX_DEFAULT,
         0,
         2,
         2,
         1,
         {0xFF4D, 0xFF95, 0xFF1D, 0xFFFF},
         {}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcWhat);
        IDirect3DTexture9* pkTexture = nullptr;
        D3DXIMAGE_INFO kInfo{};
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                      m_pkDevice, kCase.pkFile->data(), static_cast<UINT>(kCase.pkFile->size()), kCase.uiWidth,
                      kCase.uiHeight, kCase.uiLevels, 0, kCase.eFormat, D3DPOOL_MANAGED, kCase.uiFilter,
                      kCase.uiMipFilter, kCase.uiKey, &kInfo, nullptr, &pkTexture),
                  D3D_OK);
        ASSERT_NE(pkTexture, nullptr);
        // The texture goes to Keep ahead of the remaining checks, so the ASSERT on the level
        // description cannot leave the test before that.
        Keep(pkTexture);
        // The information describes the file, not the texture.
        EXPECT_EQ(kInfo.Width, kCase.pkFile == &k2x2 ? 2u : 3u);
        // The file has one level even in the entries whose texture ends up with two.
        EXPECT_EQ(kInfo.MipLevels, 1u);
        D3DSURFACE_DESC kDesc{};
        ASSERT_EQ(pkTexture->GetLevelDesc(0, &kDesc), D3D_OK);
        EXPECT_EQ(kDesc.Width, kCase.uiExpectWidth);
        EXPECT_EQ(kDesc.Height, kCase.uiExpectHeight);
        EXPECT_EQ(pkTexture->GetLevelCount(), kCase.uiExpectLevels);
        if (!kCase.kLevel0.empty())
        {
            // In A8L8 the high byte is alpha and the low byte luminance: red, green and blue give
            // 0x4D, 0x95 and 0x1D, or 77, 149 and 29, which add up to the 255 of white.
            EXPECT_EQ(Texels(pkTexture, 0), kCase.kLevel0);
        }
        if (!kCase.kLevel1.empty())
        {
            // The box average of R, G, B and W has two full values of four in each colour, (255 +
            // 255) / 4 = 127.5, rounded up to 0x80. The point filter takes the texel under the
            // centre: 0.5 * 2 = 1 in both directions is W, and 0.5 * 3 = 1.5 in the 3x1 image
            // falls on G.
            EXPECT_EQ(Texels(pkTexture, 1), kCase.kLevel1);
        }
    }
}

TEST_F(D3DXTextureOptionsTest, CubeFacesAndDefaultPoolLoadThroughTheOptions)
{
    // K sits in the last texel, so the far corner of a scaled face can be told from the other
    // three colours.
    const std::vector<BYTE> kCube = ArgbImage(2, 2, {R, G, B, K}, 6);
    IDirect3DCubeTexture9* pkCube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(m_pkDevice, kCube.data(), static_cast<UINT>(kCube.size()), 4,
                                                      D3DX_DEFAULT, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED,
                                                      D3DX_FILTER_POINT, D3DX_DEFAULT, 0, nullptr, nullptr, &pkCube),
              D3D_OK);
    Keep(pkCube);
    // The size asked for is 4, so the full chain is 4x4, 2x2 and 1x1, built from a file with one
    // level of 2x2.
    EXPECT_EQ(pkCube->GetLevelCount(), 3u);
    D3DLOCKED_RECT kLocked{};
    // Negative Z is the last of the six faces, so reaching it right means that the step from face
    // to face in the file was right too.
    ASSERT_EQ(pkCube->LockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 0, &kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t uiCorner = 0;
    // Row 3 and byte 12, the fourth texel of four bytes, is the bottom right corner of the 4x4
    // level.
    std::memcpy(&uiCorner, static_cast<const BYTE*>(kLocked.pBits) + 3 * kLocked.Pitch + 12, 4);
    // The mask drops the top byte, which carries no meaning in X8R8G8B8.
    EXPECT_EQ(uiCorner & 0xFFFFFF, 0u); // black, scaled from the last texel
    pkCube->UnlockRect(D3DCUBEMAP_FACE_NEGATIVE_Z, 0);

    // A default-pool texture cannot be locked: it is filled through a system-memory copy.
    IDirect3DTexture9* pkTexture = nullptr;
    const std::vector<BYTE> kFlat = ArgbImage(2, 2, {R, G, B, W});
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  m_pkDevice, kFlat.data(), static_cast<UINT>(kFlat.size()), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                  0, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pkTexture),
              D3D_OK);
    Keep(pkTexture);
    D3DSURFACE_DESC kDesc{};
    pkTexture->GetLevelDesc(0, &kDesc);
    EXPECT_EQ(kDesc.Pool, D3DPOOL_DEFAULT);
    // The 2x2 file gains a generated 1x1 level in this pool as well.
    EXPECT_EQ(pkTexture->GetLevelCount(), 2u);
}

TEST_F(D3DXTextureOptionsTest, RequestsThatCannotBeMetFailCleanly)
{
    // A DXT1 image: one 4x4 block.
    const OptionImageHeader kHeader{{'O', 'I', 'M', 'G'}, 4, 4, 1, 1, D3DFMT_DXT1};
    // The block itself may stay zero, since these cases look at result codes and level counts and
    // not at texels.
    std::vector<BYTE> kDXT(sizeof(kHeader) + sizeof(UINT) + 8, 0);
    std::memcpy(kDXT.data(), &kHeader, sizeof(kHeader));
    const UINT uiBlock = 8;
    std::memcpy(kDXT.data() + sizeof(kHeader), &uiBlock, sizeof(UINT));
    const UINT uiDXT = static_cast<UINT>(kDXT.size());
    const std::vector<BYTE> kFlat = ArgbImage(2, 2, {R, G, B, W});
    const std::vector<BYTE> kCube = ArgbImage(2, 2, {R, G, B, W}, 6);
    // Starts as a non-null dummy, so the null check after the table shows that the failing calls
    // cleared it.
    IDirect3DTexture9* pkTexture = reinterpret_cast<IDirect3DTexture9*>(1);
    IDirect3DCubeTexture9* pkCube = nullptr;
    struct Case
    {
        const char* pcWhat;
        // The calls run while the table is being initialised, in the order written, so all of them
        // are done before the loop compares the first result.
        HRESULT hrGot, hrWanted;
    } akCases[] = {
        {"a compressed image scaled",
         D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kDXT.data(), uiDXT, 8, 8, 1, 0, D3DFMT_UNKNOWN,
                                             D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                             &pkTexture),
         D3DERR_NOTAVAILABLE},
        {"a compressed image converted",
         D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kDXT.data(), uiDXT, 4, 4, 1, 0, D3DFMT_A8R8G8B8,
                                             D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                             &pkTexture),
         D3DERR_NOTAVAILABLE},
        {"a conversion to a float format",
         D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kFlat.data(), static_cast<UINT>(kFlat.size()), 2, 2, 1, 0,
                                             D3DFMT_R32F, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                             nullptr, &pkTexture),
         D3DERR_NOTAVAILABLE},
        {"a size beyond what a loader makes",
         D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kFlat.data(), static_cast<UINT>(kFlat.size()), 1u << 20, 2, 1,
                                             0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                             nullptr, &pkTexture),
         D3DERR_INVALIDCALL},
        {"a cube image as a 2D texture",
         D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kCube.data(), static_cast<UINT>(kCube.size()), D3DX_DEFAULT,
                                             D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                             D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &pkTexture),
         D3DERR_INVALIDCALL},
        {"a missing file",
         D3DXCreateTextureFromFileExA(m_pkDevice, "no such folder/no such file.dds", D3DX_DEFAULT, D3DX_DEFAULT,
                                      D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                      nullptr, nullptr, &pkTexture),
         HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)},
        {"a cube file that is missing", D3DXCreateCubeTextureFromFileA(m_pkDevice, "", &pkCube), D3DERR_INVALIDCALL},
    };
    // D3DERR_NOTAVAILABLE stands for a conversion or scaling that is not offered,
    // D3DERR_INVALIDCALL for a wrong request. A file that cannot be opened reports the Windows
    // error, while an empty name counts as a wrong call.
    for (const Case& kCase : akCases)
        EXPECT_EQ(kCase.hrGot, kCase.hrWanted) << kCase.pcWhat;
    EXPECT_EQ(pkTexture, nullptr);

    // A decoder's level shorter than its texels (two bytes a row of two A8R8G8B8 texels) is not read past.
    const OptionImageHeader kShortHeader{{'O', 'I', 'M', 'G'}, 2, 2, 1, 1, D3DFMT_A8R8G8B8};
    // A 2x2 image of this format needs 16 bytes. Table and pixels agree on 4 and divide evenly
    // into two rows, so only a comparison with the real texel row of 8 bytes exposes the image.
    std::vector<BYTE> kShort(sizeof(kShortHeader) + sizeof(UINT) + 4, 0);
    std::memcpy(kShort.data(), &kShortHeader, sizeof(kShortHeader));
    const UINT uiShortLevel = 4;
    std::memcpy(kShort.data() + sizeof(kShortHeader), &uiShortLevel, sizeof(UINT));
    // The 4x4 size forces scaling, so the loader would have to read the single texels and cannot
    // simply copy the level.
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kShort.data(), static_cast<UINT>(kShort.size()), 4, 4, 1,
                                                  0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &pkTexture),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(pkTexture, nullptr);
    EXPECT_EQ(pkCube, nullptr);

    // Levels a compressed image lacks are not made: it keeps its own.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kDXT.data(), uiDXT, D3DX_DEFAULT, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &pkTexture),
              D3D_OK);
    Keep(pkTexture);
    // A full chain for 4x4 would have three levels. Making them would mean filtering compressed
    // blocks, so the default level count gives just the one in the file.
    EXPECT_EQ(pkTexture->GetLevelCount(), 1u);
}

// Writes a real file and opens it under a name with a backslash and different letter case, so the
// loaders have to resolve both, even on a file system that is case-sensitive.
TEST_F(D3DXTextureOptionsTest, FilesAreFoundAsWindowsNamesThem)
{
    const std::string kFolder = ::testing::TempDir() + "D3DXTextureOptions";
    // A file left by a run that stopped early is removed first, so the test reads what it has
    // written itself.
    std::remove((kFolder + "/Stone.Dds").c_str());
    // The folder is not deleted at the end, so finding it already there is fine. GetLastError is
    // read only when the creation failed.
    ASSERT_TRUE(CreateDirectoryA(kFolder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::vector<BYTE> kFile = ArgbImage(2, 2, {R, G, B, W});
    // Binary mode matters, because text mode on Windows would expand each byte of value 10 in the
    // image.
    FILE* pkFile = std::fopen((kFolder + "/Stone.Dds").c_str(), "wb");
    ASSERT_NE(pkFile, nullptr);
    std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
    // Closing flushes the buffered bytes; the loaders below open the file on their own and need it
    // complete.
    std::fclose(pkFile);

    // The file on disk is Stone.Dds, so both the separator and the letter case differ from it.
    const std::string kWindowsName = kFolder + "\\STONE.dds";
    D3DXIMAGE_INFO kInfo{};
    ASSERT_EQ(D3DXGetImageInfoFromFileA(kWindowsName.c_str(), &kInfo), D3D_OK);
    EXPECT_EQ(kInfo.Width, 2u);
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileExA(m_pkDevice, kWindowsName.c_str(), 4, 4, 1, 0, D3DFMT_UNKNOWN,
                                           D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_DEFAULT, R, nullptr, nullptr,
                                           &pkTexture),
              D3D_OK);
    Keep(pkTexture);
    // The key R turns the first texel into 0 and point scaling doubles each texel both ways, so
    // the top left 2x2 block is 0 and the other three blocks hold G, B and W.
    EXPECT_EQ(Texels(pkTexture, 0), (std::vector<uint32_t>{0, 0, G, G, 0, 0, G, G, B, B, W, W, B, B, W, W}));
    // The plain call is the Ex call with every option at its default: a full chain.
    IDirect3DTexture9* pkPlain = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(m_pkDevice, kWindowsName.c_str(), &pkPlain), D3D_OK);
    Keep(pkPlain);
    // The 2x2 file gets its 1x1 level although the file has only one, which shows that the default
    // level count is the full chain and not the file's.
    EXPECT_EQ(pkPlain->GetLevelCount(), 2u);
    std::remove((kFolder + "/Stone.Dds").c_str());
}
} // namespace
