/*
 * Turns a right click, or a name handed in by a caller, into a popup menu about a player. WndProc
 * passes the click to OnRightClick, which finds what lies under the point and leads to
 * ShowObjectMenu by object id; ShowNameMenu is the separate entry for a bare name. Menus about
 * others are filled entry by entry through AddEntry, while the own-character menus come from named
 * UI definitions and are then adjusted. Both kinds end in Open. FindInfoViews has to run before
 * clicks on the own information views are recognised.
 */
#include "CAppContextMenuSystem.h"
#include "CAppPartyServices.h"

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActorBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "UIButton.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIPopupMenuManager.h"
#include "UIStaticText.h"
#include "winuser_msg.h"

#include <string>

namespace
{
// The low word is narrowed through uint16_t to int16_t so that the sign survives: 0xFFF6 gives
// -10, not 65526, for a point left of the origin.
int16_t PointX(LPARAM lPosition)
{
    return int16_t(uint16_t(lPosition & 0xFFFF));
}

int16_t PointY(LPARAM lPosition)
{
    return int16_t(uint16_t((lPosition >> 16) & 0xFFFF));
}

// Without a map table or a current map the answer is false, so callers fall back to the rules of
// ordinary maps.
bool IsBattleMap()
{
    const CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    const CAppMapInfo* pkMap = pkMaps ? pkMaps->GetCurrentMapInfo() : nullptr;
    return pkMap && pkMap->GetType() == CAppContextMenuSystem::BATTLE_MAP_KIND;
}

// A definition may leave the entry out; the call then does nothing.
void DisableEntry(UIMenuBar* pkMenu, const char* pcName, bool bDisable)
{
    if (UIMenuItem* pkItem = pkMenu->FindItem(pcName))
        pkItem->SetDisable(bDisable);
}
} // namespace

CAppContextMenuSystem* CAppContextMenuSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppContextMenuSystem;
    return ms_pkInstance;
}

CAppContextMenuSystem::~CAppContextMenuSystem() = default;

// The views are kept as plain pointers, so this has to run again whenever the layouts are rebuilt.
// Without a UI manager both become null and OnRightClick skips its test for them.
void CAppContextMenuSystem::FindInfoViews()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_pkCharInfoView = pkUI ? pkUI->FindForm("UID_CHARINFOVIEW") : nullptr;
    m_pkShipInfoView = pkUI ? pkUI->FindForm("UID_SHIPINFOVIEW") : nullptr;
}

bool CAppContextMenuSystem::WndProc(HWND, UINT uiMsg, WPARAM, LPARAM lParam)
{
    return uiMsg == WM_RBUTTONDOWN && OnRightClick(lParam);
}

// The first hit wins, in the order party entry, target panel, own views, so where these overlap on
// screen a single menu is opened.
bool CAppContextMenuSystem::OnRightClick(LPARAM lPosition)
{
    const int16_t sX = PointX(lPosition);
    const int16_t sY = PointY(lPosition);
    if (CAppPartyServices::Get().PartyHitTestMember(sX, sY))
    {
        // The hit test answers only yes or no; whose entry was hit is read back from the party
        // services.
        ShowObjectMenu(int32_t(CAppPartyServices::Get().PartyGetMenuTargetId()), lPosition);
        return true;
    }
    if (CAppObjectTargetServices::Get().TargetPanelHitTest(sX, sY))
    {
        ShowTargetMenu(CAppObjectTargetServices::Get().GetTargetObject(), lPosition);
        return true;
    }
    if ((m_pkCharInfoView && m_pkCharInfoView->IsInside(sX, sY)) ||
        (m_pkShipInfoView && m_pkShipInfoView->IsInside(sX, sY)))
    {
        ShowObjectMenu(int32_t(GetAvatarObjectID()), lPosition);
        return true;
    }
    return false;
}

// Targets that are not players, and a null target, get no menu, though OnRightClick still reports
// the click as used.
void CAppContextMenuSystem::ShowTargetMenu(CAppObjectBase* pkObject, LPARAM lPosition)
{
    m_ucFromTarget = 1;
    if (pkObject && pkObject->GetObjectTableType() == obj_tbl_player)
        ShowObjectMenu(int32_t(pkObject->GetObjectID()), lPosition);
}

