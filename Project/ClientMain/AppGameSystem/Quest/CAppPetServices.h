// CAppPetServices: what the pet system and the pet command bar ask of the rest of the client: the avatar, the
// equipped pet item's record, the current target, the centre-line messages, the skill window's pet skills, the
// command bar's other actions and the pet requests of the act family. Every operation is pure: the client installs
// its pet links with Set; until then a stand-in says so in the debug log once and answers neutrally (no avatar, no
// pet item, no target, the land world, nothing shown or sent). Tests derive from the quest test support's neutral
// stub (CAppPetServicesStub). Get never returns null; the installed object is not owned. Main thread only.
#pragma once

#include <cstdint>

class CAppPetServices
{
public:
    virtual ~CAppPetServices();
    static CAppPetServices& Get();
    // Null restores the stand-in.
    static void Set(CAppPetServices* pkServices);

    virtual bool HasAvatar() = 0;
    // The equipped pet item's record (PET_RECORD_SIZE bytes as the server sent them), null without a pet item.
    virtual const std::uint8_t* GetEquippedPetRecord() = 0;
    // The current target: false without one; else its object-table type, its second id and whether it is the
    // player's own character.
    virtual bool GetTarget(std::int32_t& iTableType, std::uint32_t& uiSecondID, bool& bSelf) = 0;
    // The world type of the stage (0 land, 2 sea, others).
    virtual std::int32_t GetWorldType() = 0;
    // The string table's text of the key on the centre line.
    virtual void ShowCenterMessage(const char* pcKey) = 0;
    // The pet mini view's AI mode picture: its tooltip text key and state.
    virtual void SetModeImage(const char* pcTextKey, std::int32_t iState) = 0;
    // The named icon array of the loaded layouts shows its icons from that first index on.
    virtual void SetIconArrayStart(const char* pcArray, std::int32_t iFirst) = 0;
    // The skill window uses the pet skill at that position of its pet skill list on the current target.
    virtual void UsePetSkill(std::int32_t iListPosition) = 0;

    // --- What the server's pet messages change elsewhere ---
    // Writes bytes into the equipped pet item's record (false without a pet item or past the record).
    virtual bool WriteEquippedPetRecord(std::uint32_t uiOffset, const void* pvData, std::uint32_t uiSize) = 0;
    // The equipped pet item's form and attack kind from its data row; false without one.
    virtual bool GetEquippedPetKind(std::int32_t& iForm, std::int32_t& iAttackKind) = 0;
    // The inventory shows the pet item's slot again.
    virtual void RefreshPetItem() = 0;
    // The skill window shows the pet's skills again.
    virtual void RefreshPetSkills() = 0;
    // The pet mini view "UID_PET_MINIVIEW_FORM" shown or hidden.
    virtual void ShowMiniView(bool bShow) = 0;
    // The command bar's summon and unsummon icons show the summon cooldown.
    virtual void SetCommandBarCooldown(std::uint32_t uiMilliseconds) = 0;
    // The world object of that id performs the pet's social action (motion 80).
    virtual void PlayPetAction(std::uint32_t uiObjectID) = 0;
    // The string table's entry of the key, formatted with the argument when there is one, through the game
    // message dispatcher.
    virtual void DispatchMessage(const char* pcKey, const char* pcArgument) = 0;
    // The input controller's area-target cursor is switched off when it is on.
    virtual void CancelAreaCursor() = 0;

    // --- The command bar's other actions ---
    // Creates the command by name with argument 0 and posts it on lane 0.
    virtual void PostCommand(const char* pcName) = 0;
    virtual void ToggleSit() = 0;
    virtual void RequestWeaponSet(std::int32_t iSet) = 0;
    virtual void ToggleFishing() = 0;

    // --- Requests of the act family (6) ---
    virtual void SendSummon() = 0;
    virtual void SendSeal() = 0;
    virtual void SendAttack(std::uint32_t uiSecondID) = 0;
    virtual void SendStandBy() = 0;
    virtual void SendPullOut() = 0;
    virtual void SendAIMode(std::int32_t iMode) = 0;
    virtual void SendNpcRequest(std::uint32_t uiNpcSecondID) = 0;
};
