/*
 * Checks how the options are read from and written to the settings files. Graphics and sound come
 * from the common file, camera and game options from a file per account, and the defaults file
 * fills in for either. Tests of the startup read write their files before MakeOptions, while the
 * others write them afterwards and call a loader themselves. Results are checked in the option
 * values, the screen settings, the calls recorded by the target or the saved file.
 */
#include "AppIniUtil.h"
#include "OptionsTestFixture.h"

using GO = CAppGameOptions;

namespace
{
// Compared with the written file as one string, so section order, key spelling, the six decimals
// and the CRLF line ends all count. It has no keys for the environment sound, the tutorial or the
// camera shake; a later test relies on their absence.
const char* const DEFAULTS_GOLDEN =
    "[GRAPHIC]\r\nRESOLUTION=1024 * 768 * 32\r\nWINDOWSCREEN=TRUE\r\nSHADOW=1\r\nOCEAN=0\r\nVISIONRANGE=0\r\n"
    "CHARACTERVISIONRENGE=1\r\nGLOWEFFECT=FALSE\r\nTEXTUREDETAIL=0\r\n"
    "[SOUND]\r\nBACKGROUNDSOUND=0.500000\r\nEFFECTSOUND=0.500000\r\nENABLEBACKGROUNDSOUND=TRUE\r\n"
    "ENABLEEFFECTSOUND=TRUE\r\n"
    "[CAMERA]\r\nLANDCAMERA=0\r\nOCEANCAMERA=0\r\n"
    "[GAME]\r\nMOUSEREVERSE=FALSE\r\nTRADEREFUSE=FALSE\r\nPLAYERAUTOSKILL=FALSE\r\nOCEANAUTOACQUISITION=FALSE\r\n"
    "SHOWPLAYERNAME=TRUE\r\nSHOWGUILDNAME=TRUE\r\nSHOWHONOR=TRUE\r\nSHOWNPCNAME=TRUE\r\nSHOWONESELFNAME=TRUE\r\n"
    "SHOWMONSTERNAME=TRUE\r\nSHOWMAGICEFFECT=TRUE\r\nSHOWCALLTIME=TRUE\r\nSHOWDOCUMENT=TRUE\r\n"
    "SHOWOCEANDOCUMENT=TRUE\r\nPARTYREFUSE=TRUE\r\nSHOWHPANDMPBAR=TRUE\r\nSHOWKEYMAP=TRUE\r\nSHOWFLAG=TRUE\r\n"
    "SHOWGUILDEMBLEM=TRUE\r\nSHOWHAT=TRUE\r\nSHOWCLOAK=TRUE\r\nSHOWITEMLOOTING=TRUE\r\nSHOWEXP=TRUE\r\n"
    "[VISION]\r\nOBJECTCULLINGDISTANCE_L=0.500000\r\nTREECULLINGDISTANCE_L=0.500000\r\n"
    "TREESWITCHDISTANCE_L=0.500000\r\nBUILDINGCULLINGDISTANCE_L=0.500000\r\nEFFECTCULLINGDISTANCE_L=0.500000\r\n"
    "OBJECTCULLINGDISTANCE_M=0.700000\r\nTREECULLINGDISTANCE_M=0.700000\r\nTREESWITCHDISTANCE_M=0.700000\r\n"
    "BUILDINGCULLINGDISTANCE_M=0.700000\r\nEFFECTCULLINGDISTANCE_M=0.700000\r\n"
    "OBJECTCULLINGDISTANCE_H=1.000000\r\nTREECULLINGDISTANCE_H=1.000000\r\nTREESWITCHDISTANCE_H=1.000000\r\n"
    "BUILDINGCULLINGDISTANCE_H=1.000000\r\nEFFECTCULLINGDISTANCE_H=1.000000\r\n"
    "CHARACTER_L=8000.000000\r\nCHARACTER_M=14000.000000\r\nCHARACTER_H=20000.000000\r\n";
} // namespace

