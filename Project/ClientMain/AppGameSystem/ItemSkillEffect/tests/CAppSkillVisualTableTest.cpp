// Skill visuals: reading a skill visual file, the weapon fall-back, saving with the dated backup and the round
// trip, and the effect names one parse collects.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppPathManager.h"
#include "CAppSkillVisualTable.h"
#include "EffectFixtures.h"
#include "TestFolder.h"

namespace
{
// The sample document that the reading, saving and backup tests parse, in which the odd entries
// are deliberate: an AniInfo without AniID and one without WeaponType, two Main tracers, unknown
// words, a SkillInfo of class Other, repeated effect names and a fractional Speed. Changing any of
// them moves the counts, pointers or name lists the tests expect. The tests parse it into a
// visual, query that visual or save it under a temporary program folder, and read the written file
// back.
const char* const s_pcSkill = R"(<?xml version="1.0" encoding="euc-kr" ?>
<Skill Code="ck000100">
  <SkillInfo class="Casting">
    <Animation>
      <AniInfo AniID="7" WeaponType="HAND"><TextKey Name="start" Effect="cast.nif"/></AniInfo>
      <AniInfo WeaponType="SWORD"/>
      <AniInfo AniID="9"/>
      <AniInfo AniID="11" WeaponType="RIFLE"/>
    </Animation>
    <Effect>
      <EffectInfo EffectType="Sound" EffectName="cast.wav" TargetType="Area" DummyName="dummy01" Looping="True"/>
    </Effect>
  </SkillInfo>
  <SkillInfo class="Activity">
    <Animation><AniInfo AniID="3" WeaponType="HAND"/></Animation>
    <Effect>
      <EffectInfo EffectType="Effect" EffectName="hit.nif" TargetType="Other" DummyName="fire1" Looping="False"/>
      <EffectInfo EffectName="hit.nif" EffectType="Bogus" Looping="Maybe"/>
      <EffectInfo EffectName="loud.NIF"/>
      <EffectInfo EffectName="nothing"/>
    </Effect>
    <SwordTracer>
      <SwordTracerInfo Type="Main" TextureName="first.dds" MainShader="FxTracer" BaseMap="a.dds"/>
      <SwordTracerInfo Type="Sub" TextureName="sub.dds" MainShader="FxAfterImageTracer" BaseMap="b.dds"/>
      <SwordTracerInfo Type="Main" TextureName="second.dds" MainShader="FxTracer" BaseMap="c.dds"/>
    </SwordTracer>
  </SkillInfo>
  <SkillInfo class="Other"><Effect><EffectInfo EffectName="ignored.nif"/></Effect></SkillInfo>
  <Projectile>
    <ProjectileInfo ProjectileName="arrow.nif" ShotDummy="fire1" ShotEffect="shot.nif" ShotSound="shot.wav"
      GoalDummy="dummy_body" Speed="12.75" ProjectileType="Straight" ShotCount="3" ProjTracerUse="True"
      ProjTracerEffect="tail.dds" DefaultResultEffect="boom.nif" DefaultResultSound="boom.wav"
      TargetResultEffect="hit.nif" TargetResultSound="t.wav" TargetResultDummy="dummy_head"/>
  </Projectile>
</Skill>
)";

// The code argument is the same whatever Code the text carries, so a test that needs another one
// calls Parse itself. A null result means the text was refused; pkNames stays null where the
// effect names do not matter.
std::unique_ptr<CAppSkillVisual> ParseText(const std::string& kText, std::vector<std::string>* pkNames = nullptr)
{
    return CAppSkillVisual::Parse("ck000100", kText.data(), kText.size(), pkNames);
}
} // namespace

