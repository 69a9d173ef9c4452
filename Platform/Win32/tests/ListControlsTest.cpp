// The combo box, list box, edit and group box controls of the headless backend: sorted entries with their item
// values, the edit field of a drop-down, and which notification each user action sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows.h"

namespace
{
struct Notice
{
    WORD m_uiId;
    WORD m_uiCode;
};
std::vector<Notice> g_kNotices;

LRESULT CALLBACK RecordingParentProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_COMMAND)
        g_kNotices.push_back({LOWORD(wParam), HIWORD(wParam)});
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

class ListControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &RecordingParentProc;
        kClass.lpszClassName = "ListControlsParent";
        RegisterClassA(&kClass);
        m_hParent =
            CreateWindowExA(0, "ListControlsParent", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hParent, nullptr);
        g_kNotices.clear();
    }
    void TearDown() override
    {
        DestroyWindow(m_hParent);
        UnregisterClassA("ListControlsParent", nullptr);
    }
    HWND Child(const char* pcClass, DWORD uiStyle, int iId)
    {
        return CreateWindowExA(0, pcClass, "", WS_CHILD | WS_VISIBLE | uiStyle, 0, 0, 100, 80, m_hParent,
                               reinterpret_cast<HMENU>(INT_PTR(iId)), nullptr, nullptr);
    }
    static std::string ItemText(HWND hBox, UINT uiGetText, int iIndex)
    {
        char acText[64] = {};
        SendMessageA(hBox, uiGetText, WPARAM(iIndex), reinterpret_cast<LPARAM>(acText));
        return acText;
    }

    HWND m_hParent = nullptr;
};

TEST_F(ListControlsTest, SortedBoxesListByTextAndKeepItemValuesWithTheirEntries)
{
    struct Case
    {
        const char* m_pcClass;
        DWORD m_uiStyle;
        UINT m_uiAdd, m_uiSetData, m_uiGetData, m_uiGetText, m_uiSetSel, m_uiGetSel, m_uiFindExact;
    };
    const Case akCases[] = {
        {"ComboBox", CBS_DROPDOWN | CBS_SORT, CB_ADDSTRING, CB_SETITEMDATA, CB_GETITEMDATA, CB_GETLBTEXT, CB_SETCURSEL,
         CB_GETCURSEL, CB_FINDSTRINGEXACT},
        {"ListBox", LBS_SORT | LBS_NOTIFY, LB_ADDSTRING, LB_SETITEMDATA, LB_GETITEMDATA, LB_GETTEXT, LB_SETCURSEL,
         LB_GETCURSEL, LB_FINDSTRINGEXACT},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcClass);
        HWND hBox = Child(kCase.m_pcClass, kCase.m_uiStyle, 1005);
        ASSERT_NE(hBox, nullptr);
        // Each entry's value is its adding position; the box places the entries by text.
        const char* apcNames[] = {"walk", "Attack", "idle", "run"};
        for (int i = 0; i < 4; ++i)
        {
            const LRESULT lAt = SendMessageA(hBox, kCase.m_uiAdd, 0, reinterpret_cast<LPARAM>(apcNames[i]));
            SendMessageA(hBox, kCase.m_uiSetData, WPARAM(lAt), LPARAM(i));
        }
        const char* apcSorted[] = {"Attack", "idle", "run", "walk"};
        const LRESULT alValues[] = {1, 2, 3, 0};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(ItemText(hBox, kCase.m_uiGetText, i), apcSorted[i]);
            EXPECT_EQ(SendMessageA(hBox, kCase.m_uiGetData, WPARAM(i), 0), alValues[i]);
        }
        // Entry 0 is the alphabetically first; the choice and values stay put when an entry lands before it.
        SendMessageA(hBox, kCase.m_uiSetSel, 0, 0);
        SendMessageA(hBox, kCase.m_uiAdd, 0, reinterpret_cast<LPARAM>("above"));
        EXPECT_EQ(SendMessageA(hBox, kCase.m_uiGetSel, 0, 0), 1);
        EXPECT_EQ(SendMessageA(hBox, kCase.m_uiGetData, 1, 0), 1);
        EXPECT_EQ(SendMessageA(hBox, kCase.m_uiFindExact, WPARAM(-1), reinterpret_cast<LPARAM>("RUN")), 3);
        EXPECT_EQ(SendMessageA(hBox, kCase.m_uiFindExact, WPARAM(-1), reinterpret_cast<LPARAM>("ru")), -1);
        EXPECT_EQ(SendMessageA(hBox, kCase.m_uiGetData, 9, 0), -1);
        DestroyWindow(hBox);
    }
    // A box without the sort style keeps the adding order.
    HWND hPlain = Child("ComboBox", CBS_DROPDOWNLIST, 1009);
    for (const char* pcName : {"사운드", "이펙트", "액  션", "발사체"})
        SendMessageA(hPlain, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcName));
    EXPECT_EQ(ItemText(hPlain, CB_GETLBTEXT, 2), "액  션");
}