// With no files present, the start writes the defaults file and takes its mode from it, but
// creates no common file. WINDOWSCREEN=TRUE turns full screen off, CHARACTER_L gives NPC tier 0
// its 8000, and 1024 * 768 * 32 is the list's second mode, hence index 1.
TEST_F(OptionsTest, FirstStartWritesTheDefaultsFileAndTakesItsScreenMode)
{
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    CAppGameOptions* pkOptions = MakeOptions();
    EXPECT_EQ(Setting("DefualtOption.ini"), DEFAULTS_GOLDEN);
    EXPECT_FALSE(m_kFolder.Exists("Setting/CommonOption.ini"));
    EXPECT_EQ(pkScreen->m_uiScreenWidth, 1024u);
    EXPECT_EQ(pkScreen->m_uiScreenHeight, 768u);
    EXPECT_FLOAT_EQ(pkScreen->m_fAspectRatio, 1024.0f / 768.0f);
    EXPECT_FALSE(pkScreen->m_bFullScreen);
    EXPECT_EQ(pkOptions->GetStartupTextureDetail(), 0);
    EXPECT_EQ(CAppDisplayModeList::GetInstancePointer()->GetSelectedIndex(), 1u);
    EXPECT_FLOAT_EQ(pkOptions->GetNpcTier(0), 8000.0f);
    EXPECT_TRUE(ms_kFatal.empty());

    // An existing defaults file is left as it is.
    WriteSetting("DefualtOption.ini", "[GRAPHIC]\r\nRESOLUTION=1280 * 1024 * 32\r\n");
    // The files are read when the instance is created, so the old one has to go before the changed
    // file can have an effect.
    CAppGameOptions::DestroyInstance();
    MakeOptions();
    EXPECT_EQ(Setting("DefualtOption.ini"), "[GRAPHIC]\r\nRESOLUTION=1280 * 1024 * 32\r\n");
    EXPECT_EQ(pkScreen->m_uiScreenWidth, 1280u);
    EXPECT_TRUE(pkScreen->m_bFullScreen); // WINDOWSCREEN missing reads FALSE at start
}

// 640 * 480 * 8 is not in the list, so the start selects mode 0 and stores its text in the common
// file. No Save is called here; the correction is part of the start itself.
TEST_F(OptionsTest, AnUnknownResolutionStartsInModeZeroAndIsWrittenBack)
{
    WriteSetting("CommonOption.ini",
                 "[GRAPHIC]\r\nRESOLUTION=640 * 480 * 8\r\nWINDOWSCREEN=TRUE\r\nTEXTUREDETAIL=3\r\n");
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    CAppGameOptions* pkOptions = MakeOptions();
    EXPECT_EQ(CAppDisplayModeList::GetInstancePointer()->GetSelectedIndex(), 0u);
    char acText[64];
    // The empty fallback differs from the expected text, so a match proves that the key was read
    // from the file.
    GetINI_String(SettingPath("CommonOption.ini").c_str(), "GRAPHIC", "RESOLUTION", acText, sizeof(acText), "");
    EXPECT_STREQ(acText, "1024 * 768 * 16");
    EXPECT_EQ(pkScreen->m_uiScreenWidth, 1024u);
    // The file's 3 is cut down to 1.
    EXPECT_EQ(pkOptions->GetStartupTextureDetail(), 1);
}

TEST_F(OptionsTest, NoOptionsFileAtAllIsFatal)
{
    // The folder does not exist, so the defaults file can be neither read nor created. The path
    // ends in a slash because the file name is appended to it directly.
    std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/Missing/Folder/",
                  m_kFolder.Root().c_str());
    CAppGameOptions::GetInstance();
    // An assertion rather than an expectation, since the next lines index the first entry.
    ASSERT_EQ(ms_kFatal.size(), 1u);
    EXPECT_EQ(ms_kFatal[0].rfind("ERROR: ", 0), 0u);
    EXPECT_NE(ms_kFatal[0].find("Missing/Folder/DefualtOption.ini"), std::string::npos);
}

