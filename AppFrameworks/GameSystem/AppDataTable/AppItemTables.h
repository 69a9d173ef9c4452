// Record structures and expected column lists of the item tables (lists A-Q by item category) and the item
// resource tables (list W for the three weapon kinds, list X for every other kind, in AppCharacterTables.h).
// Game code casts an item record to the structure of its kind's list (GetItemColumnsOfKind tells which).
// The lists are checked against the structures at compile time. Records are read-only once loaded.
#pragma once

#include <cstdint>

#include "AppCharacterTables.h"

// "매매가능", "버림가능", "교환가능", "보관가능", "개인상점거래가능": the trade flags, consecutive in every list
// that has all five.
struct CAppItemTradeFlags
{
    int32_t m_iSaleable;
    int32_t m_iDiscardable;
    int32_t m_iExchangeable;
    int32_t m_iStorable;
    int32_t m_iPersonalShop;
};

struct CAppItemEffect
{
    int32_t m_iCode;
    char m_acOperator[12];
    float m_fValue;
};

// List A: equipment (kinds 0-9) and fishing rods (36).
struct CAppEquipItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iGender;
    char m_acJob[12];
    int32_t m_iLandLevel;
    int32_t m_iSeaLevel;
    int32_t m_iSTR, m_iDEX, m_iCON, m_iINT, m_iWIS, m_iVOL;
    int32_t m_iValue;
    int32_t m_iTypeCode;
    char m_acUpgradeCode[12];
    int32_t m_iEquipSlot;
    char m_acWeaponType[12];
    int32_t m_iUpperType;
    int32_t m_iTwoHanded;
    int32_t m_iShotType;
    int32_t m_iMaxDurability;
    int32_t m_iMinPhysicalAttack, m_iMaxPhysicalAttack;
    int32_t m_iMinMagicAttack, m_iMaxMagicAttack;
    int32_t m_iPhysicalDefence;
    int32_t m_iPhysicalCoolMs;
    int32_t m_iPhysicalMinRange, m_iPhysicalMaxRange;
    int32_t m_iMagicCastMs;
    int32_t m_iMagicResistance;
    int32_t m_iPhysicalAccuracy, m_iMagicAccuracy;
    int32_t m_iPhysicalEvasion;
    int32_t m_iCritical;
    int32_t m_aiPhysicalMotionMs[2];
    int32_t m_iCriticalMotionMs;
    int32_t m_iMaxUpgradeStage;
    int32_t m_iShotUse;
    int32_t m_iSpiritShotUse;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    float m_fSalePrice;
    float m_fDisposalPrice;
    char m_acWasteCode[12];
    int32_t m_iWasteCount;
    CAppItemEffect m_akEffects[5];
    CAppItemTradeFlags m_kTrade;
    int32_t m_iTimeLimit;
    int32_t m_iBinding;
};

// List B: ship parts (kinds 10-21).
struct CAppShipItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acClass[12];
    int32_t m_iEquipSlot;
    int32_t m_iLandLevel;
    int32_t m_iSeaLevel;
    char m_acType[12];
    int32_t m_iValue;
    int32_t m_iWeaponType;
    int32_t m_iAttack, m_iExplosive, m_iRamming, m_iPiercing, m_iDestruction;
    int32_t m_iMaxRange, m_iEffectiveRange;
    int32_t m_iCritical;
    int32_t m_iReloadSpeed;
    int32_t m_iAttackDelayMs;
    int32_t m_iBowGuns, m_iBroadsideGuns;
    int32_t m_iShotSpeed, m_iShotSpread;
    int32_t m_iPhysicalDefence;
    int32_t m_iArmour;
    int32_t m_iHullWidth, m_iHullLength;
    int32_t m_iHP;
    int32_t m_iCrewNeeded;
    int32_t m_iSquareSail, m_iForeAftSail;
    float m_fAcceleration, m_fStopping, m_fTurning;
    int32_t m_iEN, m_iENRegen, m_iENUse;
    int32_t m_iBalance;
    int32_t m_iDurability;
    int32_t m_iExplosionResistance, m_iRammingResistance, m_iPiercingResistance, m_iDestructionResistance;
    float m_fBasePrice;
    float m_fDisposalPrice;
    float m_fTuningPrice;
    struct
    {
        int32_t m_iCode;
        float m_fValue;
    } m_akEffects[5];
    CAppItemTradeFlags m_kTrade;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List C: consumables (kind 22).
struct CAppConsumeItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iGender;
    char m_acJob[12];
    int32_t m_iTypeCode;
    int32_t m_iMinLandLevel, m_iMinSeaLevel;
    int32_t m_iCoolGroup;
    int32_t m_iCoolMs;
    int32_t m_iCastMs;
    int32_t m_iType;
    int32_t m_iAmount;
    char m_acSkillCode[12];
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List D: shells, bullets and bait (kinds 23, 24, 38).
struct CAppAmmoItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acUsableWeapon[12];
    int32_t m_iLevelLimit;
    int32_t m_iMaxShots;
    int32_t m_iMaxStack; // "최대중복개수"
    int32_t m_iPhysicalAttack;
    int32_t m_iAttributeType;
    int32_t m_iAttackSpeed;
    int32_t m_iExtraRange;
    int32_t m_iExtraBalance;
    int32_t m_iExplosionRadius;
    int32_t m_iDurationMs;
    int32_t m_iLastingCode;
    char m_acOperator[12];
    float m_fLastingValue;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List E: quest scrolls and skill books (kinds 25, 26).