TEST(SkillVisualTest, ReadsEveryElementOfTheFile)
{
    // Filled by the same parse and compared at the end. The filter shows there: cast.wav fails on
    // its ending, loud.NIF on its case, and the Effect attribute of a TextKey is not collected.
    // ignored.nif is listed although its class Other adds nothing to the casting or activity
    // effects.
    std::vector<std::string> kNames;
    const auto spVisual = ParseText(s_pcSkill, &kNames);
    ASSERT_NE(spVisual, nullptr);
    EXPECT_STREQ(spVisual->GetCode(), "ck000100");

    // Only HAND and exact look-ups; AniID carries over; an AniInfo without WeaponType ends the element.
    const CAppSkillAniInfo* pkHand = spVisual->FindCastingAni(0, true);
    ASSERT_NE(pkHand, nullptr);
    EXPECT_EQ(pkHand->GetAniID(), 7);
    // The TextKey spelled with a capital Name counts here, while in the last test the same
    // spelling yields no list from GetTextKeys.
    EXPECT_EQ(pkHand->GetEventCount(), 1u);
    // 2000 is SWORD. Its AniInfo has no AniID, so it takes the 7 of the HAND entry before it.
    ASSERT_NE(spVisual->FindCastingAni(2000, true), nullptr);
    EXPECT_EQ(spVisual->FindCastingAni(2000, true)->GetAniID(), 7);
    // 6000 is RIFLE, whose entry with AniID 11 stands after the AniInfo without WeaponType and so
    // is not read.
    EXPECT_EQ(spVisual->FindCastingAni(6000, true), nullptr);
    for (int32_t iWeapon : {1000, 3000, 4000, 5000, 6000, 7000, 8000})
    {
        EXPECT_EQ(spVisual->FindActivityAni(iWeapon, true), nullptr) << iWeapon;
        // Without the exact flag the look-up falls back to the HAND entry. Comparing pointers
        // shows that it is the very same object.
        EXPECT_EQ(spVisual->FindActivityAni(iWeapon, false), spVisual->FindActivityAni(0, true)) << iWeapon;
    }

    ASSERT_EQ(spVisual->GetCastingEffectCount(), 1u);
    const CAppSkillEffectInfo* pkCast = spVisual->GetCastingEffect(0);
    EXPECT_EQ(pkCast->m_iEffectType, 1);
    EXPECT_EQ(pkCast->m_iTargetType, 2);
    EXPECT_TRUE(pkCast->m_bLooping);
    EXPECT_STREQ(pkCast->m_acDummyName, "dummy01");
    // All four entries stay, including the second hit.nif and the name without an extension: only
    // the collected name list drops duplicates and filters by ending.
    ASSERT_EQ(spVisual->GetActivityEffectCount(), 4u);
    EXPECT_EQ(spVisual->GetActivityEffect(1)->m_iEffectType, 0); // unknown words keep the default
    EXPECT_FALSE(spVisual->GetActivityEffect(1)->m_bLooping);
    // An index equal to the count gives null, so a caller can walk the list until null.
    EXPECT_EQ(spVisual->GetActivityEffect(4), nullptr);

    ASSERT_NE(spVisual->GetSwordTracer(0), nullptr);
    // Slot 0 is Main and slot 1 is Sub. Of two Main entries the later one wins, so first.dds is
    // gone.
    EXPECT_STREQ(spVisual->GetSwordTracer(0)->m_acTextureName, "second.dds");
    EXPECT_STREQ(spVisual->GetSwordTracer(1)->m_acMainShader, "FxAfterImageTracer");

    const CAppProjectileInfo* pkShot = spVisual->GetProjectile();
    ASSERT_NE(pkShot, nullptr);
    // Parsing keeps the fraction; it is lost only on writing, as the save test shows.
    EXPECT_FLOAT_EQ(pkShot->m_fSpeed, 12.75f);
    EXPECT_EQ(pkShot->m_iProjectileType, 1);
    EXPECT_EQ(pkShot->m_iShotCount, 3);
    EXPECT_TRUE(pkShot->m_bProjTracerUse);
    EXPECT_STREQ(pkShot->m_acTargetResultDummy, "dummy_head");

    // The effect names of the same parse: each once, lower-case ".nif" only, in document order.
    EXPECT_EQ(kNames, (std::vector<std::string>{"hit.nif", "ignored.nif", "arrow.nif", "shot.nif", "boom.nif"}));
}

