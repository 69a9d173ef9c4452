// Record structures and expected column lists of the travel, trade, etc, world-map, object chat, fusion,
// upgrade-rule, seal-break, map colour and map navigation tables. The lists are checked against the structures
// at compile time. Records are read-only once loaded.
#pragma once

#include <cstdint>

#include "AppCharacterTables.h"

// Portals, summons, ports and stone circles.
struct CAppTravelRecord
{
    // Comes first in every record here. The loader copies these 16 bytes separately from the body
    // and takes the code for its index from them.
    CAppTableRecordHead m_kHead;
    // Text fields are copied as they are in the file, so a completely filled one has no
    // terminator; read them with a length limit. SetColumnText accepts at most 11 characters for a
    // 12-byte field.
    char m_acMapCode[12];
    char m_acDummyCode[32];
    char m_acNpcCode[12];
    // Bool columns are stored as four-byte integers, not as a C++ bool.
    int32_t m_iSelectable;
    // Index 0 holds the columns numbered 1. Each target takes 12 + 32 + 4 + 32 = 80 bytes.
    struct
    {
        char m_acMap[12];
        char m_acDummy[32];
        int32_t m_iPrice;
        char m_acTitle[32];
    } m_akTargets[10];
};
// 16 + 60 + 10 * 80 = 876. The widths 4, 12 and 32 are multiples of four, so the compiler adds no
// padding and the structure can lie directly over the record bytes.
static_assert(sizeof(CAppTravelRecord) == 876);

struct CAppCommerceIslandGroupRecord
{
    CAppTableRecordHead m_kHead; // code: "무역섬분류코드"
    char m_acName[32];
    char m_aacIslands[10][12];
};

// Found by the group's code, as CAppDataTable indexes the code in the head.
struct CAppCommerceGoodsGroupRecord
{
    CAppTableRecordHead m_kHead;
    char m_acGroupName[32];
};

struct CAppEtcRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iMax;
    int32_t m_aaiValues[30][3]; // "Value11" ... "Value303"
};
// 16 + 32 + 4 + 30 * 12 = 412.
static_assert(sizeof(CAppEtcRecord) == 412);

// Area groups point here through m_acTypeCode, which is matched with m_acClassCode and not with
// the code in the head; FindRecord cannot follow that link.
struct CAppWorldMapIslandGroupRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acClassCode[12]; // "분류코드"
    char m_acTypeCode[12];  // "타입코드"
};

struct CAppWorldMapAreaGroupRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    char m_acClassCode[12]; // "분류코드"
    char m_acTypeCode[12];  // "타입코드": the "분류코드" of its island group
    char m_acStringCode[12];
};

// Two chat codes per situation: idle, attack, damage, critical, die, respawn.
struct CAppObjChatRecord
{
    CAppTableRecordHead m_kHead;
    char m_aacIdle[2][12];
    char m_aacAttack[2][12];
    char m_aacDamage[2][12];
    char m_aacCritical[2][12];
    char m_aacDie[2][12];
    char m_aacRegen[2][12];
};

// The ten steps are part of the record, so one lookup by code gives them all.
struct CAppFusionCostRecord
{
    CAppTableRecordHead m_kHead;
    int32_t m_iItemLevel;
    struct
    {
        int32_t m_iOptions;
        int32_t m_iGelt;
        int32_t m_iProbability;
        char m_acItem[12];
        int32_t m_iCount;
        int32_t m_iDeleteProbability;
        int32_t m_iDeleteMethod;
    } m_akSteps[10];
};

// Takes 60 + 63 * 16 = 1068 bytes, whether or not all options are filled.
struct CAppFusionOptionRecord
{
    CAppTableRecordHead m_kHead;
    char m_acItemName[32];
    int32_t m_iAllowed; // "가능유무"
    int32_t m_iDuplicate;
    int32_t m_iControl;
    struct
    {
        char m_acCode[12];
        int32_t m_iProbability;
    } m_akOptions[63];
};

