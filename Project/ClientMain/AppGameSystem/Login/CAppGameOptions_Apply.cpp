// CAppGameOptions: pushing the option values into the game's systems.
#include <algorithm>

#include "AppIniUtil.h"
#include "CAppDataRegistry.h"
#include "CAppDisplayModeList.h"
#include "CAppGameOptions.h"
#include "CAppOptionsTarget.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"

namespace
{
// These numbers must match what GetWorldType returns; RebuildHotKeys switches on the same values
// (0, 2 and 5).
constexpr std::int32_t WORLD_LAND = 0;
constexpr std::int32_t WORLD_SEA = 2;
constexpr std::int32_t WORLD_SEA_TUTORIAL = 5;

// Looks up an existing item and creates none, so a setting whose item is not registered is skipped
// by the callers' null test.
CAppDataItem* FindItem(const char* pcName)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->Find(pcName) : nullptr;
}

// The tutorial counts as sea for shadows and actor distances. ApplyCameraAutoRevert compares the
// world itself and leaves the tutorial's camera alone.
bool IsSea(std::int32_t iWorld)
{
    return iWorld == WORLD_SEA || iWorld == WORLD_SEA_TUTORIAL;
}
} // namespace

// Resolution goes before window mode: ApplyResolution passes on the full-screen state the target
// has now, and ApplyWindowMode then sets the chosen one.
void CAppGameOptions::ApplyAll()
{
    ApplyResolution();
    ApplyWindowMode();
    ApplyShadow();
    ApplyGlow();
    ApplyOcean();
    ApplyCullingDistances();
    ApplySoundVolumes();
    ApplyCameraAutoRevert();
    ApplyActorDistance();
    ApplyMouseReverse();
    ApplyTextureDetail();
    ApplyShowCallTime();
    ApplyHead();
}

// The part of ApplyAll that touches neither the screen mode nor sound, camera, mouse and texture
// settings.
void CAppGameOptions::ApplyViewSettings()
{
    ApplyShadow();
    ApplyGlow();
    ApplyOcean();
    ApplyCullingDistances();
    ApplyActorDistance();
    ApplyHead();
}

void CAppGameOptions::ApplyHead()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (pkTarget)
    {
        pkTarget->RefreshNameColors();
        if (pkTarget->HasAvatar())
            pkTarget->SetAvatarNameDisplay(GetBool(eShowOneSelfName), GetBool(eShowGuildName));
        pkTarget->ShowUIByName("UID_ALLKEYMAP_ICONVIEW", GetBool(eShowKeyMap));
    }
    // The flag is a member of this class, so it is refreshed even when there is no target.
    m_bShowFlag = GetBool(eShowFlag);
    if (pkTarget)
        pkTarget->SetHelpVisible(GetBool(eShowDocument));
}

// Needs a target with a client and the mode list; otherwise the screen and the stored text both
// stay as they are.
void CAppGameOptions::ApplyResolution()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    CAppDisplayModeList* pkModes = CAppDisplayModeList::GetInstancePointer();
    if (!pkTarget || !pkTarget->HasClient() || !pkModes)
        return;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    std::uint32_t uiBits = 0;
    if (!pkModes->FindMode(GetText(eResolution).c_str(), uiWidth, uiHeight, uiBits))
    {
        // A text not in the list becomes mode 0's, which the next save writes.
        const std::string kFirst = pkModes->GetModeText(0);
        // If even mode 0's text finds no mode, the method leaves before SetText, so the stored
        // text is not overwritten.
        if (!pkModes->FindMode(kFirst.c_str(), uiWidth, uiHeight, uiBits))
            return;
        SetText(eResolution, kFirst.c_str());
    }
    pkTarget->ChangeScreenMode(uiWidth, uiHeight, pkTarget->IsFullScreen(), true);
}

// Uses the same fallback to mode 0 as ApplyResolution but leaves the stored text unchanged. On
// false no mode was found, so the caller has no size to use.
bool CAppGameOptions::GetSelectedResolution(std::uint32_t& uiWidth, std::uint32_t& uiHeight)
{
    CAppDisplayModeList* pkModes = CAppDisplayModeList::GetInstancePointer();
    if (!pkModes)
        return false;
    std::uint32_t uiBits = 0;
    if (pkModes->FindMode(GetText(eResolution).c_str(), uiWidth, uiHeight, uiBits))
        return true;
    return pkModes->FindMode(pkModes->GetModeText(0).c_str(), uiWidth, uiHeight, uiBits);
}

void CAppGameOptions::ApplyWindowMode()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (!pkTarget || !pkTarget->HasClient())
        return;
    // The option is the reverse of the target's state: true asks for a window, false for full
    // screen.
    pkTarget->SetFullScreen(!GetBool(eFullModeChange), true);
}

