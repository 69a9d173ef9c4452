/*
 * Checks how the sound options turn SoundOption.ini into distances and ground sounds, and how a
 * sound's file name gives its kind. A test that needs its own file writes it before its first
 * GetInstance call, and the fixture destroys the instance after each test, so the next one loads
 * from a fresh folder. Without a file, the options write one with default values.
 */
#include "OptionsTestFixture.h"

TEST_F(OptionsTest, SoundOptionsAreCreatedWhenMissing)
{
    CAppSoundOptions* pkSound = CAppSoundOptions::GetInstance();
    EXPECT_EQ(Setting("SoundOption.ini"),
              "[SoundDistance]\r\nSDT_DEFUALT=10000.000000\r\nSDT_LONGGUN=10000.000000\r\nSDT_HANDGUN=10000.000000\r\n"
              "SDT_SEAATTACK=10000.000000\r\n[SoundLandTypeSound]\r\nDEFUALT=stone_03.wav\r\nROAD=stone_03.wav\r\n"
              "CLAY=stone_03.wav\r\nGROVE=stone_03.wav\r\nWATER=stone_03.wav\r\nSAND=stone_03.wav\r\n"
              "TREE=stone_03.wav\r\nMUD=stone_03.wav\r\n");
    for (std::uint32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(pkSound->GetDistance(i), 10000.0f) << i;
    EXPECT_EQ(pkSound->GetGroundSound(7), "stone_03.wav");
}

TEST_F(OptionsTest, SoundOptionsReadDistancesAndGroundSounds)
{
    WriteSetting("SoundOption.ini", "[SoundDistance]\r\nSDT_DEFUALT=0\r\nSDT_LONGGUN=2500.5\r\nSDT_SEAATTACK=abc\r\n"
                                    "[SoundLandTypeSound]\r\nDEFUALT=step.wav\r\nROAD=\r\nCLAY=clay.wav\r\n");
    const CAppSoundOptions* pkSound = CAppSoundOptions::GetInstance();
    EXPECT_FLOAT_EQ(pkSound->GetDistance(0), 10000.0f);
    EXPECT_FLOAT_EQ(pkSound->GetDistance(1), 2500.5f);
    // SDT_HANDGUN is absent here and gives 2 to the power 32, while a stored 0 gives 10000, so a
    // missing key and a zero value end differently.
    EXPECT_FLOAT_EQ(pkSound->GetDistance(2), 4294967296.0f);
    EXPECT_FLOAT_EQ(pkSound->GetDistance(3), 10000.0f); // a text that is no number reads 0
    struct Case
    {
        std::uint32_t uiGround;
        const char* pcSound;
    } const akCases[] = {{0, "step.wav"}, {1, "step.wav"}, {2, "clay.wav"}, {3, "DEFAULT"}, {9, "step.wav"}};
    // Ground 3 has no GROVE key and gives the literal DEFAULT, while 9 lies past the eight listed
    // grounds and gives the DEFUALT entry, step.wav.
    for (const Case& kCase : akCases)
        EXPECT_EQ(pkSound->GetGroundSound(kCase.uiGround), kCase.pcSound) << kCase.uiGround;
    // The file exists, so it is not rewritten.
    EXPECT_EQ(Setting("SoundOption.ini").find("SDT_HANDGUN"), std::string::npos);
}

TEST_F(OptionsTest, SoundKindsComeFromTheFileName)
{
    struct Case
    {
        const char* pcName;
        std::uint32_t uiKind;
    } const akCases[] = {
        {nullptr, 0},
        {"", 0},
        {"fire_longgun_01.wav", 1},
        {"handgun.wav", 2},
        {"longgun_handgun.wav", 2},
        {"Handgun.wav", 0},
        {"LONGGUN.wav", 0},
        {"cannon.wav", 0},
    };
    // When both words occur, handgun wins over longgun, and the match is case-sensitive.
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppSoundOptions::GetSoundKind(kCase.pcName), kCase.uiKind) << (kCase.pcName ? kCase.pcName : "null");
}
