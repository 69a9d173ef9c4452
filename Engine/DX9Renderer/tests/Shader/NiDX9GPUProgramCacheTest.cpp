// The Direct3D 9 program cache on the recording device: generation through the HLSL creator, the resources a
// program keeps, and cache files written by Save and then edited byte-wise (version, target, stamps,
// duplicates, sizes beyond the file).
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "NiD3DHLSLVertexShader.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DShaderProgramCreatorHLSL.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiDX9GPUProgramCache.h"
#include "NiMaterialResource.h"

namespace
{
// Uses g_World and g_Tint and nothing else, which decides the uniforms that survive generation in
// SavedFile.
const char* const s_pcVertexSource = "float4x4 g_World;\n"
                                     "float4 g_Tint;\n"
                                     "struct VS_OUT { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                                     "VS_OUT Main(float4 Pos : POSITION) {\n"
                                     "  VS_OUT o; o.Pos = mul(Pos, g_World); o.Color = g_Tint; return o; }\n";

// Registers an HLSL creator and gives every test a cache folder of its own. SavedFile makes a
// valid file; the other helpers read, change and rewrite its bytes so that a new cache can be
// tried on the result.
class NiDX9GPUProgramCacheTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        NiD3DShaderCoreFixture::SetUp();
        NiD3DShaderProgramFactory::RegisterProgramCreator("hlsl", &m_kHLSL);
        // The cache makes its folder itself.
        m_kFolder = m_kScratchRoot.Path("cache");
    }
    void TearDown() override
    {
        // The registry was given the address of a fixture member, so the creator must be taken out
        // before the fixture is destroyed.
        NiD3DShaderProgramFactory::UnregisterProgramCreator(&m_kHLSL);
        NiD3DShaderProgramFactory::DestroyCreatorRegistry();
        NiD3DShaderCoreFixture::TearDown();
    }

    // The last argument makes the cache load its file on construction, so IsLoaded can be asked at
    // once. The pixel shader caches further down pass false there.
    NiDX9GPUProgramCachePtr MakeCache(std::uint32_t uiStamp = 7, const char* pcTarget = "vs_3_0", bool bLocked = false)
    {
        return new NiDX9GPUProgramCache(uiStamp, m_kFolder.c_str(), 0, pcTarget, "Mat", false, false, bLocked, true);
    }
    // The type is float4 even for g_World, a float4x4 in the source, so the tests rely on the
    // variable name alone. The extra value 3 is there to be checked after loading.
    static NiRefPtr<NiMaterialResource> Uniform(const char* pcVariable)
    {
        NiRefPtr<NiMaterialResource> spResource = new NiMaterialResource;
        spResource->SetType(NiInternedString("float4"));
        spResource->SetVariable(NiInternedString(pcVariable));
        spResource->SetSource(NiMaterialResource::SOURCE_PREDEFINED);
        spResource->SetExtra(3);
        return spResource;
    }
    // Generates programs "A" and "B" and saves the file; answers its bytes.
    std::vector<char> SavedFile(std::uint32_t uiStamp = 7)
    {
        NiDX9GPUProgramCachePtr spCache = MakeCache(uiStamp);
        for (const char* pcName : {"A", "B"})
        {
            // Each program needs its own set because GenerateProgram changes it: three uniforms go
            // in, and g_Missing, which the shader does not use, is taken out.
            NiTObjectSet<NiMaterialResource> kUniforms;
            kUniforms.Add(Uniform("g_Tint"));
            kUniforms.Add(Uniform("g_Missing"));
            kUniforms.Add(Uniform("g_World"));
            EXPECT_NE(spCache->GenerateProgram(pcName, s_pcVertexSource, kUniforms), nullptr) << pcName;
            EXPECT_EQ(kUniforms.GetSize(), 2u);
        }
        EXPECT_TRUE(spCache->Save());
        return ReadFile(spCache->GetFilePath());
    }
    static std::vector<char> ReadFile(const std::string& kPath)
    {
        std::ifstream kIn(kPath, std::ios::binary);
        // Reads up to the end of the file; a file that cannot be opened gives an empty vector.
        return std::vector<char>(std::istreambuf_iterator<char>(kIn), {});
    }
    static void WriteFileBytes(const std::string& kPath, const std::vector<char>& kBytes)
    {
        // Truncating matters for the shortened files, which would otherwise keep the tail of the
        // previous content.
        std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
        kOut.write(kBytes.data(), std::streamsize(kBytes.size()));
    }
    static std::uint32_t Word(const std::vector<char>& kBytes, size_t stOffset)
    {
        std::uint32_t uiValue = 0;
        // Copied byte by byte because the offsets are not aligned; the version, for instance,
        // starts at 25.
        std::memcpy(&uiValue, kBytes.data() + stOffset, 4);
        return uiValue;
    }
    // Offset of the first entry: header, mark, version and the three strings.
    static size_t FirstEntry(const std::vector<char>& kBytes)
    {
        // The header text is 23 characters plus its terminator, then one mark byte and the 4-byte
        // version. The first string count is therefore at offset 29, and each string is a count
        // followed by its characters.
        size_t st = 24 + 1 + 4;
        for (int i = 0; i < 3; ++i)
            st += 4 + Word(kBytes, st);
        return st;
    }
    // Must give the same name that the cache forms for itself, or the edits would go to a file
    // that no cache opens.
    std::string PathOf(const char* pcTarget) const { return m_kFolder + "/Mat_" + pcTarget + "_DX9.cache"; }

