/*
 * Drives the developer panel the way a user would: key events go into a real window's queue, come
 * out as messages and are passed to HandleKey, which moves the selection or changes the selected
 * line's item. Positions are pairs of group and line, where line -1 means the group's own line.
 * Shift+Enter shows or hides the panel, so helpers that send it depend on the current state.
 * Drawing goes to a recorder instead of a renderer, and the texts drawn last are what the saved
 * file holds.
 */
#include "CAppDevDataControlManager.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "DataItemTestSupport.h"
#include "TestFolder.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "winuser_msg.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct DrawnLine
{
    std::string kText;
    int32_t iX, iY;
    bool bGreen;
};

// Keeps what the panel draws, for comparison. It ignores the renderer, which lets the tests pass
// null to Render.
class RecordingDrawer : public CAppDevDataLineDrawer
{
public:
    void DrawLine(NiRenderer*, const char* pcText, int32_t iX, int32_t iY, const NiColorA& kColor) override
    {
        // Only red and green are looked at. The text is copied into a string, so it stays valid
        // whatever the panel does with its buffer.
        m_kLines.push_back({pcText, iX, iY, kColor.r == 0.0f && kColor.g == 0.8f});
    }
    // A fixed height makes the expected positions plain sums: a line at 12 is followed by one at
    // 27.
    int32_t GetLineHeight(const char*) const override { return 15; }

    std::vector<DrawnLine> m_kLines;
};

} // namespace

// A window whose queue receives the injected keys, and the panel reading them as the window procedure would.
class CAppDevDataControlManagerTest : public DataRegistryFixture
{
protected:
    void SetUp() override
    {
        // The registries come first, since the panel's lines refer to items kept there.
        DataRegistryFixture::SetUp();
        m_pkPanel = CAppDevDataControlManager::GetInstance();
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        kClass.lpszClassName = "DevDataTestWindow";
        // No test unregisters the class, so later ones register the same name again. The result is
        // ignored because CreateWindowExA only needs the name to be known.
        RegisterClassA(&kClass);
        m_hWnd = CreateWindowExA(0, "DevDataTestWindow", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                 nullptr);
    }
    void TearDown() override
    {
        // Lets go of the keys the tests hold, so that none is still down for the next test. Send
        // needs both the window and the panel, so this comes before either is destroyed.
        for (UINT uiKey : {VK_SHIFT, VK_MULTIPLY, VK_DIVIDE})
            ReleaseKey(uiKey);
        DestroyWindow(m_hWnd);
        // Goes before the registries, in the reverse order of SetUp, because its lines still point
        // to their items.
        CAppDevDataControlManager::DestroyInstance();
        DataRegistryFixture::TearDown();
    }

    // Posts a key event and hands every queued key message to the panel; true when the panel used the last.
    bool Send(UINT uiKey, bool bDown = true)
    {
        detail::InjectKeyEvent(m_hWnd, uiKey, bDown);
        // Stays false when no message arrives; otherwise each message overwrites the result of the
        // one before.
        bool bHandled = false;
        MSG kMsg;
        while (PeekMessageA(&kMsg, m_hWnd, 0, 0, PM_REMOVE))
            bHandled = m_pkPanel->HandleKey(kMsg.hwnd, kMsg.message, kMsg.wParam, kMsg.lParam);
        return bHandled;
    }
    bool Press(UINT uiKey)
    {
        // The result is that of the key going down; what the panel says to the release is dropped.
        const bool bHandled = Send(uiKey, true);
        Send(uiKey, false);
        return bHandled;
    }
    // Called again without a release in between, it acts as the keyboard's auto-repeat.
    void HoldKey(UINT uiKey) { Send(uiKey, true); }
    void ReleaseKey(UINT uiKey) { Send(uiKey, false); }
    bool ShiftPress(UINT uiKey)
    {
        // Shift goes down first and up last, so it is held during both the press and the release
        // of the key.
        HoldKey(VK_SHIFT);
        const bool bHandled = Press(uiKey);
        ReleaseKey(VK_SHIFT);
        return bHandled;
    }
    // Shows the panel and selects the first line of the named group.
    void SelectFirstLine(const char* pcGroup)
    {
        // Shift+Enter toggles, so the panel must be hidden when this is called, or it would be
        // hidden instead of shown.
        ShiftPress(VK_RETURN);
        // Down wraps at the end, so the group is reached from any starting selection. The group
        // must exist, as nothing else ends the loop, and must be collapsed for the two Right
        // presses to end on its first line.
        while (m_pkPanel->GetGroup(m_pkPanel->GetSelectedGroupPosition()) != m_pkPanel->FindGroup(pcGroup))
            Press(VK_DOWN);
        Press(VK_RIGHT); // expand
        Press(VK_RIGHT); // first line
    }

