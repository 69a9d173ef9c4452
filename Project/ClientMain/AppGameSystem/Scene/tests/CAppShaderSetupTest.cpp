// The shader set-up on a test registry over temporary folders: the program folder, the parser over the library
// folder only, the binary library over the folder and its sub-folders (finding the parser's copies), the effect
// library step, and the three reports, on the debugger output and in the client's log.
#include "CAppShaderSetup.h"

#include "AppLog.h"
#include "NSBShaderLib.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiFakeShaderRegistry.h"
#include "TestFolder.h"
#include "Win32Detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
const char* const PARSER_TEXT = "NSF parser library failed to parse any shaders!";
const char* const BINARY_TEXT = "NSB shader library failed to load any shaders!";
const char* const EFFECT_TEXT = "FX shader library failed to load any shaders!";

std::vector<std::string>& DebugLines()
{
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

class CAppShaderSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DebugLines().clear();
        m_pfnOldHook = detail::SetOutputDebugStringHook([](const char* pcText) { DebugLines().emplace_back(pcText); });
        ASSERT_TRUE(NiD3DShaderProgramFactory::CreateProgramFactory());
        m_pkRegistry = new NiFakeShaderRegistry;
        m_pkRegistry->AddRef();
    }
    void TearDown() override
    {
        if (m_pkRegistry)
        {
            m_pkRegistry->UnregisterAllLibraries();
            m_pkRegistry->Release();
        }
        NiD3DShaderProgramFactory::DestroyProgramFactory();
        detail::SetOutputDebugStringHook(m_pfnOldHook);
    }

    std::uint32_t CountOf(const char* pcText) const
    {
        return std::uint32_t(std::count(DebugLines().begin(), DebugLines().end(), std::string(pcText)));
    }
    std::vector<std::string> ProgramFolders() const
    {
        std::vector<std::string> kFolders;
        void* pvPosition = nullptr;
        for (const char* pc = NiD3DShaderProgramFactory::GetFirstProgramDirectory(pvPosition); pc;
             pc = NiD3DShaderProgramFactory::GetNextProgramDirectory(pvPosition))
            kFolders.emplace_back(pc);
        return kFolders;
    }
    NSBShaderLib* BinaryLibrary() const
    {
        return static_cast<NSBShaderLib*>(m_pkRegistry->FindLibrary("NSBShaderLib"));
    }

    TestFolder m_kFolder;
    NiFakeShaderRegistry* m_pkRegistry = nullptr;
    detail::OutputDebugStringHook m_pfnOldHook = nullptr;
};
TEST_F(CAppShaderSetupTest, ParsedCopiesAreLoadedInTheSameStartUpAndSubFoldersOnlyByTheLibrary)
{
    m_kFolder.WriteFile("Shader/Water.nsf", "NSFSHADER Water { }");
    // Text in a sub-folder is not parsed; a binary file there is loaded.
    m_kFolder.WriteFile("Shader/Sub/Deep.nsf", "NSFSHADER Deep { }");
    m_kFolder.WriteFile("Shader/Sub/Sky.nsf", "NSFSHADER Sky { }");
    const std::string kSub = m_kFolder.ProgramPath("Shader/Sub") + "\\";
    ASSERT_EQ(CAppShaderSetup::RunTextParser(nullptr, nullptr, kSub.c_str(), false), 2u);
    m_kFolder.WriteFile("Shader/Sub/Deep.nsf", "NSFSHADER Deep2 { }");

    const std::string kPrograms = m_kFolder.ProgramPath("Shader/DX9") + "\\";
    const std::string kLibrary = m_kFolder.ProgramPath("Shader") + "\\";
    const char* apcPrograms[] = {kPrograms.c_str(), kPrograms.c_str(), ""};
    const char* apcLibraries[] = {kLibrary.c_str()};
    CAppShaderSetup kSetup;
    EXPECT_TRUE(kSetup.Initialize(apcPrograms, 3, apcLibraries, 1));

    // The program folder once; the empty text adds nothing.
    EXPECT_EQ(ProgramFolders(), std::vector<std::string>{kPrograms});
    // The parser ran over the folder itself (its copy is loaded), not the sub-folder (Deep2 was not written).
    EXPECT_TRUE(m_kFolder.Exists("Shader/Water.NSB"));
    EXPECT_FALSE(m_kFolder.Exists("Shader/Sub/Deep2.NSB"));
    ASSERT_NE(BinaryLibrary(), nullptr);
    EXPECT_NE(BinaryLibrary()->GetNSBShader("Water"), nullptr);
    EXPECT_NE(BinaryLibrary()->GetNSBShader("Sky"), nullptr);
    EXPECT_NE(BinaryLibrary()->GetNSBShader("Deep"), nullptr);
    EXPECT_EQ(BinaryLibrary()->GetNSBShader("Deep2"), nullptr);
    EXPECT_EQ(m_pkRegistry->GetLibraryCount(), 1u);
    // Only the effect library, which this build has not, is reported.
    EXPECT_EQ(CountOf(PARSER_TEXT), 0u);
    EXPECT_EQ(CountOf(BINARY_TEXT), 0u);
    EXPECT_EQ(CountOf(EFFECT_TEXT), 1u);
}

