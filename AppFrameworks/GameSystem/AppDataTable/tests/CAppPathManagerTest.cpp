/*
 * Checks the folder and file names that a path manager derives from the executable's location and
 * a region number. The fixture creates the global manager, sets the region and passes it a module
 * file name inside a test folder. The tests then read the manager's public path buffers or call
 * its composing methods, some of which look for files on disk. Region and DataPath.ini have to be
 * in place before the paths are built. Test files are written with '/' paths, while the expected
 * results use '\'.
 */
#include "CAppPathManager.h"

#include <gtest/gtest.h>

#include <string>

#include "NiRefString.h"
#include "TestFolder.h"

namespace
{
// The program's own spelling of a native folder: '\' separators.
std::string ProgramPath(const std::string& kNative)
{
    std::string kPath = kNative;
    // Only the separators change: "/tmp/x/Bin" becomes "\tmp\x\Bin", with no drive letter added.
    for (char& c : kPath)
        if (c == '/')
            c = '\\';
    return kPath;
}

// gtest constructs the fixture anew for each test, so m_kFolder is never shared between tests. The
// manager is a global and has to be destroyed explicitly.
class CAppPathManagerTest : public ::testing::Test
{
protected:
    // Create keeps an existing manager, so a test that builds twice calls Destroy in between. The
    // executable is never written to disk: only the text of its path matters.
    void Build(int32_t iRegion, const char* pcExecutable = "Bin/gameclient.bin")
    {
        CAppPathManager::Create();
        // The region goes in before the build because the built paths already contain its code,
        // such as "En" for 2 or "Ger" for 3. Without this line the manager would still hold the 11
        // it has after Create.
        g_pkAppPathManager->m_iRegion = iRegion;
        g_pkAppPathManager->BuildFromModuleFileName(ProgramPath(m_kFolder.Path(pcExecutable)).c_str());
    }
    // This also runs after CreateAndDestroy, where the manager is already gone, so Destroy has to
    // accept a missing instance.
    void TearDown() override { CAppPathManager::Destroy(); }

    // Ends in a separator so that expected paths can be formed by plain concatenation.
    std::string Root() const { return ProgramPath(m_kFolder.Root()) + "\\"; }

