/*
 * Checks the character status window by what it writes to data items and UI controls and by what
 * it asks of the systems around it. The fixture creates the data registries, installs a recording
 * set of services and then fetches the window; teardown takes these down with the window first. A
 * test drives the setters and reads the outcome as text from the registry, from a getter or from
 * the recorder's lists. Tests about real controls load a layout into the UI manager as well, and a
 * local guard destroys the UI before the fixture's teardown runs.
 */
#include "CAppCharacterStatusWindow.h"
#include "TestPaths.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UIManagersTeardown.h"
#include "UIStateImage.h"

namespace statuswindowtest
{
// Records what the window asks of the systems around it.
struct RecordingStatusServices : CAppStatusWindowServices
{
    // Key and argument are joined by a blank, giving "COMBATEXP_GET 40". A null argument leaves
    // the key alone, with no trailing blank.
    void ShowGameMessage(const char* pcKey, const char* pcArg) override
    {
        m_kMessages.push_back(std::string(pcKey) + (pcArg ? std::string(" ") + pcArg : ""));
    }
    bool IsShowExpOn() override { return m_bShowExp; }
    // Kind and file are kept in one string, as in "0 levelup_com.nif", so a single comparison
    // covers both and the order of the calls.
    void OnLevelChanged(int32_t iKind, const char* pcEffectFile) override
    {
        m_kLevels.push_back(std::to_string(iKind) + " " + pcEffectFile);
    }
    // Resets and points go into the same list, so their order can be checked too. A reset is
    // recorded as 31 and a point as 340 plus the stat, 345 for stat 5; the two forms cannot be
    // confused.
    bool SendStatReset() override
    {
        m_kSent.push_back(31);
        return true;
    }
    bool SendStatPoint(uint8_t ucStat) override
    {
        m_kSent.push_back(340 + ucStat);
        return true;
    }
    int32_t GetWorldType() override { return m_iWorldType; }
    bool m_bShowExp = true;
    // Tests set this before a call to choose the world that the window is told it is in.
    int32_t m_iWorldType = 0;
    std::vector<std::string> m_kMessages;
    std::vector<std::string> m_kLevels;
    std::vector<int32_t> m_kSent;
};
} // namespace statuswindowtest

class CharacterStatusWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        // The services go in before GetInstance, so the window has them from its creation on.
        CAppCharacterStatusWindow::SetServices(&m_kServices);
        m_pkWindow = CAppCharacterStatusWindow::GetInstance();
    }
    void TearDown() override
    {
        // The window goes before the services and the registries that it works with. Clearing the
        // services pointer matters because m_kServices dies with the fixture, while the static
        // pointer would live on.
        CAppCharacterStatusWindow::DestroyInstance();
        CAppCharacterStatusWindow::SetServices(nullptr);
        DestroyDataRegistries();
    }
    static const char* Text(const char* pcName)
    {
        auto* pkItem = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        // "(none)" keeps a missing item apart from an item whose text is empty, which some tests
        // expect.
        return pkItem ? pkItem->GetText() : "(none)";
    }
    // Gives the item itself, for checks on more than its text such as the colour. A missing item
    // comes back as null here, and the cast expects a string item.
    static const CAppStringData* String(const char* pcName)
    {
        return static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
    }

    statuswindowtest::RecordingStatusServices m_kServices;
    CAppCharacterStatusWindow* m_pkWindow = nullptr;
};

