// The skill tests' fixture: generated data tables whose skill rows the tests give codes, types and times, and
// recording skill services that play the avatar, the gate, the quick-slot bar and the network.
#pragma once

#include "CAppSkillServicesStub.h"

#include "AppSkillTables.h"
#include "CAppObjectBase.h"
#include "CAppSkillObjectBase.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

// Records the requests and messages the lists send, and plays the quick-slot bar.
struct RecordingSkillServices : public CAppSkillServicesStub
{
    bool HasAvatar() override { return m_bAvatar; }
    bool RequestAvatarAction(CAppObjectBase*, int32_t iActType, CAppSkillObjectBase*, float, float, float) override
    {
        m_kCalls.push_back("action " + std::to_string(iActType));
        return true;
    }
    bool GetAvatarPosition(float& fX, float& fY, float& fZ) override
    {
        // The position is filled in even when there is no avatar; only the return value tells the
        // caller whether it counts.
        fX = 1.0f;
        fY = 2.0f;
        fZ = 3.0f;
        return m_bAvatar;
    }
    bool RequestCast(int32_t iActType, uint8_t ucSlot, const CAppObjectBase*, float, float, float) override
    {
        // std::to_string promotes the uint8_t slot to int, so slot 3 is recorded as the digit 3
        // and not as a control character.
        m_kCalls.push_back("cast " + std::to_string(iActType) + " " + std::to_string(ucSlot));
        return true;
    }
    bool RequestNavalSkill(int32_t iActType, uint8_t ucSlot, int32_t iMode, uint32_t uiTarget) override
    {
        // The order is act type, slot, mode, target: a call with 4, 1, 0 and 77 reads "naval 4 1 0
        // 77".
        m_kCalls.push_back("naval " + std::to_string(iActType) + " " + std::to_string(ucSlot) + " " +
                           std::to_string(iMode) + " " + std::to_string(uiTarget));
        return true;
    }
    bool RequestGroundSkill(int32_t, float fX, float, float, const std::vector<uint8_t>&, uint8_t ucSlot) override
    {
        // Only the x coordinate and the slot are recorded, and the cast drops the fraction: x 12.7
        // with slot 3 reads "ground 12 3".
        m_kCalls.push_back("ground " + std::to_string(int(fX)) + " " + std::to_string(ucSlot));
        return true;
    }
    // The key is stored bare, with no leading word, so tests compare it directly with an entry of
    // m_kCalls.
    void ShowMessage(const char* pcKey) override { m_kCalls.push_back(pcKey); }
    bool IsSkillToolState() override { return m_bTool; }
    int32_t FindQuickSlotOf(const CAppSkillObjectBase* pkSkill) override
    {
        // The lowest matching slot wins when a skill is linked twice. A null skill would match the
        // first empty slot, so callers should pass a real one.
        for (std::size_t i = 0; i < m_kQuick.size(); i++)
            if (m_kQuick[i] == pkSkill)
                return int32_t(i);
        return NO_QUICK_SLOT;
    }
    // The index is not checked: it must be 0 to 3, the size m_kQuick starts with. LinkQuickSlot
    // has the same limit.
    void ClearQuickSlot(int32_t iSlot) override { m_kQuick[iSlot] = nullptr; }
    void ShowSkillOnQuickSlots(QuickSlotSkillState eState, const CAppSkillObjectBase* pkSkill, bool bOn,
                               float fTotal) override
    {
        // Indexed by the numeric value of QuickSlotSkillState, so the texts must stay in the order
        // of that enum and cover its values.
        static const char* const s_apcStates[] = {"cooldown", "cooldown-all", "toggled", "selected", "usable"};
        // A null skill is shown as "-". The total is printed with six decimals, so a 2 second
        // cooldown of ck003901 reads "cooldown ck003901 on 2.000000".
        m_kQuickStates.push_back(std::string(s_apcStates[int(eState)]) + " " +
                                 (pkSkill ? pkSkill->GetSkillCode() : "-") + " " + (bOn ? "on" : "off") + " " +
                                 std::to_string(fTotal));
    }
    void LinkQuickSlot(int32_t iSlot, CAppSkillObjectBase* pkSkill) override { m_kQuick[iSlot] = pkSkill; }
    bool GetPetSkillSlot(int32_t iSlot, uint16_t& usPosition) override
    {
        // Pet slot 2 sits at position 1 and other slots give 0xFFFF. The call reports success in
        // both cases, so the position alone tells them apart.
        usPosition = iSlot == 2 ? 1 : 0xFFFF;
        return true;
    }

