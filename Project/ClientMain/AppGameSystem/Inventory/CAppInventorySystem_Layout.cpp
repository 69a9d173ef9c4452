// CAppInventorySystem: the view windows' layout file and the two open modes.
#include "CAppInventorySystem.h"

#include <string>

#include "AppIniUtil.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "UIObjectBase.h"

namespace
{
// The names serve both as window IDs and as section names in the layout file, indexed by view.
// Changing a name or the order separates the views from their saved places.
const char* const s_apcViewWindows[CAppInventorySystem::VIEW_CNT] = {
    "UID_CHARINVENVIEW", "UID_CHARINVEN2VIEW", "UID_CHARINVEN3VIEW", "UID_CHARINVEN4VIEW", "UID_CHARINVEN5VIEW"};
constexpr int16_t LAYOUT_MIN_TOP = 70;

// Returns an empty string without a path manager, which the callers take as a reason to skip
// saving or loading. The file name is appended directly, so the setting path must already end with
// a separator.
std::string LayoutFile()
{
    return g_pkAppPathManager ? std::string(g_pkAppPathManager->m_szSettingPath) + "UI.ini" : std::string();
}

// A window whose place is off the screen comes back at (0, 70) with its own size.
UIRect FitOnScreen(int32_t iLeft, int32_t iTop, int32_t iWidth, int32_t iHeight)
{
    const int32_t iScreenW = UIObjectBase::GetScreenWidth();
    const int32_t iScreenH = UIObjectBase::GetScreenHeight();
    const int32_t iRight = iLeft + iWidth;
    const int32_t iBottom = iTop + iHeight;
    // Touching the right or bottom edge still counts as on the screen. On a screen 1024 wide, a
    // window 200 wide at left 900 would end at 1100, so it goes back to (0, 70) instead of being
    // pushed in by 76.
    if (iLeft < 0 || iLeft > iScreenW || iTop < LAYOUT_MIN_TOP || iTop > iScreenH || iRight < 0 || iRight > iScreenW ||
        iBottom < 0 || iBottom > iScreenH)
    {
        iLeft = 0;
        iTop = LAYOUT_MIN_TOP;
    }
    return UIRect(static_cast<int16_t>(iLeft), static_cast<int16_t>(iTop), static_cast<int16_t>(iLeft + iWidth),
                  static_cast<int16_t>(iTop + iHeight));
}
} // namespace

const char* CAppInventorySystem::GetViewWindowName(int32_t iView)
{
    return iView >= 0 && iView < VIEW_CNT ? s_apcViewWindows[iView] : nullptr;
}

// The pointer is kept for later saves and loads, so it must be cleared or replaced before the
// window goes away. Null unbinds the view.
void CAppInventorySystem::BindViewWindow(int32_t iView, UIObjectBase* pkWindow)
{
    if (iView >= 0 && iView < VIEW_CNT)
        m_apkViewWindows[iView] = pkWindow;
}

void CAppInventorySystem::SaveLayout()
{
    const std::string kFile = LayoutFile();
    if (!kFile.empty())
        SaveLayout(kFile.c_str());
}

// Writes the first m_ucOpenViewCount views that have a window. Places pass through FitOnScreen
// first, so a window dragged off the screen is saved at its corrected place.
void CAppInventorySystem::SaveLayout(const char* pcFile)
{
    for (int32_t i = 0; i < m_ucOpenViewCount && i < VIEW_CNT; ++i)
    {
        const UIObjectBase* pkWindow = m_apkViewWindows[i];
        if (!pkWindow)
            continue;
        const UIRect& kScreen = pkWindow->GetScreenRect();
        const UIRect kRect = FitOnScreen(kScreen.m_sLeft, kScreen.m_sTop, kScreen.GetWidth(), kScreen.GetHeight());
        SetINI_Int(pcFile, s_apcViewWindows[i], "LEFT", kRect.m_sLeft);
        SetINI_Int(pcFile, s_apcViewWindows[i], "TOP", kRect.m_sTop);
        // LoadLayout does not read RIGHT and BOTTOM back; it takes the size from the window
        // itself.
        SetINI_Int(pcFile, s_apcViewWindows[i], "RIGHT", kRect.m_sRight);
        SetINI_Int(pcFile, s_apcViewWindows[i], "BOTTOM", kRect.m_sBottom);
        SetINI_Bool(pcFile, s_apcViewWindows[i], "OPEN", m_abViewChecked[i]);
        m_abSavedOpen[i] = m_abViewChecked[i];
    }
    // The open mode holds for all views together and is kept in the first view's section.
    SetINI_Bool(pcFile, s_apcViewWindows[0], "OPENMODE", m_ucOpenMode != 0);
}