    NiD3DShaderProgramCreatorHLSL m_kHLSL;
    TestFolder m_kScratchRoot;
    std::string m_kFolder;
};

TEST_F(NiDX9GPUProgramCacheTest, GeneratedProgramsKeepTheirUsedResourcesAndLoadWithoutCompiling)
{
    const std::vector<char> kFile = SavedFile();
    ASSERT_GT(kFile.size(), 64u);
    // The string ends at the header's terminator, so the mark byte behind it is not compared.
    EXPECT_EQ(std::string(kFile.data()), "NiGPUProgram Cache File");
    EXPECT_EQ(Word(kFile, 25), 5u);

    NiDX9GPUProgramCachePtr spLoaded = MakeCache();
    EXPECT_TRUE(spLoaded->IsLoaded());
    EXPECT_EQ(spLoaded->GetEntryCount(), 2u);
    NiTObjectSet<NiMaterialResource> kUniforms;
    NiGPUProgram* pkProgram = spLoaded->FindProgram("A", kUniforms);
    ASSERT_NE(pkProgram, nullptr);
    // Zero compiles means that the program came from the code stored in the file.
    EXPECT_EQ(spLoaded->GetCompileCount(), 0u);
    ASSERT_EQ(kUniforms.GetSize(), 2u);
    // The stored resources keep the order in which they were added, with g_Missing gone from
    // between them.
    EXPECT_STREQ(kUniforms.GetAt(0)->GetVariable(), "g_Tint");
    EXPECT_STREQ(kUniforms.GetAt(1)->GetVariable(), "g_World");
    EXPECT_EQ(kUniforms.GetAt(1)->GetExtra(), 3u);
    // The entry stores a class name, and the loaded program has to come back as that class and not
    // just as a general shader program.
    auto* pkHLSL = NiCastTo<NiD3DHLSLVertexShader>(static_cast<NiD3DShaderProgram*>(pkProgram));
    ASSERT_NE(pkHLSL, nullptr);
    EXPECT_NE(pkHLSL->GetConstantTable(), nullptr);
    EXPECT_STREQ(pkHLSL->GetEntryPoint(), "Main");

    // A locked cache compiles nothing yet answers from its file.
    NiDX9GPUProgramCachePtr spLocked = MakeCache(7, "vs_3_0", true);
    NiTObjectSet<NiMaterialResource> kNone;
    EXPECT_EQ(spLocked->GenerateProgram("C", s_pcVertexSource, kNone), nullptr);
    EXPECT_EQ(spLocked->GetCompileCount(), 0u);
    EXPECT_NE(spLocked->FindProgram("B", kNone), nullptr);
}

