/*
 * Checks the shared configuration object: its built-in values, the paths it derives from the
 * program's location, and the two INI files that change it. The program path is overridden in some
 * tests to move the installation, and the results follow at once. LauncherConnect.ini replaces
 * connection values, while LauncherSetting.ini holds the language, which can be both read and
 * written.
 */
#include <gtest/gtest.h>

#include "CPatchConfig.h"
#include "PatchTestFolder.h"

class CPatchConfigTest : public PatchTestFolder
{
protected:
    CPatchConfig& Config() { return CPatchConfig::GetInstance(); }
    std::string SettingFile() { return Game() + "Bin/Setting/LauncherSetting.ini"; }
};

TEST_F(CPatchConfigTest, BuiltInValuesAndDerivedPaths)
{
    EXPECT_EQ(Config().GetPort(), 80);
    EXPECT_EQ(Config().GetUserName(), "");
    EXPECT_EQ(Config().GetVersionFilePath(), "/Patch/Update/version.bin");
    EXPECT_EQ(Config().GetVersionHeadFilePath(), "/Patch/Update/versionhead.bin");
    EXPECT_EQ(Config().GetLauncherListRemotePath(), "/Patch/LauncherUpdate/LauncherVersion.bin");
    EXPECT_EQ(Config().GetClientListPath(), "Bin/Setting/ClientFileInfo.bin");
    EXPECT_EQ(Config().GetClientListHeadPath(), "Bin/Setting/ClientFileInfo_head.bin");
    EXPECT_EQ(Config().GetLauncherListLocalPath(), "Bin/Setting/LauncherVersion.bin");
    EXPECT_EQ(Config().GetInitFileTimePath(), "Bin/Setting/InitFileTime.bin");
    // The game folder is the parent of the program's Bin folder and keeps its trailing slash, so
    // other paths can be appended directly.
    EXPECT_EQ(Config().GetGameFolder(), Game());
    EXPECT_EQ(Config().GetTempFolder(), Game() + "downtemps/");
    EXPECT_EQ(Config().GetOwnExeName(), "patchlauncher");
    const std::string kAddress = Config().GetServerAddress();
    // Only the two ends are compared, which leaves the host free to change. The closing slash
    // matters to code that appends to the address.
    EXPECT_EQ(kAddress.substr(0, 7), "http://");
    EXPECT_EQ(kAddress.substr(kAddress.size() - 4), "TVQ/");
}

TEST_F(CPatchConfigTest, GameFolderNeedsAProgramFolderNamedBin)
{
    // The folder name must equal "bin" as a whole, in any case. "Cabin" only ends in it and gives
    // no game folder, and neither does a bare program name.
    const std::pair<std::string, std::string> akCases[] = {
        {Root() + "/Game/Bin/patchlauncher", Root() + "/Game/"},
        {Root() + "/Game/bin/patchlauncher", Root() + "/Game/"},
        {Root() + "/Game/BIN/selfupdater.exe", Root() + "/Game/"},
        {Root() + "/Game/Tools/patchlauncher", ""},
        {Root() + "/Game/Cabin/patchlauncher", ""},
        {"patchlauncher", ""},
    };
    for (const auto& kCase : akCases)
    {
        SetProgramPathOverride(kCase.first);
        EXPECT_EQ(Config().GetGameFolder(), kCase.second) << kCase.first;
        // Without a game folder the temp folder must be empty too; a lone "downtemps/" would point
        // into the current directory.
        EXPECT_EQ(Config().GetTempFolder().empty(), kCase.second.empty()) << kCase.first;
    }
}

TEST_F(CPatchConfigTest, LooseFilesAndPackedPaths)
{
    // The text ".ini" counts anywhere in the name, as "a.ini.bak" shows, but only in lower case.
    const std::pair<const char*, bool> akLoose[] = {
        {"a.ini", true}, {"a.ini.bak", true}, {"Data/UI/x.wav", true}, {"a.INI", false}, {"x.dds", false},
    };
    for (const auto& kCase : akLoose)
        EXPECT_EQ(Config().IsLooseFile(kCase.first), kCase.second) << kCase.first;

    // The game folder uses backslashes while most of the paths below use slashes, so the
    // comparison must treat both separators alike.
    const std::string kGame = "C:\\Game\\";
    // Data/Sound lies under Data but is not packed, and a folder path without a trailing slash
    // still counts. The last row has Data/UI in its path but lies outside the game folder.
    const std::pair<const char*, bool> akPacked[] = {
        {"C:/Game/Data/UI/x.dds", true},     {"C:/Game/Data/UIx/x.dds", true}, {"C:\\Game\\Data\\Actor\\a.nif", true},
        {"C:/Game/Data/Sound/a.wav", false}, {"C:/Game/Bin/x.dll", false},     {"C:/Game/Data/Map", true},
        {"D:/Other/Data/UI/x.dds", false},
    };
    for (const auto& kCase : akPacked)
        EXPECT_EQ(Config().IsPackedPath(kCase.first, kGame), kCase.second) << kCase.first;
}

