/*
 * Checks how texture objects are created, resolved, sized, saved and loaded, starting from named
 * files, from pixels in memory or from scene bytes built by hand for several stream versions. The
 * load tests write a body field by field, wrap it with BuildSceneFile, hand it to a NiObjectStream
 * and inspect the object that comes back. Source texture creation picks up a NiRecordingRenderer
 * as soon as one is constructed, without being passed it, so the renderer's scope decides which
 * steps of a test run with one.
 */
#include "NiSourceTexture.h"
#include "NiImageTranscoder.h"
#include "NiObjectStream.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiRecordingRenderer.h"
#include "NiRenderedCubeMap.h"
#include "NiRenderedTexture.h"
#include "NiSourceCubeMap.h"
#include "TextureTestObjects.h"

#include <gtest/gtest.h>

namespace
{
// Search paths are process-wide: every test leaves none behind.
class NiSourceTextureTest : public ::testing::Test
{
protected:
    // Runs even when a fatal assertion has ended the test early, and before m_kFolder is
    // destroyed, so no search path outlives the folder object it was built from.
    void TearDown() override { NiSourceTexture::ClearSearchPaths(); }
    // PathOf and EnginePathOf spell the same file in two ways. Expected names that have gone
    // through normalising are written with EnginePathOf, since the comparisons are plain text.
    TextureTempFolder m_kFolder;
};

// The caller owns the stream so that it can query it after the load. A failed load is recorded but
// does not stop the test, because the fatal ASSERT macros cannot be used in a function that
// returns a value. uiTop counts among the top objects, not among all blocks of the file.
NiRefPtr<NiObject> LoadBytes(NiObjectStream& kStream, const std::vector<std::uint8_t>& kBytes, std::uint32_t uiTop = 0)
{
    EXPECT_TRUE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kStream.GetMessage();
    return kStream.GetObjectAt(uiTop);
}

TEST_F(NiSourceTextureTest, CreateNormalisesSeparatorsAndKeepsAMissingName)
{
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("Data/Texture//stone.dds");
    ASSERT_TRUE(spTexture);
    EXPECT_STREQ(spTexture->GetFileName(), "Data\\Texture\\stone.dds");
    EXPECT_STREQ(spTexture->GetPlatformFileName(), "Data\\Texture\\stone.dds");
    EXPECT_EQ(spTexture->GetSourcePixelData(), nullptr);
    EXPECT_TRUE(spTexture->GetStatic());
    EXPECT_EQ(spTexture->GetWidth(), 0u);

    // The leading pair of slashes marks a network path and survives, while the doubled one further
    // in collapses to a single separator.
    NiRefPtr<NiSourceTexture> spNetwork = NiSourceTexture::Create("//server/share//a.tga");
    EXPECT_STREQ(spNetwork->GetFileName(), "\\\\server\\share\\a.tga");
}

TEST_F(NiSourceTextureTest, SearchPathsResolveNewestFirst)
{
    m_kFolder.Write("one/rock.dds");
    m_kFolder.Write("two/rock.dds");
    NiSourceTexture::AddSearchPath(m_kFolder.PathOf("one/").c_str());
    NiSourceTexture::AddSearchPath(m_kFolder.PathOf("two/").c_str());

    NiInternedString kResolved;
    // Only the last part of the name is joined to a search path, so Missing\rock.dds is found as
    // two/rock.dds.
    NiSourceTexture::ResolvePlatformFileName("Missing\\rock.dds", kResolved);
    EXPECT_STREQ(kResolved, m_kFolder.EnginePathOf("two/rock.dds").c_str());
    EXPECT_STREQ(NiSourceTexture::ResolveFileNameToBuffer("Missing\\rock.dds"),
                 m_kFolder.EnginePathOf("two/rock.dds").c_str());

    // Removal compares after normalising; then the older path answers.
    NiSourceTexture::RemoveSearchPath(m_kFolder.EnginePathOf("two/").c_str());
    NiSourceTexture::ResolvePlatformFileName("Missing\\rock.dds", kResolved);
    EXPECT_STREQ(kResolved, m_kFolder.EnginePathOf("one/rock.dds").c_str());

    // A name that exists as given is kept; one that exists nowhere stays as given.
    const std::string kDirect = m_kFolder.PathOf("two/rock.dds");
    NiSourceTexture::ResolvePlatformFileName(kDirect.c_str(), kResolved);
    EXPECT_STREQ(kResolved, kDirect.c_str());
    NiSourceTexture::ResolvePlatformFileName("Missing\\none.dds", kResolved);
    EXPECT_STREQ(kResolved, "Missing\\none.dds");
    // A name of 300 characters is too long for the buffer, and the answer is then an empty string,
    // not a truncated path.
    EXPECT_STREQ(NiSourceTexture::ResolveFileNameToBuffer(std::string(300, 'a').c_str()), "");

    // Create resolves through the same search paths but keeps the result only as the platform
    // name; the file name stays the normalised original.
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("Missing/rock.dds");
    EXPECT_STREQ(spTexture->GetPlatformFileName(), m_kFolder.EnginePathOf("one/rock.dds").c_str());
    EXPECT_STREQ(spTexture->GetFileName(), "Missing\\rock.dds");
}

TEST_F(NiSourceTextureTest, CreationAsksTheRendererAndFailsWithIt)
{
    NiRecordingRenderer kRenderer;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create("a.dds");
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(kRenderer.CountCalls("CreateSourceTextureRendererData"), 1u);

    kRenderer.SetAnswer("CreateSourceTextureRendererData", false);
    EXPECT_EQ(NiSourceTexture::Create("b.dds"), nullptr);
    NiRefPtr<NiPixelData> spPixels = MakeTestPixels(4, 0);
    EXPECT_EQ(NiSourceTexture::CreateFromPixelData(spPixels), nullptr);
    // The one reference left is the one held by spPixels, so the failed texture has released the
    // pixel data it was given.
    EXPECT_EQ(spPixels->GetRefCount(), 1u);
}

TEST_F(NiSourceTextureTest, SizesComeFromRendererDataThenPersistentThenPixelData)
{
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(MakeTestPixels(8, 1));
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spTexture->GetWidth(), 8u);
    spTexture->SetRendererData(new NiTexture::RendererData(64, 32));
    EXPECT_EQ(spTexture->GetWidth(), 64u);
    EXPECT_EQ(spTexture->GetHeight(), 32u);
    spTexture->SetRendererData(nullptr);
    // The renderer data is already cleared, so dropping the pixels leaves nothing to take a size
    // from, and 0 is reported.
    spTexture->DropPixelData();
    EXPECT_EQ(spTexture->GetHeight(), 0u);