TEST_F(ListControlsTest, ATypedTextThatIsNoEntryLeavesAnEditableComboWithoutAChoice)
{
    HWND hEditable = Child("ComboBox", CBS_DROPDOWN, 1100);
    HWND hList = Child("ComboBox", CBS_DROPDOWNLIST, 1101);
    for (HWND hBox : {hEditable, hList})
    {
        SendMessageA(hBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("center"));
        SendMessageA(hBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("rcannon05"));
        SendMessageA(hBox, CB_SETCURSEL, 1, 0);
    }
    SetWindowTextA(hEditable, "rcannon0");
    EXPECT_EQ(SendMessageA(hEditable, CB_GETCURSEL, 0, 0), CB_ERR);
    char acText[32] = {};
    GetWindowTextA(hEditable, acText, sizeof(acText));
    EXPECT_STREQ(acText, "rcannon0");
    SendMessageA(hEditable, WM_CHAR, '5', 0); // typing the text of an entry still chooses nothing
    EXPECT_EQ(SendMessageA(hEditable, CB_GETCURSEL, 0, 0), CB_ERR);
    SetWindowTextA(hEditable, "center"); // a text set equal to an entry chooses it
    EXPECT_EQ(SendMessageA(hEditable, CB_GETCURSEL, 0, 0), 0);
    // A drop-down list takes no text of its own.
    SetWindowTextA(hList, "typed");
    EXPECT_EQ(SendMessageA(hList, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListControlsTest, UserChoicesNotifyWithTheirCodesAndProgramChoicesDoNot)
{
    HWND hCombo = Child("ComboBox", CBS_DROPDOWNLIST, 1011);
    HWND hList = Child("ListBox", LBS_NOTIFY, 1006);
    HWND hQuiet = Child("ListBox", 0, 1008);
    HWND hGroup = Child("Button", BS_GROUPBOX, 1040);
    for (HWND hBox : {hCombo})
        for (const char* pcName : {"a", "b"})
            SendMessageA(hBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcName));
    for (HWND hBox : {hList, hQuiet})
        for (const char* pcName : {"a", "b"})
            SendMessageA(hBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcName));

    SendMessageA(hCombo, CB_SETCURSEL, 0, 0);
    SendMessageA(hList, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(g_kNotices.empty());

    SendMessageA(hCombo, WM_LBUTTONDOWN, 0, 0); // opening the list
    SendMessageA(hCombo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(hCombo, WM_KEYDOWN, VK_DOWN, 0);              // already on the last entry: no change, no notice
    SendMessageA(hList, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 20)); // the second row
    SendMessageA(hQuiet, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 20));
    SendMessageA(hGroup, WM_LBUTTONDOWN, 0, 0);
    SendMessageA(hGroup, WM_LBUTTONUP, 0, 0);
    ASSERT_EQ(g_kNotices.size(), 3u);
    EXPECT_EQ(g_kNotices[0].m_uiId, 1011);
    EXPECT_EQ(g_kNotices[0].m_uiCode, CBN_DROPDOWN);
    EXPECT_EQ(g_kNotices[1].m_uiCode, CBN_SELCHANGE);
    EXPECT_EQ(g_kNotices[2].m_uiId, 1006);
    EXPECT_EQ(g_kNotices[2].m_uiCode, LBN_SELCHANGE);
    EXPECT_EQ(SendMessageA(hQuiet, LB_GETCURSEL, 0, 0), 1); // chosen, though it tells nobody

    // Deleting the chosen row leaves no choice; deleting one above it moves the choice with its entry.
    SendMessageA(hList, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageA(hList, LB_GETCURSEL, 0, 0), 0);
    SendMessageA(hList, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageA(hList, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(hList, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListControlsTest, EditFieldsTakeTypedTextUnlessDisabledOrReadOnly)
{
    HWND hEdit = Child("Edit", ES_AUTOHSCROLL, 1120);
    HWND hNumber = Child("Edit", ES_NUMBER, 1121);
    for (char c : std::string("key_1"))
    {
        SendMessageA(hEdit, WM_CHAR, WPARAM(c), 0);
        SendMessageA(hNumber, WM_CHAR, WPARAM(c), 0);
    }
    SendMessageA(hEdit, WM_CHAR, VK_BACK, 0);
    char acText[32] = {};
    GetWindowTextA(hEdit, acText, sizeof(acText));
    EXPECT_STREQ(acText, "key_");
    GetWindowTextA(hNumber, acText, sizeof(acText));
    EXPECT_STREQ(acText, "1");
    EXPECT_EQ(g_kNotices.size(), 7u); // five and one typed characters and the backspace, each EN_CHANGE
    EXPECT_EQ(g_kNotices.back().m_uiCode, EN_CHANGE);

    EnableWindow(hEdit, FALSE);
    SendMessageA(hEdit, WM_CHAR, 'x', 0);
    SetWindowTextA(hNumber, "0.50"); // the program may set any text
    GetWindowTextA(hEdit, acText, sizeof(acText));
    EXPECT_STREQ(acText, "key_");
    GetWindowTextA(hNumber, acText, sizeof(acText));
    EXPECT_STREQ(acText, "0.50");
}
} // namespace