    CAppDevDataControlManager* m_pkPanel = nullptr;
    HWND m_hWnd = nullptr;
};

TEST_F(CAppDevDataControlManagerTest, LineKeysStepValuesWithinTheirRanges)
{
    struct Case
    {
        const char* pcName;
        nsDataType eType;
        // Minimum, maximum and step, in the order SetRange takes them.
        uint32_t auiRange[3];
        uint32_t uiStart;
        std::vector<UINT> kHeld; // keypad multiply or divide
        UINT uiKey;
        float fExpected; // the value read as the kind's number
    };
    // Ranges and start values travel as 32-bit patterns, so a float is passed by its bits and a
    // negative int by its cast.
    const uint32_t F1 = CAppNumericData::FloatBits(1.0f);
    // Worked through in order: 0 - 1 stays at 0; 0 + 5 * 1 = 5 is capped at 3; 5 - 10 stops at 0
    // instead of wrapping to a huge number; a tenth of the whole step 1 is 0, so 1 stays 1; -3 - 4
    // = -7 stops at -5; and 1.0 + 0.1 / 10 gives 1.01.
    const std::vector<Case> kCases = {
        {"uint down at minimum", eUINT, {0, 3, 1}, 0, {}, VK_LEFT, 0.0f},
        {"uint times five capped", eUINT, {0, 3, 1}, 0, {VK_MULTIPLY}, VK_ADD, 3.0f},
        {"uint never wraps", eUINT, {0, 100, 10}, 5, {}, VK_SUBTRACT, 0.0f},
        {"uint tenth of one is nothing", eUINT, {0, 3, 1}, 1, {VK_DIVIDE}, VK_RIGHT, 1.0f},
        {"int down to minimum", eINT, {uint32_t(-5), 5, 4}, uint32_t(-3), {}, VK_LEFT, -5.0f},
        {"float tenth step",
         eFLOAT,
         {CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(2.0f), CAppNumericData::FloatBits(0.1f)},
         F1,
         {VK_DIVIDE},
         VK_RIGHT,
         1.01f},
    };
    for (const Case& kCase : kCases)
    {
        SCOPED_TRACE(kCase.pcName);
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate(kCase.pcName, kCase.eType);
        ASSERT_NE(nullptr, pkItem);
        pkItem->SetRange(kCase.auiRange[0], kCase.auiRange[1], kCase.auiRange[2]);
        pkItem->SetIntValue(kCase.uiStart);
        // Groups pile up from case to case, so each gets a title of its own for FindGroup to tell
        // them apart.
        m_pkPanel->AddGroup(kCase.pcName);
        m_pkPanel->FindGroup(kCase.pcName)->AddItem(pkItem, "value");
        SelectFirstLine(kCase.pcName);
        for (UINT uiKey : kCase.kHeld)
            HoldKey(uiKey);
        // The key counts as used even where the value is at its limit and does not change.
        EXPECT_TRUE(Press(kCase.uiKey));
        for (UINT uiKey : kCase.kHeld)
            ReleaseKey(uiKey);
        auto* pkNumber = static_cast<CAppNumericData*>(pkItem);
        // The same bits mean different numbers for each kind: -5 read as unsigned would be
        // 4294967291.
        const float fValue = kCase.eType == eFLOAT ? pkNumber->GetFloat()
                             : kCase.eType == eINT ? float(pkNumber->GetInt())
                                                   : float(pkNumber->GetUInt());
        EXPECT_FLOAT_EQ(kCase.fExpected, fValue);
        // SelectFirstLine toggles the panel in the next case, so it must start hidden.
        ShiftPress(VK_RETURN); // hide again
    }
}