void CAppInventorySystem::LoadLayout()
{
    const std::string kFile = LayoutFile();
    if (!kFile.empty())
        LoadLayout(kFile.c_str());
}

// Without a file nothing changes, and ApplyOpenMode is not called either.
void CAppInventorySystem::LoadLayout(const char* pcFile)
{
    if (!IsFileExist(pcFile))
        return;
    const bool bMulti = GetINI_Bool(pcFile, s_apcViewWindows[0], "OPENMODE", false);
    for (int32_t i = 0; i < m_ucOpenViewCount && i < VIEW_CNT; ++i)
    {
        if (UIObjectBase* pkWindow = m_apkViewWindows[i])
        {
            // The default of -1 fails the range check in FitOnScreen, so a window with no saved
            // place opens at (0, 70).
            const int32_t iLeft = GetINI_Int(pcFile, s_apcViewWindows[i], "LEFT", -1);
            const int32_t iTop = GetINI_Int(pcFile, s_apcViewWindows[i], "TOP", -1);
            const UIPoint kSize = pkWindow->GetSize();
            pkWindow->SetRect(FitOnScreen(iLeft, iTop, kSize.x, kSize.y));
        }
        m_abSavedOpen[i] = GetINI_Bool(pcFile, s_apcViewWindows[i], "OPEN", false);
    }
    // This must follow the loop, because ApplyOpenMode opens the views from the m_abSavedOpen
    // values just read.
    ApplyOpenMode(bMulti);
}

// Only the separate-window mode needs work here; with bMulti false, the call just records that a
// mode was applied.
void CAppInventorySystem::ApplyOpenMode(bool bMulti)
{
    const bool bFirst = !m_bOpenModeApplied;
    m_bOpenModeApplied = true;
    if (!bMulti)
        return;
    m_ucOpenMode = 1;
    for (int32_t i = 0; i < VIEW_CNT; ++i)
    {
        SetViewChecked(i, m_abSavedOpen[i]);
        // Windows appear only on the first call. A later one restores the check marks but hides
        // the windows.
        ShowViewByIndex(i, m_abSavedOpen[i] && bFirst);
    }
    PostModeButtonToggles();
    EnableBagCells(true);
}

// Flips both buttons instead of setting them, so the result depends on their present state and two
// calls cancel out.
void CAppInventorySystem::PostModeButtonToggles()
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
    {
        pkUI->ToggleVisible("UID_INVENOPTION2_BT");
        pkUI->ToggleVisible("UID_INVENOPTION1_BT");
    }
}

void CAppInventorySystem::ToggleOpenMode()
{
    if (m_ucOpenMode)
    {
        // Leaving the separate windows: remember which were open, then show the current page alone.
        for (int32_t i = 0; i < VIEW_CNT; ++i)
        {
            // The state must be copied before SetViewChecked clears the mark, since switching back
            // reopens the views from m_abSavedOpen.
            m_abSavedOpen[i] = m_abViewChecked[i];
            SetViewChecked(i, false);
        }
        // The loop starts at 1, so the window of view 0 is not hidden when returning to the single
        // page.
        for (int32_t i = 1; i < VIEW_CNT; ++i)
            ShowViewByIndex(i, false);
        m_ucOpenMode = 0;
        SetViewChecked(m_iCurrentPage, true);
    }
    else
    {
        m_ucOpenMode = 1;
        for (int32_t i = 0; i < VIEW_CNT; ++i)
        {
            SetViewChecked(i, m_abSavedOpen[i]);
            ShowViewByIndex(i, m_abSavedOpen[i]);
        }
    }
    EnableBagCells(m_ucOpenMode != 0);
}