// At sea the target's shadow settings are left untouched, whatever the option says.
void CAppGameOptions::ApplyShadow()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (!pkTarget || IsSea(pkTarget->GetWorldType()))
        return;
    const std::int32_t iOption = GetInt(eShadow);
    // Levels 1 and 2 pass through; any other stored value, such as 3 or -1, turns into 0.
    pkTarget->SetShadowLevel(iOption == 1 ? 1 : iOption == 2 ? 2 : 0);
    if (!pkTarget->HasAvatarActor())
        return;
    // The receiver flag follows the technique the target reports, so it is read after the level is
    // set. Kinds other than 1, 2 and 3 keep the avatar's present flag.
    const std::int32_t iKind = pkTarget->GetShadowTechniqueKind();
    if (iKind == 1)
        pkTarget->SetAvatarShadowReceiver(false);
    else if (iKind == 2 || iKind == 3)
        pkTarget->SetAvatarShadowReceiver(true);
}

void CAppGameOptions::ApplyGlow()
{
    if (CAppDataItem* pkGlow = FindItem("DID_GLOWSCREENON"))
    {
        pkGlow->SetBoolValue(GetBool(eGlow));
    }
}

void CAppGameOptions::ApplyOcean()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (!pkTarget || !m_apkItems[eOcean])
        return;
    // The scale runs against the option: with a base level of 10, option 0 gives 12, option 1
    // gives 11 and option 2 gives 10.
    pkTarget->SetWaterLevel(pkTarget->GetWaterBaseLevel() + 2 - GetInt(eOcean));
}

void CAppGameOptions::ApplyCullingDistances()
{
    // The names must stand in the order of DistanceKind, because uiKind indexes both this table
    // and m_afDistances.
    static const char* const s_apcItems[eDistanceKindCount] = {"DID_OBJECTCULLINGDISTANCE", "DID_TREECULLINGDISTANCE",
                                                               "DID_TREESWITCHDISTANCE", "DID_BUILDINGCULLINGDISTANCE",
                                                               "DID_EFFECTCULLINGDISTANCE"};
    // The clamp keeps a stray option value inside the three tiers: 5 reads tier 2 and -1 reads
    // tier 0.
    const std::uint32_t uiTier = static_cast<std::uint32_t>(std::clamp(GetInt(eVisionRange), 0, 2));
    for (std::uint32_t uiKind = 0; uiKind < eDistanceKindCount; ++uiKind)
    {
        float fDistance = m_afDistances[uiKind][uiTier];
        // Zero marks a tier with no distance of its own, so tier 2 stands in. With tiers {0, 200,
        // 100}, option 0 yields 100. If tier 2 is zero as well, zero is written.
        if (fDistance == 0.0f)
            fDistance = m_afDistances[uiKind][2];
        // The item takes a float as its bit pattern, so 1.0f goes in as 0x3F800000; a plain cast
        // to integer would store a different number.
        if (CAppDataItem* pkItem = FindItem(s_apcItems[uiKind]))
            pkItem->SetIntValue(CAppNumericData::FloatBits(fDistance));
    }
}

// A muted channel is sent 0 while its volume item keeps its value, so switching it on and applying
// again brings the old volume back.
void CAppGameOptions::ApplySoundVolumes()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (!pkTarget)
        return;
    pkTarget->SetEffectVolume(GetBool(eEffectOn) ? GetFloat(eEffectVolume) : 0.0f);
    pkTarget->SetEnvironmentVolume(GetBool(eEnvironmentOn) ? GetFloat(eEnvironmentVolume) : 0.0f);
    pkTarget->SetBgmVolume(GetBool(eBgmOn) ? GetFloat(eBgmVolume) : 0.0f);
}

void CAppGameOptions::ApplyCameraAutoRevert()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (!pkTarget)
        return;
    const std::int32_t iWorld = pkTarget->GetWorldType();
    // On land auto revert is forced off without reading an option. At sea it is on just for option
    // value 1, and other worlds keep the state they had.
    if (iWorld == WORLD_LAND)
        pkTarget->SetCameraAutoRevert(false);
    else if (iWorld == WORLD_SEA)
        pkTarget->SetCameraAutoRevert(GetInt(eOceanCamera) == 1);
}

// Computes the actor distance, publishes it in m_fActorDistance and the data item, then sends
// world-dependent limits to the target. The publishing part also runs without a target.
void CAppGameOptions::ApplyActorDistance()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    // Without a target the world is taken as 6, which is neither land nor sea, so the factor stays
    // 1.
    const std::int32_t iWorld = pkTarget ? pkTarget->GetWorldType() : 6;
    const float fFactor = IsSea(iWorld) ? 4.0f : 1.0f;
    const float fActor = m_afCharacterTiers[0] * fFactor;
    const float fNpc = m_afNpcTiers[0] * fFactor;
    std::int32_t iFirst = 80;
    std::int32_t iSecond = 140;
    // The pair becomes 80/90 for option 0, 150/170 for option 2 and 80/140 for anything else. It
    // reaches the target on land alone.
    switch (GetInt(eLongRange))
    {
    case 0:
        iSecond = 90;
        break;
    case 2:
        iFirst = 150;
        iSecond = 170;
        break;
    default:
        break;
    }
    m_fActorDistance = fActor;
    if (CAppDataItem* pkItem = FindItem("DID_ACTORULLINGDISTANCE"))
        pkItem->SetIntValue(CAppNumericData::FloatBits(fActor));
    if (!pkTarget)
        return;
    if (iWorld == WORLD_LAND)
    {
        pkTarget->SetActorViewDistance(fActor);
        pkTarget->SetNpcViewDistance(fNpc);
        pkTarget->SetUserGroupLimit(-1);
        pkTarget->SetMonsterGroupLimit(-1);
        pkTarget->SetActorRenderLimits(iFirst, iSecond);
    }
    else
    {
        // Away from land the target gets fixed distances. The fourfold sea value, for example 4000
        // from a tier of 1000, still goes to m_fActorDistance and the data item.
        pkTarget->SetActorViewDistance(40000.0f);
        pkTarget->SetNpcViewDistance(40000.0f);
        pkTarget->SetShipViewDistance(40000.0f);
    }
}

