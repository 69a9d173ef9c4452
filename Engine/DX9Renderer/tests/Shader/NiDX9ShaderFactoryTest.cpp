// The shader factory on a renderer of the recording device: retrieval through the libraries, the "%s%d" keys,
// library removal, renderer binding, and the program factory: creator registry, directories, file resolution
// and the program maps.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "NiD3DPixelShader.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiD3DShaderInterface.h"
#include "NiD3DShaderProgramCreatorObj.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DVertexShader.h"
#include "NiDX9ShaderFactory.h"
#include "NiFakeShaderLibrary.h"
#include "NiRecordingShader.h"

namespace
{
// A Direct3D shader with a name, an implementation and, optionally, a library it holds.
class NamedD3DShader : public NiD3DShaderInterface
{
public:
    // A non-null pkHeld is kept by a counted reference, so the library has an owner besides the
    // factory for as long as the shader lives.
    NamedD3DShader(const char* pcName, std::uint32_t uiImplementation, NiShaderLibraryBase* pkHeld = nullptr)
        : m_spHeld(pkHeld)
    {
        m_kName = pcName;
        m_uiImplementation = uiImplementation;
    }
    NiShaderLibraryBasePtr m_spHeld;
};

// Gives each test its own factory, with no renderer set, and routes the factory's messages into
// Errors(), so tests can compare exact texts.
class NiDX9ShaderFactoryTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        NiD3DShaderCoreFixture::SetUp();
        m_spFactory = new NiDX9ShaderFactory;
        m_spFactory->SetErrorCallback(&NiDX9ShaderFactoryTest::Collect);
        // Messages left from the base set-up would break the exact comparisons.
        Errors().clear();
    }
    void TearDown() override
    {
        // The factory may have been pointed at the fixture's renderer, so it is released before
        // the base class tears down.
        m_spFactory = nullptr;
        NiD3DShaderCoreFixture::TearDown();
    }
    // Static because the factory takes a plain function pointer; it keeps the text and ignores the
    // other two arguments.
    static std::uint32_t Collect(const char* pcMessage, std::uint32_t, bool)
    {
        Errors().push_back(pcMessage);
        return 0;
    }

    NiRefPtr<NiDX9ShaderFactory> m_spFactory;
};

TEST_F(NiDX9ShaderFactoryTest, RetrievalAsksTheLibrariesOnceAndFilesUnderTheRequestedImplementation)
{
    NiFakeShaderLibraryPtr spLibrary = new NiFakeShaderLibrary("Lib");
    NiRefPtr<NamedD3DShader> spShader = new NamedD3DShader("Water", 2);
    spLibrary->AddShader(spShader);
    m_spFactory->RegisterLibrary(spLibrary);

    // Without a renderer no library is asked.
    EXPECT_EQ(m_spFactory->RetrieveShader("Water", 2, true), nullptr);
    // Without a renderer the request fails silently, even though reporting was asked for.
    EXPECT_EQ(spLibrary->GetShaderCalls(), 0u);
    EXPECT_TRUE(Errors().empty());

    m_spFactory->SetRenderer(m_spRenderer);
    EXPECT_EQ(m_spFactory->RetrieveShader("Water", 2, true), spShader);
    EXPECT_EQ(m_spFactory->RetrieveShader("Water", 2, true), spShader);
    // The second retrieval was answered from the factory's map, so the library was asked just
    // once.
    EXPECT_EQ(spLibrary->GetShaderCalls(), 1u);
    EXPECT_EQ(spLibrary->GetLastRenderer(), m_spRenderer);
    EXPECT_EQ(spShader->GetD3DRenderer(), m_spRenderer);
    EXPECT_EQ(m_spFactory->FindShader("Water", 2), spShader);

    // (name, -1) is filed under -1; the real implementation was filed separately.
    EXPECT_EQ(m_spFactory->RetrieveShader("Water", NiShader::ANY_IMPLEMENTATION, false), spShader);
    // The key is name plus number, so "Water-1" misses although "Water2" is filed, and the library
    // is asked again.
    EXPECT_EQ(spLibrary->GetShaderCalls(), 2u);
    EXPECT_EQ(m_spFactory->FindShader("Water", NiShader::ANY_IMPLEMENTATION), spShader);
    // One shader under two keys, "Water2" and "Water-1".
    EXPECT_EQ(m_spFactory->GetShaderCount(), 2u);

    // Misses: reported only when asked, and a missing name always.
    EXPECT_EQ(m_spFactory->RetrieveShader("Sky", 0, true), nullptr);
    EXPECT_EQ(m_spFactory->RetrieveShader("", 0, false), nullptr);
    // The Sky miss was reported because its last argument was true; the empty name was reported
    // although its argument was false.
    const std::vector<std::string> kExpected = {"Failed to find shader Sky, Implementation 0\n",
                                                "Attempting to RetrieveShader w/out a valid name!\n"};
    EXPECT_EQ(Errors(), kExpected);

    // The shader leaves the map when destroyed.
    m_spFactory->RemoveAllShaders();
    EXPECT_EQ(m_spFactory->GetShaderCount(), 0u);
    // A depth of 0 shows that the calls above, including those that returned null, released the
    // factory's lock.
    EXPECT_EQ(m_spFactory->GetLock().GetLockDepth(), 0u);
}

