// The tool dialogs' templates, folder scans, dummy lists and filters, weapon and skill files and backup names.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppDummyCombo.h"
#include "CAppToolDialogFiles.h"
#include "CAppToolDialogTemplates.h"
#include "DevTestFiles.h"
#include "ToolDialogTestSupport.h"

namespace
{
// TRUE on WM_INITDIALOG lets the dialog manager set the default focus; FALSE leaves the other
// messages to its standard handling.
INT_PTR CALLBACK PlainToolDialogProc(HWND, UINT uiMsg, WPARAM, LPARAM)
{
    return uiMsg == WM_INITDIALOG ? TRUE : FALSE;
}

// Registration comes first because the dialog is then looked up by its template number. It runs on
// every call, so it has to bear repetition. The result is a modeless window that stays until the
// caller passes it to DestroyWindow.
HWND CreateTool(int iTemplate)
{
    RegisterToolDialogTemplates();
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(iTemplate), nullptr, &PlainToolDialogProc, 0);
}

// Names longer than 15 characters would be cut to fit the buffer; "ComboBox" and the other classes
// compared here fit. The zeroed buffer yields an empty string if the call fails.
std::string ClassOf(HWND hWnd)
{
    char acClass[16] = {};
    GetClassNameA(hWnd, acClass, sizeof(acClass));
    return acClass;
}

TEST(CAppToolDialogTemplatesTest, EachTemplateIsCreatedHeadlessWithItsControls)
{
    struct Control
    {
        int m_iId;
        const char* m_pcClass;
        // A value of 0 passes for any style, so such a row checks just the id and the class.
        DWORD m_uiStyleBits; // bits the control must have
    };
    struct Case
    {
        int m_iTemplate;
        const char* m_pcCaption;
        // Total found by EnumChildWindows, not the length of the list below: template 101 expects
        // 55 but names only 12 controls.
        size_t m_uiControls;
        std::vector<Control> m_kControls;
    };
    const Case akCases[] = {
        {101,
         "Effect Tool",
         55,
         {{1005, "ComboBox", CBS_DROPDOWNLIST | CBS_SORT},
          {1006, "ListBox", LBS_NOTIFY},
          {1008, "ListBox", 0},
          {1009, "ComboBox", CBS_DROPDOWNLIST},
          {1030, "ComboBox", CBS_DROPDOWNLIST},
          {1036, "ComboBox", CBS_SORT | WS_DISABLED},
          {1029, "Button", BS_AUTOCHECKBOX},
          {1023, "Edit", WS_DISABLED},
          {1120, "Edit", 0},
          {1132, "Static", 0},
          {1130, "Button", WS_DISABLED},
          {1136, "Button", 0}}},
        {107,
         "Dialog",
         33,
         {{1100, "ComboBox", CBS_DROPDOWN | CBS_SORT},
          {1113, "ComboBox", CBS_DROPDOWN | CBS_SORT},
          {1115, "Button", BS_AUTOCHECKBOX},
          {1101, "Button", 0},
          {1118, "Button", 0}}},
        {109,
         "Dialog",
         66,
         {{1137, "ComboBox", CBS_DROPDOWN | CBS_SORT},
          {1249, "ComboBox", CBS_DROPDOWN},
          {1275, "ComboBox", CBS_DROPDOWN | CBS_SORT},
          {1245, "ListBox", 0},
          {1023, "Edit", 0},
          {1268, "Button", BS_AUTOCHECKBOX},
          {1263, "Button", 0}}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iTemplate);
        HWND hDlg = CreateTool(kCase.m_iTemplate);
        // ASSERT leaves the whole test function, so a template that can't be created also ends the
        // checks of the cases after it.
        ASSERT_NE(hDlg, nullptr);
        char acCaption[32] = {};
        GetWindowTextA(hDlg, acCaption, sizeof(acCaption));
        EXPECT_STREQ(acCaption, kCase.m_pcCaption);
        EXPECT_FALSE(IsWindowVisible(hDlg)); // shown by the state that places it
        size_t uiControls = 0;
        // The lambda captures nothing so that it can convert to the plain callback pointer; the
        // counter travels through the LPARAM instead. Returning TRUE continues the enumeration,
        // while FALSE would stop it at the first child.
        EnumChildWindows(
            hDlg,
            [](HWND, LPARAM lCount) -> BOOL
            {
                ++*reinterpret_cast<size_t*>(lCount);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&uiControls));
        EXPECT_EQ(uiControls, kCase.m_uiControls);
        for (const Control& kControl : kCase.m_kControls)
        {
            SCOPED_TRACE(kControl.m_iId);
            HWND hItem = GetDlgItem(hDlg, kControl.m_iId);
            ASSERT_NE(hItem, nullptr);
            EXPECT_EQ(ClassOf(hItem), kControl.m_pcClass);
            const DWORD uiStyle = DWORD(GetWindowLongPtrA(hItem, GWL_STYLE));
            // Tests that the wanted bits are set and ignores extra ones. CBS_DROPDOWN is 2 and
            // CBS_DROPDOWNLIST is 3, so a drop-down list would also satisfy a row asking for
            // CBS_DROPDOWN.
            EXPECT_EQ(uiStyle & kControl.m_uiStyleBits, kControl.m_uiStyleBits);
        }
        DestroyWindow(hDlg);
    }
}

