// The binary shader library over temporary folders: which files it finds, which it loads, which names win, what
// it writes to the shader debug log.
#include "NSBShaderLib.h"
#include "NSBFileList.h"
#include "NSBRegistryTest.h"
#include "NiBinaryShader.h"
#include "NiShaderDebugLog.h"
#include "NiShaderLibraryDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
std::vector<std::string>& LogLines()
{
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

class NSBShaderLibTest : public NSBRegistryTest
{
protected:
    void SetUp() override
    {
        NSBRegistryTest::SetUp();
        char acTemplate[] = "/tmp/nsblibXXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_kRoot = acTemplate;
        LogLines().clear();
        m_pfnOldSink = NiSetShaderDebugLogSink([](const char* pcText) { LogLines().emplace_back(pcText); });
    }
    void TearDown() override
    {
        NiSetShaderDebugLogSink(m_pfnOldSink);
        std::error_code kError;
        fs::remove_all(m_kRoot, kError);
        NSBRegistryTest::TearDown();
    }

    // A binary shader file holding one shader named pcStored, with one implementation, at the relative path.
    void WriteShader(const std::string& kRelative, const char* pcStored, std::uint32_t uiPS = 0xFFFF0101u)
    {
        fs::create_directories((m_kRoot / kRelative).parent_path());
        NSBShaderPtr spShader = new NSBShader;
        spShader->SetName(pcStored);
        NSBImplementation* pkImpl = spShader->GetOrCreateImplementation("Default", true, 0);
        pkImpl->GetRequirements()->m_uiPSVersion = uiPS;
        spShader->AddRequirements(*pkImpl->GetRequirements());
        ASSERT_TRUE(spShader->Save((m_kRoot / kRelative).c_str(), false));
    }
    // Folders as the library spells the paths it logs, with '\\' separators.
    std::string Folder(const std::string& kSub = "") const
    {
        std::string kPath = m_kRoot.string() + (kSub.empty() ? "" : "/" + kSub) + "/";
        std::replace(kPath.begin(), kPath.end(), '/', '\\');
        return kPath;
    }

    static bool Logged(const std::string& kText)
    {
        return std::find(LogLines().begin(), LogLines().end(), kText) != LogLines().end();
    }

    fs::path m_kRoot;
    NiShaderDebugLogSink m_pfnOldSink = nullptr;
};

std::vector<std::string> NamesOf(const NSBShaderLib& kLibrary, std::initializer_list<const char*> kNames)
{
    std::vector<std::string> kFound;
    for (const char* pcName : kNames)
        if (NSBShader* pkShader = kLibrary.GetNSBShader(pcName))
            kFound.emplace_back(pkShader->GetName());
    return kFound;
}
TEST_F(NSBShaderLibTest, FindsTheExtensionInAnyCaseAndSubFoldersOnlyWhenRecursing)
{
    WriteShader("Upper.NSB", "Upper");
    WriteShader("lower.nsb", "lower");
    WriteShader("notes.nsb.bak", "Backup");
    WriteShader("sub/Deep.NSB", "Deep");

    NSBFileList kFlat;
    EXPECT_EQ(kFlat.FindFiles(Folder().c_str(), ".NSB", false), 2u);
    NSBFileList kDeep;
    EXPECT_EQ(kDeep.FindFiles(m_kRoot.c_str(), ".NSB", true), 3u); // the separator is added when missing
    EXPECT_TRUE(Logged("    Recurse directory " + Folder("sub") + "\n"));
    EXPECT_EQ(NSBFileList().FindFiles("", ".NSB", true), 0u);
    EXPECT_EQ(NSBFileList().FindFiles(Folder().c_str(), "", true), 0u);

    NiRefPtr<NSBShaderLib> spFlat = NSBShaderLib::Create(1, std::vector<const char*>{Folder().c_str()}.data(), false);
    ASSERT_TRUE(spFlat);
    EXPECT_EQ(spFlat->GetShaderCount(), 2u);
    EXPECT_EQ(spFlat->GetNSBShader("Deep"), nullptr);
    const std::string kFolder = Folder();
    const char* apcFolders[] = {kFolder.c_str()};
    NiRefPtr<NSBShaderLib> spDeep = NSBShaderLib::Create(1, apcFolders, true);
    ASSERT_TRUE(spDeep);
    EXPECT_EQ(spDeep->GetShaderCount(), 3u);
    EXPECT_STREQ(spDeep->GetName(), "NSBShaderLib");
    // The library description spans its shaders' versions.
    ASSERT_NE(spDeep->GetLibraryDescription(), nullptr);
    EXPECT_EQ(spDeep->GetLibraryDescription()->GetMaxPixelShaderVersion(), 0xFFFF0101u);
}

TEST_F(NSBShaderLibTest, FirstOfEqualNamesIsKeptAndLaterOnesAreRefusedOrSkipped)
{
    // Two files whose stored names are equal: the second is read and refused by the insertion (and released).
    WriteShader("a/One.NSB", "Water");
    WriteShader("a/Two.NSB", "Water", 0xFFFF0200u);
    // A file named like a shader already loaded is skipped before it is read.
    WriteShader("b/Water.NSB", "Other");
    // The first folder's shader hides the later one.
    WriteShader("c/Sky.NSB", "Sky");
    WriteShader("d/Sky.NSB", "Sky", 0xFFFF0200u);

    const std::string kA = Folder("a"), kB = Folder("b"), kC = Folder("c"), kD = Folder("d");
    const char* apcFolders[] = {kA.c_str(), kB.c_str(), kC.c_str(), kD.c_str()};
    NiRefPtr<NSBShaderLib> spLibrary = NSBShaderLib::Create(4, apcFolders, false);
    ASSERT_TRUE(spLibrary);
    EXPECT_EQ(spLibrary->GetShaderCount(), 2u);
    ASSERT_NE(spLibrary->GetNSBShader("Water"), nullptr);
    EXPECT_EQ(spLibrary->GetNSBShader("Water")->GetMaxPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(spLibrary->GetNSBShader("Sky")->GetMaxPixelShaderVersion(), 0xFFFF0101u);
    EXPECT_EQ(spLibrary->GetNSBShader("Other"), nullptr);
    EXPECT_TRUE(Logged("Shader Water already in list??\n"));
    EXPECT_TRUE(Logged("Water (" + kB + "Water.NSB) already loaded?\n"));
    EXPECT_TRUE(Logged("Sky (" + kD + "Sky.NSB) already loaded?\n"));
    // Names are compared with their case.
    EXPECT_EQ(spLibrary->GetNSBShader("water"), nullptr);
    EXPECT_EQ(NamesOf(*spLibrary, {"Water", "water", "Sky", "SKY"}), (std::vector<std::string>{"Water", "Sky"}));
}

TEST_F(NSBShaderLibTest, NoLoadedFileMeansNoLibrary)
{
    fs::create_directories(m_kRoot / "bad");
    std::ofstream(m_kRoot / "bad" / "Broken.NSB", std::ios::binary) << "not a shader";
    const std::string kBad = Folder("bad"), kMissing = Folder("missing");
    const char* apcFolders[] = {kMissing.c_str(), kBad.c_str()};

    NiShaderLibraryBase* pkLibrary = reinterpret_cast<NiShaderLibraryBase*>(this);
    EXPECT_FALSE(NSBShaderLib::CreateEntry(nullptr, 2, apcFolders, true, &pkLibrary));
    EXPECT_EQ(pkLibrary, nullptr);
    EXPECT_TRUE(Logged("Failed to load " + kBad + "Broken.NSB\n"));
    EXPECT_TRUE(Logged("LoadNSBShaders failed on " + kBad + "\n"));
    // A missing folder is not a failure of its own.
    EXPECT_FALSE(Logged("LoadNSBShaders failed on " + kMissing + "\n"));

    // With one good file beside the broken one the library exists and the folder counts as loaded.
    WriteShader("bad/Good.NSB", "Good");
    LogLines().clear();
    ASSERT_TRUE(NSBShaderLib::CreateEntry(nullptr, 2, apcFolders, true, &pkLibrary));
    NiRefPtr<NiShaderLibraryBase> spLibrary = pkLibrary;
    EXPECT_FALSE(Logged("LoadNSBShaders failed on " + kBad + "\n"));
}
} // namespace