// The entry's name doubles as the key of its caption. Without a string table, or when the table
// returns null, the bare name is shown instead. Without a command manager the command id is -1.
UIObjectBase* CAppContextMenuSystem::AddEntry(UIMenuBar* pkMenu, const char* pcName, const char* pcCommand,
                                              const char* pcArgument)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcCaption = pkStrings ? pkStrings->GetString(pcName) : pcName;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    const int32_t iCommand = pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    return pkMenu->AddItem(pcName, pcCaption ? pcCaption : pcName, iCommand, pcArgument);
}

// The callers let go of their own reference when they return, so from here on the menu depends on
// the UI manager holding it as the popup.
void CAppContextMenuSystem::Open(UIMenuBar* pkMenu, int16_t sX, int16_t sY)
{
    pkMenu->Show(sX, sY);
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->SetPopup(pkMenu);
}

// Decides between the own-character menu and the menu about another player. An id with no object
// in the registry is still accepted, because a party member can be listed without being present;
// such a menu offers only what works without the object.
void CAppContextMenuSystem::ShowObjectMenu(int32_t iObjectID, LPARAM lPosition)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return;
    m_ucFromTarget = 0;
    if (iObjectID == -1)
        return;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(iObjectID)) : nullptr;
    if (pkObject && pkObject->GetObjectTableType() != obj_tbl_player)
        return;
    // On a battle map a player of another camp gets no menu at all. An id without an object cannot
    // be compared and passes.
    if (pkObject && IsBattleMap())
    {
        const auto* pkActor = NiCastTo<CAppActorBase>(pkObject);
        const auto* pkOwn = NiCastTo<CAppActorBase>(pkAvatar);
        if (pkActor && pkOwn && pkActor->GetCampID() != pkOwn->GetCampID())
            return;
    }
    CAppPartyServices& kParty = CAppPartyServices::Get();
    // Some entries below, such as PARTYLEADERTRUST and FORCEDLEAVE, carry no argument, so the
    // player meant has to be recorded here before the menu opens.
    kParty.PartySetMenuTargetId(uint32_t(iObjectID));

    NiRefPtr<UIMenuBar> spMenu;
    if (uint32_t(iObjectID) == GetAvatarObjectID())
    {
        // Outside a party the own menu exists only during a battle. Alone and at peace spMenu
        // stays null and nothing opens.
        if (!kParty.PartyHasMembers())
        {
            if (pkAvatar->TestFlags(FLAG_BATTLE))
                spMenu = BuildPvpAvatarMenu(pkAvatar);
        }
        else
            spMenu = kParty.PartyIsLeader() ? BuildPartyBossAvatarMenu() : BuildPartyAvatarMenu();
    }
    else
    {
        std::string kName;
        if (pkObject)
            kName = pkObject->GetName();
        else
            kParty.PartyFindMemberName(uint32_t(iObjectID), kName);
        // kId and kName must live until the loop has added the entries, since the table below
        // holds only pointers into them.
        const std::string kId = std::to_string(iObjectID);
        const UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstancePointer();
        if (pkMenus)
            pkMenus->CreateEmptyMenu(spMenu);
        if (!spMenu)
            return;
        // One flag greys every entry marked m_bGreyed. If the other player is dead, for example,
        // TRADEREQUEST and FOLLOW are shown but disabled, while WHISPER stays usable.
        const bool bBlocked = (pkObject && (pkObject->TestFlags(FLAG_DEAD) || pkObject->TestFlags(FLAG_BATTLE))) ||
                              pkAvatar->TestFlags(FLAG_BATTLE);
        const bool bLeader = kParty.PartyIsLeader();
        const bool bInParty = kParty.PartyHasMembers();
        const bool bMember = kParty.PartyIsMember(uint32_t(iObjectID));
        spMenu->SetTitle(kName.c_str());
        struct Entry
        {
            const char* m_pcName;
            const char* m_pcCommand;
            const char* m_pcArgument;
            bool m_bAdded;
            bool m_bGreyed;
        };
        // The columns are name, command, argument, whether the entry is added, and whether
        // bBlocked disables it. PARTYINVITE, for instance, needs a present player outside the
        // party and an avatar who leads a party or has none.
        const Entry akEntries[] = {
            {"PARTYINVITE", "CID_PARTY_INVITE", kId.c_str(), pkObject && !bMember && (bLeader || !bInParty), false},
            {"TVTREQUEST", "CID_PARTYPVPEXPBATTINGBOX", nullptr,
             bLeader && pkObject && pkObject->TestFlags(FLAG_PARTY_LEADER), true},
            {"PARTYLEADERTRUST", "CID_PARTY_CHANGEBOSS", nullptr, bLeader && bMember, false},
            {"FORCEDLEAVE", "CID_PARTY_DISMISS", nullptr, bLeader && bMember, false},
            {"WHISPER", "CID_WHISPERCHAT_TARGET", kName.c_str(), true, false},
            {"FRIENDRECORD", "CID_FRIENDADD", kName.c_str(), true, false},
            {"TRADEREQUEST", "CID_ASKTRADE", nullptr, pkObject != nullptr, true},
            {"PVPREQUEST", "CID_PVPEXPBATTINGBOX", nullptr, pkObject != nullptr, true},
            {"FOLLOW", "CID_CHASETARGETPLAYER", kId.c_str(), pkObject != nullptr, true},
            {"USEREQUIPVIEW", "CID_USEREQUIPINFOREQUEST", kId.c_str(), pkObject != nullptr, true},
            {"GUILDINVITE", "CID_SENDGUILDINVITE", kName.c_str(), true, false},
            {"USERCUTADD", "CID_USERCUTADD", kName.c_str(), true, false},
        };
        for (const Entry& kEntry : akEntries)
        {
            if (!kEntry.m_bAdded)
                continue;
            UIObjectBase* pkItem = AddEntry(spMenu, kEntry.m_pcName, kEntry.m_pcCommand, kEntry.m_pcArgument);
            if (pkItem && kEntry.m_bGreyed && bBlocked)
                pkItem->SetDisable(true);
        }
        spMenu->LayoutItems();
    }
    if (spMenu)
        Open(spMenu, PointX(lPosition), PointY(lPosition));
}