TEST_F(CharacterStatusWindowTest, HPIsClampedAndReappliedWhenTheMaximumChangesButACTIsNot)
{
    m_pkWindow->SetMaxHP(100);
    m_pkWindow->SetHP(150);
    EXPECT_STREQ(Text("DID_AVATAR_HPGAUGESTRING"), "100 / 100");
    // The 150 was shown as 100 but not cut down in storage: raising the maximum brings it back in
    // full without another SetHP.
    m_pkWindow->SetMaxHP(200);
    EXPECT_STREQ(Text("DID_AVATAR_HPGAUGESTRING"), "150 / 200");
    m_pkWindow->SetHP(-4);
    EXPECT_STREQ(Text("DID_AVATAR_HPGAUGESTRING"), "0 / 200");
    // The text stops at 0 while the getter still returns the raw value.
    EXPECT_EQ(m_pkWindow->GetLastHP(), -4);

    // ACT is shown as given at both ends: 80 stays above the maximum of 50 and -3 stays below
    // zero.
    m_pkWindow->SetMaxACT(50);
    m_pkWindow->SetACT(80);
    EXPECT_STREQ(Text("DID_AVATAR_ACTGAUGESTRING"), "80 / 50");
    m_pkWindow->SetACT(-3);
    EXPECT_STREQ(Text("DID_AVATAR_ACTGAUGESTRING"), "-3 / 50");
}

TEST_F(CharacterStatusWindowTest, ExperiencePercentAndItsColour)
{
    struct Case
    {
        double m_dExp, m_dStart, m_dEnd;
        float m_fPercent;
    };
    // The percentage is the distance into the level over its width: (150 - 100) / (200 - 100)
    // gives 50, and 50 gives -50 because it lies below the start. An experience of 0 is a case of
    // its own, since the formula would give -100. An end of -1 and a level without width give 0 as
    // well, the latter avoiding a division by zero.
    const Case akCases[] = {
        {150, 100, 200, 50.0f}, {50, 100, 200, -50.0f},
        {0, 100, 200, 0.0f},    {150, 100, -1, 0.0f}, // past the level table
        {150, 100, 100, 0.0f},                        // a level without width
    };
    for (const Case& kCase : akCases)
        EXPECT_FLOAT_EQ(CAppCharacterStatusWindow::Percent(kCase.m_dExp, kCase.m_dStart, kCase.m_dEnd),
                        kCase.m_fPercent)
            << kCase.m_dExp << " " << kCase.m_dEnd;

    // 0 experience: "0.00%" in white; a gain is reported only when positive and with the option on.
    m_pkWindow->SetExperience(0, 0.0);
    EXPECT_STREQ(Text("DID_AVATAR_COMBATEXPSTRING"), "0.00%");
    EXPECT_EQ(String("DID_AVATAR_COMBATEXPSTRING")->m_kColor.g, 1.0f);
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
    // The message carries the gain over the stored value, here 40 - 0.
    m_pkWindow->SetExperience(0, 40.0);
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"COMBATEXP_GET 40"});
    m_kServices.m_bShowExp = false;
    // The gain of 50 goes unreported with the option off, but 90 is stored. The next call is
    // therefore a loss of 80 and adds no message either, even with the option on again.
    m_pkWindow->SetExperience(0, 90.0);
    m_kServices.m_bShowExp = true;
    m_pkWindow->SetExperience(0, 10.0);
    EXPECT_EQ(m_kServices.m_kMessages.size(), 1u);
    EXPECT_EQ(m_pkWindow->GetExperience(0), 10.0);
    // Kind 2 does not exist and reads as -1, which an experience of zero cannot be mistaken for.
    EXPECT_EQ(m_pkWindow->GetExperience(2), -1.0);
}

TEST_F(CharacterStatusWindowTest, LevelsAreTheOneSourceForLandAndSea)
{
    m_pkWindow->SetLevel(0, 12);
    m_pkWindow->SetLevel(1, 7);
    // An unknown kind is dropped without a level-up effect: the recorder below holds two entries,
    // and reading the kind gives 255.
    m_pkWindow->SetLevel(2, 99);
    EXPECT_EQ(m_pkWindow->GetLevel(0), 12);
    EXPECT_EQ(m_pkWindow->GetLevel(1), 7);
    EXPECT_EQ(m_pkWindow->GetLevel(2), 255);
    EXPECT_EQ(m_kServices.m_kLevels, (std::vector<std::string>{"0 levelup_com.nif", "1 levelup_seacomland.nif"}));
}

