// CAppSceneBase: the map's settings file "%s%s.ini": camera, fog, sky fog, background colour, world light, glow,
// culling distances with the options' view-distance levels, and grass. Every value is written through its owner's
// setter (or item), so panels and shader constants follow at once; a missing key keeps the owner's current value.
#include "CAppSceneBase.h"

#include "AppIniUtil.h"
#include "CAppCameraManager.h"
#include "CAppFogManager.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppScreenSettings.h"
#include "CAppWorldLight.h"
#include "NiColorA.h"

#include <string>

namespace
{
// A colour channel of 0..1 as the 0-255 default of a file key (clamped first: a wild value would overflow).
int32_t ChannelDefault(float fValue)
{
    // A NaN fails the first comparison and becomes 0 too. The cast truncates: 0.5 gives 127, which
    // ChannelOf returns as about 0.498, so a colour whose key is missing is rounded down to a
    // 1/255 step.
    const float fClamped = fValue > 0.0f ? (fValue < 1.0f ? fValue : 1.0f) : 0.0f;
    return static_cast<int32_t>(fClamped * 255.0f);
}

// A 0-255 channel of the file as 0..1.
float ChannelOf(const char* pcFile, const char* pcSection, const char* pcKey, float fCurrent)
{
    int32_t iValue = GetINI_Int(pcFile, pcSection, pcKey, ChannelDefault(fCurrent));
    // Out-of-range file values are clamped: 300 counts as 255 and gives 1.0, -5 gives 0.0.
    iValue = iValue < 0 ? 0 : (iValue > 255 ? 255 : iValue);
    return static_cast<float>(iValue) / 255.0f;
}

// ppcKeys must hold three key names in the order red, green, blue; each channel falls back to its
// own part of kCurrent.
NiColor ColorOf(const char* pcFile, const char* pcSection, const char* const* ppcKeys, const NiColor& kCurrent)
{
    return NiColor(ChannelOf(pcFile, pcSection, ppcKeys[0], kCurrent.r),
                   ChannelOf(pcFile, pcSection, ppcKeys[1], kCurrent.g),
                   ChannelOf(pcFile, pcSection, ppcKeys[2], kCurrent.b));
}

const char* const s_apcRGB[3] = {"R", "G", "B"};

void LoadCamera(const char* pcFile)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    float fFov = GetINI_Float(pcFile, "CAMERA", "FOV", pkCameras->GetFov());
    float fFar = GetINI_Float(pcFile, "CAMERA", "FAR", pkCameras->GetFar());
    // The lower limits also apply to values taken over from the manager: a FOV of 0 becomes 0.1, a
    // FAR of 500 becomes 1000.
    if (fFov <= 0.1f)
        fFov = 0.1f;
    if (fFar <= 1000.0f)
        fFar = 1000.0f;
    pkCameras->SetFov(fFov);
    pkCameras->SetFar(fFar);
}

// Reads each range fog value before the first setter runs, so no setter can change a default that
// is still to be read.
void LoadFog(const char* pcFile)
{
    CAppFogManager* pkFog = CAppFogManager::GetInstance();
    const bool bEnable = GetINI_Bool(pcFile, "FOG", "ENABLE", pkFog->GetFogEnable());
    const float fDepth = GetINI_Float(pcFile, "FOG", "DEPTH", pkFog->GetFogDepth());
    const float fFar = GetINI_Float(pcFile, "FOG", "FAR", pkFog->GetFogFar());
    const float fNear = GetINI_Float(pcFile, "FOG", "NEAR", pkFog->GetFogNear());
    NiColor kCurrent;
    pkFog->GetFogColor(kCurrent);
    const NiColor kColor = ColorOf(pcFile, "FOG", s_apcRGB, kCurrent);
    const float fHeightFar = GetINI_Float(pcFile, "FOG", "HEIGHTFAR", pkFog->GetHeightFogFar());
    const float fHeightNear = GetINI_Float(pcFile, "FOG", "HEIGHTNEAR", pkFog->GetHeightFogNear());
    pkFog->SetFogEnable(bEnable);
    pkFog->SetFogDepth(fDepth);
    pkFog->SetFogFar(fFar);
    pkFog->SetFogNear(fNear);
    pkFog->SetFogColor(kColor);
    pkFog->SetHeightFogFar(fHeightFar);
    pkFog->SetHeightFogNear(fHeightNear);

    // The sky fog defaults to the range fog just read.
    pkFog->SetSkyFogFar(GetINI_Float(pcFile, "SKYFOG", "FAR", fFar));
    pkFog->SetSkyFogNear(GetINI_Float(pcFile, "SKYFOG", "NEAR", fNear));
    pkFog->SetSkyFogColor(ColorOf(pcFile, "SKYFOG", s_apcRGB, kColor));
}

