// CAppClientItemSkillLinks: what the inventory objects, skills, the action request gate and the delayed actions
// ask of the client (CAppItemSkillServices): the bag's stacks, the learnt and pet skills, the player's name, level
// and item rules, the world type, the current map and area, the party and the own pet, the player's messages, the
// loot deaths, and the gate's act, position and weapon-set requests to the server. Installed at start-up with the
// client's world links (CAppClientWorldLinks). Main thread.
#pragma once

#include "CAppItemSkillServices.h"

class CAppClientItemSkillLinks : public CAppItemSkillServices
{
public:
    // The position family's requests of the avatar: sit state, keyboard move, click move, stop position.
    static constexpr uint8_t SIT_STATE = 8;
    static constexpr uint8_t KEY_MOVE = 59;
    static constexpr uint8_t CLICK_MOVE = 60;
    static constexpr uint8_t STOP_POSITION = 61;
    static constexpr uint16_t KEY_MOVE_LENGTH = 27;
    static constexpr uint16_t CLICK_MOVE_LENGTH = 28;
    static constexpr uint16_t STOP_LENGTH = 12;
    // Where the position family's requests go (the network manager's connection by default; null restores it).
    using PositionSender = bool (*)(uint8_t ucSubtype, const void* pvPayload, uint16_t usLength);
    static void SetPositionSender(PositionSender pfnSender);

    // Installs the one instance as the item-skill services; Uninstall restores the stand-in.
    static void Install();
    static void Uninstall();

    // The world, the map and the player: the stage manager's world type, the map table's current map, the area
    // last announced, the character's name, the summoned pet; the death of an object with
    // loot goes to the looting links; the quest system's level window of a quest scroll's quest. The guild war's
    // side, scores and result board are named as not built.
    bool IsPortWorld() override;
    bool IsDockWorld() override;
    const char* GetCurrentMapCode() override;
    int32_t GetCurrentMapKind() override;
    int32_t GetAreaType() override;
    const char* GetPlayerName() override;
    bool IsMyPet(const CAppObjectBase* pkObject) override;
    bool CheckQuestLevel(const char* pcQuestCode, int32_t iLandLevel, int32_t iSeaLevel) override;
    // The character status window's class and level rule for the item's code.
    bool CanUseItem(const CAppItemBase* pkItem) override;
    void SetGuildWarScores(int32_t iFirst, int32_t iSecond) override;
    int32_t GetGuildWarSide() override;
    void ShowGuildWarResult(int32_t iTitle, const char* pcText1, const char* pcText2, int32_t iValue1, int32_t iValue2,
                            const CAppGuildWarResultEntry* pkSide0, int32_t iCount0,
                            const CAppGuildWarResultEntry* pkSide1, int32_t iCount1,
                            const CAppGuildWarResultEntry* pkOwn) override;
    void OnLootObjectDied(CAppObjectBase* pkObject) override;
    // The skills' and attacks' hostility test spares the party system's members.
    bool IsPartyMember(const CAppObjectBase* pkObject) override;
    // The action request gate's act requests go to the act family: 4 a skill on a target, 10 and 11 a skill on
    // targets or an area, 12 an act on targets, 14 an act.
    void SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest) override;
    CAppSkillObjectBase* FindLearntSkill(const char* pcCode) override;
    // The pet command bar's pet-skill icons: a skill id is a position of the skill window's pet list; the equipped
    // pet item's record names one per slot while its pet is out (condition 1).
    CAppSkillObjectBase* GetPetSkill(uint16_t usSkillID) override;
    bool GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID) override;
    void SetSkillCasting(bool bCasting) override;
    // The character status window's land (0) and sea (1) level; 0 without the window.
    int32_t GetAvatarLevel(int32_t iKind) override;
    // The inventory's bag stacks (none while the inventory does not exist).
    int32_t GetBagTotal(int32_t iItemType, uint16_t usItemIndex) override;
    CAppItemBase* FindFirstBagStack(int32_t iItemType, uint16_t usItemIndex) override;
    void RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iItemType, uint16_t usItemIndex) override;
    bool IsLandWorld() override;
    // The string table's entry of the key, through the game message dispatcher.
    void ShowMessage(const char* pcKey) override;
    // The gate's position requests, written to the position family.
    void SendSitState(uint8_t ucSeated) override;
    void SendMove(const float* pfValues) override;
    void SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t cHeading, int32_t iValue1,
                     int32_t iValue2) override;
    void SendStopPosition(const NiVector3& kPosition) override;
    // The gate's weapon-set request: the link family's set change with the set's main-weapon slot.
    void SendWeaponSet(uint8_t ucSlot) override;
    // The gate's request lock holds the inventory's weapon changes; its release sends a held set change.
    void SetInventoryBusy(bool bBusy) override;
    // The stage manager's world type.
    bool IsSeaWorld() override;
    // The path engine's ground height.
    float GetGroundHeight(float fX, float fY) override;
};