    // Nothing is read for a texture without a file name.
    spTexture->ReadPixelDataFromFile();
    EXPECT_EQ(spTexture->GetSourcePixelData(), nullptr);
}

TEST_F(NiSourceTextureTest, RoundTripsWithPixelDataAtTheCurrentVersion)
{
    // None of the three preferences is a default value, and static is switched from its initial
    // true to false below, so a field lost in saving or loading would show up.
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eAlphaFormat = NiTexture::AF_BINARY;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(MakeTestPixels(4, 9), kPrefs);
    spTexture->SetStatic(false);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spTexture);
    ASSERT_TRUE(spLoaded);
    auto* pkLoaded = NiCastTo<NiSourceTexture>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spTexture));
    EXPECT_EQ(pkLoaded->GetFormatPrefs(), kPrefs);
    EXPECT_FALSE(pkLoaded->GetStatic());
    ASSERT_NE(pkLoaded->GetSourcePixelData(), nullptr);
    // MakeTestPixels counts up from its second argument, so byte 3 of an image seeded with 9 is
    // 12.
    EXPECT_EQ(pkLoaded->GetSourcePixelData()->GetPixels()[3], 12);

    // An external texture round-trips its name and no image.
    NiRefPtr<NiSourceTexture> spExternal = NiSourceTexture::Create("Data\\ext.dds");
    NiRefPtr<NiObject> spExternalLoaded = SaveAndLoad(spExternal);
    ASSERT_TRUE(spExternalLoaded);
    EXPECT_TRUE(spExternalLoaded->EqualsObject(spExternal));
    spExternal->SetStatic(false);
    EXPECT_FALSE(spExternalLoaded->EqualsObject(spExternal));
}

