// Image information and textures from image files in memory, through decoders registered by the test: a small
// test-only container ("TIMG": width, height, levels, faces, format, then the level sizes and the pixels) and a
// decoder that answers inconsistent results. Textures are made on the recording backend and read back by locking.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9DeviceTest.h"
#include "D3DXImageDecoders.h"
#include "d3d9.h"
#include "d3dx9.h"

namespace
{
// Fixed head of the test container. It is written and read as raw memory, so the member order is
// the file layout. The level sizes follow it directly, one UINT per level, and after them come the
// pixels of each face in turn.
struct TestImageHeader
{
    char acMagic[4];
    UINT uiWidth, uiHeight, uiLevels, uiFaces;
    D3DFORMAT eFormat;
};

// Reads the container without judging it: only the magic, the level limit and the room for the
// level table are checked. Zero levels, odd face counts or too few pixels are passed on as they
// stand, so the tests can see the loader itself refuse them.
bool DecodeTestImage(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    TestImageHeader kHeader;
    // The size test comes first, so memcmp does not look at a buffer shorter than the magic.
    if (uiSize < sizeof(kHeader) || std::memcmp(pvData, "TIMG", 4) != 0)
        return false;
    // The header is copied out because the input is a plain byte pointer with no promise of
    // alignment.
    std::memcpy(&kHeader, pvData, sizeof(kHeader));
    const BYTE* pucData = static_cast<const BYTE*>(pvData);
    // Capping the levels at 16 before the multiplication keeps the table size small, so a huge
    // level count cannot wrap the sum and slip through the size test.
    if (kHeader.uiLevels > 16 || uiSize < sizeof(kHeader) + kHeader.uiLevels * sizeof(UINT))
        return false;
    kImage.uiWidth = kHeader.uiWidth;
    kImage.uiHeight = kHeader.uiHeight;
    kImage.uiLevels = kHeader.uiLevels;
    kImage.uiFaces = kHeader.uiFaces;
    kImage.eFormat = kHeader.eFormat;
    kImage.eFileFormat = D3DXIFF_DDS;
    kImage.kLevelSizes.resize(kHeader.uiLevels);
    // An image without levels has an empty table, whose data() may be null. The copy is skipped
    // then, since memcpy wants valid pointers even for zero bytes.
    if (kHeader.uiLevels)
        std::memcpy(kImage.kLevelSizes.data(), pucData + sizeof(kHeader), kHeader.uiLevels * sizeof(UINT));
    // The pixels start behind the header and the table; with three levels that is sizeof(kHeader)
    // + 12.
    const UINT uiPixelsAt = sizeof(kHeader) + kHeader.uiLevels * sizeof(UINT);
    // Whatever remains becomes the pixels. The length is not compared with the level sizes, so an
    // image cut short by one byte still decodes here.
    kImage.kPixels.assign(pucData + uiPixelsAt, pucData + uiSize);
    return true;
}

// Claims every input starting with "BAD!" and answers a level table that does not match its pixels.
bool DecodeInconsistentImage(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    if (uiSize < 4 || std::memcmp(pvData, "BAD!", 4) != 0)
        return false;
    kImage.uiWidth = 4;
    kImage.uiHeight = 4;
    kImage.uiLevels = 1;
    kImage.uiFaces = 1;
    kImage.eFormat = D3DFMT_A8R8G8B8;
    // 64 bytes is the right size for 4x4 texels of four bytes, so the table agrees with the size
    // and format. Only the eight bytes of pixels below contradict it.
    kImage.kLevelSizes = {64};
    kImage.kPixels.assign(8, 0);
    return true;
}

// A test image whose byte at each position is seed + face * 64 + position within the face.
std::vector<BYTE> MakeTestImage(UINT uiWidth, UINT uiHeight, UINT uiFaces, D3DFORMAT eFormat,
                                const std::vector<UINT>& kLevelSizes, BYTE ucSeed)
{
    // The level count is taken from the length of kLevelSizes, so the count and the table cannot
    // disagree. Wrong sizes are written unchanged, which is how the bad images are made.
    const TestImageHeader kHeader{
        {'T', 'I', 'M', 'G'}, uiWidth, uiHeight, static_cast<UINT>(kLevelSizes.size()), uiFaces, eFormat};
    std::vector<BYTE> kBytes(sizeof(kHeader));
    std::memcpy(kBytes.data(), &kHeader, sizeof(kHeader));
    for (UINT uiSize : kLevelSizes)
    {
        const BYTE* puc = reinterpret_cast<const BYTE*>(&uiSize);
        kBytes.insert(kBytes.end(), puc, puc + sizeof(UINT));
    }
    // The pixels follow the level sizes, not the width, height and format. Sizes {32, 8} give 40
    // bytes a face, so six faces append 240 bytes, with all levels of one face before the next
    // face.
    UINT uiFaceSize = 0;
    for (UINT uiSize : kLevelSizes)
        uiFaceSize += uiSize;
    // The cast keeps the low eight bits of the sum. With seed 5, face 1 starts at 5 + 64 = 69, so
    // a loader that took face 0 again would be noticed.
    for (UINT uiFace = 0; uiFace < uiFaces; ++uiFace)
        for (UINT ui = 0; ui < uiFaceSize; ++ui)
            kBytes.push_back(static_cast<BYTE>(ucSeed + uiFace * 64 + ui));
    return kBytes;
}

// Gives each test a recording device and a registry holding just the two decoders above. The
// registry is shared state that outlives a fixture object, so it is emptied both before and after
// a test.
class D3DXTextureFromMemoryTest : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        // Decoders left by an earlier test could claim the bytes first or fill up the table, so
        // registration starts from an empty one.
        detail::D3DXRemoveAllImageDecoders();
        // The two decoders look for different magics, so neither can take the other's input,
        // whichever is asked first.
        ASSERT_TRUE(D3DXRegisterImageDecoder(DecodeInconsistentImage));
        ASSERT_TRUE(D3DXRegisterImageDecoder(DecodeTestImage));
        StartDevice(
            {.eBackend = detail::D3D9BackendKind::Recording, .uiWidth = 64, .uiHeight = 64, .bDepthStencil = false});
    }

    void TearDown() override
    {
        D3D9DeviceTest::TearDown();
        detail::D3DXRemoveAllImageDecoders();
    }
};

