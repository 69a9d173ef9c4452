// CAppClientItemServiceLinks: the client's answers to what the NPC item service windows ask (CAppItemServiceHost):
// game messages and texts from the string table, event sounds, the character status window's combat level, the
// NPC portrait dialog's stage, the item-use family's service requests and the item fusion family's requests, the
// chat's item notice, the quick slots, the looks of players (their equipment appearance and the players' equipment
// records) and the input controller's lock. Also routes the server's answers and the inventory's hand-overs to the
// upgrade, seal, reseal, item change and pet combine windows. Installed with the inventory. Main thread only.
#pragma once

#include <cstdint>

#include "CAppItemServiceHost.h"

class CAppClientItemServiceLinks : public CAppItemServiceHost
{
public:
    static void Install();
    static void Uninstall();

    // The answers of the item-use (15) and item (7, subtype 90 reason 38) families the upgrade window takes;
    // false when the message is not one of them or is refused.
    static bool RouteAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    std::string GetText(const char* pcKey) override;
    std::string FormatText(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void PlaySound(const char* pcName) override;
    std::int32_t GetCombatLevel() override;
    void ResetPortraitStage() override;
    bool SendItemUpgrade(const std::uint8_t (&aucRequest)[30]) override;
    bool SendItemSeal(const std::uint8_t (&aucRequest)[20]) override;
    bool SendItemReseal(const std::uint8_t (&aucRequest)[11]) override;
    bool SendItemChange(const std::uint8_t (&aucRequest)[6]) override;
    std::string GetItemNameByCode(const char* pcCode) override;
    void ShowSystemLine(const std::string& kText) override;
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void PlaySocialAction(std::int32_t iAction) override;
    std::string GetOptionStatName(std::int32_t iOptionID) override;
    std::int32_t NextRandom() override;
    std::uint32_t GetAvatarID() override;
    void PostItemNotice(std::int32_t iMode, const CAppIconItemInfo& kInfo) override;
    void RefreshQuickSlots() override;
    bool ApplyEquipUpgrade(std::uint32_t uiObjectID, std::int32_t iPosition, std::uint16_t usState) override;
    void RemovePlayerPart(std::uint32_t uiObjectID, std::uint16_t usItemWord, std::int32_t iPosition) override;
    bool SendFusionCreate(const std::uint8_t (&aucRequest)[12]) override;
    bool SendFusionDelete(const std::uint8_t (&aucRequest)[12]) override;
    bool SendFusionExtension(const std::uint8_t (&aucRequest)[8]) override;
    bool SendPetCombine(const std::uint8_t (&aucRequest)[6]) override;
    void SetInputLock(bool bLocked) override;
};
