/*
 * Checks how the launcher's options travel between CLauncherOptions and the ini files of one
 * folder. Each test starts with an empty folder, writes the files it needs, calls Load or Save,
 * and then reads the result through the profile API instead of the class under test. Auto start
 * lives in LauncherSetting.ini, the window mode in the option files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <windows.h>

#include "CLauncherOptions.h"

class CLauncherOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kFolder = ::testing::TempDir() + "launcher_options/";
        std::filesystem::remove_all(m_kFolder);
        std::filesystem::create_directories(m_kFolder);
    }
    void TearDown() override { std::filesystem::remove_all(m_kFolder); }
    std::string Value(const char* pcFile, const char* pcSection, const char* pcKey)
    {
        char acValue[32] = {};
        GetPrivateProfileStringA(pcSection, pcKey, "<none>", acValue, sizeof(acValue), (m_kFolder + pcFile).c_str());
        return acValue;
    }
    void Write(const char* pcFile, const std::string& kText) { std::ofstream(m_kFolder + pcFile) << kText; }
    std::string m_kFolder;
};

TEST_F(CLauncherOptionsTest, MissingAutoStartIsWrittenAsZero)
{
    CLauncherOptions kOptions(m_kFolder);
    // Set to true beforehand, so the false below must come from Load.
    kOptions.m_bAutoStart = true;
    kOptions.Load();
    EXPECT_FALSE(kOptions.m_bAutoStart);
    EXPECT_EQ(Value("LauncherSetting.ini", "CONFIG", "AUTOSTART"), "0");
}

TEST_F(CLauncherOptionsTest, WindowModeComesFromCommonOptionBeforeTheFallback)
{
    Write("LauncherSetting.ini", "[CONFIG]\r\nAUTOSTART=1\r\n");
    Write("CommonOption.ini", "[GRAPHIC]\r\nWINDOWSCREEN=TRUE\r\n");
    // The two files disagree, so the loaded value shows which one was used.
    Write("DefualtOption.ini", "[GRAPHIC]\r\nWINDOWSCREEN=FALSE\r\n");
    CLauncherOptions kOptions(m_kFolder);
    kOptions.Load();
    EXPECT_TRUE(kOptions.m_bAutoStart);
    EXPECT_TRUE(kOptions.m_bWindowMode);

    kOptions.m_bWindowMode = false;
    kOptions.m_bAutoStart = false;
    kOptions.Save();
    EXPECT_EQ(Value("CommonOption.ini", "GRAPHIC", "WINDOWSCREEN"), "FALSE");
    EXPECT_EQ(Value("DefualtOption.ini", "GRAPHIC", "WINDOWSCREEN"), "FALSE");
    EXPECT_EQ(Value("LauncherSetting.ini", "CONFIG", "AUTOSTART"), "0");
}

TEST_F(CLauncherOptionsTest, WithoutAnOptionsFileTheWindowModeIsWrittenNowhereAndKept)
{
    CLauncherOptions kOptions(m_kFolder);
    // Save must not create an option file just to store this value.
    kOptions.m_bWindowMode = true;
    kOptions.Save();
    EXPECT_TRUE(kOptions.m_bWindowMode);
    EXPECT_FALSE(std::filesystem::exists(m_kFolder + "CommonOption.ini"));
    EXPECT_FALSE(std::filesystem::exists(m_kFolder + "DefualtOption.ini"));
}
