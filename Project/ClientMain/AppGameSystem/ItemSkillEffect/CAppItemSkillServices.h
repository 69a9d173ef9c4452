// CAppItemSkillServices: what the inventory objects, skills, the action request gate and the delayed actions ask
// of systems built elsewhere: the inventory's bag stacks and busy flags, the skill window's learnt skills and
// casting state, the character status window, the current world and map, the quest, pet, party, guild war and
// looting systems, the player's messages and the server requests of the position, act and item families.
// Every operation is pure: the client installs its effect links with SetItemSkillServices; until then a stand-in
// says so in the debug log once and answers neutrally (empty bag, no learnt skills, usable items, land world, no
// map, nothing sent). Tests derive from the item-skill test support's neutral stub (CAppItemSkillServicesStub).
// GetItemSkillServices never returns null. The installed object is not owned. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAppItemBase;
class CAppLinkObjectBase;
class CAppObjectBase;
class CAppSkillObjectBase;
class NiVector3;

// The guild war result board as the result action builds it: title value and texts, two values, and per side
// the members ranked by score.
struct CAppGuildWarResultEntry
{
    int32_t m_iID = -1;
    int32_t m_iRank = 0;
    char m_acName[32] = {};
    uint8_t m_aucBytes[2] = {};
    int32_t m_iCount = 0;
    uint32_t m_uiScore = 0;
};

// One act-family request as the gate hands it on: skill or attack identity, slot, target ids, position and the
// trailing values, in the order the caller gave them.
struct CAppActRequest
{
    int32_t m_iSkill = -1;
    uint8_t m_ucSlot = 255;
    int32_t m_iTargetID = -1;
    int32_t m_iTargetSubID = -1;
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_aiValues[3] = {0, 0, 0};
    // The bytes after the values (a cannon volley's cannon-ball data), sent with their count.
    std::vector<uint8_t> m_kTrailing;
};

class CAppItemSkillServices
{
public:
    virtual ~CAppItemSkillServices();

    // --- Inventory ---
    // The sum of the amounts of the bag stacks of that item type and index.
    virtual int32_t GetBagTotal(int32_t iItemType, uint16_t usItemIndex) = 0;
    // The first bag stack of that item type and index, or null.
    virtual CAppItemBase* FindFirstBagStack(int32_t iItemType, uint16_t usItemIndex) = 0;
    // RemoveLink with the link on every bag stack of that type and index.
    virtual void RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iItemType, uint16_t usItemIndex) = 0;
    // Setting holds item moves back; clearing flushes what was held back.
    virtual void SetInventoryBusy(bool bBusy) = 0;

    // --- Skill window and character status ---
    // The learnt skill with that skill code, or null.
    virtual CAppSkillObjectBase* FindLearntSkill(const char* pcCode) = 0;
    // The pet skill list's skill with that skill id, or null.
    virtual CAppSkillObjectBase* GetPetSkill(uint16_t usSkillID) = 0;
    virtual void SetSkillCasting(bool bCasting) = 0;
    virtual bool CanUseItem(const CAppItemBase* pkItem) = 0;
    virtual const char* GetPlayerName() = 0;
    // The avatar's level of a kind (0 combat, 1 naval), as the character status window shows it.
    virtual int32_t GetAvatarLevel(int32_t iKind) = 0;

    // --- World, map, quests, pets, party ---
    virtual bool IsLandWorld() = 0;
    virtual bool IsSeaWorld() = 0;
    virtual bool IsPortWorld() = 0;
    virtual bool IsDockWorld() = 0;
    // The current map's code ("" without a map) and kind (its information record's first field, -1 without).
    virtual const char* GetCurrentMapCode() = 0;
    virtual int32_t GetCurrentMapKind() = 0;
    virtual int32_t GetAreaType() = 0;
    // Whether the combat (land) and naval (sea) levels lie in the level window of the quest of the code.
    virtual bool CheckQuestLevel(const char* pcQuestCode, int32_t iLandLevel, int32_t iSeaLevel) = 0;
    // The summoned pet's skill id in a slot 0-4; false without a summoned pet.
    virtual bool GetSummonedPetSkill(int32_t iSlot, uint16_t& usSkillID) = 0;
    virtual bool IsPartyMember(const CAppObjectBase* pkObject) = 0;
    virtual bool IsMyPet(const CAppObjectBase* pkObject) = 0;
    virtual float GetGroundHeight(float fX, float fY) = 0;

    // --- Messages, guild war, looting ---
    // Shows the string table's entry of the key where its output type sends it.
    virtual void ShowMessage(const char* pcKey) = 0;
    virtual void SetGuildWarScores(int32_t iFirst, int32_t iSecond) = 0;
    // The local player's guild-war side (0 or 1; -1 when it has none).
    virtual int32_t GetGuildWarSide() = 0;
    // Shows the finished result board: the title value and texts, the two values, both ranked sides and the
    // player's own entry (null when the player is on neither list).
    virtual void ShowGuildWarResult(int32_t iTitle, const char* pcText1, const char* pcText2, int32_t iValue1,
                                    int32_t iValue2, const CAppGuildWarResultEntry* pkSide0, int32_t iCount0,
                                    const CAppGuildWarResultEntry* pkSide1, int32_t iCount1,
                                    const CAppGuildWarResultEntry* pkOwn) = 0;
    virtual void OnLootObjectDied(CAppObjectBase* pkObject) = 0;

    // --- Server requests (position family 5, act family 6, item family 16) ---
    virtual void SendActRequest(int32_t iSubtype, const CAppActRequest& kRequest) = 0;
    virtual void SendWeaponSet(uint8_t ucSet) = 0;
    virtual void SendSitState(uint8_t ucSeated) = 0;
    // Subtype 60: the seven values of a click move (the fourth to sixth are the destination).
    virtual void SendMove(const float* pfValues) = 0;
    // Subtype 59: position, second position, heading byte and two values.
    virtual void SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t cHeading, int32_t iValue1,
                             int32_t iValue2) = 0;
    // Subtype 61.
    virtual void SendStopPosition(const NiVector3& kPosition) = 0;
};

CAppItemSkillServices& GetItemSkillServices();
// Null restores the neutral services.
void SetItemSkillServices(CAppItemSkillServices* pkServices);
