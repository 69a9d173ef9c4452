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
    // The skill window uses the pet skill at that position of its pet skill list on the current target.
    virtual void UsePetSkill(std::int32_t /*iListPosition*/) {}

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
};