TEST_F(CharacterStatusWindowTest, ComboPagesCycleAndShowTheirStatistics)
{
    // The stored numbers are scaled when shown: 1500 at index 13 becomes "1.50sec" and 1250 at
    // index 20 becomes "12.5m". Indexes 22 and 23 are the two ends of "7~9".
    m_pkWindow->SetStat(16, 30);
    m_pkWindow->SetStat(17, 45);
    m_pkWindow->SetStat(20, 1250);
    m_pkWindow->SetStat(22, 7);
    m_pkWindow->SetStat(23, 9);
    m_pkWindow->SetStat(13, 1500);
    m_pkWindow->SetStat(55, 1); // outside the table: ignored
    m_pkWindow->SetStat(-1, 1);
    // A write outside the table leaves nothing behind, and reading such an index gives 0.
    EXPECT_EQ(m_pkWindow->GetStat(55), 0);
    m_pkWindow->RefreshStats();
    EXPECT_STREQ(Text("DID_AVATAR_LEFTCOMBOTEXT"), "MELEE");
    EXPECT_STREQ(Text("DID_AVATAR_COMBODBL3"), "1.50sec");

    // Page 4 is left out of the cycle: 3 goes on to 5, and 5 wraps to 0. SetPage can still reach
    // 4, as the end of the test shows.
    const int32_t aiCycle[] = {1, 2, 3, 5, 0};
    for (int32_t iExpected : aiCycle)
    {
        m_pkWindow->CyclePage(0);
        EXPECT_EQ(m_pkWindow->GetPage(0), iExpected);
        if (iExpected == 2)
        {
            // The spell page shows the ranged range.
            EXPECT_STREQ(Text("DID_AVATAR_COMBODBL1"), "7~9");
            EXPECT_STREQ(Text("DID_AVATAR_COMBODBL4"), "12.5m");
            // The spell page has nothing for this row, so it has to be blanked; otherwise a text
            // from the page before could stay on show.
            EXPECT_STREQ(Text("DID_AVATAR_COMBODBL5"), "");
        }
    }
    // The second side has a page of its own, which cycling side 0 did not touch.
    m_pkWindow->SetPage(1, 4);
    EXPECT_STREQ(Text("DID_AVATAR_RIGHTCOMBOTEXT"), "ELEMENT");
}

TEST_F(CharacterStatusWindowTest, StatPointsAndResetsGateTheirButtonsAndRequests)
{
    EXPECT_FALSE(m_pkWindow->AreStatButtonsShown());
    // The buttons follow the points in both directions, so going back to 0 is checked as well as
    // going up.
    m_pkWindow->SetStatusPoint(1);
    EXPECT_TRUE(m_pkWindow->AreStatButtonsShown());
    m_pkWindow->SetStatusPoint(0);
    EXPECT_FALSE(m_pkWindow->AreStatButtonsShown());

    EXPECT_FALSE(m_pkWindow->IsResetEnabled());
    // With no resets left nothing is sent and the player gets a message instead.
    m_pkWindow->RequestStatusReset();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"STATERESETPOINT_NOTHING"});
    m_pkWindow->SetInitStatusPoint(2);
    EXPECT_TRUE(m_pkWindow->IsResetEnabled());
    m_pkWindow->RequestStatusReset();
    // Stats run from 0 to 5. A 6 is refused before the services are asked, so the list ends with
    // 345.
    EXPECT_TRUE(m_pkWindow->RequestStatPoint(5));
    EXPECT_FALSE(m_pkWindow->RequestStatPoint(6));
    EXPECT_EQ(m_kServices.m_kSent, (std::vector<int32_t>{31, 345}));
}

