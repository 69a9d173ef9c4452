// Record structures and expected column lists of the character, character resource, class, experience and crew
// tables. Each structure is the in-memory record of its list (the 16-byte head, then the columns packed in list
// order); the column lists are checked against the structures at compile time. Records are read-only once loaded.
#pragma once

#include <cstdint>

class CAppTableColumnSpecList;

// The head of every in-memory record: the record number (its low 16 bits are, for items, the position of the
// item's row in its resource table) and the code, the table's key (NUL-terminated when shorter than 12 bytes).
struct CAppTableRecordHead
{
    int32_t m_iNumber;
    char m_acCode[12];
};
static_assert(sizeof(CAppTableRecordHead) == 16);

struct CAppCharacterRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iJob;
    int32_t m_iNpcJob;
    int32_t m_iMonsterGrade;
    int32_t m_iInanimate;
    int32_t m_iFieldClass;
    int32_t m_iShipShaped;
    int32_t m_iFlying;
    int32_t m_iTameable;
    int32_t m_iBaseLevel;
    int32_t m_iRewardExp;
    int32_t m_iRewardSP;
    int32_t m_iBodyWidth;
    int32_t m_iBodyLength;
    int32_t m_iBaseMaxHP;
    float m_fRecoverySpeed;
    int32_t m_iMinPhysicalAttack;
    int32_t m_iMaxPhysicalAttack;
    int32_t m_iMinMagicAttack;
    int32_t m_iMaxMagicAttack;
    int32_t m_iPhysicalDefence;
    int32_t m_iMagicResistance;
    int32_t m_iPhysicalEvasion;
    int32_t m_iPhysicalAccuracy;
    int32_t m_iMagicAccuracy;
    int32_t m_iCriticalSuccess;
    int32_t m_iCriticalResistance;
    int32_t m_iPhysicalAttackRange;
    int32_t m_iMobCannonCount;
    int32_t m_iMobCannonSpeed;
    int32_t m_iMobCannonSpread;
    int32_t m_iPhysicalCastMs;
    int32_t m_iPhysicalCoolMs;
    int32_t m_aiPhysicalMotionMs[2];
    int32_t m_iCriticalMotionMs;
    int32_t m_iDeathMotionMs;
    int32_t m_iDeathKnockback;
    int32_t m_iVanishDelayMs;
    int32_t m_iAggressionRange;
    int32_t m_iReactionRange;
    int32_t m_iAssistRange;
    int32_t m_iReturnRange;
    int32_t m_iMinRangeLimit;
    int32_t m_iBaseRange;
    int32_t m_iAttackRangeType;
    float m_fWalkSpeed;
    float m_fRunSpeed;
    int32_t m_iTurningPower;
    int32_t m_iIdleMoveDelaySec;
    float m_fIdleMoveStep;
    char m_acObjChat[12];
    struct
    {
        char m_acCode[12];
        int32_t m_iRate;
    } m_akExtraActions[2];
    int32_t m_iElementAttack, m_iElementResistance;
    int32_t m_iIllusionAttack, m_iIllusionResistance;
    int32_t m_iHolyAttack, m_iHolyResistance;
    int32_t m_iDarkAttack, m_iDarkResistance;
    // Attribute attack and resistance: physical, poison, fire, cold, lightning, holy, dark, absolute.
    struct
    {
        int32_t m_iAttack;
        int32_t m_iResistance;
    } m_akAttributes[8];
};
static_assert(sizeof(CAppCharacterRecord) == 388);

struct CAppCharacterResRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acModel[32];
    int32_t m_iScale;
    char m_acDamageEffect[32];
    char m_acDamageSound[32];
    char m_acCriticalEffect[32];
    char m_acCriticalSound[32];
    char m_acDamageDummy[32];
    char m_acProjectileModel[32];
    char m_acProjectileEffect[32];
    int32_t m_iFireForm;
    float m_fProjectileSpeed;
    char m_acProjectileSound[32];
    int32_t m_iProjectile;
    char m_acProjectileDamageEffect[32];
    char m_acProjectileDamageSound[32];
    char m_acProjectileCriticalEffect[32];
    char m_acProjectileCriticalSound[32];
    char m_acProjectileDamageDummy[32];
    int32_t m_iAttackRotation;
};
static_assert(sizeof(CAppCharacterResRecord) == 516);

struct CAppClassRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iChangeStage;
    char m_acBaseClass[12];
    char m_acRequiredClass[12];
    int32_t m_iRequiredLandLevel;
    int32_t m_iRequiredSeaLevel;
    int32_t m_iSTR, m_iDEX, m_iCON, m_iINT, m_iWIS, m_iVOL, m_iLUC, m_iBAL;
    char m_acChangeQuest[12];
};
static_assert(sizeof(CAppClassRecord) == 128);

struct CAppExpRecord
{
    CAppTableRecordHead m_kHead;
    int32_t m_iNextLevelExp; // cumulative experience needed for the next level
};
static_assert(sizeof(CAppExpRecord) == 20);

struct CAppCrewRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iKind;
    struct
    {
        int32_t m_iCode;
        float m_fValue;
    } m_akEffects[2];
    float m_fHireCost;
    int32_t m_iDailyWage;
    int32_t m_iMaxCondition;
    int32_t m_iSeaDaysFatigue;
    int32_t m_iHitFatigue;
    int32_t m_iUnpaidFatigue;
    int32_t m_iGunAttack;
    int32_t m_iGunReloadMs;
    int32_t m_iGunCritical;
    int32_t m_iGunMaxRange;
    int32_t m_iShipHPRecovery;
};

// The general item resource list (also the crew resource table).
struct CAppItemResRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acModel[32];
    char m_acGroundModel[32];
    char m_acIcon[12];
};
static_assert(sizeof(CAppItemResRecord) == 124);

const CAppTableColumnSpecList& GetCharacterColumns();
const CAppTableColumnSpecList& GetCharacterResColumns();
const CAppTableColumnSpecList& GetClassColumns();
const CAppTableColumnSpecList& GetExpColumns();
const CAppTableColumnSpecList& GetCrewColumns();
const CAppTableColumnSpecList& GetItemResColumns(); // list X: general item resources and crew resources
