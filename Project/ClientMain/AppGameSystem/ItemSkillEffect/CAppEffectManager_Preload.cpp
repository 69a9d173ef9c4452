// The effect manager's preload lists: the effect files of the skills and ship weapons loaded into the model
// cache while a world loads, so that no effect file is read while the world runs.
#include <cctype>
#include <cstring>
#include <string>

#include "AppClassSkillCodes.h"
#include "AppEffectFiles.h"
#include "AppIniUtil.h"
#include "CAppCombatServices.h"
#include "CAppDataTableManager.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectManager.h"
#include "CAppPathManager.h"
#include "CAppSkillVisualTable.h"
#include "NiAVObject.h"
#include "NiRefString.h"

namespace
{
// The fixed effects every land world shows, then the flight, cast and damage effects of the default shot.
const char* const s_apcFixedLandNames[] = {"Mon_Damage_Melee.nif",
                                           "Mon_Damage_MeleeCri.nif",
                                           "buff_stun00.nif",
                                           "rejen_monsjen.nif",
                                           "levelup_com.nif",
                                           "player_projectile.nif",
                                           "player_projectile_fire.nif",
                                           "player_projectile_damage.nif"};
const char* const s_apcFixedSeaNames[] = {"ship_fire.nif", "ES_Nhit000.nif", "ship_projectile_particle.nif",
                                          "ship_columofwater.nif"};

// The base-class row of a player class 0-20 (the first five are their own); -1 for another id.
int32_t BaseClassRow(int32_t iClassID)
{
    // The index is the class id and the value its row: class 7 gives row 2 and class 20 gives row
    // 4. The range test below must match the array size when classes are added.
    static const int8_t s_acRoots[21] = {0, 1, 2, 3, 4, 0, 0, 2, 2, 3, 3, 4, 4, 0, 0, 2, 2, 3, 3, 4, 4};
    return iClassID >= 0 && iClassID < 21 ? s_acRoots[iClassID] : -1;
}

void AddFixed(std::vector<std::string>& kList, const char* const* ppcNames, std::size_t uiCount)
{
    for (std::size_t i = 0; i < uiCount; i++)
        AddUniqueName(kList, ppcNames[i]);
}

// The skill file's effect names: those the skill visual table kept from its one parse, else the file read now.
void CollectSkillFile(const char* pcCode, std::vector<std::string>& kList)
{
    if (CAppSkillVisualTable* pkTable = CAppSkillVisualTable::GetInstancePointer())
    {
        // When the table exists it is the only source: the file is not tried, even if the table
        // adds no names for this code.
        pkTable->CollectEffectNames(pcCode, kList);
        return;
    }
    std::string kText;
    // The parse runs only for the names it adds to kList; its result is not used. An unreadable
    // file simply adds nothing.
    if (ReadEffectFolderFile(CAppSkillVisualTable::GetFilePath(pcCode).c_str(), kText))
        CAppSkillVisual::Parse(pcCode, kText.data(), kText.size(), &kList);
}

// Takes the array by reference so that N is the field's real size. A field filled to its last
// character has no terminator, and strnlen then stops at N instead of running into the next field.
template <std::size_t N> std::string PreloadFieldText(const char (&acField)[N])
{
    return std::string(acField, ::strnlen(acField, N));
}
} // namespace

void CAppEffectManager::BuildPreloadLists()
{
    if (const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer())
    {
        // Acts 2 and 3 feed the land list, 4 and 5 the sea list. Neither list is cleared here,
        // unlike the class list in RebuildClassList.
        for (int32_t iAct = 2; iAct <= 5; iAct++)
        {
            std::vector<std::string>& kList = iAct >= 4 ? m_kSeaList : m_kLandList;
            // The counter is wider than the 16-bit index it is cast to, because a uint16_t would
            // wrap at 65535 and never reach the limit.
            for (uint32_t i = 0; i < 65536; i++)
            {
                const CAppSkillActionRecord* pkRecord = pkTables->GetSkillActionRecord(iAct, uint16_t(i));
                // Records are expected without gaps from index 0, so the first missing one ends
                // the act. A record behind a gap would not be preloaded.
                if (!pkRecord)
                    break;
                CollectSkillFile(PreloadFieldText(pkRecord->m_kHead.m_acCode).c_str(), kList);
            }
        }
    }
    AddFixed(m_kLandList, s_apcFixedLandNames, std::size(s_apcFixedLandNames));
    AddFixed(m_kSeaList, s_apcFixedSeaNames, std::size(s_apcFixedSeaNames));
}

void CAppEffectManager::RebuildClassList(int32_t iClassID)
{
    // The list holds one class at a time, so the previous class's names must go first. An id
    // without a row still gets the fixed land names added at the end.
    m_kClassList.clear();
    const int32_t iRow = BaseClassRow(iClassID);
    if (iRow >= 0)
    {
        for (int32_t i = 0; i < AppClassSkillCodes::GetCount(iRow); i++)
            CollectSkillFile(AppClassSkillCodes::GetCode(iRow, i), m_kClassList);
    }
    AddFixed(m_kClassList, s_apcFixedLandNames, std::size(s_apcFixedLandNames));
}

void CAppEffectManager::PreloadList(const std::vector<std::string>& kList)
{
    // The returned model is dropped on purpose: the call is made for the cache entry it leaves
    // behind.
    for (const std::string& kName : kList)
        CachedModel(kName.c_str(), true, false, false);
}