// Compares rows of a locked level with the packed rows of the image.
void ExpectRows(const D3DLOCKED_RECT& kLocked, const BYTE* pucExpected, UINT uiRows, UINT uiRowBytes)
{
    // An ASSERT here leaves only this helper; the calling test carries on with its next level.
    ASSERT_NE(kLocked.pBits, nullptr);
    // The pitch may be larger than the packed row, so the locked side steps by Pitch and the
    // expected side by uiRowBytes. Padding at the end of a row is not compared. For DXT formats a
    // row is a row of blocks.
    ASSERT_GE(kLocked.Pitch, static_cast<INT>(uiRowBytes));
    for (UINT uiRow = 0; uiRow < uiRows; ++uiRow)
        EXPECT_EQ(std::memcmp(static_cast<const BYTE*>(kLocked.pBits) + uiRow * kLocked.Pitch,
                              pucExpected + uiRow * uiRowBytes, uiRowBytes),
                  0)
            << "row " << uiRow;
}

TEST_F(D3DXTextureFromMemoryTest, InfoDescribesTheDecodedImage)
{
    // The sizes are the full chain at four bytes a texel: 8x4 is 128, 4x2 is 32, 2x1 is 8 and 1x1
    // is 4.
    const std::vector<BYTE> kFlat = MakeTestImage(8, 4, 1, D3DFMT_A8R8G8B8, {128, 32, 8, 4}, 1);
    D3DXIMAGE_INFO kInfo{};
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(kFlat.data(), static_cast<UINT>(kFlat.size()), &kInfo), D3D_OK);
    EXPECT_EQ(kInfo.Width, 8u);
    EXPECT_EQ(kInfo.Height, 4u);
    EXPECT_EQ(kInfo.Depth, 1u);
    EXPECT_EQ(kInfo.MipLevels, 4u);
    EXPECT_EQ(kInfo.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(kInfo.ResourceType, D3DRTYPE_TEXTURE);
    // This value is the one DecodeTestImage puts in eFileFormat, so it shows that the decoder's
    // answer is handed through.
    EXPECT_EQ(kInfo.ImageFileFormat, D3DXIFF_DDS);

    // A 4x4 DXT1 face is a single block of 8 bytes. Six faces instead of one are what turn the
    // resource type into a cube texture.
    const std::vector<BYTE> kCube = MakeTestImage(4, 4, 6, D3DFMT_DXT1, {8}, 1);
    ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(kCube.data(), static_cast<UINT>(kCube.size()), &kInfo), D3D_OK);
    EXPECT_EQ(kInfo.ResourceType, D3DRTYPE_CUBETEXTURE);
    EXPECT_EQ(kInfo.Format, D3DFMT_DXT1);
}