TEST_F(NiSourceTextureTest, AMissingExternalFileIsFoundThroughItsDDSTwin)
{
    m_kFolder.Write("maps/stone.dds");
    const std::string kNamed = m_kFolder.EnginePathOf("maps/stone.tga");
    SourceTextureFields kFields;
    kFields.kName = kNamed;
    const std::uint32_t v = 0x14020007;
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject =
        LoadBytes(kStream, BuildSceneFile(v, {{"NiSourceTexture", SourceTextureBody(v, kFields)}}, {kNamed}, {0}));
    auto* pkTexture = NiCastTo<NiSourceTexture>(spObject.Get());
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_STREQ(pkTexture->GetFileName(), kNamed.c_str());
    EXPECT_STREQ(pkTexture->GetPlatformFileName(), m_kFolder.EnginePathOf("maps/stone.dds").c_str());
    // The stream files the texture under its resolved name, so the lookup needs the .dds path
    // although GetFileName still reports the .tga.
    EXPECT_EQ(kStream.GetTexture(m_kFolder.EnginePathOf("maps/stone.dds").c_str(), nullptr), pkTexture);
}

TEST_F(NiSourceTextureTest, EqualResolvedNamesShareOneTexture)
{
    m_kFolder.Write("shared.dds");
    const std::string kName = m_kFolder.EnginePathOf("shared.dds");
    const std::uint32_t v = 0x14020007;
    SourceTextureFields kExternal;
    SourceTextureFields kInternal;
    kInternal.bExternal = false;
    kInternal.uiNameIndex = 1;
    // Two external and two internal textures with the same names, held by one node each.
    SceneBytes kRoot = SceneBody(v);
    // The four children are the block numbers of the textures listed below, and 2 is the index of
    // "root" in the string table. The node itself is block 4, the only top object.
    kRoot.Node("root", 0, {0, 1, 2, 3}, NiObjectStream::NULL_LINK_ID, 2);
    const std::vector<std::uint8_t> kFile = BuildSceneFile(v,
                                                           {{"NiSourceTexture", SourceTextureBody(v, kExternal)},
                                                            {"NiSourceTexture", SourceTextureBody(v, kExternal)},
                                                            {"NiSourceTexture", SourceTextureBody(v, kInternal)},
                                                            {"NiSourceTexture", SourceTextureBody(v, kInternal)},
                                                            {"StreamTestNode", kRoot.m_kBytes}},
                                                           {kName, "Data\\inner.tga", "root"}, {4});
    NiObjectStream::RegisterClassFactory("StreamTestNode", &StreamTestNode::Create);
    NiObjectStream kStream;
    NiRefPtr<NiObject> spRoot = LoadBytes(kStream, kFile);
    // Unregistered before the first fatal assertion, so that a failure cannot leave the factory in
    // place for later tests.
    NiObjectStream::UnregisterClassFactory("StreamTestNode");
    auto* pkRoot = static_cast<StreamTestNode*>(spRoot.Get());
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_EQ(pkRoot->m_kChildren.size(), 4u);
    EXPECT_EQ(pkRoot->m_kChildren[0], pkRoot->m_kChildren[1]);
    EXPECT_EQ(pkRoot->m_kChildren[2], pkRoot->m_kChildren[3]);
    EXPECT_NE(pkRoot->m_kChildren[0], pkRoot->m_kChildren[2]);
    EXPECT_STREQ(static_cast<NiSourceTexture*>(pkRoot->m_kChildren[0].Get())->GetPlatformFileName(), kName.c_str());
}

// One load of an old version: the pixel layout written to the file and the one the loaded texture
// must report, which differ where the loader converts it.
struct OldFileCase
{
    const char* pcLabel;
    std::uint32_t uiVersion;
    std::uint32_t uiLayoutInFile;
    std::uint32_t uiLayoutLoaded;
};