TEST_F(NiDX9ShaderFactoryTest, LibraryHeldByAShaderStaysAndRenderersReachEveryLibrary)
{
    NiFakeShaderLibraryPtr spFree = new NiFakeShaderLibrary("Free");
    NiFakeShaderLibraryPtr spHeld = new NiFakeShaderLibrary("Held");
    m_spFactory->RegisterLibrary(spFree);
    m_spFactory->RegisterLibrary(spHeld);
    NiRefPtr<NamedD3DShader> spShader = new NamedD3DShader("S", 0, spHeld);
    NiShaderLibraryBase* pkFree = spFree;
    // The test's own references must go before unregistering. After this only the factory is known
    // to hold "Free", while "Held" is also referenced by spShader; that difference decides which
    // library is removed.
    spFree = nullptr;
    spHeld = nullptr;

    m_spFactory->UnregisterLibrary("Free");
    m_spFactory->UnregisterLibrary("Held");
    EXPECT_EQ(m_spFactory->FindLibrary("Free"), nullptr);
    EXPECT_NE(m_spFactory->FindLibrary("Held"), nullptr);
    // Unregistering "Held" left it in place because the shader still refers to it.
    EXPECT_EQ(m_spFactory->GetLibraryCount(), 1u);
    (void)pkFree;

    EXPECT_TRUE(m_spFactory->IsValidShader(spShader) == false);
    // The same shader turns from invalid to valid through this flag alone.
    spShader->SetDefaultImplementation(true);
    EXPECT_TRUE(m_spFactory->IsValidShader(spShader));
    NiRefPtr<NiRecordingShader> spPlain = new NiRecordingShader("P", 0);
    EXPECT_FALSE(m_spFactory->IsValidShader(spPlain));

    // Direct3D version tokens carry 0xFFFF for pixel or 0xFFFE for vertex shaders in the high
    // word, then the major version in the next byte and the minor in the lowest: 2.0 gives 0x0200,
    // and 0x0201 reads back as major 2, minor 1.
    EXPECT_EQ(m_spFactory->CreatePixelShaderVersion(2, 0), 0xFFFF0200u);
    EXPECT_EQ(m_spFactory->CreateVertexShaderVersion(3, 0), 0xFFFE0300u);
    EXPECT_EQ(m_spFactory->GetMajorPixelShaderVersion(0xFFFF0201u), 2u);
    EXPECT_EQ(m_spFactory->GetMinorVertexShaderVersion(0xFFFE0201u), 1u);
    EXPECT_STREQ(m_spFactory->GetPlatformName(), "DX9");
}

class NiD3DShaderProgramFactoryTest : public NiD3DShaderCoreFixture
{
protected:
    void TearDown() override
    {
        // The registry is reached through static calls and outlives a test, while m_kObj dies with
        // the fixture. It has to be taken out here, or the registry would keep a pointer to a
        // destroyed object.
        NiD3DShaderProgramFactory::UnregisterProgramCreator(&m_kObj);
        NiD3DShaderProgramFactory::DestroyCreatorRegistry();
        NiD3DShaderCoreFixture::TearDown();
    }
    NiD3DShaderProgramCreatorObj m_kObj;
};