struct CAppBookItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acTargetCode[12];
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iTimeLimit;
    int32_t m_iValue;
};

// List F: materials (kinds 27, 28, 37, 42).
struct CAppMaterialItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iUseClass;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
    int32_t m_iValue;
};

// List G: accessories and ornaments (kinds 29, 30).
struct CAppAccessoryItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iGender;
    char m_acJob[12];
    int32_t m_iLandLevel;
    int32_t m_iSeaLevel;
    int32_t m_iSTR, m_iDEX, m_iCON, m_iINT, m_iWIS, m_iVOL;
    int32_t m_iValue;
    int32_t m_iTypeCode;
    int32_t m_iClassCode; // "구분코드"
    int32_t m_iMaxUpgradeStage;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iGMOnly;
    float m_fSalePrice;
    float m_fDisposalPrice;
    char m_acWasteCode[12];
    int32_t m_iWasteCount;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMagicResistance;
    CAppItemEffect m_akEffects[5];
    int32_t m_iTimeLimit;
    int32_t m_iBinding;
};

// List H: quest items (kind 31).
struct CAppQuestItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    float m_fDisposalPrice;
    int32_t m_iDiscardable;
    int32_t m_iExchangeable;
    int32_t m_iMaxStack;
    int32_t m_iTimeLimit;
};

// List I: random boxes (kind 32).
struct CAppRandomBoxItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iClassCategory;
    struct
    {
        char m_acCode[12];
        int32_t m_iCount;
        int32_t m_iProbability;
    } m_akRewards[61];
    float m_fSalePrice;
    float m_fDisposalPrice;
    int32_t m_iTypeCode;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iLandLevel;
    int32_t m_iSeaLevel;
    int32_t m_iValue;
};

// List J: upgrade stones, upgrade musts and upgrade helps (kinds 33-35).
struct CAppUpgradeItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iTypeCode;
    int32_t m_iUseClass;
    int32_t m_iGrade;
    char m_acSuccessOperator[12];
    float m_fSuccessCorrection;
    int32_t m_iLossProtection;
    int32_t m_iResetProtection;
    int32_t m_iBreakProtection;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List K: seal-help items (kind 40).
struct CAppSealHelpItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iTypeCode;
    int32_t m_iTypeCategory;
    int32_t m_iGrade;
    char m_acUnsealOperator[12];
    float m_fUnsealRate;
    char m_acRaiseOperator[12];
    float m_fRaiseValue;
    char m_acTargetOption[12];
    int32_t m_iTargetOptionIncrease;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List L: trade goods (kind 41).
struct CAppCommerceItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acCategoryCode[12];
    float m_fBaseUnitPrice; // "기준단가"
    int32_t m_iDiscardable;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
};

// List M: recipes (kind 39).
struct CAppRecipeItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acResultCode[12];
    int32_t m_iResultCount;
    char m_acFailureCode[12];
    int32_t m_iFailureCount;
    struct
    {
        char m_acCode[12];
        int32_t m_iCount;
    } m_akMaterials[6];
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
    int32_t m_iValue;
};

// List N: fusion-help items (kind 43).
struct CAppFusionHelpItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iTypeCode;
    int32_t m_iGrade;
    int32_t m_iUseClass;
    struct
    {
        int32_t m_iCode;
        char m_acOperator[12];
        int32_t m_iValue;
    } m_akInstant[2];
    int32_t m_iResetProtection;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List O: pets (kind 44).
struct CAppPetItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iGender;
    char m_acJob[12];
    int32_t m_iTypeCode;
    int32_t m_iMinLandLevel, m_iMinSeaLevel;
    int32_t m_iCoolGroup;
    int32_t m_iCoolMs;
    int32_t m_iCastMs;
    int32_t m_iType;
    int32_t m_iAttackType;
    int32_t m_iAmount;
    char m_aacResource[5][12]; // grades C, B, A, S, SS
    int32_t m_iCourage, m_iEndurance, m_iWisdom;
    int32_t m_iStr, m_iDex, m_iCon, m_iInt, m_iWis;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
    int32_t m_iSealTime;
};

// List P: pet-combine items and helps (kinds 45, 46).
struct CAppPetCombineItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iTypeCode;
    int32_t m_iEffectCode;
    int32_t m_iIncreaseMin, m_iIncreaseMax;
    int32_t m_iSuccessCorrection;
    int32_t m_iLossProtection;
    int32_t m_iReductionProtection;
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iMaxStack;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List Q: pet skill stones (kind 47).
struct CAppPetSkillStoneItemRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iTypeCode;
    char m_acTargetCode[12];
    float m_fSalePrice;
    float m_fDisposalPrice;
    CAppItemTradeFlags m_kTrade;
    int32_t m_iQuest;
    int32_t m_iTimeLimit;
};

// List W: weapon resources (kinds 4, 5, 6).
struct CAppWeaponResRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acModel[32];
    char m_acGroundModel[32];
    char m_acIcon[12];
    char m_aacEffectSounds[6][32];
    int32_t m_iProjectileSpeed;
};
static_assert(sizeof(CAppWeaponResRecord) == 320);

// The item column list of a kind (0-47), or null for any other value.
const CAppTableColumnSpecList* GetItemColumnsOfKind(int32_t iKind);
// The resource column list of a kind: W for 4-6, X otherwise; null outside 0-47.
const CAppTableColumnSpecList* GetItemResColumnsOfKind(int32_t iKind);
const CAppTableColumnSpecList& GetWeaponResColumns();
