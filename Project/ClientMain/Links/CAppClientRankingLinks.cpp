/*
 * Shows the ranking page as a web window over the game and handles what surrounds it: the notice
 * box, the frame form, the page address from the network settings, and pausing the game's input.
 * The ranking system drives it through the services interface and decides the order of the calls.
 * The object owns the web window and remembers the open notice, so there is at most one of each.
 * Install creates the object and registers the command that opens the ranking; Uninstall detaches
 * it before deleting it, which also closes the page.
 */
#include "CAppClientRankingLinks.h"

#include <string>

#include "AppIniUtil.h"
#include "CAppCommandManager.h"
#include "CAppInputController.h"
#include "CAppNetMessageBox.h"
#include "CAppPathManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRankingServices.h"
#include "CAppRankingSystem.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "CAppWebWindow.h"
#include "CmdRanking.h"
#include "NiApplication.h"
#include "NiEngineFile.h"
#include "UIForm.h"
#include "UIObjectBase.h"
#include "winuser_wnd.h"

namespace
{
constexpr const char* RANKING_FORM = "UID_RANKING_VIEW";

class RankingLinks : public CAppRankingServices
{
public:
    // Deleting the services closes a page that is still open, so the web window cannot outlive its
    // owner.
    ~RankingLinks() override { ClosePage(); }

    void ShowNotice(const char* pcKey) override
    {
        // The earlier notice goes first, because only one box number is remembered and overwriting
        // it would leave the old box with no way to close it from here.
        CloseNotice();
        CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
        const char* pcText = pkTable ? pkTable->GetString(pcKey) : nullptr;
        CAppNetBoxLayout kLayout;
        kLayout.m_kTitle = " ";
        // A key without a text is shown as it is, so the player still gets a box and the missing
        // entry can be recognised.
        kLayout.m_kText = pcText ? pcText : pcKey;
        kLayout.m_iKind = 3;
        kLayout.m_bModal = true;
        m_iNotice = CAppNetMessageBox::Get()->ShowLayout(kLayout);
    }
    void CloseNotice() override
    {
        if (m_iNotice >= 0)
            CAppNetMessageBox::Get()->Close(m_iNotice);
        m_iNotice = -1;
        // Runs even when no notice was open, and ShowNotice comes through here too. A modal form
        // set earlier by ShowFrame is therefore released as well.
        if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
            pkUI->SetModalForm(nullptr);
    }
    void GetScreen(std::int32_t& iWidth, std::int32_t& iHeight, bool& bWindowed, std::int32_t& iCaption) override
    {
        iWidth = UIObjectBase::GetScreenWidth();
        iHeight = UIObjectBase::GetScreenHeight();
        const NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        // Without an application the answer is windowed.
        bWindowed = !pkApp || !pkApp->IsFullscreen();
        // SM_CYSIZE is the height in pixels of a button in a window's title bar.
        iCaption = GetSystemMetrics(SM_CYSIZE);
    }
    // An empty string is the answer for no address, whether the path manager is missing or the
    // setting cannot be read.
    std::string GetPageAddress() override
    {
        char acAddress[512] = {};
        if (!g_pkAppPathManager || !GetINI_String(g_pkAppPathManager->m_szNetworkSettingFile, "RANKING", "ADDRESS",
                                                  acAddress, sizeof acAddress, ""))
            return {};
        return acAddress;
    }
    // Replaces any page already open. The window is created first, then placed, sized and sent to
    // the address; false means no page is open afterwards.
    bool OpenPage(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight,
                  const std::string& kAddress) override
    {
        ClosePage();
        NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
        if (!pkApp)
            return false;
        m_pkWindow = new CAppWebWindow(pkApp->GetWindowHandle(), NiApplication::ms_hModule);
        if (!m_pkWindow->Create())
        {
            // Resetting the pointer after a failed creation keeps MovePage, ClosePage and the
            // destructor from using the deleted window.
            delete m_pkWindow;
            m_pkWindow = nullptr;
            return false;
        }
        m_pkWindow->SetPosition(iX, iY);
        m_pkWindow->Resize(iWidth, iHeight);
        m_pkWindow->SetObjectOrigin(0, 0);
        // The page's document is laid out at 800 x 600 inside the frame.
        m_pkWindow->SetObjectSize(800, 600);
        m_pkWindow->Navigate(kAddress.c_str());
        // Gives the keyboard back to the game window, so key presses reach the game and not the
        // new page.
        SetFocus(pkApp->GetWindowHandle());
        return true;
    }
    void MovePage(std::int32_t iX, std::int32_t iY) override
    {
        if (m_pkWindow)
            m_pkWindow->SetPosition(iX, iY);
    }
    // May be called at any time, also twice in a row, since the pointer is cleared after the
    // first. The system window is destroyed before the object that wraps it.
    void ClosePage() override
    {
        if (!m_pkWindow)
            return;
        m_pkWindow->Destroy();
        delete m_pkWindow;
        m_pkWindow = nullptr;
    }
    void ShowFrame(bool bShow) override
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (!pkUI)
            return;
        UIObjectBase* pkForm = pkUI->FindForm(RANKING_FORM);
        // The layout is loaded on the first showing only. Hiding a form that was never loaded has
        // nothing to do and does not load it.
        if (!pkForm && bShow && g_pkAppPathManager)
        {
            const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + "Ranking.xml";
            if (NiEngineFile::Exists(kPath.c_str()) && pkUI->LoadLayout(kPath.c_str(), 0))
                pkForm = pkUI->FindForm(RANKING_FORM);
        }
        if (!pkForm)
            return;
        pkForm->SetShow(bShow);
        pkUI->SetModalForm(bShow ? pkForm : nullptr);
    }
    // Has to be called in pairs: pausing locks input and target selection, and the call with false
    // releases both.
    void PauseGame(bool bPause) override
    {
        if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
            pkInput->SetInputLocked(bPause);
        if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        {
            if (bPause)
                pkTarget->LockSelection();
            else
                pkTarget->UnlockSelection();
        }
        const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
        const bool bPort = pkStages && pkStages->GetWorldType() == 1;
        // The quick slots are also kept hidden in world type 1. Ending a pause there gives true &&
        // false, so they stay hidden; in another world they come back.
        if (CAppQuickSlotSystem* pkQuickSlots = CAppQuickSlotSystem::GetInstancePointer())
            pkQuickSlots->ShowQuickSlotForms(!bPause && !bPort);
    }

private:
    CAppWebWindow* m_pkWindow = nullptr;
    // -1 means no notice is open; box numbers from 0 up are valid.
    std::int32_t m_iNotice = -1;
};

RankingLinks* s_pkRankingLinks = nullptr;
} // namespace

// A repeated call reuses the existing object and registers it again.
void CAppClientRankingLinks::Install()
{
    if (!s_pkRankingLinks)
        s_pkRankingLinks = new RankingLinks;
    CAppRankingSystem::SetServices(s_pkRankingLinks);
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // A negative ID means the name is not registered yet. Uninstall leaves the command in place,
    // so without this test a later Install would register it twice.
    if (pkCommands && pkCommands->GetCommandID("CID_OPENRANKING") < 0)
        RegisterCommand("CID_OPENRANKING", new CmdOpenRanking);
}

void CAppClientRankingLinks::Uninstall()
{
    // The ranking system must let go of the object before it is deleted, or it would keep a
    // pointer to freed memory. Services set by someone else are not touched.
    if (CAppRankingSystem::GetServices() == s_pkRankingLinks)
        CAppRankingSystem::SetServices(nullptr);
    delete s_pkRankingLinks;
    s_pkRankingLinks = nullptr;
}