TEST_F(NiD3DShaderProgramFactoryTest, CreatorsAreFiledByLowerCaseExtension)
{
    EXPECT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("HLSL", &m_kObj));
    // An extension containing a dot is refused, as is a null one.
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterProgramCreator("a.b", &m_kObj));
    EXPECT_FALSE(NiD3DShaderProgramFactory::RegisterProgramCreator(nullptr, &m_kObj));
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("dir\\prog.hlsl"), &m_kObj);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("PROG.HlSl"), &m_kObj);
    // A name without a dot is itself taken as the extension.
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("hlsl"), &m_kObj);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("prog.vso"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator(""), nullptr);
    // Removal goes by creator object, not by extension.
    NiD3DShaderProgramFactory::UnregisterProgramCreator(&m_kObj);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindProgramCreator("prog.hlsl"), nullptr);
}

TEST_F(NiD3DShaderProgramFactoryTest, DirectoriesAreNormalisedAndSearchedLastAddedFirst)
{
    ASSERT_NE(NiD3DShaderProgramFactory::GetInstance(), nullptr);
    NiD3DShaderProgramFactory::AddProgramDirectory("Shaders/Programs");
    // The same directory once separators and case are evened out, so it is not added twice; the
    // empty name is ignored too, which leaves a count of 1.
    NiD3DShaderProgramFactory::AddProgramDirectory("shaders\\PROGRAMS");
    NiD3DShaderProgramFactory::AddProgramDirectory("");
    EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance()->GetProgramDirectoryCount(), 1u);
    NiD3DShaderProgramFactory::AddProgramDirectory("Other/");
    // Holds the place in the list between calls; GetFirstProgramDirectory sets it and
    // GetNextProgramDirectory moves it on.
    void* pvPosition = nullptr;
    EXPECT_STREQ(NiD3DShaderProgramFactory::GetFirstProgramDirectory(pvPosition), "Other\\");
    // Slashes become backslashes, but the spelling of the first addition is kept; case is ignored
    // only when comparing. A trailing separator stays, as in "Other\\".
    EXPECT_STREQ(NiD3DShaderProgramFactory::GetNextProgramDirectory(pvPosition), "Shaders\\Programs");
    EXPECT_EQ(NiD3DShaderProgramFactory::GetNextProgramDirectory(pvPosition), nullptr);
    NiD3DShaderProgramFactory::RemoveProgramDirectory("SHADERS/programs");
    EXPECT_EQ(NiD3DShaderProgramFactory::GetInstance()->GetProgramDirectoryCount(), 1u);
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
    EXPECT_EQ(NiD3DShaderProgramFactory::GetFirstProgramDirectory(pvPosition), nullptr);
}

TEST_F(NiD3DShaderProgramFactoryTest, ResolutionUsesAnExistingFileElseTheDirectories)
{
    const std::vector<DWORD> kCode = ProgramCode(false);
    // The size is in bytes, four per DWORD.
    const std::string kPath = WriteFile("resolve.vso", kCode.data(), kCode.size() * 4);
    const std::string kFolder = std::filesystem::path(kPath).parent_path().string();
    const std::string kBare = std::filesystem::path(kPath).filename().string();
    char acBuffer[260];

    // An existing file is used unchanged whatever the directories hold.
    NiD3DShaderProgramFactory::AddProgramDirectory("/nonexistent");
    ASSERT_TRUE(NiD3DShaderProgramFactory::ResolveProgramFile(kPath.c_str(), acBuffer, sizeof(acBuffer)));
    EXPECT_EQ(std::string(acBuffer), kPath);
    EXPECT_TRUE(Errors().empty());

    // Not found in one directory (reported), found in the next.
    NiD3DShaderProgramFactory::AddProgramDirectory(kFolder.c_str());
    // The search starts with the last directory added. Removing and adding this one again puts it
    // ahead of kFolder, so the lookup fails there first and then succeeds in kFolder.
    NiD3DShaderProgramFactory::RemoveProgramDirectory("/nonexistent");
    NiD3DShaderProgramFactory::AddProgramDirectory("/nonexistent");
    // The requested path does not exist as given; only its file name is joined to each program
    // directory.
    const std::string kRequest = "C:\\elsewhere\\" + kBare;
    ASSERT_TRUE(NiD3DShaderProgramFactory::ResolveProgramFile(kRequest.c_str(), acBuffer, sizeof(acBuffer)));
    // The result is built with backslashes throughout, so the expected path is converted as well.
    std::string kExpected = kFolder + "\\" + kBare;
    std::replace(kExpected.begin(), kExpected.end(), '/', '\\');
    EXPECT_EQ(std::string(acBuffer), kExpected);
    ASSERT_EQ(Errors().size(), 1u);
    // The message names the full request, not the bare file name, and the directory in its
    // normalised form.
    EXPECT_EQ(Errors()[0], "Shader program file not found " + kRequest + " in directory \\nonexistent\n");

    // A buffer too small for the path: not found.
    char acSmall[8];
    // The file name "resolve.vso" alone is longer than the 8 bytes offered.
    EXPECT_FALSE(NiD3DShaderProgramFactory::ResolveProgramFile(kRequest.c_str(), acSmall, sizeof(acSmall)));
    // A path longer than the candidate buffer is never looked for.
    const std::string kLong(400, 'x');
    // The name has 404 characters, more than acBuffer could take.
    EXPECT_FALSE(NiD3DShaderProgramFactory::ResolveProgramFile((kLong + ".vso").c_str(), acBuffer, sizeof(acBuffer)));
}

