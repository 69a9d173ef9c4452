// The effect data table and the damage table read from text.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "EffectTestFixture.h"
#include "NiRunSwitches.h"
#include "Win32Detail.h"

namespace
{
class EffectDataTableTest : public EffectTest
{
protected:
    // The instance is fetched anew on each call. After DestroyInstance the next call therefore
    // builds a fresh table, which reads the files as they are at that moment.
    CAppEffectDataTable& Table() { return *CAppEffectDataTable::GetInstance(); }
    bool Load(const std::string& kText) { return Table().LoadText(kText.data(), kText.size()); }
};

TEST_F(EffectDataTableTest, ReadsTopLevelRecordsFirstNameWins)
{
    // Of the six EffectInfo elements two are kept. HIT.NIF equals Hit.nif when case is ignored, so
    // the first record stays with scale 2; the nested element, the one with a lower-case tag and
    // the one without a name are passed over.
    ASSERT_TRUE(Load("<?xml version=\"1.0\" ?>"
                     "<EffectInfo name=\"Hit.nif\" rotationuse=\"Yes\" x=\"10\" y=\"abc\" z=\"-30\" scale=\"2\" />"
                     "<EffectInfo name=\"HIT.NIF\" scale=\"7\" />"
                     "<EffectInfo name=\"low.nif\" rotationuse=\"yes\" scale=\"3\" other=\"1\" />"
                     "<Group><EffectInfo name=\"nested.nif\" /></Group>"
                     "<effectinfo name=\"lower.nif\" />"
                     "<EffectInfo scale=\"9\" />"));
    EXPECT_EQ(Table().GetCount(), 2u);
    const CAppEffectData* pkHit = Table().Find("hit.nif");
    ASSERT_NE(pkHit, nullptr);
    EXPECT_EQ(pkHit, Table().Find("HIT.NIF"));
    EXPECT_TRUE(pkHit->m_bRotationUse);
    EXPECT_FLOAT_EQ(pkHit->m_fX, 10.0f);
    // Text that is no number reads as 0 and does not cost the record its place, unlike "nan" or
    // "inf" in the test below.
    EXPECT_FLOAT_EQ(pkHit->m_fY, 0.0f);
    EXPECT_FLOAT_EQ(pkHit->m_fZ, -30.0f);
    EXPECT_FLOAT_EQ(pkHit->m_fScale, 2.0f);
    const CAppEffectData* pkLow = Table().Find("low.nif");
    ASSERT_NE(pkLow, nullptr);
    // The value is compared with case: "Yes" turns the flag on, "yes" leaves it off.
    EXPECT_FALSE(pkLow->m_bRotationUse);
    EXPECT_FLOAT_EQ(pkLow->m_fScale, 3.0f);
    for (const char* pcMissing : {"nested.nif", "lower.nif", "", "other.nif"})
        EXPECT_EQ(Table().Find(pcMissing), nullptr) << pcMissing;
    EXPECT_EQ(Table().Find(nullptr), nullptr);
}

// The hook is a plain function pointer, made from a lambda that captures nothing, so the lines
// must be kept where it can reach them without a local reference.
std::vector<std::string>& CapturedDebugLines()
{
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

TEST_F(EffectDataTableTest, NonFiniteAndOutOfRangeValuesRefuseTheirRecordByName)
{
    // Each record holds one value that would hide or break the effect; it is refused and logged with its name,
    // and the good record beside them stays.
    struct Case
    {
        const char* pcName;
        const char* pcAttribute;
    };
    // 1e39 lies beyond the largest float, about 3.4e38, while 40000 and 1001 are ordinary numbers
    // that are refused by the range alone.
    const Case akCases[] = {
        {"nanx.nif", "x=\"nan\""},   {"infy.nif", "y=\"inf\""},         {"bigz.nif", "z=\"-1e39\""},
        {"farx.nif", "x=\"40000\""}, {"huge.nif", "scale=\"1e39\""},    {"zero.nif", "scale=\"0\""},
        {"neg.nif", "scale=\"-1001\""}, {"nanscale.nif", "scale=\"NaN\""}, {"over.nif", "scale=\"1001\""},
    };
    // The good records sit at or inside the limits: a scale of 1000 passes where 1001 does not,
    // and a negative scale such as -2 is allowed.
    std::string kText = "<EffectInfo name=\"good.nif\" x=\"-90\" scale=\"1000\" />"
                        "<EffectInfo name=\"mirror.nif\" scale=\"-2\" />";
    // The bad attribute stands before the name, yet the log must still tell which record was
    // refused.
    for (const Case& kCase : akCases)
        kText += std::string("<EffectInfo ") + kCase.pcAttribute + " name=\"" + kCase.pcName + "\" />";

    // The static list outlives a test, so lines left from an earlier run are dropped first.
    CapturedDebugLines().clear();
    const detail::OutputDebugStringHook pfnOld =
        detail::SetOutputDebugStringHook([](const char* pcText) { CapturedDebugLines().emplace_back(pcText); });
    // The result is kept and checked only after the old hook is back, because a failing ASSERT
    // leaves the test at once and would leave the hook in place.
    const bool bLoaded = Load(kText);
    detail::SetOutputDebugStringHook(pfnOld);
    ASSERT_TRUE(bLoaded);

    EXPECT_EQ(Table().GetCount(), 2u);
    ASSERT_NE(Table().Find("mirror.nif"), nullptr);
    EXPECT_EQ(Table().Find("mirror.nif")->m_fScale, -2.0f);
    const CAppEffectData* pkGood = Table().Find("good.nif");
    ASSERT_NE(pkGood, nullptr);
    EXPECT_EQ(pkGood->m_fX, -90.0f);
    EXPECT_EQ(pkGood->m_fScale, 1000.0f);
    // Joining the lines makes the search independent of how a message is split over several calls.
    std::string kLog;
    for (const std::string& kLine : CapturedDebugLines())
        kLog += kLine;
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(Table().Find(kCase.pcName), nullptr) << kCase.pcName;
        // The message quotes the attribute as it stood in the text, for example "nanx.nif"
        // refused: x="nan".
        EXPECT_NE(kLog.find(std::string("\"") + kCase.pcName + "\" refused: " + kCase.pcAttribute), std::string::npos)
            << kCase.pcName << "\n"
            << kLog;
    }
}

TEST_F(EffectDataTableTest, AReloadEmptiesTheTableAndABadFileLeavesItEmpty)
{
    ASSERT_TRUE(Load("<EffectInfo name=\"a.nif\" />"));
    ASSERT_TRUE(Load("<EffectInfo name=\"b.nif\" />"));
    EXPECT_EQ(Table().Find("a.nif"), nullptr);
    EXPECT_NE(Table().Find("b.nif"), nullptr);
    std::string kDeep;
    // 5000 open elements inside each other, none of them closed: the load has to answer false for
    // text of such depth too.
    for (int i = 0; i < 5000; i++)
        kDeep += "<a>";
    for (const std::string& kBad :
         {std::string("<EffectInfo name=\"a.nif\""), std::string("<EffectInfo name=\"b.nif\"></Other>"), kDeep})
    {
        // The table is filled again before each bad text, so a count of 0 shows that the failed
        // load emptied it.
        ASSERT_TRUE(Load("<EffectInfo name=\"a.nif\" />"));
        EXPECT_FALSE(Load(kBad)) << kBad.substr(0, 40);
        EXPECT_EQ(Table().GetCount(), 0u);
    }
}

TEST_F(EffectDataTableTest, ConstructionReportsAMissingFileAndReadsTheSkillNames)
{
    // The fixture's table read the demo files without a message.
    EXPECT_TRUE(ms_kBoxes.empty());
    EXPECT_EQ(Table().GetSkillNames(), (std::vector<std::string>{"fire.nif", "spark.nif", "Portal_sea.nif"}));
    // The table reads its files while it is built. The instance is dropped first, then the files
    // are changed, and the next Table() call reads the new state.
    CAppEffectDataTable::DestroyInstance();
    std::remove(EffectPath("EffectDataTable.xml").c_str());
    std::remove(EffectPath("SeaSkillEffect.xml").c_str());
    // A skill name is cut to 259 characters, so 300 letters come back shortened. The element with
    // another tag gives no name.
    EffectFixtures::WriteText(EffectPath("LandSkillEffect.xml"),
                              "<LandSkill name=\"" + std::string(300, 'n') + "\" /><Other name=\"x\" />");
    EXPECT_EQ(Table().GetCount(), 0u);
    // Two files are missing but there is one message: the absent SeaSkillEffect.xml is passed over
    // in silence.
    EXPECT_EQ(ms_kBoxes, (std::vector<std::string>{"ERROR|Effect LoadFromXML() Fail!! "}));
    ASSERT_EQ(Table().GetSkillNames().size(), 1u);
    EXPECT_EQ(Table().GetSkillNames()[0], std::string(259, 'n'));
}

TEST_F(EffectDataTableTest, TheEditorOfTheEnvironmentOpensTheFileWithoutAShell)
{
    const char* pcVisual = NiRunSwitches::GetText("VISUAL");
    const char* pcEditor = NiRunSwitches::GetText("EDITOR");
    // The texts are copied because the variables are changed below. An unset variable is kept as
    // an empty string and is unset again at the end.
    const std::string kSavedVisual = pcVisual ? pcVisual : "", kSavedEditor = pcEditor ? pcEditor : "";
    // An "editor" that writes the arguments it was given, one a line.
    const std::string kScript = m_kFolder.Path("my editor.sh"), kOut = m_kFolder.Path("opened.txt");
    // The script's own path holds a blank, so a command line split at blanks could not start it.
    // Since "$@" yields one line for each argument, the number of lines equals the number of
    // arguments.
    EffectFixtures::WriteText(kScript, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + kOut + "'\n");
    // The script is started directly as a program, which needs the execute permission.
    std::filesystem::permissions(kScript, std::filesystem::perms::owner_all);

    NiRunSwitches::Set("VISUAL", nullptr);
    NiRunSwitches::Set("EDITOR", nullptr);
    // With neither variable set there is no editor to start, and the call says so.
    EXPECT_FALSE(Table().OpenInEditor());
    NiRunSwitches::Set("EDITOR", kScript.c_str());
    EXPECT_TRUE(Table().OpenInEditor());
    // The editor runs as a process of its own, so its output is awaited for at most 500 times 10
    // ms, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(kOut); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates the output file before the first printf writes to it, so the file can
    // exist while still empty; this pause lets the script finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream kIn(kOut);
    std::string kLine, kAll;
    int iLines = 0;
    while (std::getline(kIn, kLine))
    {
        kAll += kLine;
        iLines++;
    }
    // One argument, the path, even though it holds blanks and '\' separators.
    EXPECT_EQ(iLines, 1);
    EXPECT_EQ(kAll, CAppEffectDataTable::GetEffectFilePath("EffectDataTable.xml"));
    NiRunSwitches::Set("VISUAL", kSavedVisual.empty() ? nullptr : kSavedVisual.c_str());
    NiRunSwitches::Set("EDITOR", kSavedEditor.empty() ? nullptr : kSavedEditor.c_str());
}

class DamageTableTest : public EffectTest
{
protected:
    CAppDamageTable& Table() { return *CAppDamageTable::GetInstance(); }
    bool Load(const std::string& kText) { return Table().LoadText(kText.data(), kText.size()); }
};

TEST_F(DamageTableTest, ReadsTheDemoFileWithItsBonesInOrder)
{
    // The fixture's "Damage.xml" in the actor folder, read at construction.
    ASSERT_EQ(Table().GetCount(), 2u);
    const CAppDamageInfo* pkHit = Table().Find("hit01");
    ASSERT_NE(pkHit, nullptr);
    EXPECT_EQ(pkHit->m_iType, 1);
    EXPECT_FLOAT_EQ(pkHit->m_fTime, 0.25f);
    ASSERT_EQ(pkHit->m_kBones.size(), 2u);
    EXPECT_STREQ(pkHit->m_kBones[0].m_kBoneName, "Bip01 Spine");
    EXPECT_FLOAT_EQ(pkHit->m_kBones[0].m_fX, 10.0f);
    EXPECT_FLOAT_EQ(pkHit->m_kBones[1].m_fX, -4.5f);
    EXPECT_FLOAT_EQ(pkHit->m_kBones[1].m_fY, 2.0f);
    // Damage codes are compared with case, unlike the names in the effect table.
    EXPECT_EQ(Table().Find("HIT01"), nullptr);
    EXPECT_EQ(Table().Find(nullptr), nullptr);
}

TEST_F(DamageTableTest, LaterCodeWinsAndAWrongGroupAttributeStopsTheRead)
{
    // Without removing the file, the new instance would read the demo entries again and the counts
    // below would be off by them.
    CAppDamageTable::DestroyInstance();
    std::remove(m_kFolder.Path("Data/Actor/Damage.xml").c_str());
    EXPECT_EQ(Table().GetCount(), 0u);
    // Two codes remain, "a" and "big". The second "a" replaces the first as a whole, so b1 is gone
    // and only b2 and b3 are left. "notfirst" is passed over because Code is not its first
    // attribute, "wrongname" because of its tag.
    ASSERT_TRUE(Load("<?xml version=\"1.0\" ?>"
                     "<class name=\"Other\"><class Code=\"skip\" /></class>"
                     "<class name=\"DamageBoneInfo\">"
                     "<class Code=\"a\" Type=\"1\" Time=\"1\"><class BoneName=\"b1\" x=\"1\" /></class>"
                     "<class Type=\"5\" Code=\"notfirst\" />"
                     "<entry Code=\"wrongname\" />"
                     "<class Code=\"a\" Type=\"2\" Time=\"0.5\"><class BoneName=\"b2\" /><class BoneName=\"b3\" />"
                     "<bone BoneName=\"ignored\" /></class>"
                     "<class Code=\"big\" Type=\"99999999999\" />"
                     "</class>"));
    EXPECT_EQ(Table().GetCount(), 2u);
    const CAppDamageInfo* pkA = Table().Find("a");
    ASSERT_NE(pkA, nullptr);
    EXPECT_EQ(pkA->m_iType, 2);
    ASSERT_EQ(pkA->m_kBones.size(), 2u);
    EXPECT_STREQ(pkA->m_kBones[1].m_kBoneName, "b3");
    // 99999999999 does not fit into 32 bits and is held at the largest value, 2147483647; it does
    // not wrap around.
    EXPECT_EQ(Table().Find("big")->m_iType, INT32_MAX);
    for (const char* pcCode : {"skip", "notfirst", "wrongname"})
        EXPECT_EQ(Table().Find(pcCode), nullptr) << pcCode;

    // The second group starts with Code where name is expected, which ends the read with false.
    // What was read before it stays, so "c" is found and "e" is not.
    EXPECT_FALSE(Load("<class name=\"DamageBoneInfo\"><class Code=\"c\" /></class>"
                      "<class Code=\"x\"><class Code=\"d\" /></class>"
                      "<class name=\"DamageBoneInfo\"><class Code=\"e\" /></class>"));
    EXPECT_NE(Table().Find("c"), nullptr);
    EXPECT_EQ(Table().Find("e"), nullptr);
    EXPECT_FALSE(Load("<class name="));
}
} // namespace
