// The parser library over temporary folders: which files it finds, which shaders it writes, and that every written
// file loads back equal to the parsed shader.
#include "NSFTextShaderParser.h"
#include "NSFTestBytes.h"
#include "NiMemStream.h"
#include "NiShaderRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class NSFTextShaderParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acTemplate[] = "/tmp/nsfparserXXXXXX";
        ASSERT_NE(mkdtemp(acTemplate), nullptr);
        m_kRoot = acTemplate;
    }
    void TearDown() override
    {
        std::error_code kError;
        fs::remove_all(m_kRoot, kError);
    }
    void Write(const std::string& kName, const std::string& kText)
    {
        fs::create_directories((m_kRoot / kName).parent_path());
        std::ofstream(m_kRoot / kName, std::ios::binary) << kText;
    }
    std::string Folder() const { return m_kRoot.string() + "\\"; }
    fs::path m_kRoot;
};

TEST_F(NSFTextShaderParserTest, OnlyCleanFilesAreWrittenAndCounted)
{
    Write("a_bad.nsf", "NSFSHADER Broken { ATTRIBUTES { ATTRIB_FLOAT F ARTIST 1 } }");
    Write("b_good.NSF", "NSFSHADER One { } NSFSHADER Two { } NSFSHADER Three { ATTRIBUTES { ATTRIB_BOOL B ARTIST TRUE "
                        "ATTRIB_BOOL B ARTIST FALSE } }");
    Write("c.nsf.bak", "NSFSHADER Backup { }");
    Write("sub/d.nsf", "NSFSHADER Nested { }");

    EXPECT_EQ(NSFTextShaderParser::RunParser(Folder().c_str(), false), 3u);
    EXPECT_FALSE(fs::exists(m_kRoot / "Broken.NSB"));
    EXPECT_FALSE(fs::exists(m_kRoot / "Backup.NSB"));
    EXPECT_FALSE(fs::exists(m_kRoot / "sub" / "Nested.NSB"));
    // The written files load back equal to what the parser built.
    std::vector<NSBShaderPtr> kParsed;
    ASSERT_EQ(NSFParseFile((m_kRoot / "b_good.NSF").c_str(), kParsed), 0);
    ASSERT_EQ(kParsed.size(), 3u);
    for (const NSBShaderPtr& spShader : kParsed)
    {
        NSBShaderPtr spLoaded = new NSBShader;
        ASSERT_TRUE(spLoaded->Load((m_kRoot / (std::string(spShader->GetName()) + ".NSB")).c_str()));
        EXPECT_EQ(NSFTestBytes(*spLoaded), NSFTestBytes(*spShader)) << spShader->GetName();
    }
    EXPECT_EQ(NSFTextShaderParser::GetWrittenFiles().size(), 3u);

    // With the recurse flag the sub-folder's file is parsed too.
    EXPECT_EQ(NSFTextShaderParser::RunParser(Folder().c_str(), true), 4u);
    EXPECT_TRUE(fs::exists(m_kRoot / "sub" / "Nested.NSB"));
}

TEST_F(NSFTextShaderParserTest, EmptyOrUnreadableInputsWriteNothing)
{
    EXPECT_EQ(NSFTextShaderParser::RunParser("", true), 0u);
    EXPECT_EQ(NSFTextShaderParser::RunParser(nullptr, true), 0u);
    EXPECT_EQ(NSFTextShaderParser::RunParser((Folder() + "missing\\").c_str(), true), 0u);
    std::vector<NSBShaderPtr> kShaders;
    EXPECT_EQ(NSFParseFile(nullptr, kShaders), -1);
    EXPECT_EQ(NSFParseFile((m_kRoot / "none.nsf").c_str(), kShaders), -1);
    // A folder text that would not fit a path buffer is refused rather than cut.
    EXPECT_EQ(NSFTextShaderParser::RunParser((Folder() + std::string(300, 'x') + "\\").c_str(), false), 0u);
}

TEST_F(NSFTextShaderParserTest, RegistryCallbackRunsTheParser)
{
    Write("s.nsf", "NSFSHADER Reg { }");
    EXPECT_EQ(NSFTextShaderParser::RunParserCallback("NSF", nullptr, Folder().c_str(), false), 1u);
    EXPECT_TRUE(fs::exists(m_kRoot / "Reg.NSB"));
}