TEST_F(CharacterStatusWindowTest, ClassRaceAndSexTextsAndTheCombatTimer)
{
    m_pkWindow->SetClassType(16);
    // Class 16 belongs to the line of class 2, and the window reports both numbers: its own as the
    // class type and 2 as the origin.
    EXPECT_EQ(m_pkWindow->GetOriginClassType(), 2);
    EXPECT_STREQ(Text("DID_AVATAR_CLASSTYPESTRING"), "SHADOWHUNTER");
    // 21 is not accepted as a class, and the one set before stays.
    m_pkWindow->SetClassType(21);
    EXPECT_EQ(m_pkWindow->GetClassType(), 16);
    m_pkWindow->SetRaceType(0x0100);
    EXPECT_STREQ(Text("DID_AVATAR_RACETYPESTRING"), "HUMAN");
    // A race that is not recognised replaces the text, unlike an invalid class or sex, which
    // leaves the earlier value standing.
    m_pkWindow->SetRaceType(3);
    EXPECT_STREQ(Text("DID_AVATAR_RACETYPESTRING"), "UNKNOWNE");
    m_pkWindow->SetSexType(1);
    // 2 is no valid sex, so the text set by the 1 remains.
    m_pkWindow->SetSexType(2);
    EXPECT_STREQ(Text("DID_AVATAR_SEXTYPESTRING"), "FEMALE");

    m_pkWindow->StartCombatTimer();
    // Combat lasts ten seconds after the start. Both 9.5 and 0.5 are exact in binary, so the
    // second call lands on the limit itself with no rounding to decide the result.
    m_pkWindow->UpdateCombatTimer(9.5f);
    EXPECT_TRUE(m_pkWindow->IsInCombat());
    m_pkWindow->UpdateCombatTimer(0.5f);
    EXPECT_FALSE(m_pkWindow->IsInCombat());
}

TEST_F(CharacterStatusWindowTest, ItemRequirementsByCategory)
{
    TestFolder kFolder;
    // Declared after the folder, so it is destroyed before the folder that it was built from.
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    // Hat row 1: classes E and W, land level 10, sea level 5, female only.
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_hat, 1, 52, "EW", 12));
    // The hat columns are addressed by their byte offset in the record, whereas the ammunition
    // rows below take theirs from the record type with offsetof.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 64, 10));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 68, 5));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_hat, 1, 48, 1));
    // Bullet row 1 and shell row 1: level limit 20.
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_bullet, 1, offsetof(CAppAmmoItemRecord, m_iLevelLimit), 20));
    ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_shell, 1, offsetof(CAppAmmoItemRecord, m_iLevelLimit), 20));

    struct Case
    {
        const char* m_pcCode;
        int32_t m_iClass, m_iSex;
        uint8_t m_ucLand, m_ucSea;
        bool m_bUsable;
    };
    // The failing hat rows differ from the passing first row in a single condition, so a wrong
    // result points at its rule. Class 16 is refused although its origin, class 2, is admitted:
    // the list is matched against the class's own letter. For ammunition the other level does not
    // help: sea level 30 does not make up for land level 19 with bullets.
    const Case akCases[] = {
        {"ah0001", 0, 1, 10, 5, true},                                  // warrior, both levels met
        {"ah0001", 2, 1, 10, 5, true},                                  // explorer
        {"ah0001", 16, 1, 10, 5, false},                                // a later class whose own letter is not listed
        {"ah0001", 1, 1, 10, 5, false},                                 // pirate: not in the class list
        {"ah0001", 0, 1, 9, 5, false},                                  // land level short
        {"ah0001", 0, 1, 10, 4, false},                                 // sea level short
        {"ah0001", 0, 0, 10, 5, false},                                 // male
        {"bb0001", 0, 0, 20, 0, true},                                  // bullets by the land level
        {"bb0001", 0, 0, 19, 30, false}, {"bs0001", 0, 0, 0, 20, true}, // shells by the sea level
        {"bs0001", 0, 0, 30, 19, false}, {"ci0001", 0, 0, 0, 0, true},  // consumables: no requirement here
        {"zz9999", 0, 0, 99, 99, false},                                // unknown code
    };
    for (const Case& kCase : akCases)
    {
        // The window keeps class, sex and levels between calls, so the four are set again for each
        // case.
        m_pkWindow->SetClassType(kCase.m_iClass);
        m_pkWindow->SetSexType(kCase.m_iSex);
        m_pkWindow->SetLevel(0, kCase.m_ucLand);
        m_pkWindow->SetLevel(1, kCase.m_ucSea);
        EXPECT_EQ(m_pkWindow->CanUseItemCode(kCase.m_pcCode), kCase.m_bUsable)
            << kCase.m_pcCode << " class " << kCase.m_iClass << " levels " << int(kCase.m_ucLand) << "/"
            << int(kCase.m_ucSea);
    }
}

