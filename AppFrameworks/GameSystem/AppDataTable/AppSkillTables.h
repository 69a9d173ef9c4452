// Record structures and expected column lists of the skill-action tables (with their resource, response and buff
// tables) and the bonus-skill tables. The lists are checked against the structures at compile time. Records
// are read-only once loaded.
#pragma once

#include <cstdint>

#include "AppCharacterTables.h"

struct CAppSkillActionRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iUICategory;
    int32_t m_iTrigger;
    int32_t m_iLine; // "계열"
    char m_acPrototypeCode[12];
    int32_t m_iLevel;
    int32_t m_iMasterLevel;
    char m_aacJobs[2][12]; // "사용직업1", "사용직업2"
    int32_t m_iLearnLandLevel;
    int32_t m_iLearnSeaLevel;
    int32_t m_iLearnSP;
    char m_aacRequiredSkills[5][12];
    int32_t m_iActUse;
    char m_acTarget[32];
    char m_acWeaponType[32];
    int32_t m_iCastMinRange, m_iCastMaxRange;
    int32_t m_iCoolMs;
    int32_t m_iCannonSpeed;
    int32_t m_iCastMs;
    int32_t m_iMotionMs;
    int32_t m_iShots;         // "발포회수"
    int32_t m_iAttackMotions; // "공격모션횟수"
    int32_t m_iHitRate;
    int32_t m_iHitCorrection;
    int32_t m_iDashDistance;
    int32_t m_iPushDistance;
    int32_t m_iAutoAttack;
    int32_t m_iTargeting;
    int32_t m_iTargetLimit;
    int32_t m_iAreaRange;
    int32_t m_iAreaAngle;
    struct
    {
        int32_t m_iCode;
        char m_acOperator[12];
        float m_fValue;
        float m_fIntCorrection1;
        float m_fIntCorrection2;
    } m_akInstant[2];
    int32_t m_iDurationMs;
    struct
    {
        int32_t m_iCode;
        char m_acOperator[12];
        float m_fValue;
    } m_akLasting[4];
    int32_t m_iKeepAfterDeath;
    int32_t m_iTogglePeriodMs;
    char m_acToggleOperator[12];
    float m_fToggleHP;
    float m_fToggleMP;
    struct
    {
        int32_t m_iCode;
        char m_acOperator[12];
        float m_fValue;
    } m_akPassive[3];
    struct
    {
        int32_t m_iAttack;
        int32_t m_iResistance;
    } m_akAttributes[4];
    int32_t m_iResponseInstantCode;
    float m_fResponseInstantValue;
    int32_t m_iResponseLastingCode;
    float m_fResponseLastingValue;
    int32_t m_iAggro;
    int32_t m_iAttributeCode;
    int32_t m_iAttributeValue;
    char m_acShipType[32];
};

struct CAppSkillActionResRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acIconCode[12];
};

struct CAppSkillEffectSlot
{
    char m_acEffectFile[32];
    char m_acTargetDummy[12];
};

struct CAppSkillActionRespRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    CAppSkillEffectSlot m_akInstant[4];
    CAppSkillEffectSlot m_akLasting[4];
};

struct CAppSkillActionBuffRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    CAppSkillEffectSlot m_akEffects[4];
};

struct CAppBonusActionRecord
{
    CAppTableRecordHead m_kHead;
    int32_t m_iDifficulty;
    int32_t m_iQuestions;
    int32_t m_iAnswerLimitMs;
    int32_t m_iUseLimitMs;
    char m_aacBonusSkills[5][12];
};

struct CAppBonusIconRecord
{
    CAppTableRecordHead m_kHead;
    char m_acClass[12];
    char m_acAnswer[12];
};

struct CAppBonusSkillResRecord
{
    CAppTableRecordHead m_kHead;
    char m_acSlotImage[32];
    char m_acUIImage[32];
    char m_acEventImage[32];
};

const CAppTableColumnSpecList& GetSkillActionColumns();
const CAppTableColumnSpecList& GetSkillActionResColumns();
const CAppTableColumnSpecList& GetSkillActionRespColumns();
const CAppTableColumnSpecList& GetSkillActionBuffColumns();
const CAppTableColumnSpecList& GetBonusActionColumns();
const CAppTableColumnSpecList& GetBonusIconColumns();
const CAppTableColumnSpecList& GetBonusSkillResColumns();
