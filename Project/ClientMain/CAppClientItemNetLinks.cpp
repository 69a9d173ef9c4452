/*
 * Connects the item message families and the loot window to the client's singletons. Install
 * registers one static object as the item services, another as the loot window's sender, and a
 * free function as its message hook; Uninstall takes them back. Pickups flow both ways: the sender
 * passes requests to the ground family, and ShowLoot hands the answer to the looting system. Text
 * takes one of two routes, the message dispatcher or a chat line.
 */
#include "CAppClientItemNetLinks.h"

#include <cstdio>

#include "CAppChangeJobSystem.h"
#include "CAppChattingSystem.h"
#include "CAppEventSound.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGroundMsgProtocolManager.h"
#include "CAppLootingSystem.h"
#include "CAppMessageArg.h"
#include "CAppStringTable.h"

namespace
{
// The services and the loot hook use this object by address, so it has static storage and outlasts
// every installation.
CAppClientItemNetLinks s_kItemNetLinks;

// The loot window's requests go out through the ground family.
class LootNetSender : public CAppLootingSystem::Sender
{
public:
    bool SendTake(std::uint32_t uiKind, std::uint32_t uiSecondValue, std::uint32_t uiEntryID) override
    {
        CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
        // The ground family takes the entry ID before the second value, the reverse of this
        // method's order. False also covers a missing ground manager.
        return pkGround && pkGround->SendPickupItem(uiKind, uiEntryID, uiSecondValue);
    }
    bool SendLeave(std::uint32_t uiObjectID, std::uint32_t uiSecondID) override
    {
        CAppGroundMsgProtocolManager* pkGround = CAppGroundMsgProtocolManager::Get();
        return pkGround && pkGround->SendGroundObjectInfo(uiObjectID, uiSecondID);
    }
};
LootNetSender s_kLootSender;

void ShowLootMessage(const char* pcKey)
{
    // The empty argument list makes ShowMessage dispatch the table's entry unformatted.
    s_kItemNetLinks.ShowMessage(pcKey, {});
}
} // namespace

void CAppClientItemNetLinks::Install()
{
    CAppItemNetServices::Set(&s_kItemNetLinks);
    CAppLootingSystem::SetSender(&s_kLootSender);
    CAppLootingSystem::SetMessageFunction(&ShowLootMessage);
}

void CAppClientItemNetLinks::Uninstall()
{
    // Only this object's own registration is cleared, so services set by someone else stay. The
    // two loot hooks below are reset unconditionally.
    if (CAppItemNetServices::Get() == &s_kItemNetLinks)
        CAppItemNetServices::Set(nullptr);
    CAppLootingSystem::SetSender(nullptr);
    CAppLootingSystem::SetMessageFunction(nullptr);
}

void CAppClientItemNetLinks::ShowLoot(std::uint32_t uiEntryID, std::uint32_t uiObjectID)
{
    CAppLootingSystem::GetInstance()->OnItemPicked(uiEntryID, static_cast<std::int32_t>(uiObjectID));
}

void CAppClientItemNetLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable || !pcKey)
        return;
    std::vector<CAppMessageArg> kValues;
    for (const std::string& kArg : kArgs)
        kValues.emplace_back(kArg);
    // Arguments keep their order: {"Sword", "3"} becomes two values for FormatEntryArgs, while an
    // empty list sends the stored entry itself.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        kValues.empty() ? pkTable->GetEntry(pcKey) : pkTable->FormatEntryArgs(pcKey, kValues.data(), kValues.size()));
}

void CAppClientItemNetLinks::ShowSystemLine(const char* pcKey, bool)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    if (!pkTable || !pkChat || !pcKey)
        return;
    CAppChatLineInfo kLine;
    kLine.m_ucKind = CAppChattingSystem::SYSTEM;
    const char* pcText = pkTable->GetString(pcKey);
    // A key without text is shown as the key itself. The "%s" format prints percent signs in the
    // text literally, and snprintf cuts a long line to the buffer, terminator included.
    std::snprintf(kLine.m_acText, sizeof kLine.m_acText, "%s", pcText ? pcText : pcKey);
    pkChat->RecvChat(kLine);
}

void CAppClientItemNetLinks::PlayEventSound(const char* pcName)
{
    CAppEventSound::GetInstance()->Play(pcName);
}

void CAppClientItemNetLinks::OnJobChanged(std::uint32_t uiNewClass)
{
    CAppChangeJobSystem::GetInstance()->OnJobChanged(static_cast<std::int32_t>(uiNewClass));
}