    CAppObjectBase* GetAvatarObject() override { return m_pkAvatar; }
    CAppObjectBase* GetCurrentTarget() override { return m_pkTarget; }
    bool IsDockOrPortWorld() override { return m_bPort; }
    bool IsLandWorld() override { return m_bLand; }
    bool IsActPending() override { return m_bPending; }
    void SendStandUp() override { m_kCalls.push_back("stand-up"); }
    int32_t GetActionPoints(int32_t) override { return 100; }
    int32_t GetAvatarWeaponType() override { return m_iWeapon; }
    void GetCastModifiers(float& fAddend, float& fFactor) override
    {
        // Fixed and unequal to 0 and 1, so a cast time that leaves out either modifier comes out
        // different.
        fAddend = 100.0f;
        fFactor = 0.5f;
    }
    bool SendLevelUp(uint8_t ucSlot, uint8_t ucActType, uint16_t usRow) override
    {
        m_kCalls.push_back("8/41 " + std::to_string(ucSlot) + " " + std::to_string(ucActType) + " " +
                           std::to_string(usRow));
        return true;
    }
    bool SendSkillReset(uint8_t ucSide) override
    {
        m_kCalls.push_back("8/36 " + std::to_string(ucSide));
        return true;
    }
    bool SendCastCancel() override
    {
        m_kCalls.push_back("6/6");
        return true;
    }
    bool SendToggleOff(uint8_t ucSlot) override
    {
        m_kCalls.push_back("6/45 " + std::to_string(ucSlot));
        return true;
    }
    bool RequestTargetSkill(int32_t iActType, uint32_t, uint32_t uiTarget, float, float, float,
                            const std::vector<uint8_t>&, uint8_t ucSlot) override
    {
        // The first unsigned argument, the position and the byte list are dropped; the text holds
        // act type, target and slot.
        m_kCalls.push_back("target " + std::to_string(iActType) + " " + std::to_string(uiTarget) + " " +
                           std::to_string(ucSlot));
        return true;
    }
    void SetAreaCursor(bool bOn, float fRange) override
    {
        m_kCalls.push_back(std::string("area-cursor ") + (bOn ? "on " : "off ") + std::to_string(int(fRange)));
    }
    float GetGlobalTime() override { return m_fTime; }
    bool SendBonusAnswers(uint8_t ucAnswered, const uint8_t* pucFaces, uint32_t uiCount) override
    {
        // Answered count, face count, then the faces: 2 answered with faces 4 and 6 reads "6/78 2
        // 2 4 6". The array must hold uiCount bytes and is not read when the count is 0.
        std::string kCall = "6/78 " + std::to_string(ucAnswered) + " " + std::to_string(uiCount);
        for (uint32_t i = 0; i < uiCount; ++i)
            kCall += " " + std::to_string(pucFaces[i]);
        m_kCalls.push_back(kCall);
        return true;
    }
    bool SendBonusCancel() override
    {
        m_kCalls.push_back("6/80");
        return true;
    }

    std::vector<std::string> m_kCalls;
    CAppObjectBase* m_pkAvatar = nullptr;
    CAppObjectBase* m_pkTarget = nullptr;
    bool m_bPort = false;
    bool m_bLand = true;
    bool m_bPending = false;
    int32_t m_iWeapon = 1;
    float m_fTime = 1.0f;
    // Four empty slots. The pointers are borrowed, so a linked skill must outlive its use here.
    std::vector<const CAppSkillObjectBase*> m_kQuick = std::vector<const CAppSkillObjectBase*>(4, nullptr);
    // What the bar was asked to show, one "state code on|off total" line each.
    std::vector<std::string> m_kQuickStates;
    bool m_bAvatar = true;
    bool m_bTool = false;
};