TEST_F(CAppDevDataControlManagerTest, ColoursBoolsAndEvents)
{
    auto* pkColor = static_cast<CAppColorData*>(CAppDataRegistry::GetInstance()->GetOrCreate("DID_C", eNICOLOR));
    pkColor->SetPoint3Value(1.0f, 0.5f, 0.0f);
    m_pkPanel->AddGroup("Colour");
    m_pkPanel->FindGroup("Colour")->AddItem(pkColor, "fog");
    SelectFirstLine("Colour");
    // Red is already at 1, so the key is used but the value stays.
    EXPECT_TRUE(Press(VK_NUMPAD7));
    EXPECT_EQ(1.0f, pkColor->m_kValue.r);
    EXPECT_TRUE(Press(VK_NUMPAD4));
    // One press takes off about 1/255, a single step of an 8-bit colour channel.
    EXPECT_EQ(1.0f - 0.003921569f, pkColor->m_kValue.r);
    EXPECT_TRUE(Press(VK_NUMPAD6)); // blue stays at 0
    EXPECT_EQ(0.0f, pkColor->m_kValue.b);
    EXPECT_FALSE(Press('Q')); // passed on to the game

    // The occlusion switch: Enter toggles on a first press; an auto-repeat of Enter never reaches Shift+Enter.
    ShiftPress(VK_RETURN);
    SelectFirstLine("Occlusion");
    EXPECT_TRUE(m_pkPanel->IsOcclusionOn());
    EXPECT_TRUE(Press(VK_RETURN));
    EXPECT_FALSE(m_pkPanel->IsOcclusionOn());
    HoldKey(VK_SHIFT);
    HoldKey(VK_RETURN); // first press: hides
    EXPECT_FALSE(m_pkPanel->IsShown());
    HoldKey(VK_RETURN); // auto-repeat: not a toggle
    HoldKey(VK_RETURN);
    EXPECT_FALSE(m_pkPanel->IsShown());
    ReleaseKey(VK_RETURN);
    ReleaseKey(VK_SHIFT);
}

TEST_F(CAppDevDataControlManagerTest, NavigationWraps)
{
    EXPECT_FALSE(Press(VK_DOWN)); // hidden: nothing but Shift+Enter
    EXPECT_TRUE(ShiftPress(VK_RETURN));
    EXPECT_TRUE(m_pkPanel->IsShown());
    EXPECT_EQ(0, m_pkPanel->GetSelectedGroupPosition());
    EXPECT_EQ(-1, m_pkPanel->GetSelectedLinePosition());

    m_pkPanel->AddGroup("Second");
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_X", eINT);
    m_pkPanel->FindGroup("Second")->AddItem(pkItem, "a");
    // One item may have several lines, even in the same group.
    m_pkPanel->FindGroup("Second")->AddItem(pkItem, "b");
    m_pkPanel->FindGroup("Second")->SetExpanded(true);
    // Up from the first group's line: the last group's last line (it is expanded).
    EXPECT_TRUE(Press(VK_UP));
    EXPECT_EQ(1, m_pkPanel->GetSelectedGroupPosition());
    EXPECT_EQ(1, m_pkPanel->GetSelectedLinePosition());
    // Down past the last line of the last group: the first group's line.
    EXPECT_TRUE(Press(VK_DOWN));
    EXPECT_EQ(0, m_pkPanel->GetSelectedGroupPosition());
    EXPECT_EQ(-1, m_pkPanel->GetSelectedLinePosition());
    // The selected marks must move together with the positions: the new group line has one and the
    // line left behind has lost it.
    EXPECT_TRUE(m_pkPanel->GetGroup(0)->IsSelected());
    EXPECT_FALSE(m_pkPanel->GetGroup(1)->GetControl(1)->IsSelected());
    // Up on a first line selects the group line.
    Press(VK_UP);
    // As group and line, the three presses go from (0, -1) to (1, 1), then (1, 0), then (1, -1).
    Press(VK_UP);
    Press(VK_UP);
    EXPECT_EQ(1, m_pkPanel->GetSelectedGroupPosition());
    EXPECT_EQ(-1, m_pkPanel->GetSelectedLinePosition());
    // Hidden and shown again: the selection stays.
    ShiftPress(VK_RETURN);
    EXPECT_FALSE(m_pkPanel->IsShown());
    ShiftPress(VK_RETURN);
    EXPECT_EQ(1, m_pkPanel->GetSelectedGroupPosition());
}