TEST_F(CAppShaderSetupTest, AFolderWithoutTextShadersIsReportedAndItsBinaryShadersStillLoad)
{
    m_kFolder.WriteFile("Shader/Sub/Sky.nsf", "NSFSHADER Sky { }");
    const std::string kSub = m_kFolder.ProgramPath("Shader/Sub") + "\\";
    ASSERT_EQ(CAppShaderSetup::RunTextParser(nullptr, nullptr, kSub.c_str(), false), 1u);

    const std::string kLibrary = m_kFolder.ProgramPath("Shader") + "\\";
    const char* apcLibraries[] = {kLibrary.c_str()};
    CAppShaderSetup kSetup;
    EXPECT_TRUE(kSetup.Initialize(nullptr, 0, apcLibraries, 1));
    EXPECT_EQ(CountOf(PARSER_TEXT), 1u);
    EXPECT_EQ(CountOf(BINARY_TEXT), 0u);
    ASSERT_NE(BinaryLibrary(), nullptr);
    EXPECT_NE(BinaryLibrary()->GetNSBShader("Sky"), nullptr);
}

TEST_F(CAppShaderSetupTest, EverythingFailingStillSucceedsAndIsReportedOnTheDebuggerAndInTheLog)
{
    const std::string kEmpty = m_kFolder.ProgramPath("Empty") + "\\";
    const std::string kMissing = m_kFolder.ProgramPath("Missing") + "\\";
    const char* apcLibraries[] = {kEmpty.c_str(), kMissing.c_str()};
    {
        CAppShaderSetup kSetup;
        EXPECT_TRUE(kSetup.Initialize(nullptr, 0, apcLibraries, 2));
    }
    EXPECT_EQ(CountOf(PARSER_TEXT), 2u);
    EXPECT_EQ(CountOf(BINARY_TEXT), 1u);
    EXPECT_EQ(CountOf(EFFECT_TEXT), 1u);
    EXPECT_EQ(m_pkRegistry->GetLibraryCount(), 0u);
    // The log is under the current folder.
    FlushLog();
    std::ifstream kLogFile("Logs/Log.txt", std::ios::binary);
    const std::string kLog((std::istreambuf_iterator<char>(kLogFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(kLog.find(BINARY_TEXT), std::string::npos);

    // Without a registry every call fails: the parser text once per folder and both library texts.
    m_pkRegistry->Release();
    m_pkRegistry = nullptr;
    DebugLines().clear();
    CAppShaderSetup kSetup;
    EXPECT_TRUE(kSetup.Initialize(nullptr, 0, apcLibraries, 2));
    EXPECT_EQ(CountOf(PARSER_TEXT), 2u);
    EXPECT_EQ(CountOf(BINARY_TEXT), 1u);
    EXPECT_EQ(CountOf(EFFECT_TEXT), 1u);
}
} // namespace