// Byte offsets into a skill record, which Row hands to the table writers. Taking them with
// offsetof keeps them right when the record's layout changes, but the writer must still suit the
// field: PutSkillText for letters, PutSkillI32 for numbers.
constexpr uint32_t LEVEL_CODE = offsetof(CAppSkillActionRecord, m_kHead.m_acCode);
constexpr uint32_t GROUP_CODE = offsetof(CAppSkillActionRecord, m_acPrototypeCode);
constexpr uint32_t SKILL_TYPE = offsetof(CAppSkillActionRecord, m_iTrigger);
constexpr uint32_t TARGET_KIND = offsetof(CAppSkillActionRecord, m_iTargeting);
constexpr uint32_t CAST_MS = offsetof(CAppSkillActionRecord, m_iCastMs);
constexpr uint32_t COOL_MS = offsetof(CAppSkillActionRecord, m_iCoolMs);
constexpr uint32_t TARGET_LETTERS = offsetof(CAppSkillActionRecord, m_acTarget);
constexpr uint32_t WEAPON_LETTERS = offsetof(CAppSkillActionRecord, m_acWeaponType);
constexpr uint32_t LEARN_SP = offsetof(CAppSkillActionRecord, m_iLearnSP);
constexpr uint32_t PARENTS = offsetof(CAppSkillActionRecord, m_aacRequiredSkills);
constexpr uint32_t LEVEL = offsetof(CAppSkillActionRecord, m_iLevel);
constexpr uint32_t ACT_USE = offsetof(CAppSkillActionRecord, m_iActUse);
constexpr uint32_t CLASS_LETTERS = offsetof(CAppSkillActionRecord, m_aacJobs);

class SkillTableFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tables are built by the member initialiser, before SetUp. A failure here leaves
        // SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_kTables.IsLoaded());
        m_kServices.Install();
        // Every row of every table gets a code no fixed table holds.
        for (int32_t iActType : {2, 3, 4, 10})
            for (uint16_t usRow = 0; usRow < ROWS; usRow++)
                Row(iActType, usRow, "zz" + std::to_string(iActType * 100 + usRow), "zz", 0, 0);
        // Warrior skills: two levels of "ck003900", the fishing skill and a passive.
        Row(2, 0, "ck003901", "ck003900", 0, 0);
        // Shares the group code ck003900 with row 0, which makes the two rows levels of one skill.
        Row(2, 1, "ck003902", "ck003900", 0, 0);
        Row(2, 2, "ck500000", "ck500000", 0, 0);
        Row(2, 3, "ck000101", "ck000100", 1, 0);
        Row(2, 4, "ck777701", "ck777700", 0, 0);
        // Naval: the first skill casts, the second does not, the third is a toggle.
        Row(4, 0, "sksinso00", "sksinso00", 0, 0, 1500);
        // The cast time of 0 against row 0's 1500 is what separates a skill that casts from one
        // that does not.
        Row(4, 1, "skpogye00", "skpogye00", 0, 0, 0);
        Row(4, 2, "skjojun00", "skjojun00", 2, 0, 0);
    }
    void TearDown() override { CAppSkillServicesStub::Uninstall(); }

    static void Row(int32_t iActType, uint16_t usRow, const std::string& kLevel, const std::string& kGroup,
                    int32_t iType, int32_t iTargetKind, int32_t iCastMs = 0)
    {
        // A failed assert leaves only this call, so SetUp goes on with its next row, yet the test
        // body is still skipped. Row rewrites each field listed here, so a test that wants its own
        // value in one must set it after calling Row.
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, LEVEL_CODE, kLevel.c_str(), 12));
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, GROUP_CODE, kGroup.c_str(), 12));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, SKILL_TYPE, iType));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, TARGET_KIND, iTargetKind));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, CAST_MS, iCastMs));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, COOL_MS, 2000));
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, TARGET_LETTERS, "E", 32));
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, WEAPON_LETTERS, "X", 32));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, LEARN_SP, 1));
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, PARENTS, "*", 12));
        // Even rows get level 0 and odd rows level 1, so ck003901 in row 0 is level 0 and ck003902
        // in row 1 is level 1. Levels of one skill must therefore be placed on rows with this in
        // mind.
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, LEVEL, usRow % 2));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(iActType, usRow, ACT_USE, 10));
        ASSERT_TRUE(ItemTableTree::PutSkillText(iActType, usRow, CLASS_LETTERS, "#", 12));
    }

    // Must not exceed 100, or the filler codes would collide: table 2 ends at zz269 and table 3
    // starts at zz300, but a row 100 in table 2 would also be zz300.
    static constexpr uint16_t ROWS = 70;
    TestFolder m_kFolder;
    // Declared after m_kFolder because members are initialised in declaration order and this one
    // needs the folder's path. It is also destroyed before the folder.
    ItemTableTree m_kTables{m_kFolder.Path(), ROWS};
    RecordingSkillServices m_kServices;
};
