// CAppPetServices: what the pet system and the pet command bar ask of the rest of the client: the avatar, the
// equipped pet item's record, the current target, the centre-line messages, the skill window's pet skills, the
// command bar's other actions and the pet requests of the act family. Neutral answers by default: no avatar, no
// pet item, no target, the land world, nothing shown or sent.
//
// The client installs its implementation with Set (tests install recording fakes); Get never returns null. The
// installed object is not owned. Main thread only.
#pragma once

#include <cstdint>

class CAppPetServices
{
public:
    virtual ~CAppPetServices();
    static CAppPetServices& Get();
    // Null restores the neutral services.
    static void Set(CAppPetServices* pkServices);

    virtual bool HasAvatar() { return false; }
    // The equipped pet item's record (PET_RECORD_SIZE bytes as the server sent them), null without a pet item.
    virtual const std::uint8_t* GetEquippedPetRecord() { return nullptr; }
    // The current target: false without one; else its object-table type, its second id and whether it is the
    // player's own character.
    virtual bool GetTarget(std::int32_t& /*iTableType*/, std::uint32_t& /*uiSecondID*/, bool& /*bSelf*/)
    {
        return false;
    }
    // The world type of the stage (0 land, 2 sea, others).
    virtual std::int32_t GetWorldType() { return 0; }
    // The string table's text of the key on the centre line.
    virtual void ShowCenterMessage(const char* /*pcKey*/) {}
    // The pet mini view's AI mode picture: its tooltip text key and state.
    virtual void SetModeImage(const char* /*pcTextKey*/, std::int32_t /*iState*/) {}
    // The named icon array of the loaded layouts shows its icons from that first index on.
    virtual void SetIconArrayStart(const char* /*pcArray*/, std::int32_t /*iFirst*/) {}
    // The skill window uses the pet skill at that position of its pet skill list on the current target.
    virtual void UsePetSkill(std::int32_t /*iListPosition*/) {}

    // --- What the server's pet messages change elsewhere ---
    // Writes bytes into the equipped pet item's record (false without a pet item or past the record).
    virtual bool WriteEquippedPetRecord(std::uint32_t /*uiOffset*/, const void* /*pvData*/, std::uint32_t /*uiSize*/)
    {
        return false;
    }
    // The equipped pet item's form and attack kind from its data row; false without one.
    virtual bool GetEquippedPetKind(std::int32_t& /*iForm*/, std::int32_t& /*iAttackKind*/) { return false; }
    // The inventory shows the pet item's slot again.
    virtual void RefreshPetItem() {}
    // The skill window shows the pet's skills again.
    virtual void RefreshPetSkills() {}
    // The pet mini view "UID_PET_MINIVIEW_FORM" shown or hidden.
    virtual void ShowMiniView(bool /*bShow*/) {}
    // The command bar's summon and unsummon icons show the summon cooldown.
    virtual void SetCommandBarCooldown(std::uint32_t /*uiMilliseconds*/) {}
    // The world object of that id performs the pet's social action (motion 80).
    virtual void PlayPetAction(std::uint32_t /*uiObjectID*/) {}
    // The string table's entry of the key, formatted with the argument when there is one, through the game
    // message dispatcher.
    virtual void DispatchMessage(const char* /*pcKey*/, const char* /*pcArgument*/) {}
    // The input controller's area-target cursor is switched off when it is on.
    virtual void CancelAreaCursor() {}

    // --- The command bar's other actions ---
    // Creates the command by name with argument 0 and posts it on lane 0.
    virtual void PostCommand(const char* /*pcName*/) {}
    virtual void ToggleSit() {}
    virtual void RequestWeaponSet(std::int32_t /*iSet*/) {}
    virtual void ToggleFishing() {}

    // --- Requests of the act family (6) ---
    virtual void SendSummon() {}
    virtual void SendSeal() {}
    virtual void SendAttack(std::uint32_t /*uiSecondID*/) {}
    virtual void SendStandBy() {}
    virtual void SendPullOut() {}
    virtual void SendAIMode(std::int32_t /*iMode*/) {}
    virtual void SendNpcRequest(std::uint32_t /*uiNpcSecondID*/) {}
};
