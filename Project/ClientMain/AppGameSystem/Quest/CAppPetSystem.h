// CAppPetSystem: the player's own pet. This client keeps which world object is the summoned pet (its object id, -1
// when none, its pet table code and the name the player gave it) and fills the pet window's name and kind texts,
// the data items "DID_PET_NAME" (the given name, or the pet's table name when none was given) and "DID_PET_CLASS"
// (the table name). The pet command bar's pet actions end here (ExecuteCommand): summon and unsummon behind the
// summon cooldown, attack, stand-by, pull-out, the AI modes and the five skill slots, checked against the equipped
// pet item's record and sent through CAppPetServices. The server's pet messages reach OnServerMessage: the summon
// result and its cancel (the record's condition, skill slots and values, the pet, the summon cooldown), the pet's
// action, the answers to orders, the satisfaction grade and the combat experience; the parameter family's stats,
// traits, grade and level-up and the pet actor's own reports (appearance, HP, death, buffs) fill the pet window.
//
// An AppSingletonBase singleton created by the client's start-up (or on first use); its data items live as long
// as it does. Main thread, or a loader thread under the global lock.
#pragma once

#include <cstdint>
#include <string>

#include "AppCountdownTimer.h"
#include "AppSingletonBase.h"
#include "CAppPetRecord.h"

class CAppPetWindowServices;

class CAppPetSystem : public AppSingletonBase<CAppPetSystem>
{
public:
    static constexpr std::uint32_t NO_PET = 0xFFFFFFFFu;
    static constexpr std::uint16_t NO_CODE = 0xFFFFu;
    static constexpr const char* NAME_ITEM = "DID_PET_NAME";
    static constexpr const char* CLASS_ITEM = "DID_PET_CLASS";

    static CAppPetSystem* GetInstance();
    ~CAppPetSystem() override;

    // The summoned pet: its world object id, its row of the pet table and the name the player gave it (empty or
    // null: none).
    void SetPet(std::uint32_t uiObjectID, std::uint16_t usCode, const char* pcGivenName);
    void ClearPet();
    std::uint32_t GetPetID() const { return m_uiPetID; }
    // Whether a pet is summoned (its id is not NO_PET); false without the pet system.
    static bool HasSummonedPet() { return ms_pkInstance && ms_pkInstance->m_uiPetID != NO_PET; }
    std::uint16_t GetPetCode() const { return m_usPetCode; }
    // The level of the pet that is out (the equipped pet item's record, whose condition 1 says it is out); -1
    // without a pet item or while its pet is not out.
    std::int32_t GetSummonedLevel() const;

    // The pet window's name text: the given name, else the pet's table name ("" without a pet).
    void UpdatePetNameUI();
    // The pet window's kind text: the pet's table name ("" without a pet).
    void UpdatePetKindUI();

    // --- Commands (the pet command bar's actions 8-22) ---
    // The record's fields this system reads.
    static constexpr std::uint32_t RECORD_OBEDIENCE = CAppPetRecord::OBEDIENCE, RECORD_FORM = CAppPetRecord::FORM,
                                   RECORD_CONDITION = CAppPetRecord::CONDITION,
                                   RECORD_SKILL_SLOTS = CAppPetRecord::SKILL_SLOTS;
    static constexpr std::int32_t SKILL_SLOT_CNT = CAppPetRecord::SKILL_SLOT_CNT;
    // Action 8 attack, 9 stand by, 10 pull out, 11-15 skill slots 0-4, 16-20 AI modes 2, 4, 3, 0, 1, 21 summon, 22
    // unsummon; nothing without an avatar or for other ids.
    void ExecuteCommand(std::int32_t iAction);
    void RequestSummon();
    void RequestSeal();
    void OrderAttack();
    void SendStandBy();
    void SendPullOut();
    void ChangeAIMode(std::int32_t iMode);
    void UseSkillSlot(std::int32_t iSlot);
    // The summon cooldown the server gives after a summon or a cancel; it gates both requests.
    void StartSummonCooldown(std::uint32_t uiMilliseconds);
    bool IsSummonCooldownRunning() const { return m_kCooldown.IsRunning(); }
    const AppCountdownTimer& GetSummonCooldown() const { return m_kCooldown; }
    // Every frame of the world stages: the summon cooldown runs down.
    void Update(float fTime, float fDelta);

    // --- The server's pet messages ---
    static constexpr std::uint32_t RECORD_LEVEL = CAppPetRecord::LEVEL, RECORD_EXP = CAppPetRecord::EXPERIENCE,
                                   RECORD_ATTACK_KIND = CAppPetRecord::ATTACK_KIND,
                                   RECORD_SKILL_VALUES = CAppPetRecord::SKILL_VALUES,
                                   RECORD_SKILL_VALUES2 = CAppPetRecord::SKILL_VALUES2;
    // The summon result's body: result, object id, table code, cooldown, AI mode, the skill slots and the two
    // per-skill value arrays.
    static constexpr std::uint32_t SUMMON_RESULT_SIZE = 76;
    // A pet message of the act (6) or parameter (8) family, whole: 6/101 summon result, 6/103 cancel, 6/109 the
    // pet's action, 6/113 an order's answer, 8/21 combat experience, 8/23 satisfaction. Others, and bodies too
    // short for what they carry, change nothing (false).
    bool OnServerMessage(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength);
    void OnSummonResult(const char* pcBody, std::uint32_t uiLength);
    void OnSummonCancelled(std::uint32_t uiCooldownMs);
    void OnActionOrderResult(char cCode);
    void OnSatisfaction(std::int32_t iGrade);
    void OnCombatExp(double dExperience);
    // 0-4, 5 before the server told one.
    std::int32_t GetSatisfaction() const { return m_iSatisfaction; }

