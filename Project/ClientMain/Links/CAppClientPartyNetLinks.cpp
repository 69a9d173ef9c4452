/*
 * Connects the party system's network side to notices, the loot roll window, item names, the
 * tutorial and the game options. Requests and loot records are passed on to the systems that show
 * them, while names and options are read on demand and returned. The object keeps no state of its
 * own. Apart from the notice system and the opening of a loot roll, a missing singleton is
 * tolerated and gives an empty name, false or no action.
 */
#include "CAppClientPartyNetLinks.h"
#include "CAppTutorialSystem.h"

#include <memory>

#include "CAppDataTableManager.h"
#include "CAppGameOptions.h"
#include "CAppMailNotifySystem.h"
#include "CAppPartyInviteNotice.h"
#include "CAppPartyLootRoll.h"
#include "CAppUnansweredServices.h"

namespace
{
CAppClientPartyNetLinks s_kPartyNetLinks;
} // namespace

void CAppClientPartyNetLinks::Install()
{
    CAppPartyNetServices::Set(&s_kPartyNetLinks);
}

void CAppClientPartyNetLinks::Uninstall()
{
    // Clears the slot only while it still holds this object, so services installed later by
    // someone else survive this call.
    if (CAppPartyNetServices::Get() == &s_kPartyNetLinks)
        CAppPartyNetServices::Set(nullptr);
}

// The request waits as a party notice; opening it opens the request dialog.
void CAppClientPartyNetLinks::OpenRequestNotice(const CAppPartyRequest& kRequest)
{
    // The request is copied field by field into the notice's own structure, so the notice does not
    // depend on kRequest living on after this call.
    CAppPartyInviteNotice::Request kNotice;
    kNotice.m_iFirstID = static_cast<std::int32_t>(kRequest.m_uiA);
    kNotice.m_iSecondID = static_cast<std::int32_t>(kRequest.m_uiB);
    kNotice.m_kName = kRequest.m_kName;
    kNotice.m_iLandLevel = static_cast<std::int32_t>(kRequest.m_uiShownA);
    kNotice.m_iSeaLevel = static_cast<std::int32_t>(kRequest.m_uiShownB);
    kNotice.m_iClass = kRequest.m_ucFlagA;
    kNotice.m_iFace = kRequest.m_ucFlagB;
    kNotice.m_ucJoin = kRequest.m_ucValue;
    kNotice.m_ucRequestKind = static_cast<std::uint8_t>(kRequest.m_iKind);
    // Negative times become 0, so -1 gives 0 while 12.5 stays 12.5. Written this way round, the
    // test also turns a NaN into 0.
    const float fSeconds = kRequest.m_fSeconds >= 0.0f ? kRequest.m_fSeconds : 0.0f;
    // Ownership of the notice passes to the notify system with the unique_ptr.
    CAppMailNotifySystem::GetInstance()->AddNotice(std::make_unique<CAppPartyInviteNotice>(kNotice, fSeconds));
}

void CAppClientPartyNetLinks::OpenLootDice(const char* pcRecord, std::uint32_t uiSize)
{
    CAppPartyLootRoll::GetInstance()->OnLootRoll(pcRecord, uiSize);
}

void CAppClientPartyNetLinks::HideLootDice()
{
    if (CAppPartyLootRoll* pkLoot = CAppPartyLootRoll::GetInstancePointer())
    {
        // Closing uses the same entry as a roll: a zeroed record of full RECORD_SIZE is handed to
        // OnLootRoll, so its size matches a real one. If no loot window object exists, there is
        // nothing to hide.
        const char acClose[CAppPartyLootRoll::RECORD_SIZE] = {};
        pkLoot->OnLootRoll(acClose, sizeof acClose);
    }
}

std::string CAppClientPartyNetLinks::GetItemNameByCode(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    // A null code, missing tables or an unknown item all end as a null name, which must become ""
    // because a std::string cannot be built from null.
    const char* pcName = pkTables && pcCode ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    return pcName ? pcName : "";
}

std::string CAppClientPartyNetLinks::GetItemName(std::uint8_t ucKind, std::uint16_t usIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    const char* pcName = pkTables ? pkTables->GetItemName(ucKind, usIndex) : nullptr;
    return pcName ? pcName : "";
}

void CAppClientPartyNetLinks::OnJoinedParty()
{
    // Joining is reported to the tutorial as community event 0; with no tutorial system the event
    // is dropped.
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnCommunityEvent(0);
}

bool CAppClientPartyNetLinks::IsPartyRefused()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Missing options count as not refusing, so requests are let through by default.
    return pkOptions && pkOptions->IsPartyRefused();
}

bool CAppClientPartyNetLinks::IsPickUpShown()
{
    const CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    // Here missing options mean that pick-ups are not shown.
    return pkOptions && pkOptions->IsItemLootingShown();
}