TEST_F(CharacterStatusWindowTest, TheDemoLayoutsButtonsFollowThePointsAndResets)
{
    const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
    const char* pcFolder = kFolderPath.c_str();
    UIObjectBase::SetScreenSize(1024, 768);
    // The window (holding the buttons) goes before the UI it was bound to.
    struct UIGuard
    {
        // As a destructor this runs on a failed ASSERT too, which returns from the test early. The
        // fixture's TearDown asks for the window's destruction again afterwards and finds it
        // already gone.
        ~UIGuard()
        {
            CAppCharacterStatusWindow::DestroyInstance();
            DestroyUIManagers();
        }
    } kGuard;
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/CharInfo.xml").c_str(), 2));
    // The controls are looked up by name, so the layout has to be loaded before this call.
    m_pkWindow->BindControls();
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const char* const apcButtons[] = {"UID_STR_INCREASE_BT", "UID_DEX_INCREASE_BT", "UID_CON_INCREASE_BT",
                                      "UID_INT_INCREASE_BT", "UID_WIS_INCREASE_BT", "UID_VOL_INCREASE_BT"};
    UIObjectBase* pkReset = pkUI->FindObject("UID_STATEINITIALIZE_BT");
    ASSERT_NE(pkReset, nullptr);
    EXPECT_TRUE(pkReset->IsDisable()) << "no resets left";
    // The tooltip kind depends on the button: 2 for strength and 3 for intelligence.
    EXPECT_EQ(pkUI->FindObject("UID_STR_INCREASE_BT")->GetExplainType(), 2);
    EXPECT_EQ(pkUI->FindObject("UID_INT_INCREASE_BT")->GetExplainType(), 3);
    // Zero comes twice, so the buttons are seen hiding again after having been shown.
    for (uint32_t uiPoints : {0u, 3u, 0u})
    {
        m_pkWindow->SetStatusPoint(uiPoints);
        for (const char* pcButton : apcButtons)
            EXPECT_EQ(pkUI->FindObject(pcButton)->IsShow(), uiPoints != 0) << pcButton << " " << uiPoints;
    }
    m_pkWindow->SetInitStatusPoint(1);
    EXPECT_FALSE(pkReset->IsDisable());
    // 0x10000 has zero in its low 16 bits and therefore counts as no resets, though the number
    // itself is not 0.
    m_pkWindow->SetInitStatusPointValue(0x10000);
    EXPECT_TRUE(pkReset->IsDisable()) << "only the low 16 bits count";
}

namespace
{
// A layout of the given elements inside one form, loaded into layer 2 of the UI manager.
void LoadElements(const TestFolder& kFolder, const std::string& kElements)
{
    kFolder.WriteFile("Bars.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<class name=\"UIForm\"><BaseInfo "
                                  "id=\"UID_TEST_HUD\" ltwh=\"0, 0, 400, 300\" />" +
                                      kElements + "</class>\n");
    // A failed ASSERT leaves just this helper, which must return void for it. The calling test
    // goes on, and its own lookups then find no controls.
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kFolder.Path("Bars.xml").c_str(), 2));
}
// Elements start hidden, so a test that expects one to be visible has to see it shown by a call.
std::string Element(const char* pcClass, const char* pcName)
{
    return std::string("<class name=\"") + pcClass + "\"><BaseInfo id=\"" + pcName +
           "\" ltwh=\"0, 0, 20, 10\" show=\"FALSE\" /></class>";
}
} // namespace