    // --- The pet window (CAppPetSystem_Window.cpp) ---
    static constexpr std::int32_t STAT_WORDS = 55;
    static constexpr std::uint32_t RECORD_HP = 124, RECORD_MP = 128, RECORD_GRADE = CAppPetRecord::GRADE,
                                   RECORD_TRAITS = CAppPetRecord::TRAITS,
                                   RECORD_TRAIT_GRADES = CAppPetRecord::TRAIT_GRADES;
    static void SetWindowServices(CAppPetWindowServices* pkServices);
    // The window's data items made on first use go with the system.
    static void RemoveWindowItems();
    static CAppPetWindowServices* GetWindowServices();
    // 8/52: the 55 words of the stats block; 8/53: a count of (word index, value) pairs. Indexes past the block
    // are ignored.
    void OnStatsBlock(const char* pcBody, std::uint32_t uiLength);
    void OnStatWords(const char* pcBody, std::uint32_t uiLength);
    // 8/25 and 8/26: a trait's value or grade (indexes past the three traits are ignored).
    void OnTrait(std::int32_t iIndex, std::int32_t iValue, bool bGrade);
    // 8/27: the pet's grade; 8/13: the pet's MP; 8/30: the pet's level-up (kind, level, id, maxima, HP, MP).
    void OnGrade(std::uint32_t uiPetID, std::uint16_t usCode, std::int32_t iGrade);
    void SetPetMP(std::int32_t iMP);
    void OnLevelUp(const char* pcBody, std::uint32_t uiLength);
    // Family 7: a pet item's record (kind, slot, serial, the 208 bytes); kinds 0 and 1 replace the bag item's
    // record, and the pet slot's summoned pet is shown again; kinds 3 and 4 replace the record of the pet item at
    // that slot of the personal or the shared bank storage.
    void OnPetItemData(const char* pcBody, std::uint32_t uiLength);
    // Family 15: the pet's new name, kept in the record (UTF-16 within its 54 bytes) and shown, on the summoned
    // pet's actor too.
    void OnRenamed(const char* pcName);
    std::int32_t GetStatWord(std::int32_t iWord) const
    {
        return iWord >= 0 && iWord < STAT_WORDS ? m_aiStats[iWord] : 0;
    }
    // Every display of the pet window in its order: faces, names, condition, level, satisfaction, HP, MP, experience,
    // form displays, combat stats.
    void RefreshAll();
    // The window's face "<folder><N>\<N>.png" and the mini view's "<folder><N>\<N>_s.png" (shown), each when the
    // file exists; a pet without a resource row shows the "ERROR" box (once, until a face is found or the displays are
    // emptied) and keeps the faces.
    void UpdateFace();
    void UpdateHPDisplay();
    void UpdateMPDisplay();
    void UpdateExpDisplay();
    void UpdateFormDisplay();
    void UpdateCombatStats();
    void UpdateSatisfactionDisplay();
    // Every pet display emptied: texts, bars (0 to 1, value 0), the mode and tendency images (states 4 and
    // 1), the grade image, trait bars and grade images hidden, the buff and debuff icon lists emptied; the mini
    // view's HP and MP texts drawn at alpha 0.6.
    void ClearUI();

    // --- What the summoned pet's actor reports ---
    // The actor appeared: every display is shown again (the name falls back to the actor's table name).
    void OnPetAppeared();
    // Its HP changed: kept in the equipped record and shown.
    void SetPetHP(std::int32_t iHP);
    // It died: "PET_DIE_MSG1" through the game messages, condition 2, then as after a cancel without cooldowns.
    void OnPetDied();
    // The mini view's icon lists "DID_PET_MV_BUFF" and "DID_PET_MV_DEBUFF" (16 entries each) rebuilt from that
    // actor's buffs; an id other than the summoned pet's changes nothing.
    static constexpr std::uint32_t BUFF_ICON_SLOTS = 16;
    static constexpr const char* BUFF_LIST = "DID_PET_MV_BUFF";
    static constexpr const char* DEBUFF_LIST = "DID_PET_MV_DEBUFF";
    void UpdateBuffLists(std::uint32_t uiPetID);
    // The pet request to a merchant NPC (6/110 with its second id): the pet's revival.
    void SendNpcRequest(std::uint32_t uiNpcSecondID);

private:
    CAppPetSystem();
    const char* TableName() const;

    std::uint32_t m_uiPetID = NO_PET;
    std::uint16_t m_usPetCode = NO_CODE;
    std::string m_kGivenName;
    AppCountdownTimer m_kCooldown;
    std::int32_t m_iSatisfaction = 5;
    std::int32_t m_aiStats[STAT_WORDS] = {};
    bool m_bFaceErrorShown = false;
};
