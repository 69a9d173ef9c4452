/*
 * Connects the cash item list and the cash mall to the network, the UI and an embedded web window
 * through two static objects, one for each service slot. Requests go out through protocol
 * managers, and forms are looked up by name on each call. Each object remembers the id of its own
 * loading box, with -1 for none. The mall object also owns the web window: it must be created
 * before it can be moved or navigated, and Uninstall destroys it.
 */
#include "CAppClientCashLinks.h"

#include <string>

#include "AppGameAccessors.h"
#include "AppIniUtil.h"
#include "CAppCashListSystem.h"
#include "CAppCashMallSystem.h"
#include "CAppClientSocialOutput.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppItemMsgProtocolManager.h"
#include "CAppLoginSystem.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppPathManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "CAppWebWindow.h"
#include "NiApplication.h"
#include "NiRunSwitches.h"
#include "UIListControl.h"
#include "UIObjectBase.h"

namespace
{
CAppClientCashListLinks s_kCashListLinks;
CAppClientCashMallLinks s_kCashMallLinks;

// Falls back to the key itself when the table or the text is absent, so a missing string shows up
// as its key; a null key gives an empty string.
std::string CashText(const char* pcKey)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    const char* pcText = pkTable && pcKey ? pkTable->GetString(pcKey) : nullptr;
    return pcText ? pcText : (pcKey ? pcKey : "");
}

// A modal box of the key's text without buttons; its id.
std::int32_t ShowCashLoadingBox(const char* pcKey)
{
    CAppNetBoxLayout kLayout;
    kLayout.m_kTitle = " ";
    kLayout.m_kText = CashText(pcKey);
    kLayout.m_iKind = 3;
    kLayout.m_bModal = true;
    return CAppNetMessageBox::Get()->ShowLayout(kLayout);
}

// Takes the id by reference and resets it to -1, so a second close does nothing. Ids from 0 up
// count as open boxes.
void CloseCashBox(std::int32_t& iBox)
{
    if (iBox >= 0)
        CAppNetMessageBox::Get()->Close(iBox);
    iBox = -1;
}

UIObjectBase* CashForm(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}
} // namespace

// --- The cash item list ---

std::int32_t CAppClientCashListLinks::GetListTopIndex(std::int32_t iTab)
{
    // Any tab other than TAB_PRESENT reads the buy list. A missing form, or one that is not a list
    // control, gives 0, the same as a list scrolled to its top.
    UIObjectBase* pkObject = CashForm(iTab == CAppCashListSystem::TAB_PRESENT ? "UID_CASHITEM_PRESENTLIST_LISTCONTROL"
                                                                                : "UID_CASHITEM_BUYLIST_LISTCONTROL");
    const UIListControl* pkList = pkObject ? NiCastTo<UIListControl>(pkObject) : nullptr;
    return pkList ? pkList->GetTopIndex() : 0;
}

void CAppClientCashListLinks::Install()
{
    CAppCashListSystem::SetServices(&s_kCashListLinks);
}

void CAppClientCashListLinks::Uninstall()
{
    // Leaves the slot alone when other services have replaced this object.
    if (CAppCashListSystem::GetServices() == &s_kCashListLinks)
        CAppCashListSystem::SetServices(nullptr);
}

bool CAppClientCashListLinks::SendCashListRequest()
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    return pkItems && pkItems->SendCashListReq();
}

bool CAppClientCashListLinks::SendCashItemToInventory(std::int32_t iID, std::uint16_t usBagSlot)
{
    CAppItemMsgProtocolManager* pkItems = CAppItemMsgProtocolManager::Get();
    // False means that there was no item protocol manager or that its send failed; the caller
    // cannot tell the two apart.
    return pkItems && pkItems->SendCashItemTake(static_cast<std::uint32_t>(iID), usBagSlot);
}

void CAppClientCashListLinks::ShowLoadingBox(const char* pcKey)
{
    // The old box is closed first, because its id is about to be overwritten and could not be
    // closed afterwards.
    CloseCashBox(m_iLoadingBox);
    m_iLoadingBox = ShowCashLoadingBox(pcKey);
}

void CAppClientCashListLinks::CloseLoadingBox()
{
    CloseCashBox(m_iLoadingBox);
}

void CAppClientCashListLinks::ShowMessage(const char* pcKey)
{
    CAppClientSocialOutput::ShowMessage(pcKey, {});
}

std::string CAppClientCashListLinks::GetText(const char* pcKey)
{
    return CashText(pcKey);
}