TEST_F(NiSourceTextureTest, OlderLayoutsAndTheirPixelLayoutFixups)
{
    const OldFileCase akCases[] = {
        {"palette 4 becomes default up to 5.0.0.0", 0x04020200, NiTexture::PL_PALETTE_4, NiTexture::PL_DEFAULT},
        {"palette 4 kept after 5.0.0.0", 0x0A000100, NiTexture::PL_PALETTE_4, NiTexture::PL_PALETTE_4},
        {"bump kept from 3.3.0.12", 0x0A000100, NiTexture::PL_BUMP, NiTexture::PL_BUMP},
        {"name as text before 20.1.0.1", 0x14000005, NiTexture::PL_COMPRESSED, NiTexture::PL_COMPRESSED},
    };
    for (const OldFileCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLabel);
        const std::uint32_t v = kCase.uiVersion;
        SceneBytes kBody = SceneBody(v);
        WriteNamedPart(kBody, v);
        kBody.U8(1); // external
        kBody.Text("Old\\name.tga");
        if (v >= 0x0A000104)
            kBody.U32(NiObjectStream::NULL_LINK_ID);
        kBody.U32(kCase.uiLayoutInFile);
        kBody.U32(NiTexture::MM_YES);
        kBody.U32(NiTexture::AF_SMOOTH);
        kBody.U8(0); // not static
        if (v >= 0x0A010067)
            kBody.U8(1); // load direct
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject =
            LoadBytes(kStream, BuildSceneFile(v, {{"NiSourceTexture", kBody.m_kBytes}}, {}, {0}));
        auto* pkTexture = NiCastTo<NiSourceTexture>(spObject.Get());
        ASSERT_NE(pkTexture, nullptr);
        EXPECT_STREQ(pkTexture->GetFileName(), "Old\\name.tga");
        EXPECT_EQ(pkTexture->GetFormatPrefs().m_ePixelLayout, static_cast<std::int32_t>(kCase.uiLayoutLoaded));
        EXPECT_EQ(pkTexture->GetFormatPrefs().m_eMipMapped, NiTexture::MM_YES);
        EXPECT_EQ(pkTexture->GetFormatPrefs().m_eAlphaFormat, NiTexture::AF_SMOOTH);
        EXPECT_FALSE(pkTexture->GetStatic());
        EXPECT_EQ(pkTexture->GetLoadDirectToRendererHint(), v >= 0x0A010067);
    }
}

TEST_F(NiSourceTextureTest, ALinkToAnObjectOfAnotherClassFailsTheLoad)
{
    const std::uint32_t v = 0x14020007;
    SourceTextureFields kFields;
    kFields.bExternal = false;
    kFields.uiLink = 1; // an extra-data object, not pixel data
    SceneBytes kExtra = SceneBody(v);
    kExtra.U32(NiObjectStream::NULL_LINK_ID);
    NiObjectStream kStream;
    const std::vector<std::uint8_t> kFile = BuildSceneFile(
        v, {{"NiSourceTexture", SourceTextureBody(v, kFields)}, {"NiExtraData", kExtra.m_kBytes}}, {"x.tga"}, {0});
    // Calls Load directly, because LoadBytes would report the expected failure as an error. The
    // link is in range and names a real object; its class alone makes the file malformed.
    EXPECT_FALSE(kStream.Load(kFile.data(), static_cast<std::uint32_t>(kFile.size())));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
}

TEST_F(NiSourceTextureTest, CubeFacesAssembleOnlyWhenAllSixExist)
{
    NiRefPtr<NiPixelData> aspFaces[6];
    // AssembleFaces takes plain pointers, so aspFaces keeps the images alive. The two arrays must
    // change together: replacing aspFaces[3] releases the old image, and apkFaces[3] has to be
    // reassigned before the next call.
    NiPixelData* apkFaces[6];
    for (std::uint32_t i = 0; i < 6; i++)
    {
        aspFaces[i] = MakeTestPixels(4, static_cast<std::uint8_t>(i * 16), 2);
        apkFaces[i] = aspFaces[i];
    }
    NiRefPtr<NiPixelData> spCube = NiSourceCubeMap::AssembleFaces(apkFaces);
    ASSERT_TRUE(spCube);
    EXPECT_EQ(spCube->GetFaces(), 6u);
    EXPECT_EQ(spCube->GetMipmapLevels(), 2u);
    for (std::uint32_t f = 0; f < 6; f++)
    {
        EXPECT_EQ(spCube->LevelPixels(0, f)[0], f * 16);
        EXPECT_EQ(spCube->LevelPixels(1, f)[0], aspFaces[f]->LevelPixels(1, 0)[0]);
    }

    // A larger face does not overrun its smaller destination level; a missing face fails the cube map.
    aspFaces[3] = MakeTestPixels(8, 200, 1);
    apkFaces[3] = aspFaces[3];
    spCube = NiSourceCubeMap::AssembleFaces(apkFaces);
    ASSERT_TRUE(spCube);
    // Face 4 comes after the oversized face 3, so copying the full 8 by 8 image into a 4 by 4 slot
    // would spill over this first byte, which must still be 64.
    EXPECT_EQ(spCube->LevelPixels(0, 4)[0], 4 * 16);
    apkFaces[3] = nullptr;
    EXPECT_EQ(NiSourceCubeMap::AssembleFaces(apkFaces), nullptr);
}