TEST_F(CAppDevDataControlManagerTest, AnItemsLinesLeaveEveryGroupAndTheSelectionFollows)
{
    ShiftPress(VK_RETURN);
    m_pkPanel->AddGroup("Second");
    CAppDataItem* pkGone = CAppDataRegistry::GetInstance()->GetOrCreate("DID_GONE", eINT);
    CAppDataItem* pkKept = CAppDataRegistry::GetInstance()->GetOrCreate("DID_KEPT", eINT);
    CAppDevDataGroup* pkSecond = m_pkPanel->FindGroup("Second");
    pkSecond->AddItem(pkGone, "gone");
    pkSecond->AddItem(pkKept, "kept");
    pkSecond->AddItem(pkGone, "gone again");
    pkSecond->SetExpanded(true);
    m_pkPanel->GetGroup(0)->AddItem(pkGone, "gone too");
    // Taken after "gone too" was added, so removing the item must lower it by exactly 1.
    const uint32_t uiFirstCount = m_pkPanel->GetGroup(0)->GetControlCount();

    // The kept line is selected: it stays selected at its new place.
    Press(VK_UP);
    // The first Up wraps to (1, 2) and this one reaches (1, 1), the line between the two that will
    // go.
    Press(VK_UP);
    ASSERT_EQ(1, m_pkPanel->GetSelectedGroupPosition());
    ASSERT_EQ(1, m_pkPanel->GetSelectedLinePosition());
    ASSERT_EQ(pkSecond->GetControl(1)->GetItem(), pkKept);
    m_pkPanel->RemoveItem(pkGone);
    ASSERT_EQ(pkSecond->GetControlCount(), 1u);
    EXPECT_EQ(pkSecond->GetControl(0)->GetItem(), pkKept);
    EXPECT_EQ(m_pkPanel->GetGroup(0)->GetControlCount(), uiFirstCount - 1);
    // The selected index must drop from 1 to 0 with the line; left at 1, it would point past the
    // end of a group with one line.
    EXPECT_EQ(0, m_pkPanel->GetSelectedLinePosition());
    EXPECT_TRUE(pkSecond->GetControl(0)->IsSelected());

    // The selected line itself goes: its group is selected, and the keys still move on from there.
    m_pkPanel->RemoveItem(pkKept);
    EXPECT_EQ(pkSecond->GetControlCount(), 0u);
    EXPECT_EQ(1, m_pkPanel->GetSelectedGroupPosition());
    EXPECT_EQ(-1, m_pkPanel->GetSelectedLinePosition());
    EXPECT_TRUE(pkSecond->IsSelected());
    EXPECT_TRUE(Press(VK_DOWN));
    EXPECT_EQ(0, m_pkPanel->GetSelectedGroupPosition());
}