TEST_F(CPatchConfigTest, LoadLanguageReplacesDefaultWithEnglishInTheFile)
{
    // Missing file: "ENGLISH" written into a new file.
    Config().LoadLanguage();
    // GetLoadedLanguage gives the value kept by LoadLanguage, while GetLanguage gives what the
    // file holds. The two can differ, as the empty value further down shows.
    EXPECT_EQ(Config().GetLoadedLanguage(), "ENGLISH");
    EXPECT_EQ(Config().GetLanguage(), "ENGLISH");

    Write(SettingFile(), "[CONFIG]\r\nLANGUAGE=DEFAULT\r\n");
    Config().LoadLanguage();
    EXPECT_EQ(Config().GetLanguage(), "ENGLISH");

    Write(SettingFile(), "[CONFIG]\r\nLANGUAGE=GERMAN\r\n");
    Config().LoadLanguage();
    EXPECT_EQ(Config().GetLoadedLanguage(), "GERMAN");

    // An empty value loads as English but stays empty in the file; only DEFAULT or a missing value
    // is replaced there.
    Write(SettingFile(), "[CONFIG]\r\nLANGUAGE=\r\n");
    Config().LoadLanguage();
    EXPECT_EQ(Config().GetLoadedLanguage(), "ENGLISH");
    EXPECT_EQ(Config().GetLanguage(), ""); // not written

    EXPECT_TRUE(Config().SetLanguage("TURKISH"));
    EXPECT_EQ(Config().GetLanguage(), "TURKISH");
}

TEST_F(CPatchConfigTest, LanguageWithoutAnInstallationIsNotWritten)
{
    // This program folder is not named Bin, so there is no game folder and no place for the
    // setting file. Reading then gives DEFAULT, and writing reports failure.
    SetProgramPathOverride(Root() + "/Elsewhere/patchlauncher");
    EXPECT_EQ(Config().GetLanguage(), "DEFAULT");
    EXPECT_FALSE(Config().SetLanguage("ENGLISH"));
    EXPECT_EQ(Config().GetLoadedLanguage(), "");
}

TEST_F(CPatchConfigTest, ConnectSettingsOverrideOnlyWhatTheyName)
{
    // No connect file exists yet, and the call reports that by returning false.
    EXPECT_FALSE(Config().LoadConnectSettings());
    // Covers the special values: NULL reads as empty, DEFAULT keeps the built-in folder, and an
    // empty CMDLINE gives no argument. LAUNCHERDIR is left out, so its built-in value stays.
    Write(Game() + "Bin/LauncherConnect.ini", "[Connect]\r\n"
                                              "IP=http://127.0.0.1:8080/TVQ/\r\n"
                                              "ID=NULL\r\n"
                                              "PASS=secret\r\n"
                                              "PORT=8080\r\n"
                                              "SERVERDIR=DEFAULT\r\n"
                                              "CMDLINE=\r\n"
                                              "REG_USER=FALSE\r\n");
    EXPECT_TRUE(Config().LoadConnectSettings());
    EXPECT_EQ(Config().GetServerAddress(), "http://127.0.0.1:8080/TVQ/");
    EXPECT_EQ(Config().GetUserName(), ""); // "NULL" reads as empty
    EXPECT_EQ(Config().GetPassword(), "secret");
    EXPECT_EQ(Config().GetPort(), 8080);
    EXPECT_EQ(Config().GetUpdateDir(), "/Patch/Update/");
    EXPECT_EQ(Config().GetLauncherUpdateDir(), "/Patch/LauncherUpdate/");
    EXPECT_EQ(Config().GetExtraArgument(), "");
    EXPECT_EQ(Config().GetRegistryPath(), "Oskep\\Taluvesta");
    EXPECT_FALSE(Config().IsRegistryUser());

    Write(Game() + "Bin/LauncherConnect.ini", "[Connect]\r\nREG_USER=\r\nLAUNCHERDIR=/L/\r\n");
    // The object is shared and loading changes only what the file names, so values from the first
    // file have to be dropped before the second is read.
    Config().ResetToBuiltIn();
    EXPECT_TRUE(Config().LoadConnectSettings());
    // REG_USER is present but empty here, which leaves the built-in true in force; FALSE above
    // switched it off.
    EXPECT_TRUE(Config().IsRegistryUser());
    EXPECT_EQ(Config().GetLauncherUpdateDir(), "/L/");
}