// The window finds the gauges by name when a level is set; BindControls is not called here. Both
// animations of a pair must be present and of the animated type before either is touched.
TEST_F(CharacterStatusWindowTest, ALevelChangeStopsAndHidesTheGaugeAnimationsOfACompletePair)
{
    struct UIGuard
    {
        ~UIGuard() { DestroyUIManagers(); }
    } kGuard;
    TestFolder kFolder;
    // The sea pair's second control is no animation: that pair is left alone.
    LoadElements(kFolder, Element("UIAniStateImage", "UID_LAND_GAGEBARANIMATION_HP") +
                              Element("UIAniStateImage", "UID_LAND_GAGEBARANIMATION_MP") +
                              Element("UIAniStateImage", "UID_SEA_GAGEBARANIMATION_HP") +
                              Element("UIForm", "UID_SEA_GAGEBARANIMATION_MP"));
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    UIAniStateImage* apkGauges[3] = {};
    const char* const apcGauges[3] = {"UID_LAND_GAGEBARANIMATION_HP", "UID_LAND_GAGEBARANIMATION_MP",
                                      "UID_SEA_GAGEBARANIMATION_HP"};
    for (int i = 0; i < 3; ++i)
    {
        // The cast is part of the check: a control of another class gives null and ends the test
        // here, before the gauge is used.
        apkGauges[i] = NiCastTo<UIAniStateImage>(pkUI->FindObject(apcGauges[i]));
        ASSERT_NE(apkGauges[i], nullptr) << apcGauges[i];
        apkGauges[i]->SetPlayState(UIAniStateImage::PLAYING);
        apkGauges[i]->SetShow(true);
    }
    // Either kind of level change has to stop the land pair, so both are tried.
    for (int32_t iKind : {1, 0})
    {
        m_pkWindow->SetLevel(iKind, 7);
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(apkGauges[i]->GetPlayState(), UIAniStateImage::STOPPED) << apcGauges[i] << " kind " << iKind;
            EXPECT_FALSE(apkGauges[i]->IsShow()) << apcGauges[i];
            // Set playing and shown again, so that the second kind is judged by its own effect and
            // not by what the first one left.
            apkGauges[i]->SetPlayState(UIAniStateImage::PLAYING);
            apkGauges[i]->SetShow(true);
        }
        // The sea gauge itself is an animation, but its partner is a plain form, so the pair is
        // incomplete and keeps running.
        EXPECT_EQ(apkGauges[2]->GetPlayState(), UIAniStateImage::PLAYING);
        EXPECT_TRUE(apkGauges[2]->IsShow());
    }
}