void LoadBackground(const char* pcFile)
{
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer();
    if (!pkScreen)
        return;
    // A reference to the live colour, so the alpha default must be read before SetBackgroundColor
    // changes it.
    const NiColorA& kNow = pkScreen->m_kBackgroundColor;
    const NiColor kColor = ColorOf(pcFile, "BACKGROUND_COLOR", s_apcRGB, NiColor(kNow.r, kNow.g, kNow.b));
    const float fAlpha = ChannelOf(pcFile, "BACKGROUND_COLOR", "A", kNow.a);
    pkScreen->SetBackgroundColor(NiColorA(kColor.r, kColor.g, kColor.b, fAlpha));
}

// The world light is read in full and then written. The five plain numbers pass through as the
// file gives them, while the global ambient colour is read as 0-255 channels and clamped.
void LoadLight(const char* pcFile)
{
    CAppWorldLight* pkLight = CAppWorldLight::GetInstance();
    const float fAmbient = GetINI_Float(pcFile, "LIGHT", "AMBIENT", pkLight->GetAmbient());
    const float fDiffuse = GetINI_Float(pcFile, "LIGHT", "DIFFUSE", pkLight->GetDiffuse());
    const float fDimmer = GetINI_Float(pcFile, "LIGHT", "DIMMER", pkLight->GetDimmer());
    const float fPitch = GetINI_Float(pcFile, "LIGHT", "PITCH", pkLight->GetPitch());
    const float fYaw = GetINI_Float(pcFile, "LIGHT", "YAW", pkLight->GetYaw());
    // The global ambient has key names of its own, since it shares the LIGHT section with the
    // other values.
    const char* const apcAmbientKeys[3] = {"GLOBAL_AMBIENT_R", "GLOBAL_AMBIENT_G", "GLOBAL_AMBIENT_B"};
    const NiColor kGlobal = ColorOf(pcFile, "LIGHT", apcAmbientKeys, pkLight->GetGlobalAmbient());
    pkLight->SetAmbient(fAmbient);
    pkLight->SetDiffuse(fDiffuse);
    pkLight->SetDimmer(fDimmer);
    pkLight->SetPitch(fPitch);
    pkLight->SetYaw(fYaw);
    pkLight->SetGlobalAmbient(kGlobal);
}

float CullingValue(const char* pcFile, const char* pcKey, float fDefault)
{
    return GetINI_Float(pcFile, "CULLING", pcKey, fDefault);
}

// (the key with _2, the key with _1, the key itself) of the view-distance levels.
void ReadLevels(const char* pcFile, const char* pcKey, float fBase, float afOut[3])
{
    afOut[0] = CullingValue(pcFile, (std::string(pcKey) + "_2").c_str(), 0.0f);
    afOut[1] = CullingValue(pcFile, (std::string(pcKey) + "_1").c_str(), 0.0f);
    afOut[2] = fBase;
}
} // namespace

