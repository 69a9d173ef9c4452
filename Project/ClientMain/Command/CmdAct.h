// The act family's result commands: each keeps a copy of the server's act record and hands it to the actor the
// record names when it runs (the own character's at once inside the network update, every other actor's on the
// low loader lane). An object that is not in the registry, or is no actor, makes a command do nothing.
//
// CmdCastingResult ("CID_CASTINGRESULT", 31 bytes): the caster (id at 0) starts its cast (OnCastingResult).
// CmdActCastingCancel ("CID_ACTCASTINGCANCEL", 12 bytes): the actor (id at 0) stops its cast.
// CmdActCastingTimeChange ("CID_ACTCASTINGTIMECHANGE", 12 bytes): the actor named by the id at 4 gets the new
// casting time (the word at 8).
// CmdActSuccess ("CID_ACTSUCCESS", 47 to 624 bytes): the caster (id at 0) takes the hit and its result entries
// (OnActSuccess). Without the caster, a buff act (type 9 at 26) lets the target (id at 4) show the effects of the
// buffs that caster put on it.
// CmdItemSuccess ("CID_ITEMSUCCESS", 17 to 145 bytes): the user (id at 0) shows the item's effects.
// CmdActMiss ("CID_ACTMISS", 18 or more bytes): the caster (id at 0) takes the miss; the own character's miss
// also clears the act-request gate's pending flag.
// CmdStun ("CID_STUN", 5 bytes: u8 stun value, u32 id at 1): a living actor is stunned (non-zero) or freed.
// CmdDie ("CID_DIE", 12 bytes: dead object id, killer id, u32): under the global lock the dead actor gets its dead
// flag (reason 8); on land one that still has HP dies by a delayed action once its HP change arrives. A monster the
// local player killed raises the tutorial's kill event. A death the own character caused for an object not yet
// created is tried once more from the low lane.
//
// CmdHP ("CID_HP", 20 bytes: i32 new HP, u32 object id, i32 kind, u32 source id, i32 change): under the global lock
// the object takes the HP change (delayed, so a damage of kind 5 or 11 waits for the hit that shows it; kind 0
// when its source is gone); kinds 3, 7 and 15 show the amount as a heal number, 4, 12 and 17 as a damage number,
// 2 (a potion) and 17 play their effects on the actor. The own character's change for an object not yet created
// is tried once more from the low lane.
//
// CmdDashAttackAlter ("CID_DASHATTACKALTER", 25 bytes packed: actor id, act serial, source id, three floats of the
// dash's end, u8 flag): a callback actor keeps the dash's end as the act's movement link record.
//
// CmdExploMine ("CID_EXPLOMINE", 12 bytes: three floats): a mine explodes there, with its effect and sound.
// CmdPushPosAfterDamage ("CID_PUSHPOSAFTERDAMAGE", 36 bytes: object id, two i32, two points): a character or ship
// is pushed back by the hit (through ObjectCommandTarget).
//
// A record shorter than its command's fixed part is refused (SetRecord false); a longer one is cut to the
// command's room. Argument texts are not taken.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdActRecord : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdActRecord, CAppCommandBase)

public:
    static constexpr std::uint32_t CAPACITY = 624;

    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    const std::uint8_t* GetRecord() const { return m_aucRecord; }
    std::uint32_t GetLength() const { return m_uiLength; }

protected:
    // The shortest record the command reads, and at most how much of it it keeps.
    virtual std::uint32_t GetMinLength() const = 0;
    virtual std::uint32_t GetMaxLength() const { return CAPACITY; }
    std::uint32_t WordAt(std::uint32_t uiOffset) const;

    std::uint8_t m_aucRecord[CAPACITY] = {};
    std::uint32_t m_uiLength = 0;
};

class CmdCastingResult : public CmdActRecord
{
    AppDeclareCommand(CmdCastingResult, CmdActRecord)

        public : static constexpr const char* NAME = "CID_CASTINGRESULT";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 31; }
    std::uint32_t GetMaxLength() const override { return 31; }
};