TEST(SkillVisualTest, LongTextsAreCutAndBrokenFilesRefused)
{
    const std::string kLong(400, 'x');
    const auto spVisual =
        ParseText("<Skill Code=\"c\"><Projectile><ProjectileInfo ShotDummy=\"" + kLong + "\"/></Projectile></Skill>");
    ASSERT_NE(spVisual, nullptr);
    // Of the 400 characters the first 259 are kept, and the visual is still accepted: an overlong
    // text is no reason to refuse a file.
    EXPECT_EQ(std::string(spVisual->GetProjectile()->m_acShotDummy), std::string(259, 'x'));
    // The text breaks off inside an attribute value.
    EXPECT_EQ(ParseText("<Skill Code=\"c\"><SkillInfo class=\"Casting"), nullptr);
    std::string kDeep;
    // 5000 nested elements that are never closed: the parse has to come back with null and not run
    // out of stack.
    for (int i = 0; i < 5000; i++)
        kDeep += "<a>";
    EXPECT_EQ(ParseText("<Skill Code=\"c\">" + kDeep), nullptr);
}

TEST(SkillVisualTest, SaveWritesABackupAndRoundTrips)
{
    TestFolder kFolder;
    CAppPathManager::Create();
    // Save receives only a time, so the folder it writes to comes from this path manager, which
    // must be built before any save and destroyed at the end of the test.
    g_pkAppPathManager->BuildFromModuleFileName(kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    const std::string kDir = kFolder.Path("Data/DataTable/SkillTableClient/");
    kFolder.WriteFile("Data/DataTable/SkillTableClient/ck000100.xml", "old file");

    const auto spVisual = ParseText(s_pcSkill);
    ASSERT_NE(spVisual, nullptr);
    struct tm kWhen = {};
    // tm_year counts from 1900 and tm_mon from 0, so 107 and 2 mean March 2007. The backup name
    // shows them as 2007_3_5, without leading zeros.
    kWhen.tm_year = 107;
    kWhen.tm_mon = 2;
    kWhen.tm_mday = 5;
    kWhen.tm_hour = 14;
    kWhen.tm_min = 7;
    kWhen.tm_sec = 9;
    // Lets mktime work out summer time itself. A fixed 0 could shift the hour in a zone that has
    // summer time on that day, and the backup name would no longer hold 14.
    kWhen.tm_isdst = -1;
    ASSERT_TRUE(spVisual->Save(std::mktime(&kWhen)));
    EXPECT_EQ(kFolder.ReadFile("Data/DataTable/SkillTableClient/ck000100[2007_3_5_14_7_9].xml"), "old file");

    const std::string kSaved = kFolder.ReadFile("Data/DataTable/SkillTableClient/ck000100.xml");
    EXPECT_NE(kSaved.find("encoding=\"euc-kr\""), std::string::npos);
    // Speed is written as a whole number, so 12.75 becomes 12.
    EXPECT_NE(kSaved.find("Speed=\"12\""), std::string::npos);
    const auto spReloaded = ParseText(kSaved);
    ASSERT_NE(spReloaded, nullptr);
    // Compares the two written forms because the first save already drops the fraction: both give
    // Speed 12, while the parsed speeds are 12.75 and 12.
    EXPECT_EQ(spReloaded->Write(), spVisual->Write());
    EXPECT_FLOAT_EQ(spReloaded->GetProjectile()->m_fSpeed, 12.0f);
    CAppPathManager::Destroy();
}

// The table saves every entry to its own file; an entry whose file cannot be written is counted and the others
// are still saved.
TEST(SkillVisualTest, SaveAllWritesEveryEntryAndCountsTheOnesThatFail)
{
    TestFolder kFolder;
    CAppPathManager::Create();
    g_pkAppPathManager->BuildFromModuleFileName(kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    // Makes the table folder exist before the first save.
    kFolder.WriteFile("Data/DataTable/SkillTableClient/keep.txt", "");
    {
        CAppSkillVisualTable& kTable = *CAppSkillVisualTable::GetInstance();
        std::string kSecond = s_pcSkill;
        // Replaces only the first match, the Code attribute of the root; 8 is the length of the
        // code.
        kSecond.replace(kSecond.find("ck000100"), 8, "ck000200");
        kTable.Set("ck000100", ParseText(s_pcSkill));
        kTable.Set("ck000200", CAppSkillVisual::Parse("ck000200", kSecond.data(), kSecond.size(), nullptr));
        // The result is the number of entries that failed, so 0 means that all were saved.
        EXPECT_EQ(kTable.SaveAll(std::time(nullptr)), 0u);
        EXPECT_NE(kFolder.ReadFile("Data/DataTable/SkillTableClient/ck000100.xml").find("Code=\"ck000100\""),
                  std::string::npos);
        EXPECT_NE(kFolder.ReadFile("Data/DataTable/SkillTableClient/ck000200.xml").find("Code=\"ck000200\""),
                  std::string::npos);
        // A folder where the second file would go: its temporary cannot replace it.
        std::filesystem::remove(kFolder.Path("Data/DataTable/SkillTableClient/ck000200.xml"));
        std::filesystem::create_directories(kFolder.Path("Data/DataTable/SkillTableClient/ck000200.xml/x"));
        EXPECT_EQ(kTable.SaveAll(std::time(nullptr)), 1u);
        EXPECT_NE(kFolder.ReadFile("Data/DataTable/SkillTableClient/ck000100.xml").find("Code=\"ck000100\""),
                  std::string::npos);
        // The table is a singleton: left alive, its two entries would still be there for later
        // tests.
        CAppSkillVisualTable::DestroyInstance();
    }
    CAppPathManager::Destroy();
}

// A backup that cannot be made, or a temporary that cannot be written, leaves the old file as it was; a first save
// (no old file) needs no backup.
TEST(SkillVisualTest, AFailedBackupOrWriteKeepsTheOldFile)
{
    TestFolder kFolder;
    CAppPathManager::Create();
    g_pkAppPathManager->BuildFromModuleFileName(kFolder.ProgramPath("Bin\\gameclient.bin").c_str());
    const std::string kFile = "Data/DataTable/SkillTableClient/ck000100.xml";
    const auto spVisual = ParseText(s_pcSkill);
    ASSERT_NE(spVisual, nullptr);
    // One fixed time serves every save, so the backup name built below matches the one Save forms
    // from the same second.
    const std::time_t tNow = std::time(nullptr);
    struct tm kLocal = {};
    localtime_r(&tNow, &kLocal);
    char acBackup[96];
    std::snprintf(acBackup, sizeof(acBackup), "Data/DataTable/SkillTableClient/ck000100[%d_%d_%d_%d_%d_%d].xml",
                  kLocal.tm_year + 1900, kLocal.tm_mon + 1, kLocal.tm_mday, kLocal.tm_hour, kLocal.tm_min,
                  kLocal.tm_sec);

    std::filesystem::create_directories(kFolder.Path("Data/DataTable/SkillTableClient"));
    ASSERT_TRUE(spVisual->Save(tNow)); // no old file: written without a backup
    EXPECT_EQ(kFolder.ReadFile(kFile), spVisual->Write());

    kFolder.WriteFile(kFile, "old file");
    std::filesystem::create_directories(kFolder.Path(acBackup)); // the backup's name is taken by a folder
    EXPECT_FALSE(spVisual->Save(tNow));
    EXPECT_EQ(kFolder.ReadFile(kFile), "old file");

    // With the backup's name free again, the next failure can only come from the temporary.
    std::filesystem::remove_all(kFolder.Path(acBackup));
    std::filesystem::create_directories(kFolder.Path(kFile + ".tmp")); // the temporary cannot be written
    EXPECT_FALSE(spVisual->Save(tNow));
    EXPECT_EQ(kFolder.ReadFile(kFile), "old file");
    CAppPathManager::Destroy();
}

TEST(SkillVisualTest, DemoSkillFilesRoundTripAndTheBrokenOneIsRefused)
{
    const auto [kBrokenCode, kBrokenText] = EffectFixtures::BrokenSkillVisualFile();
    std::vector<std::string> kBrokenNames;
    EXPECT_FALSE(ParseText(kBrokenText, &kBrokenNames)) << kBrokenCode;
    // A refused file must not leave names behind from the part read before the error.
    EXPECT_TRUE(kBrokenNames.empty());

    std::size_t uiLoaded = 0;
    for (const auto& [kCode, kText] : EffectFixtures::SkillVisualFiles())
    {
        std::vector<std::string> kNames;
        const auto spVisual = ParseText(kText, &kNames);
        ASSERT_NE(spVisual, nullptr) << kCode;
        uiLoaded++;
        // ParseText passes the same code for every file, so for a file with a different one this
        // value has to come from the document.
        EXPECT_STREQ(spVisual->GetCode(), kCode.c_str());
        const std::string kWritten = spVisual->Write();
        const auto spReloaded = ParseText(kWritten);
        ASSERT_NE(spReloaded, nullptr) << kCode;
        EXPECT_EQ(spReloaded->Write(), kWritten) << kCode;
    }
    // Guards the loop: with an empty fixture list it would check nothing and still pass.
    EXPECT_EQ(uiLoaded, 2u);
}

TEST(SkillVisualTest, AnimationsReadTheirTextKeyEvents)
{
    const std::string kText = R"(<?xml version="1.0" encoding="euc-kr" ?>
<Skill Code="ck000100"><SkillInfo class="Activity"><Animation>
  <AniInfo AniID="30126" WeaponType="RIFLE"><TextKey name="shot00">
    <Event EffectType="Effect" EffectName="muzzle.nif" DummyName="fire1" TargetType="Self"/>
    <Event EffectType="Shake" ShakeType="Random" Time="0.2" Impact="4"/>
  </TextKey></AniInfo>
  <AniInfo AniID="5" WeaponType="HAND"><TextKey Name="start"/></AniInfo>
</Animation></SkillInfo></Skill>
)";
    const auto spVisual = ParseText(kText);
    ASSERT_NE(spVisual, nullptr);
    const CAppSkillAniInfo* pkRifle = spVisual->FindActivityAni(6000, true);
    ASSERT_NE(pkRifle, nullptr);
    const AppTextKeyXml::CAppTextKeyEventBinding& kKeys = pkRifle->GetTextKeys();
    // The binding carries the AniID as its sequence id and the weapon as its number, 6000 for
    // RIFLE.
    EXPECT_EQ(kKeys.GetSequenceId(), 30126);
    EXPECT_EQ(kKeys.GetWeaponType(), 6000);
    // Lists are found by the text key's name, and each holds its events in document order: the
    // muzzle effect first, then the shake, whose word Random reads as 3.
    const AppTextKeyXml::CAppTextKeyEventList* pkShot = kKeys.GetList("shot00");
    ASSERT_NE(pkShot, nullptr);
    ASSERT_EQ(pkShot->GetCount(), 2);
    EXPECT_STREQ(pkShot->GetEvent(0)->m_acDummyName, "fire1");
    EXPECT_EQ(pkShot->GetEvent(1)->m_iShakeType, 3);
    // A text key whose first attribute is not "name" gives no lists.
    EXPECT_EQ(spVisual->FindActivityAni(0, true)->GetTextKeys().GetListCount(), 0u);
}
