// The list-holding controls of the headless window backend: "ComboBox" (drop-down list, or drop-down with an edit
// field; sorted when CBS_SORT), "ListBox" (sorted when LBS_SORT, notifying when LBS_NOTIFY) and the single-line
// "Edit". Entries keep a 32-bit item value that travels with them when a sorted box places them. Setting the
// selection by message never notifies, as on the platform; the user's choice (arrow keys, a click on a row of a
// list box) sends CBN_SELCHANGE / LBN_SELCHANGE, and opening a combo box sends CBN_DROPDOWN.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "WindowObjects.h"
#include "windows.h"

namespace detail
{
namespace
{
// Three window procedures share one kind of state, the WindowObject found from the handle: item
// texts and item values as parallel vectors, one selected index with -1 for none, and a text
// field. Messages change that state through the common insert, delete, find and step helpers.
// Drawing is not done on the spot; a change that must show invalidates the window, and a later
// WM_PAINT draws from the current state. Parent notifications are sent synchronously, so the state
// has to be complete before the parent is told. List boxes draw and hit-test with the same fixed
// row height and have no scroll position, so the row number is the item index.
constexpr int kListRowHeight = 16;

// The code goes into the high word of wParam and the control id into the low word, as WM_COMMAND
// expects. The call returns only after the parent has handled it, and a control without a parent
// notifies nobody.
void NotifyListParent(HWND hWnd, const WindowObject& window, WORD code)
{
    if (window.m_hParent != nullptr)
        SendMessageA(window.m_hParent, WM_COMMAND, MAKEWPARAM(window.m_uiId, code), reinterpret_cast<LPARAM>(hWnd));
}

bool ComboHasEdit(const WindowObject& window)
{
    // The two low style bits form one number, so they are compared as a whole: a drop-down list is
    // 3, which also contains the bit of CBS_DROPDOWN (2), and a plain bit test would take it for a
    // box with an edit field.
    return (window.m_uiStyle & 0x3) == CBS_DROPDOWN;
}

// The entry's text into the caller's buffer (at least length + 1 bytes, as on the platform).
LRESULT CopyItemText(const WindowObject& window, WPARAM wParam, LPARAM lParam, LRESULT lError)
{
    // A negative index turns into a huge size_t and fails the same range check as one past the
    // end.
    if (size_t(wParam) >= window.m_kItems.size() || lParam == 0)
        return lError;
    const std::string& item = window.m_kItems[size_t(wParam)];
    // The terminator is copied but not counted in the result: "abc" writes 4 bytes and returns 3.
    memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
    return LRESULT(item.size());
}

// The selection moved by the user: true when it changed.
bool StepSelection(WindowObject& window, int iStep)
{
    const int iCount = int(window.m_kItems.size());
    if (iCount == 0)
        return false;
    // With nothing selected, either direction picks entry 0. Otherwise the step stops at the ends:
    // with 3 entries and entry 2 selected, +1 clamps back to 2, the function returns false, and
    // the callers send no notification.
    const int iNew = window.m_iCurSel < 0 ? 0 : std::clamp(window.m_iCurSel + iStep, 0, iCount - 1);
    if (iNew == window.m_iCurSel)
        return false;
    window.m_iCurSel = iNew;
    return true;
}

// Draws the frame, then one row per item from the top until the client area is full. It fills the
// whole background itself, which is why ListBoxProc can answer WM_ERASEBKGND with 1.
void PaintList(HWND hWnd, const WindowObject& window)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hWnd, &paint);
    if (hdc == nullptr)
        return;
    RECT client;
    GetClientRect(hWnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(window.IsEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    if (window.m_hFont != nullptr)
        SelectObject(hdc, window.m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < window.m_kItems.size(); ++i)
    {
        // Rows sit inside the one-pixel frame: with client.top 0, row 0 covers y 1 to 16 and row 1
        // starts at 17. The click handling in ListBoxProc inverts this formula, so both must
        // change together.
        RECT row = {client.left + 2, client.top + 1 + int(i) * kListRowHeight, client.right - 2,
                    client.top + 1 + int(i + 1) * kListRowHeight};
        if (row.top >= client.bottom)
            break;
        // The text colour is set for each row because the DC keeps the highlight colour after the
        // selected row is drawn.
        if (int(i) == window.m_iCurSel)
        {
            FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        else
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        DrawTextA(hdc, window.m_kItems[i].c_str(), -1, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    EndPaint(hWnd, &paint);
}

// Shared by the combo box and the edit control, which both show a single line. The text is drawn
// as stored; DT_NOPREFIX keeps an ampersand visible instead of turning it into an underline.
void PaintField(HWND hWnd, const WindowObject& window, const std::string& text)
{
    PAINTSTRUCT paint;
    HDC hdc = BeginPaint(hWnd, &paint);
    if (hdc == nullptr)
        return;
    RECT client;
    GetClientRect(hWnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(window.IsEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
    FrameRect(hdc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
    if (window.m_hFont != nullptr)
        SelectObject(hdc, window.m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(window.IsEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    RECT inner = {client.left + 3, client.top, client.right - 3, client.bottom};
    DrawTextA(hdc, text.c_str(), -1, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    EndPaint(hWnd, &paint);
}
} // namespace

// Returns the index where the entry landed, which in a sorted box is the only way for the caller
// to learn it. When bSorted is set iIndex is ignored; otherwise an index that is negative or past
// the end means append.
int InsertListItem(WindowObject& window, int iIndex, const char* pcText, bool bSorted)
{
    // The text is copied before the vectors change, and a null pointer becomes an empty entry.
    const std::string text = pcText != nullptr ? pcText : "";
    size_t uiAt = window.m_kItems.size();
    // The binary search relies on the entries already being in strcasecmp order. With "apple" and
    // "Pear" present, adding "PEAR" gives index 2, behind its equal.
    if (bSorted)
    {
        // After every entry that does not sort behind the new one: equal texts keep their adding order.
        uiAt = size_t(std::upper_bound(window.m_kItems.begin(), window.m_kItems.end(), text,
                                       [](const std::string& a, const std::string& b)
                                       { return strcasecmp(a.c_str(), b.c_str()) < 0; }) -
                      window.m_kItems.begin());
    }
    else if (iIndex >= 0 && size_t(iIndex) <= window.m_kItems.size())
        uiAt = size_t(iIndex);
    // Brings the value vector to the length of the texts first, so that inserting at the same
    // position in both keeps each value beside its text.
    window.m_kItemData.resize(window.m_kItems.size(), 0);
    window.m_kItems.insert(window.m_kItems.begin() + std::ptrdiff_t(uiAt), text);
    window.m_kItemData.insert(window.m_kItemData.begin() + std::ptrdiff_t(uiAt), 0);
    // Inserting at or before the selected entry pushes it down by one: selection 1 and an insert
    // at 1 give 2. An empty selection (-1) is below every position and stays as it is.
    if (window.m_iCurSel >= int(uiAt))
        ++window.m_iCurSel; // the chosen entry stays chosen
    return int(uiAt);
}

// The index must be valid; both callers check it first. Deleting the selected entry leaves nothing
// selected, while deleting one before it moves the index down so that it still names the same
// entry.
void DeleteListItem(WindowObject& window, size_t uiIndex)
{
    window.m_kItemData.resize(window.m_kItems.size(), 0);
    window.m_kItems.erase(window.m_kItems.begin() + std::ptrdiff_t(uiIndex));
    window.m_kItemData.erase(window.m_kItemData.begin() + std::ptrdiff_t(uiIndex));
    if (window.m_iCurSel == int(uiIndex))
        window.m_iCurSel = -1;
    else if (window.m_iCurSel > int(uiIndex))
        --window.m_iCurSel;
}

// Searches without regard to case, for a whole text or a prefix, starting behind iStart and
// wrapping round, so the entry at iStart is tried last. With 4 entries and iStart 2 the order is
// 3, 0, 1, 2. A start of -1 or past the end begins at entry 0. An empty prefix matches the first
// entry tried.
int FindListItem(const WindowObject& window, int iStart, const char* pcText, bool bExact)
{
    const char* text = pcText != nullptr ? pcText : "";
    const size_t count = window.m_kItems.size();
    const size_t first = iStart < 0 || size_t(iStart) >= count ? 0 : size_t(iStart) + 1;
    const size_t length = strlen(text);
    for (size_t i = 0; i < count; ++i)
    {
        // A start on the last entry makes first equal to count, and the modulo brings it back to
        // 0. With an empty list the loop body never runs, so there is no division by zero.
        const size_t index = (first + i) % count;
        const char* item = window.m_kItems[index].c_str();
        if (bExact ? strcasecmp(item, text) == 0 : strncasecmp(item, text, length) == 0)
            return int(index);
    }
    return -1;
}

// The box shows m_kText, not the selected entry, so the handlers that select an entry also copy
// its text there. The shared_ptr held here keeps the object alive through the whole call, even if
// the parent destroys the window while handling a notification.
LRESULT CALLBACK ComboBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    const bool bSorted = (window->m_uiStyle & CBS_SORT) != 0;
    switch (msg)
    {
    case CB_ADDSTRING:
        return InsertListItem(*window, -1, reinterpret_cast<const char*>(lParam), bSorted);
    case CB_INSERTSTRING:
        // An index equal to the count appends, and so does a negative one; only an index beyond
        // the count is refused. The insert passes false for sorting, so the requested position
        // holds even in a sorted box.
        if (int(wParam) >= 0 && size_t(wParam) > window->m_kItems.size())
            return CB_ERR;
        return InsertListItem(*window, int(wParam), reinterpret_cast<const char*>(lParam), false);
    case CB_DELETESTRING:
        if (size_t(wParam) >= window->m_kItems.size())
            return CB_ERR;
        DeleteListItem(*window, size_t(wParam));
        return LRESULT(window->m_kItems.size());
    case CB_GETCOUNT:
        return LRESULT(window->m_kItems.size());
    case CB_RESETCONTENT:
        window->m_kItems.clear();
        window->m_kItemData.clear();
        window->m_iCurSel = -1;
        window->m_kText.clear();
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case CB_GETCURSEL:
        return window->m_iCurSel;
    case CB_GETLBTEXTLEN:
        if (size_t(wParam) >= window->m_kItems.size())
            return CB_ERR;
        return LRESULT(window->m_kItems[size_t(wParam)].size());
    case CB_GETLBTEXT:
        return CopyItemText(*window, wParam, lParam, CB_ERR);
    case CB_GETITEMDATA:
        if (size_t(wParam) >= window->m_kItems.size())
            return CB_ERR;
        // Makes sure the value vector reaches this index; entries without a value yet read as 0.
        window->m_kItemData.resize(window->m_kItems.size(), 0);
        return window->m_kItemData[size_t(wParam)];
    case CB_SETITEMDATA:
        if (size_t(wParam) >= window->m_kItems.size())
            return CB_ERR;
        window->m_kItemData.resize(window->m_kItems.size(), 0);
        window->m_kItemData[size_t(wParam)] = LONG_PTR(lParam);
        return TRUE;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    {
        const int iFound =
            FindListItem(*window, int(wParam), reinterpret_cast<const char*>(lParam), msg == CB_FINDSTRINGEXACT);
        return iFound < 0 ? CB_ERR : iFound;
    }
    case CB_SELECTSTRING:
    {
        const int iFound = FindListItem(*window, int(wParam), reinterpret_cast<const char*>(lParam), false);
        if (iFound < 0)
            return CB_ERR;
        // Selecting through CB_SETCURSEL also updates the shown text, and its result is the found
        // index.
        return SendMessageA(hWnd, CB_SETCURSEL, WPARAM(iFound), 0);
    }
    case CB_SETCURSEL:
        // An index of -1 is the usual way to clear the selection; it returns CB_ERR just as an
        // index past the end does, and both empty the shown text.
        if (int(wParam) < 0 || size_t(wParam) >= window->m_kItems.size())
        {
            window->m_iCurSel = -1;
            window->m_kText.clear();
            InvalidateRect(hWnd, nullptr, TRUE);
            return CB_ERR;
        }
        window->m_iCurSel = int(wParam);
        window->m_kText = window->m_kItems[size_t(wParam)];
        InvalidateRect(hWnd, nullptr, TRUE);
        return LRESULT(wParam);
    case WM_SETTEXT:
        // Only the edit field of a drop-down takes a text: a text that is no entry leaves the box without a
        // chosen entry; one that equals an entry chooses it.
        if (!ComboHasEdit(*window))
            return CB_ERR;
        window->m_kText = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        // The comparison ignores case but the text stays as given: setting "PEAR" selects an entry
        // "Pear" and still shows "PEAR".
        window->m_iCurSel = FindListItem(*window, -1, window->m_kText.c_str(), true);
        InvalidateRect(hWnd, nullptr, TRUE);
        return TRUE;
    case WM_CHAR:
        // Typing into the edit field of a drop-down.
        if (!ComboHasEdit(*window) || !window->IsEnabled())
            return 0;
        // Backspace is itself a control character, so it is handled before the test that drops
        // everything below 0x20. Characters are added and removed at the end of the text.
        if (wParam == VK_BACK)
        {
            if (!window->m_kText.empty())
                window->m_kText.pop_back();
        }
        else if (wParam >= 0x20)
            window->m_kText.push_back(char(wParam));
        else
            return 0;
        // Typing clears the selection even if the new text equals an entry; only WM_SETTEXT looks
        // for a match.
        window->m_iCurSel = -1;
        InvalidateRect(hWnd, nullptr, TRUE);
        NotifyListParent(hWnd, *window, CBN_EDITCHANGE);
        return 0;
    case WM_KEYDOWN:
        if (!window->IsEnabled() || (wParam != VK_UP && wParam != VK_DOWN))
            return DefWindowProcA(hWnd, msg, wParam, lParam);
        // A true result guarantees a valid index, so the entry can be read without another check.
        // The text is updated before the parent hears CBN_SELCHANGE and may query the box.
        if (StepSelection(*window, wParam == VK_DOWN ? 1 : -1))
        {
            window->m_kText = window->m_kItems[size_t(window->m_iCurSel)];
            InvalidateRect(hWnd, nullptr, TRUE);
            NotifyListParent(hWnd, *window, CBN_SELCHANGE);
        }
        return 0;
    case WM_LBUTTONDOWN:
        // No list window is opened here; the click takes the focus and tells the parent, which may
        // fill the box in response to CBN_DROPDOWN.
        if (window->IsEnabled())
        {
            SetFocus(hWnd);
            NotifyListParent(hWnd, *window, CBN_DROPDOWN);
        }
        return 0;
    case WM_PAINT:
        PaintField(hWnd, *window, window->m_kText);
        return 0;
    // Claims the erase as done, since PaintField fills the whole client area.
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

// Works like the combo box without a text field: the highlighted row is the only sign of the
// selection. The parent hears of a user's choice only when the style has LBS_NOTIFY.
LRESULT CALLBACK ListBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    const bool bSorted = (window->m_uiStyle & LBS_SORT) != 0;
    const bool bNotify = (window->m_uiStyle & LBS_NOTIFY) != 0;
    switch (msg)
    {
    case LB_ADDSTRING:
        return InsertListItem(*window, -1, reinterpret_cast<const char*>(lParam), bSorted);
    case LB_INSERTSTRING:
        if (int(wParam) >= 0 && size_t(wParam) > window->m_kItems.size())
            return LB_ERR;
        return InsertListItem(*window, int(wParam), reinterpret_cast<const char*>(lParam), false);
    case LB_DELETESTRING:
        if (size_t(wParam) >= window->m_kItems.size())
            return LB_ERR;
        DeleteListItem(*window, size_t(wParam));
        InvalidateRect(hWnd, nullptr, TRUE);
        return LRESULT(window->m_kItems.size());
    case LB_RESETCONTENT:
        window->m_kItems.clear();
        window->m_kItemData.clear();
        window->m_iCurSel = -1;
        InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT:
        return LRESULT(window->m_kItems.size());
    case LB_GETCURSEL:
        return window->m_iCurSel;
    case LB_SETCURSEL:
        // Invalidating before the change is fine, because it only marks the area; the rows are
        // drawn later from the index set below.
        InvalidateRect(hWnd, nullptr, TRUE);
        if (int(wParam) < 0 || size_t(wParam) >= window->m_kItems.size())
        {
            window->m_iCurSel = -1;
            // Both cases clear the selection, but the result differs: -1 is a valid request to
            // clear and returns 0, while an index past the end is an error.
            return int(wParam) < 0 ? 0 : LB_ERR;
        }
        window->m_iCurSel = int(wParam);
        return LRESULT(wParam);
    case LB_GETTEXTLEN:
        if (size_t(wParam) >= window->m_kItems.size())
            return LB_ERR;
        return LRESULT(window->m_kItems[size_t(wParam)].size());
    case LB_GETTEXT:
        return CopyItemText(*window, wParam, lParam, LB_ERR);
    case LB_GETITEMDATA:
        if (size_t(wParam) >= window->m_kItems.size())
            return LB_ERR;
        window->m_kItemData.resize(window->m_kItems.size(), 0);
        return window->m_kItemData[size_t(wParam)];
    case LB_SETITEMDATA:
        if (size_t(wParam) >= window->m_kItems.size())
            return LB_ERR;
        window->m_kItemData.resize(window->m_kItems.size(), 0);
        window->m_kItemData[size_t(wParam)] = LONG_PTR(lParam);
        return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    {
        const int iFound =
            FindListItem(*window, int(wParam), reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
        return iFound < 0 ? LB_ERR : iFound;
    }
    case LB_SELECTSTRING:
    {
        const int iFound = FindListItem(*window, int(wParam), reinterpret_cast<const char*>(lParam), false);
        if (iFound < 0)
            return LB_ERR;
        // Selected by message, so the parent is not notified.
        window->m_iCurSel = iFound;
        InvalidateRect(hWnd, nullptr, TRUE);
        return iFound;
    }
    case WM_KEYDOWN:
        if (!window->IsEnabled() || (wParam != VK_UP && wParam != VK_DOWN))
            return DefWindowProcA(hWnd, msg, wParam, lParam);
        if (StepSelection(*window, wParam == VK_DOWN ? 1 : -1))
        {
            InvalidateRect(hWnd, nullptr, TRUE);
            if (bNotify)
                NotifyListParent(hWnd, *window, LBN_SELCHANGE);
        }
        return 0;
    case WM_LBUTTONDOWN:
    {
        if (!window->IsEnabled())
            return 0;
        SetFocus(hWnd);
        // Undoes the row layout of PaintList: y 1 to 16 gives row 0 and y 17 gives row 1. On the
        // frame line, y 0, the division truncates towards zero and also gives row 0.
        const int iRow = (GET_Y_LPARAM(lParam) - 1) / kListRowHeight;
        // A click below the last entry or on the row already selected only moves the focus; the
        // parent is told of changes, not of clicks.
        if (iRow < 0 || size_t(iRow) >= window->m_kItems.size() || iRow == window->m_iCurSel)
            return 0;
        window->m_iCurSel = iRow;
        InvalidateRect(hWnd, nullptr, TRUE);
        if (bNotify)
            NotifyListParent(hWnd, *window, LBN_SELCHANGE);
        return 0;
    }
    case WM_PAINT:
        PaintList(hWnd, *window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

// Messages not handled here, and the storing of a text in WM_SETTEXT, go to DefWindowProcA. Typing
// edits m_kText directly and reports EN_CHANGE only when the text really changed.
LRESULT CALLBACK EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return 0;
    switch (msg)
    {
    case WM_SETTEXT:
    {
        // As on the platform, a text set by the program also reports EN_CHANGE.
        const LRESULT lResult = DefWindowProcA(hWnd, msg, wParam, lParam);
        // Sent after the default handling, so a parent that reads the text in response gets the
        // state after the change. A parent that sets the text from its EN_CHANGE handler comes
        // back here and needs its own guard against recursion.
        NotifyListParent(hWnd, *window, EN_CHANGE);
        return lResult;
    }
    case EM_SETREADONLY:
        // The flag lives in the window style, where WM_CHAR reads it. It stops typing only;
        // WM_SETTEXT still goes through.
        window->m_uiStyle = wParam ? (window->m_uiStyle | ES_READONLY) : (window->m_uiStyle & ~DWORD(ES_READONLY));
        return TRUE;
    case EM_LIMITTEXT:
    case EM_SETSEL:
        return 0;
    case WM_CHAR:
        if (!window->IsEnabled() || (window->m_uiStyle & ES_READONLY) != 0)
            return 0;
        // Backspace comes before the digit test, so it also works in an ES_NUMBER field. On an
        // empty text it returns early, without a repaint or a notification.
        if (wParam == VK_BACK)
        {
            if (window->m_kText.empty())
                return 0;
            window->m_kText.pop_back();
        }
        else if (wParam >= 0x20 && ((window->m_uiStyle & ES_NUMBER) == 0 || (wParam >= '0' && wParam <= '9')))
            window->m_kText.push_back(char(wParam));
        else
            return 0;
        InvalidateRect(hWnd, nullptr, TRUE);
        NotifyListParent(hWnd, *window, EN_CHANGE);
        return 0;
    case WM_LBUTTONDOWN:
        if (window->IsEnabled())
            SetFocus(hWnd);
        return 0;
    case WM_PAINT:
        PaintField(hWnd, *window, window->m_kText);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }
}

} // namespace detail