// The cost comes after the effect array, as in the column list; moving it up beside the level
// would shift the effects by four bytes.
struct CAppUpgradeRuleRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iUpgradeLevel;
    struct
    {
        int32_t m_iCode;
        char m_acOperator[12];
        // A float column: a file column of the same name but of integer type is not matched, and
        // the value stays 0.
        float m_fValue;
    } m_akEffects[4];
    int32_t m_iGeltCost;
};

// Fields declared on one line still lie in memory from left to right, so minimum, maximum and
// count must keep this order.
struct CAppUpgradeRuleTypeRecord
{
    CAppTableRecordHead m_kHead;
    char m_acName[32];
    int32_t m_iStoneMinLevel, m_iStoneMaxLevel, m_iStonesNeeded;
    int32_t m_iCrystalMinLevel, m_iCrystalMaxLevel, m_iCrystalsNeeded;
    int32_t m_iReset;
    int32_t m_iNoChange;
    int32_t m_iItemLoss;
    int32_t m_iMaterialUse;
};

// Takes 16 + 8 + 5 * 16 = 104 bytes.
struct CAppSealBreakCostRecord
{
    CAppTableRecordHead m_kHead;
    int32_t m_iItemLevel;
    int32_t m_iGelt;
    struct
    {
        char m_acItem[12];
        int32_t m_iCount;
    } m_akItems[5];
};

// A color is three neighbouring columns, R, G, B, read as one array; no column may come between
// them.
struct CAppMapColorRecord
{
    CAppTableRecordHead m_kHead;
    float m_afFogColor[3];
    float m_fFogFar, m_fFogNear;
    float m_afSkyFogColor[3];
    float m_fSkyFogFar, m_fSkyFogNear;
    float m_afBackgroundColor[3];
    float m_fWaveAmplitude, m_fWaveHeight;
    float m_fBaseMapTiling, m_fBumpMapTiling;
    float m_fBaseMapSpeedX, m_fBaseMapSpeedY;
    float m_fBumpMapSpeedX, m_fBumpMapSpeedY;
    float m_fBumpStrength;
    float m_fWaterReflectance;
    float m_afSeaColor[3];
    float m_afRefractionColor[3];
    float m_fHeightFogFar, m_fHeightFogNear;
    // These two are integers among floats; their column type must change with the field type,
    // since the widths are equal and the size check would still pass.
    int32_t m_iSeaChangeSpeed;
    int32_t m_iFogChangeSpeed;
    float m_afAmbientColor[3];
};

struct CAppMapNaviRecord
{
    CAppTableRecordHead m_kHead; // code: "맵코드"
    char m_acMapName[32];
    int32_t m_iIndex;
    // Indexed by the number in the column name, 0 to 25.
    int32_t m_aiMaps[26];
    // Numbered from 1 in the file, unlike m_aiMaps: m_akTargets[2] holds 목표지역3 and 포탈코드3.
    struct
    {
        char m_acArea[12];
        char m_acPortal[12];
    } m_akTargets[3];
    float m_fHarbourMasterX, m_fHarbourMasterY;
    char m_acParentIsland[12];
};

// Pass each list to the loader with the sizeof of the record structure of the same name.
const CAppTableColumnSpecList& GetTravelColumns();
const CAppTableColumnSpecList& GetCommerceIslandGroupColumns();
const CAppTableColumnSpecList& GetCommerceGoodsGroupColumns();
const CAppTableColumnSpecList& GetEtcColumns();
const CAppTableColumnSpecList& GetWorldMapIslandGroupColumns();
const CAppTableColumnSpecList& GetWorldMapAreaGroupColumns();
const CAppTableColumnSpecList& GetObjChatColumns();
const CAppTableColumnSpecList& GetFusionCostColumns();
const CAppTableColumnSpecList& GetFusionOptionColumns();
const CAppTableColumnSpecList& GetUpgradeRuleColumns();
const CAppTableColumnSpecList& GetUpgradeRuleTypeColumns();
const CAppTableColumnSpecList& GetSealBreakCostColumns();
const CAppTableColumnSpecList& GetMapColorColumns();
const CAppTableColumnSpecList& GetMapNaviColumns();