class CmdActCastingCancel : public CmdActRecord
{
    AppDeclareCommand(CmdActCastingCancel, CmdActRecord)

        public : static constexpr const char* NAME = "CID_ACTCASTINGCANCEL";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 12; }
    std::uint32_t GetMaxLength() const override { return 12; }
};

class CmdActCastingTimeChange : public CmdActRecord
{
    AppDeclareCommand(CmdActCastingTimeChange, CmdActRecord)

        public : static constexpr const char* NAME = "CID_ACTCASTINGTIMECHANGE";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 12; }
    std::uint32_t GetMaxLength() const override { return 12; }
};

class CmdActSuccess : public CmdActRecord
{
    AppDeclareCommand(CmdActSuccess, CmdActRecord)

        public : static constexpr const char* NAME = "CID_ACTSUCCESS";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 47; }
};

class CmdItemSuccess : public CmdActRecord
{
    AppDeclareCommand(CmdItemSuccess, CmdActRecord)

        public : static constexpr const char* NAME = "CID_ITEMSUCCESS";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 17; }
    std::uint32_t GetMaxLength() const override { return 145; }
};

class CmdActMiss : public CmdActRecord
{
    AppDeclareCommand(CmdActMiss, CmdActRecord)

        public : static constexpr const char* NAME = "CID_ACTMISS";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 18; }
    std::uint32_t GetMaxLength() const override { return 20; }
};

class CmdStun : public CmdActRecord
{
    AppDeclareCommand(CmdStun, CmdActRecord)

        public : static constexpr const char* NAME = "CID_STUN";
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 5; }
    std::uint32_t GetMaxLength() const override { return 5; }
};

class CmdDie : public CmdActRecord
{
    AppDeclareCommand(CmdDie, CmdActRecord)

        public : static constexpr const char* NAME = "CID_DIE";
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;
    bool GetRetry() const { return m_bRetry; }

protected:
    std::uint32_t GetMinLength() const override { return 12; }
    std::uint32_t GetMaxLength() const override { return 12; }

private:
    bool m_bRetry = false;
};

class CmdHP : public CmdActRecord
{
    AppDeclareCommand(CmdHP, CmdActRecord)

        public : static constexpr const char* NAME = "CID_HP";
    static constexpr std::uint32_t RECORD_SIZE = 20;
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;
    bool GetRetry() const { return m_bRetry; }

protected:
    std::uint32_t GetMinLength() const override { return RECORD_SIZE; }
    std::uint32_t GetMaxLength() const override { return RECORD_SIZE; }

private:
    bool m_bRetry = false;
};

class CmdDashAttackAlter : public CmdActRecord
{
    AppDeclareCommand(CmdDashAttackAlter, CmdActRecord)

        public : static constexpr const char* NAME = "CID_DASHATTACKALTER";
    // Refuses a record whose dash end is no finite position, as the position family refuses one.
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 25; }
    std::uint32_t GetMaxLength() const override { return 25; }
};

class CmdExploMine : public CmdActRecord
{
    AppDeclareCommand(CmdExploMine, CmdActRecord) public : static constexpr const char* NAME = "CID_EXPLOMINE";
    static constexpr const char* EFFECT = "hmt_skill_0080_damage.nif";
    static constexpr const char* SOUND = "ck007700_cast.wav";
    // Refuses a position that is not finite.
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 12; }
    std::uint32_t GetMaxLength() const override { return 12; }
};

class CmdPushPosAfterDamage : public CmdActRecord
{
    AppDeclareCommand(CmdPushPosAfterDamage, CmdActRecord) public : static constexpr const
                                                                    char* NAME = "CID_PUSHPOSAFTERDAMAGE";
    // Refuses points that are not finite.
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;

protected:
    std::uint32_t GetMinLength() const override { return 36; }
    std::uint32_t GetMaxLength() const override { return 36; }
};

// Registers the act result commands under their names (the act family's handlers build them by name).
void RegisterActCommands();