TEST_F(NiDX9GPUProgramCacheTest, EditedFilesFollowTheReadingRules)
{
    const std::vector<char> kFile = SavedFile();
    const std::string kPath = PathOf("vs_3_0");

    // Version 4 fails and the file is rewritten as version 5.
    std::vector<char> kOld = kFile;
    // Changes the low byte of the little-endian version at offset 25, from 5 to 4.
    kOld[25] = 4;
    WriteFileBytes(kPath, kOld);
    EXPECT_FALSE(MakeCache()->IsLoaded());
    EXPECT_EQ(Word(ReadFile(kPath), 25), 5u);

    // A file for another target is refused.
    NiDX9GPUProgramCachePtr spPs20 =
        new NiDX9GPUProgramCache(7, m_kFolder.c_str(), 1, "ps_2_0", "Mat", false, false, false, false);
    // Saves an empty ps_2_0 cache and copies it under the file name of ps_2_a. The name then fits,
    // so only the target stored inside the file can cause the refusal.
    ASSERT_TRUE(spPs20->Save());
    std::filesystem::copy_file(PathOf("ps_2_0"), PathOf("ps_2_a"));
    NiDX9GPUProgramCachePtr spPs2a =
        new NiDX9GPUProgramCache(7, m_kFolder.c_str(), 1, "ps_2_a", "Mat", false, false, false, false);
    EXPECT_FALSE(spPs2a->Load());

    // A stale stamp on the first entry: dropped, and the file rewritten without it.
    std::vector<char> kStale = kFile;
    const size_t stFirst = FirstEntry(kFile);
    // An entry begins with its 4-byte stamp. The low byte goes from 7 to 9 while the cache still
    // expects 7.
    kStale[stFirst] = 9;
    WriteFileBytes(kPath, kStale);
    NiDX9GPUProgramCachePtr spStale = MakeCache();
    EXPECT_TRUE(spStale->IsLoaded());
    EXPECT_EQ(spStale->GetEntryCount(), 1u);
    EXPECT_LT(ReadFile(kPath).size(), kFile.size());

    // Of two entries with one name the first wins: rename the second entry to the first's name.
    std::vector<char> kDuplicate = kFile;
    // Skips the 4-byte stamp and the 4-byte name count to reach the first character of the name.
    const size_t stNameOfFirst = stFirst + 4 + 4;
    size_t stSecond = stFirst + 4;
    // Walks over the first entry field by field to find where the second begins, noting the
    // offsets of the code size and resource count for the cases below.
    stSecond += 4 + Word(kFile, stSecond); // name
    stSecond += 4 + Word(kFile, stSecond); // class
    const size_t stFirstCodeSize = stSecond;
    stSecond += 4 + Word(kFile, stSecond); // code
    const size_t stFirstResourceCount = stSecond;
    const std::uint32_t uiResources = Word(kFile, stSecond);
    stSecond += 4;
    // Each resource is five counted strings followed by 16 bytes of fixed size.
    for (std::uint32_t ui = 0; ui < uiResources; ++ui)
    {
        for (int i = 0; i < 5; ++i)
            stSecond += 4 + Word(kFile, stSecond);
        stSecond += 16;
    }
    ASSERT_LT(stSecond, kFile.size());
    const char cFirstName = kFile[stNameOfFirst];
    // The names "A" and "B" have one character each, so changing this one byte makes them equal
    // and no count has to be adjusted.
    kDuplicate[stSecond + 4 + 4] = cFirstName;
    WriteFileBytes(kPath, kDuplicate);
    NiDX9GPUProgramCachePtr spDuplicate = MakeCache();
    EXPECT_TRUE(spDuplicate->IsLoaded());
    EXPECT_EQ(spDuplicate->GetEntryCount(), 1u);

    // Sizes beyond the bytes left or the reader's buffers fail the load.
    struct Case
    {
        size_t stOffset;
        std::uint32_t uiValue;
        const char* pcWhat;
    };
    // Each case overwrites a single count and leaves the rest of the file valid, so that count
    // alone can make the load fail. Offset 29 is the count of the first string, right after the
    // version.
    const Case akCases[] = {
        {stFirst + 4, 513, "name longer than its buffer"},
        {stFirst + 4, 0x7FFFFFFF, "name beyond the file"},
        {29, 100000, "platform beyond its buffer"},
        {stFirstResourceCount, 2000, "resource count above its ceiling"},
        {stFirstCodeSize, 0x7FFFFFFF, "code beyond the file"},
    };
    for (const Case& kCase : akCases)
    {
        // Starts from the intact file each time, so the changes do not add up.
        std::vector<char> kBad = kFile;
        std::memcpy(kBad.data() + kCase.stOffset, &kCase.uiValue, 4);
        WriteFileBytes(kPath, kBad);
        EXPECT_FALSE(MakeCache()->IsLoaded()) << kCase.pcWhat;
    }
    // Cut inside the code of the second entry.
    WriteFileBytes(kPath, std::vector<char>(kFile.begin(), kFile.end() - 40));
    NiDX9GPUProgramCachePtr spCut = MakeCache();
    EXPECT_FALSE(spCut->IsLoaded());
    // A load that breaks off keeps what it had read completely: the first entry stays although
    // IsLoaded is false.
    EXPECT_EQ(spCut->GetEntryCount(), 1u);
}

TEST_F(NiDX9GPUProgramCacheTest, TargetsListTheLowerProfilesOfTheirKind)
{
    const char* apcTargets[8] = {};
    // The name is matched without regard to case and returned in lower case, with the target
    // itself first. The next profile is ps_2_0, as ps_2_a is no lower version of ps_2_b.
    ASSERT_EQ(NiDX9GPUProgramCache::GetCompatibleTargets("PS_2_B", apcTargets), 6u);
    EXPECT_STREQ(apcTargets[0], "ps_2_b");
    EXPECT_STREQ(apcTargets[1], "ps_2_0");
    EXPECT_EQ(NiDX9GPUProgramCache::GetCompatibleTargets("vs_2_a", apcTargets), 3u);
    EXPECT_STREQ(apcTargets[2], "vs_1_1");
    EXPECT_EQ(NiDX9GPUProgramCache::GetCompatibleTargets("ps_3_0", apcTargets), 7u);
    EXPECT_STREQ(apcTargets[1], "ps_2_a");
    // An unknown kind of shader gives no targets, not even its own name.
    EXPECT_EQ(NiDX9GPUProgramCache::GetCompatibleTargets("gs_4_0", apcTargets), 0u);
}
} // namespace