// Works from the name alone, so it also serves a player who is not in the registry. The own
// character, the id -1 and a missing avatar open nothing.
void CAppContextMenuSystem::ShowNameMenu(int32_t iObjectID, const char* pcName, LPARAM lPosition)
{
    if (!GetAvatar() || uint32_t(iObjectID) == GetAvatarObjectID())
        return;
    m_ucFromTarget = 0;
    if (iObjectID == -1)
        return;
    NiRefPtr<UIMenuBar> spMenu;
    if (const UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstancePointer())
        pkMenus->CreateEmptyMenu(spMenu);
    if (!spMenu)
        return;
    const char* pcShown = pcName ? pcName : "";
    spMenu->SetTitle(pcShown);
    static const char* const s_aapcNameEntries[][2] = {{"WHISPER", "CID_WHISPERCHAT_TARGET"},
                                                       {"FRIENDRECORD", "CID_FRIENDADD"},
                                                       {"GUILDINVITE", "CID_SENDGUILDINVITE"},
                                                       {"USERCUTADD", "CID_USERCUTADD"}};
    for (const auto& apcEntry : s_aapcNameEntries)
        AddEntry(spMenu, apcEntry[0], apcEntry[1], pcShown);
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    // These three commands take an object id, so they are offered only while the player is
    // present.
    if (CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(iObjectID)) : nullptr)
    {
        const std::string kId = std::to_string(pkObject->GetObjectID());
        AddEntry(spMenu, "PARTYINVITE", "CID_PARTY_INVITE", kId.c_str());
        AddEntry(spMenu, "FOLLOW", "CID_CHASETARGETPLAYER", kId.c_str());
        AddEntry(spMenu, "USEREQUIPVIEW", "CID_USEREQUIPINFOREQUEST", kId.c_str());
    }
    // The layout comes before GetRect below, whose size decides where the menu goes.
    spMenu->LayoutItems();

    // Beside the cursor, flipped to its other side where the menu would leave the screen.
    const int16_t sX = PointX(lPosition);
    const int16_t sY = PointY(lPosition);
    const int32_t iWidth = spMenu->GetRect().GetWidth();
    const int32_t iHeight = spMenu->GetRect().GetHeight();
    int32_t iX = sX + NAME_MENU_GAP;
    int32_t iY = sY + NAME_MENU_GAP;
    // With the cursor at x 1900, a menu 150 wide and a screen of 1920, 1904 + 150 passes the edge,
    // so the menu starts at 1900 - 4 - 150 = 1746. The vertical axis is treated the same way.
    if (iX + iWidth > UIObjectBase::GetScreenWidth())
        iX = sX - NAME_MENU_GAP - iWidth;
    if (iY + iHeight > UIObjectBase::GetScreenHeight())
        iY = sY - NAME_MENU_GAP - iHeight;
    Open(spMenu, int16_t(iX), int16_t(iY));
}