std::string CAppClientCashListLinks::GetAvatarName()
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    return pkAvatar ? pkAvatar->GetName() : std::string();
}

std::string CAppClientCashListLinks::GetItemName(std::uint8_t ucKind, std::uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const char* pcName = pkTables ? pkTables->GetItemName(ucKind, usIndex) : nullptr;
    return pcName ? pcName : "";
}

void CAppClientCashListLinks::ShowListWindow()
{
    UIObjectBase* pkList = CashForm("UID_CASHLIST_VIEW");
    UIObjectBase* pkInventory = CashForm("UID_CHARINVENVIEW");
    // The two windows meet at the middle of the screen: the inventory ends there and the list
    // begins there. With a screen 1024 wide and an inventory 300 wide, the inventory is placed at
    // x = 212 and the list at x = 512, both at y = 100.
    const std::int16_t sHalf = static_cast<std::int16_t>(UIObjectBase::GetScreenWidth() / 2);
    if (pkInventory)
    {
        pkInventory->SetShow(true);
        pkInventory->SetPos(static_cast<std::int16_t>(sHalf - pkInventory->GetSize().x), 100);
    }
    if (pkList)
    {
        pkList->SetShow(true);
        pkList->SetPos(sHalf, 100);
    }
}

void CAppClientCashListLinks::HideListWindow()
{
    // The inventory is hidden along with the list, even if it was already open before
    // ShowListWindow.
    for (const char* pcName : {"UID_CASHLIST_VIEW", "UID_CHARINVENVIEW"})
        if (UIObjectBase* pkForm = CashForm(pcName))
            pkForm->SetShow(false);
}

bool CAppClientCashListLinks::IsListWindowShown()
{
    const UIObjectBase* pkList = CashForm("UID_CASHLIST_VIEW");
    return pkList && pkList->IsShow();
}

// --- The cash mall ---

void CAppClientCashMallLinks::Install()
{
    CAppCashMallSystem::SetServices(&s_kCashMallLinks);
}

void CAppClientCashMallLinks::Uninstall()
{
    // The mall is told to drop its web window while these services are still in the slot, so any
    // call it makes back to them is still answered. Only then is the slot emptied.
    if (CAppCashMallSystem::GetServices() == &s_kCashMallLinks)
    {
        if (CAppCashMallSystem* pkMall = CAppCashMallSystem::GetInstancePointer())
            pkMall->DestroyWebWindow();
        CAppCashMallSystem::SetServices(nullptr);
    }
    // Also covers the cases where the slot held other services or no mall existed; it does nothing
    // when the window is already gone.
    s_kCashMallLinks.DestroyWebWindow();
}

bool CAppClientCashMallLinks::SendWebKeyRequest()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked, so the manager registered under 17 must be the download one.
    auto* pkDown = pkNetwork ? static_cast<CAppDownMsgProtocolManager*>(pkNetwork->GetProtocolManager(17)) : nullptr;
    return pkDown && pkDown->SendDownloadRequest(100);
}

void CAppClientCashMallLinks::ShowLoadingBox(const char* pcKey)
{
    // Unlike the list's version, a box that is still open is kept and the new key is ignored. The
    // IsOpen test lets a new box appear when the old one was closed elsewhere and its id is stale.
    if (m_iLoadingBox >= 0 && CAppNetMessageBox::Get()->IsOpen(m_iLoadingBox))
        return;
    m_iLoadingBox = ShowCashLoadingBox(pcKey);
}

void CAppClientCashMallLinks::CloseLoadingBox()
{
    CloseCashBox(m_iLoadingBox);
}

void CAppClientCashMallLinks::ShowMessage(const char* pcKey)
{
    CAppClientSocialOutput::ShowMessage(pcKey, {});
}

void CAppClientCashMallLinks::GetScreenSize(std::int32_t& iWidth, std::int32_t& iHeight)
{
    iWidth = UIObjectBase::GetScreenWidth();
    iHeight = UIObjectBase::GetScreenHeight();
}

bool CAppClientCashMallLinks::IsWindowed()
{
    const NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
    // Without an application the answer is windowed.
    return !pkApp || !pkApp->IsFullscreen();
}

