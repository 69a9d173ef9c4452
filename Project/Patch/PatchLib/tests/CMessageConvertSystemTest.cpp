/*
 * Checks the lookup of user-visible texts in an INI file under the game's Bin folder. Convert
 * reads section Msg, while ConvertError puts "Error " before its key and reads section Error; a
 * text that is not there becomes its own key and is stored in the file. The instance is shared by
 * the whole program, so each test has to begin without one for its first expectation to hold.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CMessageConvertSystem.h"
#include "PatchTestFolder.h"

namespace
{
// CollectLine gets no context argument, so the lines land in a file-scope vector that must be
// cleared before use.
std::vector<std::string> g_kLines;
void CollectLine(const char* pcLine)
{
    g_kLines.push_back(pcLine);
}
} // namespace

class CMessageConvertSystemTest : public PatchTestFolder
{
protected:
    std::string Profile(const char* pcSection, const char* pcKey, const std::string& kFile)
    {
        char acValue[260] = {};
        GetPrivateProfileStringA(pcSection, pcKey, "<none>", acValue, sizeof(acValue), kFile.c_str());
        return acValue;
    }
};

TEST_F(CMessageConvertSystemTest, MissingTextsBecomeTheirKeyAndAreWrittenBack)
{
    ASSERT_TRUE(CMessageConvertSystem::Create("LauncherMessage.ini"));
    CMessageConvertSystem& kMessages = CMessageConvertSystem::GetInstance();
    const std::string kFile = Game() + "Bin/LauncherMessage.ini";
    EXPECT_EQ(kMessages.GetFilePath(), kFile);

    EXPECT_EQ(kMessages.Convert("File List Save"), "File List Save");
    EXPECT_EQ(Profile("Msg", "File List Save", kFile), "File List Save");
    EXPECT_EQ(kMessages.ConvertError("Sever Connect"), "Error Sever Connect");
    EXPECT_EQ(Profile("Error", "Error Sever Connect", kFile), "Error Sever Connect");

    WritePrivateProfileStringA("Msg", "DownLoad", "Herunterladen", kFile.c_str());
    WritePrivateProfileStringA("Error", "Error BAD_REQUEST", "Falsche Anfrage", kFile.c_str());
    EXPECT_EQ(kMessages.Convert("DownLoad"), "Herunterladen");
    EXPECT_EQ(kMessages.ConvertError("BAD_REQUEST"), "Falsche Anfrage");
    // A plain text is not an error text.
    EXPECT_EQ(kMessages.ConvertError("DownLoad"), "Error DownLoad");
}

TEST_F(CMessageConvertSystemTest, OneInstancePerProgramWithADefaultFile)
{
    // Asking for the instance first creates it with the default file, which is why Create then
    // fails until Destroy is called.
    EXPECT_EQ(CMessageConvertSystem::GetInstance().GetFilePath(), Game() + "Bin/DefaultMessageFile.ini");
    EXPECT_FALSE(CMessageConvertSystem::Create("LauncherMessage.ini"));
    CMessageConvertSystem::Destroy();

    ASSERT_TRUE(CMessageConvertSystem::Create("LauncherUpdateMessage.ini"));
    g_kLines.clear();
    CPatchLogger::GetInstance().SetDisplayCallback(CollectLine);
    // With an instance present this logs one line and keeps the earlier file.
    CMessageConvertSystem::CreateAtStartup("LauncherMessage.ini");
    ASSERT_EQ(g_kLines.size(), 1u);
    EXPECT_EQ(g_kLines[0], "LOG_ERORR : Message Convert System is Singleton System");
    EXPECT_EQ(CMessageConvertSystem::GetInstance().GetFilePath(), Game() + "Bin/LauncherUpdateMessage.ini");
}

TEST_F(CMessageConvertSystemTest, AnUnwritableFileStillAnswersTheKeys)
{
    SetProgramPathOverride(Root() + "/missing-folder/Bin/patchlauncher");
    ASSERT_TRUE(CMessageConvertSystem::Create("LauncherMessage.ini"));
    EXPECT_EQ(CMessageConvertSystem::GetInstance().Convert("DownLoad"), "DownLoad");
    EXPECT_EQ(CMessageConvertSystem::GetInstance().ConvertError("Launcher Patch"), "Error Launcher Patch");
}