TEST_F(CAppDevDataControlManagerTest, DrawnPanelAndDevDataFile)
{
    RecordingDrawer kDrawer;
    m_pkPanel->SetLineDrawer(&kDrawer);
    m_pkPanel->Render(nullptr, 0, 0);
    EXPECT_TRUE(kDrawer.m_kLines.empty()); // hidden

    CAppDataItem* pkText = CAppDataRegistry::GetInstance()->GetOrCreate("DID_T", eSTRING);
    pkText->SetText("hello");
    m_pkPanel->AddGroup("Text");
    m_pkPanel->FindGroup("Text")->AddItem(pkText, "greeting");
    ShiftPress(VK_RETURN);
    Press(VK_RIGHT); // expand "Occlusion"
    Press(VK_DOWN);  // its first line
    m_pkPanel->Render(nullptr, 0, 0);
    // The title takes 12 and each line below it 15, giving 0, 12, 27 and 42. Only the selected
    // line is green. "Text" is collapsed, so its "greeting" line is not drawn.
    const std::vector<DrawnLine> kExpected = {
        {"Occlusion", 0, 0, false},
        {"[On/Off] TRUE", 24, 12, true},
        {"[Culling] 0", 24, 27, false},
        {"Text", 0, 42, false},
    };
    // Stops the test on a mismatch, as the loop indexes both lists by the same count.
    ASSERT_EQ(kExpected.size(), kDrawer.m_kLines.size());
    for (size_t i = 0; i < kExpected.size(); ++i)
    {
        EXPECT_EQ(kExpected[i].kText, kDrawer.m_kLines[i].kText) << i;
        EXPECT_EQ(kExpected[i].iX, kDrawer.m_kLines[i].iX) << i;
        EXPECT_EQ(kExpected[i].iY, kDrawer.m_kLines[i].iY) << i;
        EXPECT_EQ(kExpected[i].bGreen, kDrawer.m_kLines[i].bGreen) << i;
    }

    // Shift+F1 writes beside the program folder, each line ending in CR LF; never drawn lines are empty.
    char acName[256];
    // The colons of the time become underscores, since Windows does not allow colons in file
    // names.
    CAppDevDataControlManager::MakeDevDataFileName(acName, sizeof(acName), "C:\\Game\\Bin\\", "12:34:56");
    EXPECT_STREQ("C:\\Game\\Bin\\..\\Data\\(12_34_56)DevData.txt", acName);
    TestFolder kFolder;
    // The file's path goes through Bin and back up to Data, so both folders have to be there.
    std::filesystem::create_directories(kFolder.Path("Bin"));
    std::filesystem::create_directories(kFolder.Path("Data"));
    CAppPathManager::Create();
    g_pkAppPathManager->BuildFromModuleFileName(kFolder.Path("Bin/gameclient").c_str());
    EXPECT_TRUE(ShiftPress(VK_F1));
    CAppPathManager::Destroy();
    std::vector<std::string> kFiles;
    for (const auto& kEntry : std::filesystem::directory_iterator(kFolder.Path("Data")))
        kFiles.push_back(kEntry.path().filename().string());
    ASSERT_EQ(1u, kFiles.size());
    // The time is unknown, so the name is checked by its length, 1 + 8 + 1 + 11, and by its fixed
    // characters.
    EXPECT_EQ(21u, kFiles[0].size()) << kFiles[0]; // "(hh_mm_ss)DevData.txt"
    EXPECT_EQ('(', kFiles[0][0]);
    EXPECT_EQ('_', kFiles[0][3]);
    // Each group gives an empty line, its title in brackets, then one row per line. The last CR LF
    // is the row of "greeting", which was never drawn.
    EXPECT_EQ("\r\n[Occlusion]\r\n[On/Off] TRUE\r\n[Culling] 0\r\n\r\n[Text]\r\n\r\n",
              kFolder.ReadFile("Data/" + kFiles[0]));
    // The panel lives on until TearDown, while kDrawer ends with this function.
    m_pkPanel->SetLineDrawer(nullptr);
}
