/*
 * Turns a service region into a web page for the system browser, and a choice on the death screen
 * into a resurrection request. The two page commands share PageForRegion and OpenServicePage, with
 * null between them meaning that there is no page to open. The resurrection commands all end in
 * SendResurrectRequest, which looks the act protocol up again on each call and drops the request
 * when the network manager or the protocol is missing.
 */
#include "CmdResurrect.h"

#include "CAppActMsgProtocolManager.h"
#include "CAppNetworkManager.h"
#include "CAppServiceRegion.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"

#include <cstdlib>

#include "shellapi.h"

namespace
{
// The service's pages: region 1 has its own site, regions 2 to 8 share the global one.
constexpr const char* HOME_PAGE_REGION1 = "https://www.taluvesta-kr.example/";
constexpr const char* HOME_PAGE_GLOBAL = "https://www.taluvesta.example/";
constexpr const char* JOIN_PAGE_REGION1 = "https://www.taluvesta-kr.example/member/join";
constexpr const char* JOIN_PAGE_GLOBAL = "https://www.taluvesta.example/account/signin";

// Region 5 gets the global address, while 0, 9 or a negative region gets null, which
// OpenServicePage ignores.
const char* PageForRegion(std::int32_t iRegion, const char* pcRegion1, const char* pcGlobal)
{
    if (iRegion == 1)
        return pcRegion1;
    return iRegion >= 2 && iRegion <= 8 ? pcGlobal : nullptr;
}

void OpenServicePage(const char* pcAddress)
{
    // The address is opened as the document itself: the platform layer opens web addresses only, with the
    // system browser.
    if (pcAddress)
        ShellExecuteA(nullptr, "open", pcAddress, nullptr, nullptr, SW_SHOWDEFAULT);
}

void SendResurrectRequest(std::uint8_t ucSlot, std::int32_t iMode)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    // The cast is unchecked, so it holds only while FAMILY is the number the act manager is
    // registered under.
    auto* pkAct =
        pkNetwork
            ? static_cast<CAppActMsgProtocolManager*>(pkNetwork->GetProtocolManager(CAppActMsgProtocolManager::FAMILY))
            : nullptr;
    if (pkAct)
        pkAct->SendResurrect(ucSlot, static_cast<std::uint32_t>(iMode));
}
} // namespace

const char* CmdHomepage::GetAddress(std::int32_t iRegion)
{
    return PageForRegion(iRegion, HOME_PAGE_REGION1, HOME_PAGE_GLOBAL);
}

std::int32_t CmdHomepage::Execute()
{
    OpenServicePage(GetAddress(CAppServiceRegion::GetInstance()->GetRegion()));
    return 0;
}

const char* CmdHomepageJoin::GetAddress(std::int32_t iRegion)
{
    return PageForRegion(iRegion, JOIN_PAGE_REGION1, JOIN_PAGE_GLOBAL);
}

std::int32_t CmdHomepageJoin::Execute()
{
    OpenServicePage(GetAddress(CAppServiceRegion::GetInstance()->GetRegion()));
    return 0;
}

void CmdSendShipResurrect::SendWithShipSlot(std::int32_t iMode)
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    // A missing window is read as NO_SLOT, so the one test below covers both that case and an
    // empty selection.
    const std::uint8_t ucSlot = pkFleet ? pkFleet->GetSelectedSlot() : CAppShipStatusWindow::NO_SLOT;
    if (ucSlot != CAppShipStatusWindow::NO_SLOT)
        SendResurrectRequest(ucSlot, iMode);
}

bool CmdSendResurrect::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // atoi gives 0 for text that does not start with a number, so "abc" selects mode 0.
    m_iMode = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdSendResurrect::Execute()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    if (!pkStages)
        return 0;
    // On land the slot is a fixed 0 and the fleet is not consulted; at sea the request still
    // depends on a selected ship.
    if (pkStages->IsLandWorld())
        SendResurrectRequest(0, m_iMode);
    else if (pkStages->IsSeaWorld())
        SendWithShipSlot(m_iMode);
    return 0;
}