TEST_F(CharacterStatusWindowTest, ExperienceBarsFollowTheScreenWidthAndTheSideOfThePenalty)
{
    struct UIGuard
    {
        ~UIGuard() { DestroyUIManagers(); }
    } kGuard;
    // The wide bars come in three sets: 1600, 1280 and those without a number. The last four are
    // level bars, shown at each width. Within a set, land and sea have a normal and a penalty bar.
    const std::vector<std::string> kBars = {"UID_LANDEXP_1600_PROGRESSBAR",
                                            "UID_LANDEXP_PENALTY_1600_PROGRESSBAR",
                                            "UID_SEAEXP_1600_PROGRESSBAR",
                                            "UID_SEAEXP_PENALTY_1600_PROGRESSBAR",
                                            "UID_LANDEXP_1280_PROGRESSBAR",
                                            "UID_LANDEXP_PENALTY_1280_PROGRESSBAR",
                                            "UID_SEAEXP_1280_PROGRESSBAR",
                                            "UID_SEAEXP_PENALTY_1280_PROGRESSBAR",
                                            "UID_LANDEXP_PROGRESSBAR",
                                            "UID_LANDEXP_PENALTY_PROGRESSBAR",
                                            "UID_SEAEXP_PROGRESSBAR",
                                            "UID_SEADEXP_PENALTY_PROGRESSBAR",
                                            "UID_COMBATEXP_BAR",
                                            "UID_COMBATEXP_PENALTY_BAR",
                                            "UID_NAVALCOMBATEXP_BAR",
                                            "UID_NAVALCOMBATEXP_PENALTY_BAR"};
    TestFolder kFolder;
    std::string kElements;
    for (const std::string& kBar : kBars)
        kElements += Element("UIForm", kBar.c_str());
    LoadElements(kFolder, kElements);
    // The width picks the set: 1600 and 1280 have their own, 1279 and 1024 use the one without a
    // number, and 1023 gets none. A penalty bar replaces the normal one just for the side in
    // m_bForLand, and then only if the world matches: land in world 0, sea in world 2. Hence a sea
    // penalty in world 0 shows normal bars throughout.
    struct Case
    {
        bool m_bPenalty;
        int32_t m_iWidth;
        bool m_bForLand;
        int32_t m_iWorld;
        std::vector<std::string> m_kShown;
    } const akCases[] = {
        {false,
         1280,
         true,
         0,
         {"UID_LANDEXP_1280_PROGRESSBAR", "UID_SEAEXP_1280_PROGRESSBAR", "UID_COMBATEXP_BAR",
          "UID_NAVALCOMBATEXP_BAR"}},
        {true,
         1024,
         true,
         0,
         {"UID_LANDEXP_PENALTY_PROGRESSBAR", "UID_SEAEXP_PROGRESSBAR", "UID_COMBATEXP_PENALTY_BAR",
          "UID_NAVALCOMBATEXP_BAR"}},
        // A land penalty does not apply at sea, a sea one does.
        {true,
         1600,
         true,
         2,
         {"UID_LANDEXP_1600_PROGRESSBAR", "UID_SEAEXP_1600_PROGRESSBAR", "UID_COMBATEXP_BAR",
          "UID_NAVALCOMBATEXP_BAR"}},
        {true,
         1600,
         false,
         2,
         {"UID_LANDEXP_1600_PROGRESSBAR", "UID_SEAEXP_PENALTY_1600_PROGRESSBAR", "UID_COMBATEXP_BAR",
          "UID_NAVALCOMBATEXP_PENALTY_BAR"}},
        {true,
         1279,
         false,
         0,
         {"UID_LANDEXP_PROGRESSBAR", "UID_SEAEXP_PROGRESSBAR", "UID_COMBATEXP_BAR", "UID_NAVALCOMBATEXP_BAR"}},
        // Narrower than 1024: only the level bars.
        {false, 1023, true, 0, {"UID_COMBATEXP_BAR", "UID_NAVALCOMBATEXP_BAR"}},
    };
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    for (const Case& kCase : akCases)
    {
        // Bars shown by the previous case would stay visible, so they are hidden first and what is
        // visible afterwards comes from this call.
        for (const std::string& kBar : kBars)
            pkUI->FindObject(kBar.c_str())->SetShow(false);
        m_kServices.m_iWorldType = kCase.m_iWorld;
        m_pkWindow->SetExperienceBars(kCase.m_bPenalty, kCase.m_iWidth, kCase.m_bForLand);
        std::vector<std::string> kShown;
        for (const std::string& kBar : kBars)
            if (pkUI->FindObject(kBar.c_str())->IsShow())
                kShown.push_back(kBar);
        std::vector<std::string> kExpected = kCase.m_kShown;
        // The lists are written in different orders, and which bars are shown is what matters, so
        // both sides are sorted before the comparison.
        std::sort(kExpected.begin(), kExpected.end());
        std::sort(kShown.begin(), kShown.end());
        EXPECT_EQ(kShown, kExpected) << kCase.m_iWidth << " penalty " << kCase.m_bPenalty << " land "
                                     << kCase.m_bForLand << " world " << kCase.m_iWorld;
    }
}

