// CAppItemServiceHost: what the NPC item service windows (upgrade, seal, reseal, item change, fuse option, fusion
// extension, pet combine) ask of the rest of the client: game messages by string-table key, texts, event sounds,
// the character's combat level, the NPC portrait dialog's stage, the service requests of the item-use and item
// fusion families, the chat's item notice, the quick slots, the equipment looks of players and the input
// controller's lock. Every operation is pure: the client answers it with its item service link (Links/); tests
// install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CAppIconItemInfo;

class CAppItemServiceHost
{
public:
    virtual ~CAppItemServiceHost() = default;

    // The installed host, or null (the windows then show and send nothing).
    static CAppItemServiceHost* Get();
    static void Set(CAppItemServiceHost* pkHost);

    // The key's entry, formatted with the arguments, through the game message dispatcher.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The key's text, and the key's text formatted with the arguments ("" or the key when there is none).
    virtual std::string GetText(const char* pcKey) = 0;
    virtual std::string FormatText(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void PlaySound(const char* pcName) = 0;
    // The character's combat level (0 before a character exists).
    virtual std::int32_t GetCombatLevel() = 0;
    // The NPC portrait dialog goes back to its first stage.
    virtual void ResetPortraitStage() = 0;
    // Item-use family 15 subtype 12 with the 30-byte upgrade request, subtype 5 with the 20-byte seal request;
    // false when nothing was sent.
    virtual bool SendItemUpgrade(const std::uint8_t (&aucRequest)[30]) = 0;
    virtual bool SendItemSeal(const std::uint8_t (&aucRequest)[20]) = 0;
    // Subtype 50 with the 11-byte reseal request.
    virtual bool SendItemReseal(const std::uint8_t (&aucRequest)[11]) = 0;
    // Subtype 15 with the 6-byte item change request.
    virtual bool SendItemChange(const std::uint8_t (&aucRequest)[6]) = 0;
    // The display name of an item table code; "" when there is none.
    virtual std::string GetItemNameByCode(const char* pcCode) = 0;
    // A line of text as a system message of the chat.
    virtual void ShowSystemLine(const std::string& kText) = 0;
    // A message box with a one-blank title and the key's text formatted with the arguments, OK only, modal.
    virtual void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The own character performs the social action.
    virtual void PlaySocialAction(std::int32_t iAction) = 0;
    // The name of an option id's stat; "" when there is none.
    virtual std::string GetOptionStatName(std::int32_t iOptionID) = 0;
    // The next value of the random source the result actions are drawn from (non-negative).
    virtual std::int32_t NextRandom() = 0;
    // The own character's object id.
    virtual std::uint32_t GetAvatarID() = 0;
    // The chat's item notice of an item (mode 0 an upgrade, 1 a fusion).
    virtual void PostItemNotice(std::int32_t iMode, const CAppIconItemInfo& kInfo) = 0;
    virtual void RefreshQuickSlots() = 0;
    // A player's worn item at the equip position takes the upgrade state: the appearance and the players' record
    // keep it and the weapon shows the glow of its level (none for a zero state). False without that player's
    // actor in the scene.
    virtual bool ApplyEquipUpgrade(std::uint32_t uiObjectID, std::int32_t iPosition, std::uint16_t usState) = 0;
    // Another player's worn item at the position was destroyed: the players' record takes the item word and the
    // part disappears from that player.
    virtual void RemovePlayerPart(std::uint32_t uiObjectID, std::uint16_t usItemWord, std::int32_t iPosition) = 0;
    // Item fusion family 36: subtype 1 adds an option, 3 deletes one (the 12-byte request), 8 lengthens the
    // options' period (the 8-byte request); false when nothing was sent.
    virtual bool SendFusionCreate(const std::uint8_t (&aucRequest)[12]) = 0;
    virtual bool SendFusionDelete(const std::uint8_t (&aucRequest)[12]) = 0;
    virtual bool SendFusionExtension(const std::uint8_t (&aucRequest)[8]) = 0;
    // Subtype 41 with the 6-byte pet combine request; false when nothing was sent.
    virtual bool SendPetCombine(const std::uint8_t (&aucRequest)[6]) = 0;
    // The input controller's lock: while it is set the player's input does nothing.
    virtual void SetInputLock(bool bLocked) = 0;
};