TEST_F(D3DXTextureFromMemoryTest, BadInputAndInconsistentDecodersAreRejected)
{
    D3DXIMAGE_INFO kInfo{};
    const BYTE aucJunk[] = {'J', 'U', 'N', 'K', 0, 1, 2, 3};
    // Two kinds of failure are kept apart: bytes that yield no valid image give
    // D3DXERR_INVALIDDATA, while a null pointer or a zero size is a wrong call and gives
    // D3DERR_INVALIDCALL.
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(aucJunk, sizeof(aucJunk), &kInfo), D3DXERR_INVALIDDATA);
    // Four bytes are enough for DecodeInconsistentImage to claim the input, so the failure comes
    // from checking its answer and not from a lack of decoders.
    const BYTE aucBad[] = {'B', 'A', 'D', '!'};
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(aucBad, sizeof(aucBad), &kInfo), D3DXERR_INVALIDDATA);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(nullptr, 8, &kInfo), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(aucJunk, 0, &kInfo), D3DERR_INVALIDCALL);

    // Level tables that disagree with the size, the rows or the pixel bytes.
    const std::vector<std::vector<BYTE>> kBadImages = {
        MakeTestImage(4, 4, 1, D3DFMT_A8R8G8B8, {64, 17}, 0),       // level 1 is not whole rows
        MakeTestImage(4, 4, 1, D3DFMT_A8R8G8B8, {64, 16, 4, 4}, 0), // more levels than the chain has
        MakeTestImage(4, 4, 2, D3DFMT_A8R8G8B8, {64}, 0),           // two faces
        MakeTestImage(8, 4, 6, D3DFMT_A8R8G8B8, {128}, 0),          // a cube that is not square
        MakeTestImage(0, 4, 1, D3DFMT_A8R8G8B8, {64}, 0),           // no width
        MakeTestImage(4, 4, 1, D3DFMT_UNKNOWN, {64}, 0),            // no format
        MakeTestImage(4, 4, 1, D3DFMT_A8R8G8B8, {}, 0),             // no level
        MakeTestImage(4, 4, 1, D3DFMT_DXT1, {8, 8, 7}, 0),          // DXT level 2 is not whole blocks
    };
    // DecodeTestImage accepts each of these images, so the error must come from the loader's own
    // checks. In the first, level 1 is 2x2 with rows of 8 bytes, and 17 is no multiple of 8. In
    // the second, a 4x4 chain ends after 4x4, 2x2 and 1x1, so a fourth level is too many.
    for (std::size_t st = 0; st < kBadImages.size(); ++st)
        EXPECT_EQ(
            D3DXGetImageInfoFromFileInMemory(kBadImages[st].data(), static_cast<UINT>(kBadImages[st].size()), &kInfo),
            D3DXERR_INVALIDDATA)
            << st;
    // The table promises 64 bytes and 63 are left, which only a comparison of the table with the
    // pixel count can find.
    std::vector<BYTE> kShort = MakeTestImage(4, 4, 1, D3DFMT_A8R8G8B8, {64}, 0);
    kShort.pop_back();
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(kShort.data(), static_cast<UINT>(kShort.size()), &kInfo),
              D3DXERR_INVALIDDATA);

    // Without decoders nothing decodes.
    const std::vector<BYTE> kGood = MakeTestImage(4, 4, 1, D3DFMT_A8R8G8B8, {64}, 0);
    // The image is a valid one, so the missing decoders are the only reason left for the failure.
    detail::D3DXRemoveAllImageDecoders();
    EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(kGood.data(), static_cast<UINT>(kGood.size()), &kInfo),
              D3DXERR_INVALIDDATA);
}