// The common file and the account file fall back separately: with only a common file holding
// SHADOW=0, shadow is 0 while the trade option still comes from the defaults file.
TEST_F(OptionsTest, LoadAllFallsBackToTheDefaultsFilePerPart)
{
    CAppGameOptions* pkOptions = MakeOptions();
    // These values appear in none of the rows' own files, so each result shows which file it was
    // read from.
    WriteSetting("DefualtOption.ini", "[GRAPHIC]\r\nSHADOW=2\r\n[GAME]\r\nTRADEREFUSE=TRUE\r\n");
    struct Case
    {
        const char* pcCommon;  // null: no common file
        const char* pcAccount; // null: no account file
        std::int32_t iShadow;
        bool bTradeRefuse;
    } const akCases[] = {
        {nullptr, nullptr, 2, true},
        {"[GRAPHIC]\r\nSHADOW=0\r\n", nullptr, 0, true},
        {nullptr, "[GAME]\r\nTRADEREFUSE=FALSE\r\n", 2, false},
        {"[GRAPHIC]\r\nSHADOW=1\r\n", "[GAME]\r\nTRADEREFUSE=FALSE\r\n", 1, false},
    };
    for (const Case& kCase : akCases)
    {
        // Files left by the previous row would hide the fallback. Removing one that is not there
        // merely fails, and the result is not needed.
        std::remove(SettingPath("CommonOption.ini").c_str());
        std::remove(SettingPath("player.ini").c_str());
        if (kCase.pcCommon)
            WriteSetting("CommonOption.ini", kCase.pcCommon);
        if (kCase.pcAccount)
            WriteSetting("player.ini", kCase.pcAccount);
        pkOptions->SetAccountFile("player");
        pkOptions->LoadAll();
        EXPECT_EQ(pkOptions->GetInt(GO::eShadow), kCase.iShadow);
        EXPECT_EQ(pkOptions->IsTradeRefused(), kCase.bTradeRefuse);
    }
    // Without an account the camera and game part comes from the defaults file.
    pkOptions->SetAccountFile("");
    EXPECT_FALSE(pkOptions->LoadCameraGameAccount());
}

// Loading and saving treat a bad level differently. Loading moves it to the nearest bound, so 7
// becomes 2 and -4 becomes 0, while saving replaces it with 0, so 11 is stored as 0 and not as the
// highest level.
TEST_F(OptionsTest, LevelsAreClampedOnLoadAndOutOfRangeLevelsSaveAsZero)
{
    CAppGameOptions* pkOptions = MakeOptions();
    WriteSetting("CommonOption.ini", "[GRAPHIC]\r\nSHADOW=7\r\nOCEAN=-4\r\nVISIONRANGE=1\r\n");
    ASSERT_TRUE(pkOptions->LoadGraphicSoundCommon());
    EXPECT_EQ(pkOptions->GetInt(GO::eShadow), 2);
    EXPECT_EQ(pkOptions->GetInt(GO::eOcean), 0);
    EXPECT_EQ(pkOptions->GetInt(GO::eVisionRange), 1);
    EXPECT_EQ(pkOptions->GetInt(GO::eLongRange), 0); // missing: -1, clamped
    // Unlike the long range level, a missing texture detail reads as 1 and not as the lowest
    // level.
    EXPECT_EQ(pkOptions->GetInt(GO::eTextureDetail), 1);
    pkOptions->SetInt(GO::eLongRange, -1);
    pkOptions->SetInt(GO::eVisionRange, 11);
    pkOptions->Save();
    const std::string kCommon = SettingPath("CommonOption.ini");
    // The fallback of 9 is outside every level's range, so a key that was not written would show
    // up as a mismatch.
    EXPECT_EQ(GetINI_Int(kCommon.c_str(), "GRAPHIC", "SHADOW", 9), 2);
    EXPECT_EQ(GetINI_Int(kCommon.c_str(), "GRAPHIC", "CHARACTERVISIONRENGE", 9), 0);
    EXPECT_EQ(GetINI_Int(kCommon.c_str(), "GRAPHIC", "VISIONRANGE", 9), 0);
}

// Path separators, blanks and colons in an account name each become an underscore. Dots stay, but
// with no separator left the result is a single file name in the settings folder. An @ is replaced
// only where ZR follows it, so a mail address keeps its own.
TEST_F(OptionsTest, TheAccountFileNameStaysInsideTheSettingsFolder)
{
    CAppGameOptions* pkOptions = MakeOptions();
    struct Case
    {
        const char* pcAccount;
        const char* pcFile;
    } const akCases[] = {
        {"a@ZRb", "a_ZRb.ini"},
        {"x@ZR@ZR", "x_ZR_ZR.ini"},
        {"mail@host.net", "mail@host.net.ini"},
        {"..\\..\\evil", ".._.._evil.ini"},
        {"../up/name", ".._up_name.ini"},
        {"sp ace:", "sp_ace_.ini"},
    };
    for (const Case& kCase : akCases)
    {
        pkOptions->SetAccountFile(kCase.pcAccount);
        EXPECT_EQ(pkOptions->GetAccountFile(), SettingPath(kCase.pcFile)) << kCase.pcAccount;
    }
    // Save must use the replaced name too. The fallback is false, so true can only come from the
    // written file.
    pkOptions->SetAccountFile("a@ZRb");
    pkOptions->SetBool(GO::eTradeRefuse, true);
    pkOptions->Save();
    EXPECT_TRUE(GetINI_Bool(SettingPath("a_ZRb.ini").c_str(), "GAME", "TRADEREFUSE", false));
}