void CAppEffectManager::PreloadLandEffects()
{
    PreloadList(m_kLandList);
}

void CAppEffectManager::PreloadClassEffects()
{
    PreloadList(m_kClassList);
}

void CAppEffectManager::PreloadShipEffects()
{
    // The weapon's names have to be in the sea list before it is walked, or their files would not
    // be loaded by this call. They stay in the list afterwards, so names from an earlier weapon
    // are preloaded again too.
    CollectShipEffectNames();
    PreloadList(m_kSeaList);
}

void CAppEffectManager::CollectShipEffectNames()
{
    char cKind = 0, cSize = 0;
    if (GetCombatServices().GetShipWeaponLetters(cKind, cSize))
        CollectShipWeaponEffectNames(cKind, cSize);
}

void CAppEffectManager::CollectShipWeaponEffectNames(char cKind, char cSize)
{
    // The size letter becomes the suffix of the INI keys, so any other letter is turned away
    // before a key is built.
    if (!g_pkAppPathManager || (cSize != 'S' && cSize != 'M' && cSize != 'B' && cSize != 'G'))
        return;
    const std::string kSize(1, cSize);
    const char* pcSection = nullptr;
    std::vector<std::string> kKeys;
    // The kind picks the INI section and the keys that only this kind has. Kind 'H' with size 'B',
    // for example, reads PROJECTILE_B and EXPLOSION_EFFECT_B from TORPEDO_EFFECT, then the four
    // shared keys added below, such as FIRE_EFFECT_B. An unknown kind adds nothing.
    switch (cKind)
    {
    case 'A':
        pcSection = "NIDDLE_EFFECT";
        break;
    case 'G':
        pcSection = "YAMATO_EFFECT";
        kKeys = {"PROJECTILE_" + kSize};
        break;
    case 'H':
        pcSection = "TORPEDO_EFFECT";
        kKeys = {"PROJECTILE_" + kSize, "EXPLOSION_EFFECT_" + kSize};
        break;
    case 'M':
        pcSection = "MINE_EFFECT";
        kKeys = {"PROJECTILE_" + kSize, "EXPLOSION_EFFECT_" + kSize};
        break;
    case 'R':
        pcSection = "RAMMER_EFFECT";
        // Size M has no ram key of its own: it reads that of size S.
        kKeys = {"BOOST_EFFECT_" + kSize, std::string("RAM_EFFECT_") + (cSize == 'M' ? "S" : kSize.c_str())};
        break;
    default:
        return;
    }
    for (const char* pcKey : {"FIRE_EFFECT_", "DAMAGE_EFFECT_", "MODE_OPEN_EFFECT_", "MODE_CLOSE_EFFECT_"})
        kKeys.push_back(pcKey + kSize);
    for (const std::string& kKey : kKeys)
    {
        NiRefString kValue;
        GetINI_StringOrDefault(kValue, g_pkAppPathManager->m_szDevDataSettingFile, pcSection, kKey.c_str());
        // Only values that name a model file are listed, which drops empty values and other text.
        // The test is case-sensitive, so a value ending in ".NIF" is not taken.
        if (kValue.GetText() && std::strstr(kValue.GetText(), ".nif"))
            AddUniqueName(m_kSeaList, kValue.GetText());
    }
}

void CAppEffectManager::PurgeModelCache()
{
    std::vector<std::string> kKeep;
    kKeep.reserve(m_kLandList.size());
    // The cache is compared by key and not by file name, so each land name goes through MakeKey
    // first. Comparing raw names could miss a match and drop a model that should stay.
    for (const std::string& kName : m_kLandList)
        kKeep.push_back(CAppEffectDataTable::MakeKey(kName.c_str()));
    // The predicate returns true for entries to remove. Only land list models survive; class, ship
    // and other models go unless the land list names them too.
    std::erase_if(m_kModels,
                  [&](const auto& kEntry)
                  {
                      for (const std::string& kKey : kKeep)
                      {
                          if (kKey == kEntry.first)
                              return false;
                      }
                      return true;
                  });
}

void CAppEffectManager::PreloadRecordEffects(const CAppCharacterResRecord* pkRecord)
{
    if (!pkRecord || !g_pkAppPathManager)
        return;
    const std::string akNames[] = {
        PreloadFieldText(pkRecord->m_acDamageEffect), PreloadFieldText(pkRecord->m_acCriticalEffect),
        PreloadFieldText(pkRecord->m_acProjectileEffect), PreloadFieldText(pkRecord->m_acProjectileDamageEffect),
        PreloadFieldText(pkRecord->m_acProjectileCriticalEffect)};
    for (const std::string& kName : akNames)
    {
        // Skips unused name fields and models already in the cache. The test runs inside the loop,
        // after earlier names were added, so a file named in two fields of the record is loaded
        // once.
        if (kName.empty() || FindModel(kName.c_str()))
            continue;
        // Loaded with its animation length, without the effect data's adjustments.
        const std::string kPath = std::string(g_pkAppPathManager->m_szEffectPath) + kName;
        // A file that fails to load leaves no entry through this method, and the remaining names
        // are still tried.
        if (NiRefPtr<NiAVObject> spModel = LoadEffectFile(kPath.c_str(), true))
            AddModel(kName.c_str(), spModel);
    }
}