TEST_F(D3DXTextureFromMemoryTest, TextureHoldsEveryLevel)
{
    // A 4x2 A8R8G8B8 image with three levels, then a 8x8 DXT5 one with four (block rows of 16 bytes).
    struct Case
    {
        UINT uiWidth, uiHeight;
        D3DFORMAT eFormat;
        std::vector<UINT> kLevelSizes;
        // Rows of each level as LockRect lays them out, block rows for DXT. The 8x8 DXT5 level has
        // two, and the levels of 4x4 and below still take one whole block of 16 bytes.
        std::vector<UINT> kRows;
    } akCases[] = {
        {4, 2, D3DFMT_A8R8G8B8, {32, 8, 4}, {2, 1, 1}},
        {8, 8, D3DFMT_DXT5, {64, 16, 16, 16}, {2, 1, 1, 1}},
    };
    for (const Case& kCase : akCases)
    {
        const std::vector<BYTE> kFile =
            MakeTestImage(kCase.uiWidth, kCase.uiHeight, 1, kCase.eFormat, kCase.kLevelSizes, 3);
        IDirect3DTexture9* pkTexture = nullptr;
        ASSERT_EQ(
            D3DXCreateTextureFromFileInMemory(m_pkDevice, kFile.data(), static_cast<UINT>(kFile.size()), &pkTexture),
            D3D_OK);
        ASSERT_NE(pkTexture, nullptr);
        ASSERT_EQ(pkTexture->GetLevelCount(), kCase.kLevelSizes.size());
        D3DSURFACE_DESC kDesc{};
        ASSERT_EQ(pkTexture->GetLevelDesc(0, &kDesc), D3D_OK);
        EXPECT_EQ(kDesc.Width, kCase.uiWidth);
        EXPECT_EQ(kDesc.Height, kCase.uiHeight);
        EXPECT_EQ(kDesc.Format, kCase.eFormat);
        // The plain call has no pool argument; the managed pool it picks is what lets the loop
        // below lock the levels.
        EXPECT_EQ(kDesc.Pool, D3DPOOL_MANAGED);

        // Points at the first pixel in the file and then moves on by the packed size of each
        // level, so the file serves as the expected result.
        const BYTE* pucExpected = kFile.data() + sizeof(TestImageHeader) + kCase.kLevelSizes.size() * sizeof(UINT);
        for (UINT uiLevel = 0; uiLevel < kCase.kLevelSizes.size(); ++uiLevel)
        {
            D3DLOCKED_RECT kLocked{};
            ASSERT_EQ(pkTexture->LockRect(uiLevel, &kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
            // The row length is the level size divided by its rows: 32 / 2 = 16 bytes for the 4x2
            // level, 64 / 2 = 32 for the 8x8 DXT5 one.
            ExpectRows(kLocked, pucExpected, kCase.kRows[uiLevel], kCase.kLevelSizes[uiLevel] / kCase.kRows[uiLevel]);
            pkTexture->UnlockRect(uiLevel);
            pucExpected += kCase.kLevelSizes[uiLevel];
        }
        pkTexture->Release();
    }
}

TEST_F(D3DXTextureFromMemoryTest, CubeTextureHoldsEveryFace)
{
    const std::vector<UINT> kLevelSizes = {32, 8}; // 4x4 and 2x2 in A8L8
    const std::vector<BYTE> kFile = MakeTestImage(4, 4, 6, D3DFMT_A8L8, kLevelSizes, 5);
    IDirect3DCubeTexture9* pkCube = nullptr;
    D3DXIMAGE_INFO kInfo{};
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemoryEx(
                  m_pkDevice, kFile.data(), static_cast<UINT>(kFile.size()), D3DX_DEFAULT, D3DX_FROM_FILE, 0,
                  D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &kInfo, nullptr, &pkCube),
              D3D_OK);
    ASSERT_NE(pkCube, nullptr);
    EXPECT_EQ(kInfo.ResourceType, D3DRTYPE_CUBETEXTURE);
    ASSERT_EQ(pkCube->GetLevelCount(), 2u);
    const BYTE* pucExpected = kFile.data() + sizeof(TestImageHeader) + kLevelSizes.size() * sizeof(UINT);
    // Faces must be the outer loop, because the file holds both levels of a face before the next
    // face. Face 1 therefore starts 40 bytes after face 0.
    for (UINT uiFace = 0; uiFace < 6; ++uiFace)
    {
        for (UINT uiLevel = 0; uiLevel < 2; ++uiLevel)
        {
            // A8L8 is not compressed, so rows equal the height: 32 / 4 = 8 bytes a row in level 0
            // and 8 / 2 = 4 in level 1.
            const UINT uiRows = uiLevel == 0 ? 4 : 2;
            D3DLOCKED_RECT kLocked{};
            ASSERT_EQ(
                pkCube->LockRect(static_cast<D3DCUBEMAP_FACES>(uiFace), uiLevel, &kLocked, nullptr, D3DLOCK_READONLY),
                D3D_OK);
            ExpectRows(kLocked, pucExpected, uiRows, kLevelSizes[uiLevel] / uiRows);
            pkCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(uiFace), uiLevel);
            pucExpected += kLevelSizes[uiLevel];
        }
    }
    pkCube->Release();
}