// An old cube map naming six face files (pixel data saved as scene files, which the built-in transcoder reads).
std::vector<std::uint8_t> OldCubeMapFile(const std::vector<std::string>& kFaces)
{
    const std::uint32_t v = 0x0A020000;
    SceneBytes kBody = SceneBody(v);
    WriteNamedPart(kBody, v);
    kBody.U8(1);
    for (const std::string& kFace : kFaces)
        kBody.Text(kFace.c_str());
    // Six null links mean that no pixel data is embedded, so the loader has to read the named face
    // files.
    for (int i = 0; i < 6; i++)
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    kBody.U32(NiTexture::PL_DEFAULT);
    kBody.U32(NiTexture::MM_DEFAULT);
    kBody.U32(NiTexture::AF_DEFAULT);
    kBody.U8(1);
    return BuildSceneFile(v, {{"NiSourceCubeMap", kBody.m_kBytes}}, {}, {0});
}

TEST_F(NiSourceTextureTest, AnOldCubeMapWithAMissingFaceFileLoadsWithoutPixels)
{
    std::vector<std::string> kFaces;
    for (int i = 0; i < 6; i++)
    {
        const std::string kFace = m_kFolder.PathOf("face" + std::to_string(i) + ".nif");
        NiRefPtr<NiPixelData> spPixels = MakeTestPixels(4, static_cast<std::uint8_t>(i));
        NiObjectStream kOut;
        kOut.InsertTopObject(spPixels);
        ASSERT_TRUE(kOut.Save(kFace.c_str()));
        kFaces.push_back(kFace);
    }
    {
        // The renderer must exist before the load for its call to be counted. It lives only in
        // this block, so the second load runs without one.
        NiRecordingRenderer kRenderer;
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject = LoadBytes(kStream, OldCubeMapFile(kFaces));
        auto* pkCube = NiCastTo<NiSourceCubeMap>(spObject.Get());
        ASSERT_NE(pkCube, nullptr);
        ASSERT_NE(pkCube->GetSourcePixelData(), nullptr);
        EXPECT_EQ(pkCube->GetSourcePixelData()->GetFaces(), 6u);
        EXPECT_EQ(pkCube->GetSourcePixelData()->LevelPixels(0, 5)[0], 5);
        EXPECT_EQ(kRenderer.CountCalls("CreateSourceCubeMapRendererData"), 1u);
    }

    // One absent face is enough to leave the cube map without any pixels, though the load itself
    // succeeds and the object can still list its viewer text.
    std::filesystem::remove(kFaces[2]);
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject = LoadBytes(kStream, OldCubeMapFile(kFaces));
    auto* pkCube = NiCastTo<NiSourceCubeMap>(spObject.Get());
    ASSERT_NE(pkCube, nullptr);
    EXPECT_EQ(pkCube->GetSourcePixelData(), nullptr);
    EXPECT_TRUE(HasViewerLine(pkCube, "--- NiSourceCubeMap ---"));
}

TEST_F(NiSourceTextureTest, RenderedTexturesNeedARendererThatHoldsTheirSize)
{
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, nullptr), nullptr);
    NiRecordingRenderer kRenderer;
    NiRefPtr<NiRenderedTexture> spTexture = NiRenderedTexture::Create(64, 32, &kRenderer, NiTexture::FormatPrefs(), 7);
    ASSERT_TRUE(spTexture);
    EXPECT_EQ(spTexture->GetWidth(), 64u);
    EXPECT_EQ(spTexture->GetHeight(), 32u);
    EXPECT_EQ(spTexture->GetRendererHint(), 7u);
    EXPECT_EQ(kRenderer.CountCalls("CreateRenderedTextureRendererData"), 1u);

    EXPECT_EQ(NiRenderedTexture::Create(100, 64, &kRenderer), nullptr);
    EXPECT_EQ(NiRenderedTexture::Create(0, 64, &kRenderer), nullptr);
    // Either flag alone is enough to allow a width of 100. SetAnswer replaces the previous answer,
    // so each pass tests one flag.
    for (std::uint32_t uiFlag : {NiRenderer::CAPS_NONPOW2_TEXT, NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT})
    {
        kRenderer.SetAnswer("GetFlags", uiFlag);
        NiRefPtr<NiRenderedTexture> spOdd = NiRenderedTexture::Create(100, 64, &kRenderer);
        ASSERT_TRUE(spOdd);
        EXPECT_EQ(spOdd->GetWidth(), 100u);
    }
    // A size of 64 by 64 passes the size check, so a null result here comes from the renderer's
    // refusal.
    kRenderer.SetAnswer("CreateRenderedTextureRendererData", false);
    EXPECT_EQ(NiRenderedTexture::Create(64, 64, &kRenderer), nullptr);
}
} // namespace