void CAppGameOptions::ApplyMouseReverse()
{
    if (CAppOptionsTarget* pkTarget = GetTarget())
        pkTarget->SetMouseReverse(GetBool(eMouseReverse));
}

void CAppGameOptions::ApplyTextureDetail()
{
    CAppOptionsTarget* pkTarget = GetTarget();
    if (!pkTarget || !pkTarget->HasClient())
        return;
    const std::int32_t iLevel = GetInt(eTextureDetail);
    // Levels other than 0 and 1 are not passed on, so the target keeps its present detail.
    if (iLevel == 0 || iLevel == 1)
        pkTarget->SetTextureDetail(iLevel);
}

void CAppGameOptions::ApplyShowCallTime()
{
    if (CAppOptionsTarget* pkTarget = GetTarget())
        pkTarget->ShowCallTime(GetBool(eShowCallTime));
}

// Reloads glow and sound from the common settings file, puts shadow, cameras and name display at
// fixed values, then applies the affected systems. Resolution, window mode and culling distances
// are not applied here.
void CAppGameOptions::ResetForCharacterSelect()
{
    const char* pcCommon = m_kCommonFile.c_str();
    SetBool(eGlow, GetINI_Bool(pcCommon, "GRAPHIC", "GLOWEFFECT", false));
    const bool bBgmOn = GetINI_Bool(pcCommon, "SOUND", "ENABLEBACKGROUNDSOUND", false);
    const bool bEffectOn = GetINI_Bool(pcCommon, "SOUND", "ENABLEEFFECTSOUND", false);
    const bool bEnvironmentOn = GetINI_Bool(pcCommon, "SOUND", "ENABLEENVIRONMENTSOUND", true);
    const float fBgm = GetINI_Float(pcCommon, "SOUND", "BACKGROUNDSOUND", 2.0f);
    const float fEffect = GetINI_Float(pcCommon, "SOUND", "EFFECTSOUND", 2.0f);
    const float fEnvironment = GetINI_Float(pcCommon, "SOUND", "ENVIRONMENTSOUND", 0.5f);
    SetBool(eBgmOn, bBgmOn);
    SetBool(eEffectOn, bEffectOn);
    SetBool(eEnvironmentOn, bEnvironmentOn);
    SetClampedFloat(eBgmVolume, fBgm);
    SetClampedFloat(eEffectVolume, fEffect);
    SetClampedFloat(eEnvironmentVolume, fEnvironment);

    // From here on the values are constants and do not depend on the settings file.
    SetInt(eShadow, 1);
    SetInt(eLandCamera, 0);
    SetInt(eOceanCamera, 0);
    for (Item eItem : {eShowPlayerName, eShowGuildName, eShowHonor, eShowNpcName, eShowOneSelfName, eShowMagicEffect})
        SetBool(eItem, true);

    // The steps below read the items, so they must follow all the assignments above.
    ApplyShadow();
    ApplySoundVolumes();
    ApplyCameraAutoRevert();
    ApplyActorDistance();
    ApplyGlow();
}

// Stores three distances for one kind and ignores an unknown kind. Nothing reaches the data items
// until ApplyCullingDistances runs.
void CAppGameOptions::SetCullingDistances(std::int32_t iKind, float fFirst, float fSecond, float fThird)
{
    DistanceKind eKind;
    switch (iKind)
    {
    case 2:
        eKind = eObjectDistance;
        break;
    case 3:
        eKind = eTreeDistance;
        break;
    // Kinds 1 and 11 share one set of distances, so the later call replaces the earlier one.
    case 1:
    case 11:
        eKind = eBuildingDistance;
        break;
    case 12:
        eKind = eEffectDistance;
        break;
    default:
        return;
    }
    // The order is reversed so the vision option can index it: from (100, 200, 300), option 0
    // reads 300 and option 2 reads 100. fFirst therefore also serves as the fallback for a zero
    // tier.
    m_afDistances[eKind] = {fThird, fSecond, fFirst};
}

// No kind number in SetCullingDistances leads to the tree switch distances, so they have this
// setter, with the same reversed order.
void CAppGameOptions::SetTreeSwitchDistances(float fFirst, float fSecond, float fThird)
{
    m_afDistances[eTreeSwitchDistance] = {fThird, fSecond, fFirst};
}
