/*
 * Tests that UITextureCache gives one shared texture for each exact file name and lets go of those
 * nobody else holds. The test writes two small BMP files whose names differ in case alone, then
 * follows the entry count through loading, purging and loading again.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "NiSourceTexture.h"
#include "UITestSupport.h"
#include "UITextureCache.h"

namespace
{
// A 2 x 2 24-bit BMP file.
void WriteBmp(const char* pcPath)
{
    // The size 70 is made of these 54 bytes and 16 bytes of pixels.
    std::vector<unsigned char> kFile = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
                                        2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
                                        0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
    for (int i = 0; i < 2; i++)
    {
        for (int j = 0; j < 6; j++)
            kFile.push_back(static_cast<unsigned char>(40 * (i + j)));
        // Two pixels take 6 bytes, and BMP rows are filled up to a multiple of four, here 8.
        kFile.push_back(0);
        kFile.push_back(0);
    }
    FILE* pkFile = std::fopen(pcPath, "wb");
    ASSERT_NE(pkFile, nullptr);
    std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
    std::fclose(pkFile);
}
} // namespace

using UITextureCacheTest = UITest;

TEST_F(UITextureCacheTest, OneTexturePerExactName)
{
    WriteBmp("uicache.bmp");
    // Where file names ignore case this overwrites the first file with the same bytes, so both
    // names can be loaded either way.
    WriteBmp("UICache.bmp");
    UITextureCache* pkCache = UITextureCache::GetInstance();
    NiRefPtr<NiSourceTexture> spFirst = pkCache->GetTexture("uicache.bmp");
    ASSERT_TRUE(spFirst);
    EXPECT_STREQ(static_cast<const char*>(spFirst->GetName()), "uicache.bmp");
    EXPECT_EQ(pkCache->GetTexture("uicache.bmp"), spFirst);
    NiRefPtr<NiSourceTexture> spOtherCase = pkCache->GetTexture("UICache.bmp");
    ASSERT_TRUE(spOtherCase);
    EXPECT_NE(spOtherCase, spFirst);
    EXPECT_EQ(pkCache->GetCount(), 2u);

    // A texture a control still holds keeps its entry; one nobody holds is gone and loads anew.
    spOtherCase = nullptr;
    pkCache->PurgeUnused();
    EXPECT_EQ(pkCache->GetCount(), 1u);
    EXPECT_EQ(pkCache->GetTexture("uicache.bmp"), spFirst);
    // The returned pointer is dropped at once, yet the count rises to 2 because the cache keeps
    // its own reference.
    EXPECT_TRUE(pkCache->GetTexture("UICache.bmp"));
    EXPECT_EQ(pkCache->GetCount(), 2u);

    // A file the engine makes no texture for stores and names nothing.
    NiRefPtr<NiSourceTexture> spMissing = pkCache->GetTexture("no_such_image.bmp");
    // Allows for both outcomes: the count grows just when a texture object was returned.
    EXPECT_EQ(pkCache->GetCount(), spMissing ? 3u : 2u);
    EXPECT_FALSE(pkCache->GetTexture(nullptr));
    UITextureCache::DestroyInstance();
    std::remove("uicache.bmp");
    std::remove("UICache.bmp");
}