using CAppToolDialogFilesTest = DevFileTest;

TEST_F(CAppToolDialogFilesTest, AScanListsFilesHoldingTheExtensionAndNoFolders)
{
    Write("Effect/a.nif", "a");
    Write("Effect/b.nif", "b");
    // Ends in .bak yet is expected in the result: the extension may stand anywhere in the name,
    // not just at its end.
    Write("Effect/a.nif.bak", "c");
    Write("Effect/readme.txt", "d");
    // A directory whose name matches the extension, to prove that the scan tests the entry's kind
    // as well as its name.
    std::filesystem::create_directories(m_kFolder / "Effect" / "c.nif");
    const std::string kFolder = PathOf("Effect") + "/";
    std::vector<std::string> kFound;
    ASSERT_TRUE(CAppToolDialogFiles::ScanFolder(kFolder.c_str(), ".nif",
                                                [&](const char* pcName) { kFound.push_back(pcName); }));
    // The order in which the scan reports names is not part of what is checked, so they are sorted
    // before the comparison.
    std::sort(kFound.begin(), kFound.end());
    EXPECT_EQ(kFound, (std::vector<std::string>{"a.nif", "a.nif.bak", "b.nif"}));

    // A dialog's list: filled, entry 0 chosen; a missing folder leaves a box empty and without a choice.
    HWND hDlg = CreateTool(107);
    ASSERT_NE(hDlg, nullptr);
    EXPECT_TRUE(CAppToolDialogFiles::FillFileCombo(hDlg, 1113, kFolder.c_str(), ".nif", true));
    EXPECT_EQ(ToolEntries(hDlg, 1113), (std::vector<std::string>{"a.nif", "a.nif.bak", "b.nif"})); // sorted box
    EXPECT_EQ(SendDlgItemMessageA(hDlg, 1113, CB_GETCURSEL, 0, 0), 0);
    const std::string kMissing = PathOf("NoSuchFolder") + "/";
    EXPECT_FALSE(CAppToolDialogFiles::FillFileCombo(hDlg, 1102, kMissing.c_str(), ".nif", true));
    EXPECT_EQ(SendDlgItemMessageA(hDlg, 1102, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessageA(hDlg, 1102, CB_GETCURSEL, 0, 0), CB_ERR);
    DestroyWindow(hDlg);
}

TEST_F(CAppToolDialogFilesTest, DummyListsHoldTheActorAndShipAttachPoints)
{
    HWND hDlg = CreateTool(107);
    ASSERT_NE(hDlg, nullptr);
    HWND hTool = CreateTool(101);
    FillActorDummyCombo(hTool, 1011); // a list in adding order
    const std::vector<std::string> kActor = ToolEntries(hTool, 1011);
    // Equals the default m_iAvatarNodes of RecordingToolEffects, so the entries 0 to 58 are
    // exactly the positions for which that double creates an effect.
    ASSERT_EQ(kActor.size(), 59u);
    EXPECT_EQ(kActor.front(), "head");
    EXPECT_EQ(kActor.back(), "L_fire");
    // Two entries share this text, so a dummy has to be identified by its position in the list; a
    // search by name can't tell them apart.
    EXPECT_EQ(std::count(kActor.begin(), kActor.end(), "fire1"), 2);
    HWND hShip = CreateTool(109); // 1251 keeps the adding order
    FillShipDummyCombo(hShip, 1251);
    const std::vector<std::string> kShip = ToolEntries(hShip, 1251);
    ASSERT_EQ(kShip.size(), 41u);
    EXPECT_EQ(kShip.front(), "center");
    EXPECT_EQ(kShip.back(), "temp");
    for (HWND hWnd : {hDlg, hTool, hShip})
        DestroyWindow(hWnd);
}

TEST_F(CAppToolDialogFilesTest, DummyFiltersWeaponTypesAndSkillFilesReadTheirProfiles)
{
    // Each section is named after a dummy, and CNT tells how many numbered keys, starting at 1,
    // are read from it. A file matches when its name contains one of those values, with case
    // respected: big_trail.nif matches through key 2, Sword_01.nif matches nothing. In [head] key
    // 2 is absent, so its value reads as STRING_DEFAULT, and that text then acts as a filter
    // itself.
    const std::string kFilter = Write("EffectDummy.ini", "[R_hand01]\r\nCNT=2\r\n1=sword\r\n2=trail\r\n"
                                                         "[head]\r\nCNT=2\r\n1=hat\r\n");
    struct Case
    {
        const char* m_pcDummy;
        const char* m_pcFile;
        bool m_bMatches;
    };
    const Case akCases[] = {
        {"R_hand01", "sword_01.nif", true},  {"R_hand01", "big_trail.nif", true},
        {"R_hand01", "Sword_01.nif", false}, {"R_hand01", "fire.nif", false},
        {"head", "hat.nif", true},           {"head", "STRING_DEFAULT.nif", true}, // key 2 is missing
        {"L_hand01", "sword_01.nif", false},                                       // no section
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppToolDialogFiles::MatchesDummyFilter(kFilter.c_str(), kCase.m_pcDummy, kCase.m_pcFile),
                  kCase.m_bMatches)
            << kCase.m_pcDummy << " " << kCase.m_pcFile;
    EXPECT_EQ(CAppToolDialogFiles::EffectDummyFile("E/"), "E/EffectDummy.ini");
    EXPECT_EQ(CAppToolDialogFiles::SoundDummyFile("S/"), "S/SoundDummy.ini");

    Write("Setting/SkillWeaponType.ini",
          "[SKILLWEAPONCOUNT]\r\nCount=2\r\n[SKILLWEAPONCODE]\r\nWEAPON_0=Sword(1000)\r\n");
    const std::string kSetting = PathOf("Setting") + "/";
    HWND hDlg = CreateTool(109);
    CAppToolDialogFiles::FillWeaponTypes(hDlg, 1249, kSetting.c_str());
    // Count promises two weapons but only WEAPON_0 exists, so the second entry shows the default
    // text for a missing key. The number of entries follows Count, not the keys present.
    EXPECT_EQ(ToolEntries(hDlg, 1249), (std::vector<std::string>{"Sword(1000)", "STRING_DEFAULT"}));
    EXPECT_EQ(SendDlgItemMessageA(hDlg, 1249, CB_GETCURSEL, 0, 0), 0);
    CAppToolDialogFiles::FillWeaponTypes(hDlg, 1250, PathOf("Nothing/").c_str()); // Count -1: no entries
    EXPECT_EQ(SendDlgItemMessageA(hDlg, 1250, CB_GETCOUNT, 0, 0), 0);
    DestroyWindow(hDlg);
    // The code is the number in parentheses; a text without them, such as the default entry, gives
    // 0.
    EXPECT_EQ(CAppToolDialogFiles::WeaponCode("Sword(1000)"), 1000);
    EXPECT_EQ(CAppToolDialogFiles::WeaponCode("STRING_DEFAULT"), 0);

    EXPECT_EQ(CAppToolDialogFiles::SkillIniPath("W", "S/"), "S/hwSkill.ini");
    EXPECT_EQ(CAppToolDialogFiles::SkillIniPath("S", "S/"), "S/hsSkill.ini");
    // Lower case, a second letter, an empty string and an unknown letter all give an empty path,
    // so callers can test for that instead of opening a wrong file.
    for (const char* pcBad : {"w", "WP", "", "X"})
        EXPECT_EQ(CAppToolDialogFiles::SkillIniPath(pcBad, "S/"), "") << pcBad;
    EXPECT_EQ(CAppToolDialogFiles::SeaSkillIniPath("S/"), "S/seaskill.ini");

    SYSTEMTIME kTime = {};
    // The fields are chosen to show that nothing is padded with zeros: month 3 and minute 5 stay
    // single digits. Backup names therefore don't sort by time as text, since "10" comes before
    // "3".
    kTime.wYear = 2026, kTime.wMonth = 3, kTime.wDay = 7, kTime.wHour = 0, kTime.wMinute = 5, kTime.wSecond = 9;
    EXPECT_EQ(CAppToolDialogFiles::BackupName("Actor/TextKeyEvent.xml", kTime),
              "Actor/TextKeyEvent.xml[2026_3_7_0_5_9]");
}
} // namespace