bool CAppClientCashMallLinks::CreateWebWindow()
{
    // At most one web window exists at a time, so a repeated call replaces the old one instead of
    // leaking it.
    DestroyWebWindow();
    NiApplication* pkApp = NiApplication::ms_pkCurrentApp;
    if (!pkApp)
        return false;
    m_pkWindow = new CAppWebWindow(pkApp->GetWindowHandle(), NiApplication::ms_hModule);
    if (!m_pkWindow->Create())
    {
        // A window that failed to create is not kept, so a non-null m_pkWindow always means that
        // Create succeeded.
        delete m_pkWindow;
        m_pkWindow = nullptr;
        return false;
    }
    return true;
}

void CAppClientCashMallLinks::MoveWebWindow(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight)
{
    if (!m_pkWindow)
        return;
    // The window takes the screen place, while the object inside it starts at its own corner and
    // fills it. For (100, 50, 800, 600) the window goes to (100, 50) and the object to (0, 0),
    // both 800 by 600.
    m_pkWindow->SetPosition(iX, iY);
    m_pkWindow->Resize(iWidth, iHeight);
    m_pkWindow->SetObjectOrigin(0, 0);
    m_pkWindow->SetObjectSize(iWidth, iHeight);
}

void CAppClientCashMallLinks::NavigateWebWindow(const std::string& kAddress)
{
    if (m_pkWindow)
        m_pkWindow->Navigate(kAddress.c_str());
}

void CAppClientCashMallLinks::DestroyWebWindow()
{
    if (!m_pkWindow)
        return;
    // Destroy must run before the delete, and the pointer is cleared so that later move, navigate
    // and destroy calls do nothing.
    m_pkWindow->Destroy();
    delete m_pkWindow;
    m_pkWindow = nullptr;
}

void CAppClientCashMallLinks::RepaintScreen()
{
    // A null rectangle marks the whole client area, and TRUE has its background erased too; the
    // painting itself follows with the next paint message.
    if (const NiApplication* pkApp = NiApplication::ms_pkCurrentApp)
        InvalidateRect(pkApp->GetWindowHandle(), nullptr, TRUE);
}

std::string CAppClientCashMallLinks::GetShopHost()
{
    // A test run's shop (the demo server's loopback page) takes the place of the setting.
    if (const char* pcHost = NiRunSwitches::GetText("TALUVESTA_SHOP_HOST"); pcHost && pcHost[0])
        return pcHost;
    // The buffer holds a host of up to 511 characters and its terminator. Without a path manager
    // or a readable setting the host is empty.
    char acHost[512] = {};
    if (!g_pkAppPathManager ||
        !GetINI_String(g_pkAppPathManager->m_szNetworkSettingFile, "CASHMALL", "SHOP_HOST", acHost, sizeof acHost, ""))
        return {};
    return acHost;
}

std::string CAppClientCashMallLinks::GetAccountID()
{
    const CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
    return pkLogin ? pkLogin->GetAccountName() : "";
}

std::uint32_t CAppClientCashMallLinks::GetServerID()
{
    const CAppLoginSystem* pkLogin = CAppLoginSystem::GetInstancePointer();
    // A negative world id is reported as 0; cast directly, -1 would become 4294967295.
    return pkLogin && pkLogin->GetChosenWorldID() >= 0 ? static_cast<std::uint32_t>(pkLogin->GetChosenWorldID()) : 0;
}

std::uint32_t CAppClientCashMallLinks::GetAvatarIdentity()
{
    const CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    const CAppDataItem* pkItem = pkRegistry ? pkRegistry->Find("DID_AVATAR_IDENTITY") : nullptr;
    // The registry item's type is checked before the static cast, because the cast itself checks
    // nothing. A missing item or one of another type gives 0.
    const auto* pkValue = pkItem && pkItem->IsDataType(eUINT) ? static_cast<const CAppNumericData*>(pkItem) : nullptr;
    return pkValue ? pkValue->GetUInt() : 0;
}

void CAppClientCashMallLinks::SetModalHold(bool bHold)
{
    // Holding makes the mall view the modal form, locks the target selection and hides the quick
    // slots; releasing reverses all three. Each step runs only if its system exists. If the mall
    // view is not found, holding passes null, just as releasing does.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstance())
        pkUI->SetModalForm(bHold ? CashForm("UID_CASHITEMMALL_VIEW") : nullptr);
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
    {
        if (bHold)
            pkTarget->LockSelection();
        else
            pkTarget->UnlockSelection();
    }
    if (CAppQuickSlotSystem* pkQuickSlots = CAppQuickSlotSystem::GetInstancePointer())
        pkQuickSlots->ShowQuickSlotForms(!bHold);
}