TEST_F(OptionsTest, KeysNeverWrittenToTheDefaultsFileLoadTheirLoaderDefaults)
{
    CAppGameOptions* pkOptions = MakeOptions();
    // The defaults file says GLOWEFFECT=FALSE, so a glow that is on after loading the defaults
    // must come from this file.
    WriteSetting("CommonOption.ini", "[GRAPHIC]\r\nGLOWEFFECT=TRUE\r\n");
    // Each option gets a value other than its loader default, so the load has to overwrite it for
    // the checks to pass.
    pkOptions->SetBool(GO::eEnvironmentOn, false);
    pkOptions->SetFloat(GO::eEnvironmentVolume, 0.9f);
    pkOptions->SetBool(GO::eShowTutorial, false);
    pkOptions->SetBool(GO::eCameraShake, false);
    ASSERT_TRUE(pkOptions->LoadGraphicSoundDefaults());
    ASSERT_TRUE(pkOptions->LoadCameraGameDefaults());
    // A missing environment volume is 0.5 when the defaults are loaded, not the maximum that a
    // missing volume gets from the common file.
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eEnvironmentVolume), 0.5f);
    EXPECT_TRUE(pkOptions->IsEnvironmentSoundOn());
    EXPECT_TRUE(pkOptions->IsTutorialShown());
    EXPECT_TRUE(pkOptions->IsCameraShakeOn());
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eBgmVolume), 0.5f);
    EXPECT_EQ(pkOptions->GetText(GO::eResolution), "1024 * 768 * 32");
    EXPECT_TRUE(pkOptions->IsWindowed());
    // The glow is the common file's.
    EXPECT_TRUE(pkOptions->GetBool(GO::eGlow));
}

// Muting changes only what is sent to the target, which gets 0.0, while the option keeps its 0.5.
TEST_F(OptionsTest, AMutedChannelKeepsItsStoredVolumeThroughLoadAndSave)
{
    CAppGameOptions* pkOptions = MakeOptions();
    WriteSetting("CommonOption.ini", "[SOUND]\r\nENABLEBACKGROUNDSOUND=FALSE\r\nBACKGROUNDSOUND=0.5\r\n"
                                     "ENABLEEFFECTSOUND=TRUE\r\n");
    ASSERT_TRUE(pkOptions->LoadGraphicSoundCommon());
    EXPECT_FALSE(pkOptions->IsBgmOn());
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eBgmVolume), 0.5f);
    EXPECT_FLOAT_EQ(pkOptions->GetFloat(GO::eEffectVolume), 1.0f); // missing: the maximum
    EXPECT_EQ(m_kTarget.Last("BgmVolume"), "BgmVolume 0.0");
    // The file must receive the option's 0.5 and not the 0.0 sent out, or the level would be lost
    // for when the channel is switched on again.
    pkOptions->Save();
    EXPECT_FLOAT_EQ(GetINI_Float(SettingPath("CommonOption.ini").c_str(), "SOUND", "BACKGROUNDSOUND", 9.0f), 0.5f);
    EXPECT_FALSE(GetINI_Bool(SettingPath("CommonOption.ini").c_str(), "SOUND", "ENABLEBACKGROUNDSOUND", true));
}

TEST_F(OptionsTest, ProjectileSettingsAreReadOnceWithTheirDefaults)
{
    // Written before MakeOptions because the test calls no loader for this file. The keys left out
    // show the defaults: -1 for numbers, STRING_DEFAULT for a texture and true for a tracer
    // switch.
    WriteSetting("ProjectileSetting.ini", "[PROJECTILE_SETTING]\r\nTRACER_WIDTH=3\r\nTRACER_USER_TEX=tracer.dds\r\n"
                                          "TRACER_USE_MON=FALSE\r\n");
    CAppGameOptions* pkOptions = MakeOptions();
    EXPECT_EQ(pkOptions->GetProjectileEffectDistance(), -1);
    EXPECT_EQ(pkOptions->GetTracerWidth(), 3);
    EXPECT_EQ(pkOptions->GetTracerLength(), -1);
    EXPECT_STREQ(pkOptions->GetUserTracerTexture(), "tracer.dds");
    EXPECT_STREQ(pkOptions->GetMonsterTracerTexture(), "STRING_DEFAULT");
    EXPECT_TRUE(pkOptions->IsUserTracerOn());
    EXPECT_FALSE(pkOptions->IsMonsterTracerOn());
}