TEST_F(NiD3DShaderProgramFactoryTest, ProgramsAreMadeOnceByNameAndLeaveTheMapWhenDestroyed)
{
    ASSERT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("vso", &m_kObj));
    // One creator object may serve several extensions.
    ASSERT_TRUE(NiD3DShaderProgramFactory::RegisterProgramCreator("pso", &m_kObj));
    const std::vector<DWORD> kCode = ProgramCode(false);
    const std::string kA = WriteFile("a.vso", kCode.data(), kCode.size() * 4);
    const std::string kB = WriteFile("b.vso", kCode.data(), kCode.size() * 4);

    NiD3DVertexShaderPtr spFirst = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(kA.c_str(), "Shared", nullptr,
                                                                                         nullptr, nullptr, 0, false, 0);
    ASSERT_NE(spFirst, nullptr);
    // Asks for a different file under a name already in use: the name decides, so the first
    // program comes back and the device creates no second shader. The raw pointer adds no
    // reference, which leaves spFirst as the test's only one.
    NiD3DVertexShader* pkSecond = NiD3DShaderProgramFactory::CreateVertexShaderFromFile(kB.c_str(), "Shared", nullptr,
                                                                                        nullptr, nullptr, 0, false, 0);
    EXPECT_EQ(pkSecond, spFirst);
    EXPECT_EQ(Count("CreateVertexShader"), 1u);

    // No creator for the extension: null.
    EXPECT_EQ(NiD3DShaderProgramFactory::CreateVertexShaderFromFile("x.unknown", "Other", nullptr, nullptr, nullptr, 0,
                                                                    false, 0),
              nullptr);
    const std::vector<DWORD> kPixel = ProgramCode(true);
    // Vertex and pixel programs have separate maps, so "Shared" can be used again here. The code
    // comes from memory, and the file name supplies the extension that selects the creator.
    NiD3DPixelShaderPtr spPixel = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
        kPixel.data(), std::uint32_t(kPixel.size() * 4), "p.pso", "Shared", nullptr, nullptr, 0);
    ASSERT_NE(spPixel, nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Shared"), spPixel);

    // Destroyed programs take themselves out; after a loss the creator remakes the object.
    spPixel->DestroyRendererData();
    EXPECT_TRUE(NiD3DShaderProgramFactory::RecreatePixelShader(spPixel));
    EXPECT_NE(spPixel->GetShaderHandle(), nullptr);
    // These are the test's last references. The lookups then return null, which shows that the
    // maps do not keep programs alive.
    spFirst = nullptr;
    spPixel = nullptr;
    EXPECT_EQ(NiD3DShaderProgramFactory::FindVertexShader("Shared"), nullptr);
    EXPECT_EQ(NiD3DShaderProgramFactory::FindPixelShader("Shared"), nullptr);
}
} // namespace