TEST_F(CharacterStatusWindowTest, ASavePointNamesItsMapOrTheUnknownPlaceText)
{
    std::vector<std::uint8_t> kImage;
    // The unknown-place text comes from the string table, so a table with this one message is
    // built in memory first.
    ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tSAVEPOINT_MSG3\tNowhere\r\n__END\r\n", kImage));
    ASSERT_TRUE(
        CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    CAppMapInfo* pkTown = new CAppMapInfo(1, 0, "tn1");
    pkTown->SetDisplayName("Harbour Town");
    CAppMapInfoTable::GetInstance()->AddRecord(pkTown);
    // The record is called "tn1" and the save point "map_tn1", so the lookup has to drop the
    // "map_" in front.
    m_pkWindow->SetSavePoint(0, "sp1", "map_tn1");
    m_pkWindow->SetSavePoint(1, "sp2", "map_zz9");
    EXPECT_EQ(m_pkWindow->GetSavePointMapName(0), "Harbour Town");
    EXPECT_EQ(m_pkWindow->GetSavePointMapName(1), "Nowhere");
    // An index outside the save points gives the same text as an unknown map, so a caller gets a
    // usable name in both cases.
    EXPECT_EQ(m_pkWindow->GetSavePointMapName(5), "Nowhere");
    // The fixture does not take these two tables down, so the test does; the record and the text
    // would otherwise reach later tests.
    CAppMapInfoTable::DestroyInstance();
    CAppStringTable::DestroyInstance();
}

// A borrowing window moves the form and changes the tab; the restore puts both back and shows a form that was
// shown, but never hides one the borrower left shown.
TEST_F(CharacterStatusWindowTest, TheWindowStateComesBackAfterAnotherWindowBorrowedTheForm)
{
    struct UIGuard
    {
        ~UIGuard() { DestroyUIManagers(); }
    } kGuard;
    // Without the form nothing is kept or changed.
    m_pkWindow->SaveOrRestoreWindowState(false);
    // Restoring with nothing saved has to be harmless too: the form does not exist yet, and both
    // calls simply have to return.
    m_pkWindow->SaveOrRestoreWindowState(true);

    TestFolder kFolder;
    kFolder.WriteFile("Form.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<class name=\"UIForm\"><BaseInfo "
                                  "id=\"UID_CHARINFOACTIONFAMEVIEW\" ltwh=\"120, 90, 200, 150\" /></class>\n");
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kFolder.Path("Form.xml").c_str(), 2));
    UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject("UID_CHARINFOACTIONFAMEVIEW");
    ASSERT_NE(pkForm, nullptr);
    // The tab lives in the data registry and not in the layout, so it is there whichever form is
    // loaded.
    CAppDataItem* pkTab = CAppDataRegistry::GetInstance()->Find("DID_AVATAR_UITABINDEX");
    ASSERT_NE(pkTab, nullptr);
    const struct
    {
        bool m_bShownBefore, m_bShownByBorrower, m_bShownAfter;
    } akCases[] = {
        {true, false, true},   // hidden by the borrower: shown again
        {false, true, true},   // shown by the borrower: left shown
        {false, false, false}, // hidden throughout
    };
    for (const auto& kCase : akCases)
    {
        // Each case starts from the same position and tab, as the case before has moved the form
        // and changed both.
        pkForm->SetPos(120, 90);
        pkForm->UpdateRect();
        pkForm->SetShow(kCase.m_bShownBefore);
        pkTab->SetIntValue(2);
        // False keeps position, visibility and tab; true puts them back. The changes between the
        // two calls play the borrowing window.
        m_pkWindow->SaveOrRestoreWindowState(false);
        pkForm->SetPos(512, 400);
        pkForm->UpdateRect();
        pkForm->SetShow(kCase.m_bShownByBorrower);
        pkTab->SetIntValue(1);
        m_pkWindow->SaveOrRestoreWindowState(true);
        // The screen rectangle is brought up to date with the restored position before it is read.
        pkForm->UpdateRect();
        EXPECT_EQ(pkForm->GetScreenRect().m_sLeft, 120) << kCase.m_bShownBefore << kCase.m_bShownByBorrower;
        EXPECT_EQ(pkForm->GetScreenRect().m_sTop, 90);
        // The form ends up shown if it was shown before or if the borrower left it shown; it stays
        // hidden when neither holds.
        EXPECT_EQ(pkForm->IsShow(), kCase.m_bShownAfter) << kCase.m_bShownBefore << kCase.m_bShownByBorrower;
        EXPECT_EQ(static_cast<CAppUIntData*>(pkTab)->GetUInt(), 2u);
    }
}