// Unlike the party menus it is titled after the object passed in and gets no loot or surrender
// handling; a null object leaves the title as defined.
NiRefPtr<UIMenuBar> CAppContextMenuSystem::BuildPvpAvatarMenu(CAppObjectBase* pkObject)
{
    NiRefPtr<UIMenuBar> spMenu;
    if (const UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstancePointer())
        pkMenus->CreateMenu(spMenu, "PVP_AVATAR");
    if (spMenu && pkObject)
        spMenu->SetTitle(pkObject->GetName().c_str());
    return spMenu;
}

NiRefPtr<UIMenuBar> CAppContextMenuSystem::BuildPartyBossAvatarMenu()
{
    return BuildOwnMenu("PARTYBOSS_AVATAR");
}

NiRefPtr<UIMenuBar> CAppContextMenuSystem::BuildPartyAvatarMenu()
{
    return BuildOwnMenu("PARTY_AVATAR");
}

NiRefPtr<UIMenuBar> CAppContextMenuSystem::BuildOwnMenu(const char* pcDefinition)
{
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return nullptr;
    NiRefPtr<UIMenuBar> spMenu;
    if (const UIPopupMenuManager* pkMenus = UIPopupMenuManager::GetInstancePointer())
        pkMenus->CreateMenu(spMenu, pcDefinition);
    if (!spMenu)
        return nullptr;
    spMenu->SetTitle(pkAvatar->GetName().c_str());
    BindLootEntry(spMenu);
    CAppPartyServices& kParty = CAppPartyServices::Get();
    // On a battle map leaving the party is allowed and surrender is not. Elsewhere surrender is
    // disabled while no battle runs, and leaving is disabled during a party battle. In a battle
    // that is not the party's, both entries stay as the definition made them.
    if (IsBattleMap())
    {
        DisableEntry(spMenu, "SURRENDER", true);
        DisableEntry(spMenu, "PARTYLEAVE", false);
    }
    else if (!kParty.IsInPartyBattle() && !pkAvatar->TestFlags(FLAG_BATTLE))
        DisableEntry(spMenu, "SURRENDER", true);
    else if (kParty.IsInPartyBattle())
        DisableEntry(spMenu, "PARTYLEAVE", true);
    return spMenu;
}

void CAppContextMenuSystem::BindLootEntry(UIMenuBar* pkMenu)
{
    // The loot entry is found by position, so it has to stay first in the PARTYBOSS_AVATAR and
    // PARTY_AVATAR definitions.
    UIMenuItem* pkItem = pkMenu->GetItem(0);
    if (!pkItem)
        return;
    UIMenuBar* pkSub = pkItem->GetSubMenu();
    if (pkSub && pkSub->GetRadioGroup())
        pkSub->SelectRadio(CAppPartyServices::Get().PartyGetLootDivision());
    UIButton* pkButton = pkItem->GetButton();
    UIStaticText* pkCaption = pkButton ? pkButton->GetCaption() : nullptr;
    CAppDataRegistry* pkData = CAppDataRegistry::GetInstancePointer();
    if (!pkCaption || !pkData)
        return;
    auto* pkLink = new UIStaticTextDataLink;
    // The link goes to the caption only once it is registered as an observer; if that fails it is
    // still owned here and is deleted.
    if (!pkData->AddObserver("DID_LOOTINGTYPE", pkLink))
    {
        delete pkLink;
        return;
    }
    pkCaption->SetDataLink(pkLink);
    // Notified once by hand so that the caption need not wait for the next change of the loot
    // type.
    pkLink->OnNotify(0, 0, nullptr);
}