// Applies the map's file in one go and returns true once the file exists, even if it holds none of
// the keys. A null map info or a missing file returns false before any manager is touched.
bool CAppSceneBase::LoadSettings(const CAppMapInfo* pkMapInfo)
{
    if (!pkMapInfo)
        return false;
    // Stored before the file check, so the scene knows its map even when there is no settings file
    // and the result is false.
    m_pkMapInfo = pkMapInfo;
    // Nothing is inserted between folder and name, so the folder must bring its own separator.
    // pcFile points into kPath, which therefore has to stay unchanged until the end of the method.
    const std::string kPath = std::string(pkMapInfo->GetFolder()) + pkMapInfo->GetFileName() + ".ini";
    const char* pcFile = kPath.c_str();
    if (!IsFileExist(pcFile))
        return false;

    LoadCamera(pcFile);
    LoadFog(pcFile);
    LoadBackground(pcFile);
    LoadLight(pcFile);

    CAppSceneHooks& kHooks = CAppSceneHooks::Get();
    // Glow is a user option: it comes from CommonOption.ini in the settings folder, not from the
    // map's file, and is on if the key is missing.
    if (kHooks.HasGlowEffect())
    {
        const char* pcSettings = g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "";
        const std::string kOptions = std::string(pcSettings) + "CommonOption.ini";
        kHooks.SetGlowEffect(GetINI_Bool(kOptions.c_str(), "GRAPHIC", "GLOWEFFECT", true));
    }

    // From here on the defaults are fixed numbers, not current values: a map without
    // GROUND_DISTANCE gets 40000 whatever the map before it used.
    const float fGround = CullingValue(pcFile, "GROUND_DISTANCE", 40000.0f);
    const float fObject = CullingValue(pcFile, "OBJECT_DISTANCE", 40000.0f);
    const float fBuilding = CullingValue(pcFile, "BUILDING_DISTANCE", 40000.0f);
    const float fTree = CullingValue(pcFile, "TREE_DISTANCE", 40000.0f);
    const float fTreeSwitch = CullingValue(pcFile, "TREE_SWITCH_DISTANCE", 5000.0f);
    const float fEffect = CullingValue(pcFile, "EFFECT_DISTANCE", 40000.0f);
    float afObject[3], afBuilding[3], afTree[3], afTreeSwitch[3], afEffect[3];
    // The base distance read above becomes the third level, so the key without a suffix serves
    // both the level table and the group's own distance.
    ReadLevels(pcFile, "OBJECT_DISTANCE", fObject, afObject);
    ReadLevels(pcFile, "BUILDING_DISTANCE", fBuilding, afBuilding);
    ReadLevels(pcFile, "TREE_DISTANCE", fTree, afTree);
    ReadLevels(pcFile, "TREE_SWITCH_DISTANCE", fTreeSwitch, afTreeSwitch);
    ReadLevels(pcFile, "EFFECT_DISTANCE", fEffect, afEffect);
    const float fActor = CullingValue(pcFile, "ACTOR_DISTANCE", 15000.0f);
    const float fGrass = CullingValue(pcFile, "GRASS_DISTANCE", 4000.0f);
    const float fReflect = CullingValue(pcFile, "REFLECT_DISTANCE", 5000.0f);
    const float fRefract = CullingValue(pcFile, "REFRACT_DISTANCE", 5000.0f);
    const float fObjectRefract = CullingValue(pcFile, "OBJECT_REFRACT_DISTANCE", 5000.0f);
    const float fEffectRefract = CullingValue(pcFile, "EFFECT_REFRACT_DISTANCE", 5000.0f);
    const float fHeadInfo = CullingValue(pcFile, "HEADINFO_DISTANCE", 5000.0f);

    // Only these four groups and the tree switch have view-distance levels; ground, actors and
    // grass get a single distance below.
    kHooks.SetViewDistances(GROUP_OBJECT, afObject[0], afObject[1], afObject[2]);
    kHooks.SetViewDistances(GROUP_BUILDING, afBuilding[0], afBuilding[1], afBuilding[2]);
    kHooks.SetViewDistances(GROUP_TREE, afTree[0], afTree[1], afTree[2]);
    kHooks.SetViewDistances(GROUP_EFFECT, afEffect[0], afEffect[1], afEffect[2]);
    kHooks.SetTreeSwitchDistances(afTreeSwitch[0], afTreeSwitch[1], afTreeSwitch[2]);

    // The groups start with the value of the key without a suffix, the same number as the third
    // level handed to the hooks.
    SetCullingDistance(GROUP_GROUND, fGround);
    SetCullingDistance(GROUP_OBJECT, fObject);
    SetCullingDistance(GROUP_BUILDING, fBuilding);
    SetCullingDistance(GROUP_TREE, fTree);
    SetCullingDistance(GROUP_EFFECT, fEffect);
    SetCullingDistance(GROUP_ACTOR, fActor);
    SetCullingDistance(GROUP_GRASS, fGrass);
    SetTreeSwitchDistance(fTreeSwitch);
    // Distances that belong to a pass or a display item, not to a render group. RenderReflection
    // and RenderRefraction fetch theirs with CULL_REFLECT and CULL_REFRACT.
    const std::pair<CullingItem, float> akOthers[] = {{CULL_REFLECT, fReflect},
                                                      {CULL_REFRACT, fRefract},
                                                      {CULL_OBJECT_REFRACT, fObjectRefract},
                                                      {CULL_EFFECT_REFRACT, fEffectRefract},
                                                      {CULL_HEADINFO, fHeadInfo}};
    for (const auto& [eItem, fValue] : akOthers)
    {
        // Items that do not exist are skipped. The distance passes through the integer setter by
        // way of FloatBits; a plain conversion to int would store a different representation from
        // the one FloatBits supplies.
        if (m_apkCulling[eItem])
            m_apkCulling[eItem]->SetIntValue(CAppNumericData::FloatBits(fValue));
    }

    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    // RenderGrass picks its grass material by the manager's IsGrassOn. Either item may be absent
    // and is then left out, without affecting the result.
    if (CAppBoolData* pkGrassOn = pkManager->GetGrassOnItem())
        pkGrassOn->SetBoolValue(GetINI_Bool(pcFile, "GRASS", "ENABLE", true));
    // The three keys are read as plain floats, unlike the colour channels above: they are neither
    // divided by 255 nor clamped, so values above 1 are passed on.
    if (CAppPoint3Data* pkScaleBias = pkManager->GetGrassLightScaleBiasItem())
        pkScaleBias->SetPoint3Value(GetINI_Float(pcFile, "GRASS", "R", 0.84f),
                                    GetINI_Float(pcFile, "GRASS", "G", 0.94f),
                                    GetINI_Float(pcFile, "GRASS", "B", 0.5f));
    return true;
}