    TestFolder m_kFolder;
};

TEST_F(CAppPathManagerTest, CreateAndDestroy)
{
    // Holds only if the tests that ran earlier in this process destroyed their manager, which
    // TearDown ensures.
    EXPECT_EQ(g_pkAppPathManager, nullptr);
    CAppPathManager::Create();
    CAppPathManager* pkFirst = g_pkAppPathManager;
    // A second Create must return without replacing the object, otherwise pointers taken earlier
    // would dangle.
    CAppPathManager::Create();
    EXPECT_EQ(g_pkAppPathManager, pkFirst);
    EXPECT_EQ(pkFirst->m_iRegion, 11);
    CAppPathManager::Destroy();
    EXPECT_EQ(g_pkAppPathManager, nullptr);
    CAppPathManager::Destroy();
}

TEST_F(CAppPathManagerTest, EveryFolderFromTheInstallRootWithoutDataPathIni)
{
    // Region 2 gives the code "En". With no DataPath.ini on disk the loading image value falls
    // back to "Common", and the mini map, loading text, UI XML and tutorial folders fall back to
    // the region code.
    Build(2);
    const CAppPathManager& k = *g_pkAppPathManager;
    const std::string kBin = Root() + "Bin\\";
    const std::string kData = Root() + "Data\\";
    const std::string kActor = kData + "Actor\\";
    // The field pointers lead straight into the manager's buffers, so the table is usable only
    // while the manager lives. The expected texts are exact, irregular ones included: the ground
    // item and object paths have two separators after "Actor", the Miles path ends without one,
    // and ship parts 3 and 4 share "MainMast".
    const struct
    {
        const char* m_pcField;
        std::string m_kExpected;
    } akFields[] = {
        {k.m_szProgramPath, kBin},
        {k.m_szDataPath, kData},
        {k.m_szSettingPath, kBin + "Setting\\"},
        {k.m_szWindowSettingFile, kBin + "Setting\\WindowSetting.ini"},
        {k.m_szCameraSettingFile, kBin + "Setting\\CameraSetting.ini"},
        {k.m_szDevDataSettingFile, kBin + "Setting\\DevDataSetting.ini"},
        {k.m_szNetworkSettingFile, kBin + "Setting\\NetworkSetting.ini"},
        {k.m_szMapPath, kData + "Map\\"},
        {k.m_szMapTexturePath, kData + "Map\\Textures\\"},
        {k.m_szMapTextureLowPath, kData + "Map\\Textures_Low\\"},
        {k.m_szMapObjectPath, kData + "Map\\Object\\"},
        {k.m_szCursorPath, kData + "Cursor\\"},
        {k.m_szCursorSettingFile, kData + "Cursor\\CursorSetting.ini"},
        {k.m_szFontPath, kData + "Font\\"},
        {k.m_szFontSettingFile, kData + "Font\\FontSetting_En.ini"},
        {k.m_szShaderPath, kData + "Shader\\"},
        {k.m_szShaderDX9Path, kData + "Shader\\DX9\\"},
        {k.m_szUIPath, kData + "UI\\"},
        {k.m_szUITexturePath, kData + "UI\\Texture\\"},
        {k.m_szLoadingImagePath, kData + "UI\\SplashImage\\Common\\"},
        {k.m_szLoadingTextPath, kData + "UI\\SplashImage\\En\\"},
        {k.m_szLoadImageValue, "Common"},
        {k.m_szLoadTextValue, "En"},
        {k.m_szIconPath, kData + "UI\\Icon\\"},
        {k.m_szDataTablePath, kData + "DataTable\\"},
        {k.m_szSkillTableClientPath, kData + "DataTable\\SkillTableClient\\"},
        {k.m_szActorPath, kActor},
        {k.m_szPetPath, kActor + "Pet\\"},
        {k.m_szMonsterPath, kActor + "Monster\\"},
        {k.m_szNPCPath, kActor + "NPC\\"},
        {k.m_szMerchantPath, kActor + "NPC\\Merchant\\"},
        {k.m_szGuardPath, kActor + "NPC\\Guard\\"},
        {k.m_szCitizenPath, kActor + "NPC\\Citizen\\"},
        {k.m_szUserPath, kActor + "User\\"},
        {k.m_szGroundItemPath, kActor + "\\User\\Item\\ground\\"},
        {k.m_szObjectPath, kActor + "\\Object\\"},
        {k.m_szShipPath, kActor + "Ship\\"},
        {k.m_szGuildWarPath, kActor + "NPC\\Guildwar\\"},
        {k.m_szSoundPath, kData + "Sound\\"},
        {k.m_szBGMPath, kData + "Sound\\BGM\\"},
        {k.m_szMilesPath, kData + "Sound\\Miles"},
        {k.m_szItemPath, kActor + "User\\Item\\"},
        {k.m_szEffectPath, kData + "Effect\\"},
        {k.m_szProjectilePath, kData + "Effect\\Projectile\\"},
        {k.m_szEffectFontPath, kData + "Effect\\Font\\"},
        {k.m_szEffectTexturePath, kData + "Effect\\Texture\\"},
        {k.m_szMenuTablePath, kData + "DataTable\\MenuTable\\"},
        {k.m_aszShipPartPath[0], kActor + "Ship\\Body\\"},
        {k.m_aszShipPartPath[3], kActor + "Ship\\MainMast\\"},
        {k.m_aszShipPartPath[4], kActor + "Ship\\MainMast\\"},
        {k.m_aszShipPartPath[12], kActor + "Ship\\flag\\"},
        {k.m_szQuestDataPath, kData + "DataTable\\QuestData\\"},
        {k.m_szMiniMapPath, kData + "Map\\MiniMap\\En\\"},
        {k.m_szMiniMapCommonPath, kData + "Map\\MiniMap\\common\\"},
        {k.m_szMiniMapValue, "En"},
        {k.m_szRegionSettingPath, kBin + "Setting\\En\\"},
        {k.m_szTutorialPath, kData + "UI\\Texture\\Tutorial\\En\\"},
        {k.m_szUIXmlPath, kData + "UI\\Xml\\En\\"},
        {k.m_szTutorialValue, "En"},
    };
    // Converting the buffer to std::string makes this a comparison of characters, not of
    // addresses.
    for (const auto& kField : akFields)
        EXPECT_EQ(std::string(kField.m_pcField), kField.m_kExpected);
}

TEST_F(CAppPathManagerTest, DataPathIniValuesOfTheRegion)
{
    // The ini lies in the region's own setting folder and is written before Build, since its
    // values must already be in the paths when Build returns.
    m_kFolder.WriteFile("Bin/Setting/Ger/DataPath.ini",
                        "[DATAPATH]\nminimap=Eu\nloadimage=Winter\nuixml=Wide\ntutorial=Basic\n");
    Build(3);
    const CAppPathManager& k = *g_pkAppPathManager;
    const std::string kUI = Root() + "Data\\UI\\";
    // The ini value replaces the region code as the folder name: minimap=Eu gives "MiniMap\Eu\"
    // although region 3 would give "Ger".
    EXPECT_EQ(std::string(k.m_szMiniMapPath), Root() + "Data\\Map\\MiniMap\\Eu\\");
    EXPECT_EQ(std::string(k.m_szLoadingImagePath), kUI + "SplashImage\\Winter\\");
    EXPECT_EQ(std::string(k.m_szLoadingTextPath), kUI + "SplashImage\\Ger\\"); // loadtext missing: the code
    EXPECT_EQ(std::string(k.m_szUIXmlPath), kUI + "Xml\\Wide\\");
    EXPECT_EQ(std::string(k.m_szTutorialPath), kUI + "Texture\\Tutorial\\Basic\\");
}

TEST_F(CAppPathManagerTest, DataFolderReplacesTheLastComponent)
{
    // "Tools" and "LongProgramFolder" are both longer than "Data". The whole last component has to
    // go whatever its length, leaving no remainder behind "Data\".
    Build(2, "Tools/a.bin");
    EXPECT_EQ(std::string(g_pkAppPathManager->m_szDataPath), Root() + "Data\\");
    // Without this, the next Build would reuse the manager that still holds the paths of the first
    // one.
    CAppPathManager::Destroy();
    Build(2, "LongProgramFolder/a.bin");
    EXPECT_EQ(std::string(g_pkAppPathManager->m_szDataPath), Root() + "Data\\");
}

TEST_F(CAppPathManagerTest, ComposedNames)
{
    // Region 0 gives the code "Kr", which the names below carry in front of their extension.
    Build(0);
    CAppPathManager& k = *g_pkAppPathManager;
    // The folder part is dropped and the code goes between stem and extension. A null name gives
    // an empty text here, while GetMiniMapImageName reports it by returning false.
    EXPECT_STREQ(k.GetLocalizedFileName("C:\\a\\b\\Keyword.dat").GetText(), "Keyword_Kr.dat");
    EXPECT_STREQ(k.GetLocalizedFileName(nullptr).GetText(), "");
    EXPECT_STREQ(k.GetTutorialFileName("x\\Guide.xml").GetText(), "Guide_Kr.xml");
    NiRefString kOut;
    // The extension is replaced as well: "m01.dds" becomes "m01_Kr.png".
    EXPECT_TRUE(k.GetMiniMapImageName("maps\\m01.dds", kOut));
    EXPECT_STREQ(kOut.GetText(), "m01_Kr.png");
    EXPECT_FALSE(k.GetMiniMapImageName(nullptr, kOut));
    EXPECT_TRUE(k.GetLoadingTextImagePath("intro.png", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), std::string(k.m_szLoadingTextPath) + "intro_Kr_load.png");

    // The raw pointer is kept on purpose. After the next path call it shows that call's result, so
    // callers must copy a returned path before asking for another.
    const char* pcFirst = k.GetStringTablePath();
    EXPECT_EQ(std::string(pcFirst), std::string(k.m_szDataTablePath) + "StringTable\\");
    k.GetServerListPath();
    EXPECT_EQ(std::string(pcFirst), std::string(k.m_szRegionSettingPath) + "ServerList_Kr.ini"); // shared buffer
    EXPECT_EQ(std::string(k.GetBasicTutorialDataPath()),
              std::string(k.m_szDataTablePath) + "Tutorial\\BasicTutorial_Kr.dat");

    // Types 4, 6 and 7 share the guard folder, and values outside the known types, here 10 and -1,
    // give null.
    const struct
    {
        int32_t m_iType;
        const char* m_pcExpected;
    } akTypes[] = {{0, k.m_szUserPath},     {3, k.m_szPetPath},   {4, k.m_szGuardPath},
                   {6, k.m_szGuardPath},    {7, k.m_szGuardPath}, {8, k.m_szObjectPath},
                   {9, k.m_szGuildWarPath}, {10, nullptr},        {-1, nullptr}};
    // Both sides are plain pointers, so this compares addresses: the method must return the
    // manager's own buffer and not a copy.
    for (const auto& kType : akTypes)
        EXPECT_EQ(k.GetResourcePath(kType.m_iType), kType.m_pcExpected) << kType.m_iType;
}

TEST_F(CAppPathManagerTest, LocalizedImageFallsBackToEnThenToTheName)
{
    Build(3);
    const std::string kTextures = std::string(g_pkAppPathManager->m_szUITexturePath);
    NiRefString kOut;
    // No icon file exists yet, and the call still succeeds with the unlocalized path. A true
    // result therefore does not prove that the file is there.
    EXPECT_TRUE(g_pkAppPathManager->GetLocalizedImagePath("icon.png", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kTextures + "icon.png");

    // Region 3 has no "Ger" image at this point, so the "En" one is chosen.
    m_kFolder.WriteFile("Data/UI/Texture/En/icon_En.png", "x");
    EXPECT_TRUE(g_pkAppPathManager->GetLocalizedImagePath("icon.png", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kTextures + "En\\icon_En.png");

    // Now both images exist and the region's own wins. The "sub\" folder of the request is dropped
    // before the localized name is composed.
    m_kFolder.WriteFile("Data/UI/Texture/Ger/icon_Ger.png", "x");
    EXPECT_TRUE(g_pkAppPathManager->GetLocalizedImagePath("sub\\icon.png", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kTextures + "Ger\\icon_Ger.png");
    EXPECT_FALSE(g_pkAppPathManager->GetLocalizedImagePath(nullptr, kOut));
}

TEST_F(CAppPathManagerTest, SoundPathPrefersMp3ThenWavThenMusic)
{
    Build(2);
    const std::string kSound = g_pkAppPathManager->m_szSoundPath;
    const std::string kMusic = g_pkAppPathManager->m_szBGMPath;
    NiRefString kOut;
    // On failure the output is still filled, with the music folder plus the name as given, so
    // callers have to check the result and not the text.
    EXPECT_FALSE(g_pkAppPathManager->GetSoundPath("bell", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kMusic + "bell");

    m_kFolder.WriteFile("Data/Sound/bell.wav", "w");
    EXPECT_TRUE(g_pkAppPathManager->GetSoundPath("bell", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kSound + "bell.wav");

    // The wav file is still on disk, which shows the precedence of mp3. The requested ".ogg" is
    // removed before the sound folder is searched.
    m_kFolder.WriteFile("Data/Sound/bell.mp3", "m");
    EXPECT_TRUE(g_pkAppPathManager->GetSoundPath("bell.ogg", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kSound + "bell.mp3");

    // In the music folder the name is used unchanged, with its extension. It is reached because
    // the sound folder has no "theme.mp3" or "theme.wav".
    m_kFolder.WriteFile("Data/Sound/BGM/theme.ogg", "o");
    EXPECT_TRUE(g_pkAppPathManager->GetSoundPath("theme.ogg", kOut));
    EXPECT_EQ(std::string(kOut.GetText()), kMusic + "theme.ogg");
}
} // namespace