TEST_F(D3DXTextureFromMemoryTest, RequestsTheFileCannotMeetFail)
{
    const std::vector<BYTE> kFlat = MakeTestImage(4, 4, 1, D3DFMT_A8R8G8B8, {64, 16, 4}, 0);
    const std::vector<BYTE> kCube = MakeTestImage(4, 4, 6, D3DFMT_A8R8G8B8, {64}, 0);
    const UINT uiFlat = static_cast<UINT>(kFlat.size());
    const UINT uiCube = static_cast<UINT>(kCube.size());
    // The pointers start as non-null dummies, so the null checks below prove that a failed call
    // clears its output. They must not be dereferenced.
    IDirect3DTexture9* pkTexture = reinterpret_cast<IDirect3DTexture9*>(1);
    IDirect3DCubeTexture9* pkCube = reinterpret_cast<IDirect3DCubeTexture9*>(1);

    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pkDevice, kCube.data(), uiCube, &pkTexture), D3DERR_INVALIDCALL);
    EXPECT_EQ(pkTexture, nullptr);
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(m_pkDevice, kFlat.data(), uiFlat, &pkCube), D3DERR_INVALIDCALL);
    EXPECT_EQ(pkCube, nullptr);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(nullptr, kFlat.data(), uiFlat, &pkTexture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pkDevice, kFlat.data(), uiFlat, nullptr), D3DERR_INVALIDCALL);
    const BYTE aucJunk[] = {1, 2, 3, 4};
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(m_pkDevice, aucJunk, sizeof(aucJunk), &pkTexture), D3DXERR_INVALIDDATA);

    // Fewer levels than the file's load the first ones.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pkDevice, kFlat.data(), uiFlat, 4, 4, 2, 0, D3DFMT_A8R8G8B8,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                  &pkTexture),
              D3D_OK);
    ASSERT_NE(pkTexture, nullptr);
    // The file has levels of 64, 16 and 4 bytes; the request for two takes 4x4 and 2x2 and leaves
    // the last one out.
    EXPECT_EQ(pkTexture->GetLevelCount(), 2u);
    pkTexture->Release();
}

// Each N makes a separate function with its own address, which is what the registry needs to count
// them as different decoders.
template <int N> bool DecodeNothing(const void*, UINT, D3DXDecodedImage&)
{
    return false;
}

// Uses no fixture and no device, so it has to empty the registry itself at both ends.
TEST(D3DXImageDecoderRegistryTest, RegistrationIsOnceEachAndRefusesBeyondTheTable)
{
    detail::D3DXRemoveAllImageDecoders();
    EXPECT_FALSE(D3DXRegisterImageDecoder(nullptr));
    EXPECT_TRUE(D3DXRegisterImageDecoder(DecodeTestImage));
    // Registering the same function again succeeds but adds no entry, as the count of 1 shows.
    EXPECT_TRUE(D3DXRegisterImageDecoder(DecodeTestImage));
    EXPECT_EQ(detail::D3DXGetImageDecoderCount(), 1u);
    // Seven more decoders beside DecodeTestImage make eight, which fills the table.
    const D3DXImageDecodeFunction apfnOthers[] = {DecodeNothing<1>, DecodeNothing<2>, DecodeNothing<3>,
                                                  DecodeNothing<4>, DecodeNothing<5>, DecodeNothing<6>,
                                                  DecodeNothing<7>};
    for (D3DXImageDecodeFunction pfnDecode : apfnOthers)
        EXPECT_TRUE(D3DXRegisterImageDecoder(pfnDecode));
    // A ninth function is refused, yet one already in the full table is still answered with true,
    // so the search for a duplicate has to come before the check for room.
    EXPECT_FALSE(D3DXRegisterImageDecoder(DecodeNothing<8>));
    EXPECT_TRUE(D3DXRegisterImageDecoder(DecodeNothing<7>));
    EXPECT_EQ(detail::D3DXGetImageDecoderCount(), D3DX_MAX_IMAGE_DECODERS);

    // The first decoder in order that takes the bytes wins.
    const std::vector<BYTE> kFile = MakeTestImage(2, 2, 1, D3DFMT_L8, {4, 1}, 0);
    D3DXDecodedImage kImage;
    // DecodeTestImage was registered first and the other seven return false for any input, so the
    // two levels found here can only come from it.
    EXPECT_TRUE(detail::D3DXDecodeImage(kFile.data(), static_cast<UINT>(kFile.size()), kImage));
    EXPECT_EQ(kImage.uiLevels, 2u);
    detail::D3DXRemoveAllImageDecoders();
}
} // namespace
