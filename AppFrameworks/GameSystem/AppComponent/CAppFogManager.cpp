/*
 * Keeps the fog settings as observable data items and carries their values into fog properties on
 * scene nodes and into two global shader constants. Setters, the developer panel, the timed area
 * transition and the short fade all write to the items, and OnNotify copies the items' current
 * values outward. ApplyToScene creates the properties that OnNotify later updates, so before it
 * has run just the shader constants receive values. Update and UpdateFade both move the same far,
 * near and colour items, each behind its own active flag.
 */
#include "CAppFogManager.h"

#include "AppDataItemUtil.h"
#include "AppIniUtil.h"
#include "AppMathUtil.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "NiAVObject.h"
#include "NiInternedString.h"
#include "NiNode.h"
#include "NiRangeFogProperty.h"
#include "NiShaderRegistry.h"

#include <mmsystem.h>

#include <cassert>
#include <cmath>
#include <cstring>

namespace
{
// The constructor makes the items under these names and the destructor removes them by the same
// names, so both sides must keep using the shared constants.
constexpr const char* DEPTH = "DID_FOGDEPTH";
constexpr const char* FAR = "DID_FOGFAR";
constexpr const char* NEAR = "DID_FOGNEAR";
constexpr const char* COLOR = "DID_FOGCOLOR";
constexpr const char* SKY_FAR = "DID_SKYFOGFAR";
constexpr const char* SKY_NEAR = "DID_SKYFOGNEAR";
constexpr const char* SKY_COLOR = "DID_SKYFOGCOLOR";
constexpr const char* ENABLE = "DID_FOGENABLE";
constexpr const char* HEIGHT_FAR = "DID_HEIGHTFOGFAR";
constexpr const char* HEIGHT_NEAR = "DID_HEIGHTFOGNEAR";

// The depth a fog property takes: 0 for a negative value or one that is no number.
float PropertyDepth(const CAppFloatData* pkDepth)
{
    const float fDepth = AppDataItemUtil::FloatOf(pkDepth, 0.9f);
    return fDepth >= 0.0f ? fDepth : 0.0f;
}

// (F / (F - N), 1 / (F - N)); equal or crossed distances use a difference of 1 instead of dividing by 0.
void FogPair(float fFar, float fNear, float* pfOut)
{
    // The pair lets a distance d be turned into a factor with one multiply: out[0] - d * out[1] is
    // 1 at the near distance and 0 at the far one. For far 8000 and near 1000 the range is 7000,
    // giving about 1.1429 and 0.000143.
    float fRange = fFar - fNear;
    // Written as a negated comparison so that a difference that is no number also ends up as 1; a
    // positive difference below 1 is raised too.
    if (!(fRange >= 1.0f))
        fRange = 1.0f;
    pfOut[0] = fFar / fRange;
    pfOut[1] = 1.0f / fRange;
}

// Removes the node's fog property, if any, and rebuilds its property state.
void RemoveFog(NiAVObject* pkNode)
{
    if (pkNode->FindProperty(NiProperty::FOG))
    {
        pkNode->RemoveRenderPropertyOfType(NiProperty::FOG);
        pkNode->RebuildPropertyState();
    }
}

void AttachFog(NiAVObject* pkNode, NiFogProperty* pkFog)
{
    pkNode->AddRenderProperty(pkFog);
    pkNode->RebuildPropertyState();
}

// The caller must take ownership of the returned object; ApplyToScene puts it straight into a
// smart pointer member.
NiRangeFogProperty* MakeRangeFog(const NiColor& kColor, float fDepth, float fFar, float fNear)
{
    auto* pkFog = new NiRangeFogProperty;
    pkFog->SetFogColor(kColor);
    pkFog->SetDepth(fDepth);
    pkFog->SetFar(fFar);
    pkFog->SetNear(fNear);
    // Clears just the function bits, leaving function value 0 and the other flags as the
    // constructor set them.
    pkFog->SetFlags(pkFog->GetFlags() & ~NiFogProperty::FOG_FUNC_MASK);
    return pkFog;
}

// One transition step of a distance: compared as integers, moved by the item's range step toward the target
// (never past it, so a target between two steps is reached instead of circled).
void StepDistance(CAppFloatData* pkItem, float fTarget)
{
    if (!pkItem)
        return;
    const float fNow = pkItem->GetFloat();
    // Fractions are ignored here, so 1000.2 counts as having reached 1000.9 and the item is left
    // untouched, without another notification.
    if (static_cast<int32_t>(fNow) == static_cast<int32_t>(fTarget))
        return;
    uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    pkItem->GetRange(uiMin, uiMax, uiStep);
    // The range comes back as integers that carry float bit patterns, so the step is copied bit by
    // bit. A numeric cast would turn a step of 100.0 into 1120403456.
    float fStep = 0.0f;
    std::memcpy(&fStep, &uiStep, sizeof(fStep));
    float fNext = fNow < fTarget ? fNow + fStep : fNow - fStep;
    // With a step of 100, going from 950 to a target of 1000 gives 1050, which is cut back to
    // 1000; the downward direction works the same way.
    if ((fNow < fTarget && fNext > fTarget) || (fNow > fTarget && fNext < fTarget))
        fNext = fTarget;
    AppDataItemUtil::SetFloat(pkItem, fNext);
}

void SetColor(CAppColorData* pkItem, const NiColor& kColor)
{
    if (pkItem)
        pkItem->SetPoint3Value(kColor.r, kColor.g, kColor.b);
}

NiColor ColorOf(const CAppColorData* pkItem)
{
    return pkItem ? pkItem->m_kValue : NiColor(0.0f, 0.0f, 0.0f);
}
} // namespace

CAppFogManager::CAppFogManager()
{
    // Set first, because GetInstance relies on the constructor to register the object and discards
    // the result of new.
    ms_pkInstance = this;
    using namespace AppDataItemUtil;
    m_pkDepth = MakeFloat(DEPTH, 0.9f, 0.0f, 1.0f, 0.01f);
    m_pkFar = MakeFloat(FAR, 90000.0f, 1000.0f, 160000.0f, 100.0f);
    m_pkNear = MakeFloat(NEAR, 1.0f, 0.0f, 90000.0f, 100.0f);
    m_pkSkyFar = MakeFloat(SKY_FAR, 90000.0f, 1000.0f, 160000.0f, 100.0f);
    m_pkSkyNear = MakeFloat(SKY_NEAR, 1.0f, 0.0f, 90000.0f, 100.0f);
    m_pkHeightFar = MakeFloat(HEIGHT_FAR, 8000.0f, 1000.0f, 20000.0f, 2.0f);
    m_pkHeightNear = MakeFloat(HEIGHT_NEAR, 1000.0f, 0.0f, 10000.0f, 2.0f);
    // Both fog colours start as the screen's background colour, or black when there are no screen
    // settings.
    NiColor kBackground(0.0f, 0.0f, 0.0f);
    if (const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstancePointer())
        kBackground =
            NiColor(pkScreen->m_kBackgroundColor.r, pkScreen->m_kBackgroundColor.g, pkScreen->m_kBackgroundColor.b);
    m_pkColor = MakeColor(COLOR, kBackground.r, kBackground.g, kBackground.b);
    m_pkSkyColor = MakeColor(SKY_COLOR, kBackground.r, kBackground.g, kBackground.b);
    m_pkEnable = MakeBool(ENABLE, true);

    // The order matters: the panel labels further down are matched to these entries by position.
    CAppDataItem* const apkObserved[] = {m_pkEnable, m_pkDepth,   m_pkFar,      m_pkNear,      m_pkColor,
                                         m_pkSkyFar, m_pkSkyNear, m_pkSkyColor, m_pkHeightFar, m_pkHeightNear};
    // The observer is added after the items have their start values, so setting those does not
    // call it.
    for (CAppDataItem* pkItem : apkObserved)
    {
        if (pkItem)
            pkItem->AddObserver(&m_kObserver);
    }

    const char* pcDevFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : nullptr;
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    // The panel lines are optional: they need the panel, a settings file path and FOG_INFO
    // switched on in that file, and default to off.
    if (pkDev && pcDevFile && GetINI_Bool(pcDevFile, "DevData", "FOG_INFO", false))
    {
        // An existing group is reused, since AddGroup refuses a second one of the same name.
        if (!pkDev->FindGroup("Fog"))
            pkDev->AddGroup("Fog");
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Fog"))
        {
            const char* const apcLabels[] = {"Fog On/Off",    "Depth",         "FAR",     "NEAR",
                                             "Fog Color",     "SKYFAR",        "SKYNEAR", "SKY Fog Color",
                                             "HeightFog FAR", "HeightFog NEAR"};
            for (int i = 0; i < 10; i++)
            {
                if (apkObserved[i])
                    pkGroup->AddItem(apkObserved[i], apcLabels[i]);
            }
        }
    }
}

CAppFogManager::~CAppFogManager()
{
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        // Panel lines point to items they do not own, so the group is emptied before the items are
        // removed below. The group itself stays and can be found again by a later fog manager.
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Fog"))
            pkGroup->ClearItems();
    }
    // Names and items are paired by position, in an order that differs from the constructor's
    // list; a change to one array needs the same change in the other, and in the count of 10.
    const char* const apcNames[] = {DEPTH,    FAR,       NEAR,   COLOR,      SKY_FAR,
                                    SKY_NEAR, SKY_COLOR, ENABLE, HEIGHT_FAR, HEIGHT_NEAR};
    const CAppDataItem* const apkItems[] = {m_pkDepth,   m_pkFar,      m_pkNear,   m_pkColor,     m_pkSkyFar,
                                            m_pkSkyNear, m_pkSkyColor, m_pkEnable, m_pkHeightFar, m_pkHeightNear};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 10);
    m_spRangeFog = nullptr;
    m_spSkyFog = nullptr;
}

CAppFogManager* CAppFogManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppFogManager();
    return ms_pkInstance;
}

void CAppFogManager::SetFogEnable(bool bOn)
{
    if (m_pkEnable)
        m_pkEnable->SetBoolValue(bOn);
}

bool CAppFogManager::GetFogEnable() const
{
    // Without the item, fog counts as on, the same as the item's start value.
    return m_pkEnable ? m_pkEnable->GetValue() : true;
}

void CAppFogManager::SetFogDepth(float fDepth)
{
    // A depth is accepted only once ApplyToScene has made the range fog; an earlier call is
    // dropped.
    if (m_spRangeFog)
        AppDataItemUtil::SetFloat(m_pkDepth, fDepth);
}

float CAppFogManager::GetFogDepth() const
{
    return AppDataItemUtil::FloatOf(m_pkDepth, 0.9f);
}

void CAppFogManager::SetFogFar(float fFar)
{
    AppDataItemUtil::SetFloat(m_pkFar, fFar);
    // Remembered as the value UpdateFade returns to and derives its step from. The fade writes the
    // item directly, so its reduced distances do not end up here.
    m_fRestoreFar = fFar;
}

float CAppFogManager::GetFogFar() const
{
    return AppDataItemUtil::FloatOf(m_pkFar, 90000.0f);
}

void CAppFogManager::SetFogNear(float fNear)
{
    AppDataItemUtil::SetFloat(m_pkNear, fNear);
    m_fRestoreNear = fNear;
}

float CAppFogManager::GetFogNear() const
{
    return AppDataItemUtil::FloatOf(m_pkNear, 1.0f);
}

void CAppFogManager::SetFogColor(const NiColor& kColor)
{
    SetColor(m_pkColor, kColor);
}

void CAppFogManager::GetFogColor(NiColor& kColor) const
{
    kColor = ColorOf(m_pkColor);
}

void CAppFogManager::SetSkyFogFar(float fFar)
{
    AppDataItemUtil::SetFloat(m_pkSkyFar, fFar);
}

float CAppFogManager::GetSkyFogFar() const
{
    return AppDataItemUtil::FloatOf(m_pkSkyFar, 0.0f);
}

void CAppFogManager::SetSkyFogNear(float fNear)
{
    AppDataItemUtil::SetFloat(m_pkSkyNear, fNear);
}

float CAppFogManager::GetSkyFogNear() const
{
    return AppDataItemUtil::FloatOf(m_pkSkyNear, 0.0f);
}

void CAppFogManager::SetSkyFogColor(const NiColor& kColor)
{
    SetColor(m_pkSkyColor, kColor);
}

void CAppFogManager::GetSkyFogColor(NiColor& kColor) const
{
    kColor = ColorOf(m_pkSkyColor);
}

void CAppFogManager::SetHeightFogFar(float fFar)
{
    AppDataItemUtil::SetFloat(m_pkHeightFar, fFar);
}

float CAppFogManager::GetHeightFogFar() const
{
    return AppDataItemUtil::FloatOf(m_pkHeightFar, 0.0f);
}

void CAppFogManager::SetHeightFogNear(float fNear)
{
    AppDataItemUtil::SetFloat(m_pkHeightNear, fNear);
}

float CAppFogManager::GetHeightFogNear() const
{
    return AppDataItemUtil::FloatOf(m_pkHeightNear, 0.0f);
}

// Call it again for a new scene: old fog properties are taken off the nodes given and new ones
// built from the current item values. The root and both extra nodes share one range fog, so a
// single update in OnNotify reaches all three, while the sky has its own colour and distances but
// the same depth.
void CAppFogManager::ApplyToScene(NiNode* pkSceneRoot, NiAVObject* pkSky, NiAVObject* pkExtra1, NiAVObject* pkExtra2,
                                  bool bSkyFog)
{
    assert(pkSceneRoot && "pkSceneRoot");
    if (!pkSceneRoot)
        return;
    RemoveFog(pkSceneRoot);
    // The fog-on bit stays off until the next notification switches it by the enable item.
    m_spRangeFog = MakeRangeFog(ColorOf(m_pkColor), PropertyDepth(m_pkDepth), GetFogFar(), GetFogNear());
    AttachFog(pkSceneRoot, m_spRangeFog);
    for (NiAVObject* pkExtra : {pkExtra1, pkExtra2})
    {
        if (!pkExtra)
            continue;
        RemoveFog(pkExtra);
        AttachFog(pkExtra, m_spRangeFog);
    }
    if (!pkSky)
        return;
    RemoveFog(pkSky);
    // Either the node's own "fog_true" property or the caller's flag is enough to fog the sky.
    if (HasUserProperty(pkSky, "fog_true") || bSkyFog)
    {
        m_spSkyFog = MakeRangeFog(ColorOf(m_pkSkyColor), PropertyDepth(m_pkDepth), GetSkyFogFar(), GetSkyFogNear());
        AttachFog(pkSky, m_spSkyFog);
    }
    else
    {
        // The sky is not fogged; the sky fog member keeps what it had.
        NiRefPtr<NiFogProperty> spOff = new NiFogProperty;
        // Gamebryo nodes inherit properties from their parents, so a sky below the fogged root
        // needs its own switched-off fog; merely having none would let the root's fog through.
        spOff->SetFog(false);
        AttachFog(pkSky, spOff);
    }
}

// Copies everything again whichever item changed, so it needs no knowledge of the source and may
// be run at any time.
void CAppFogManager::OnNotify()
{
    const bool bOn = GetFogEnable();
    const float fDepth = PropertyDepth(m_pkDepth);
    if (m_spRangeFog)
    {
        m_spRangeFog->SetFog(bOn);
        m_spRangeFog->SetDepth(fDepth);
        m_spRangeFog->SetFar(GetFogFar());
        m_spRangeFog->SetNear(GetFogNear());
        m_spRangeFog->SetFogColor(ColorOf(m_pkColor));
    }
    if (m_spSkyFog)
    {
        m_spSkyFog->SetFog(bOn);
        m_spSkyFog->SetDepth(fDepth);
        m_spSkyFog->SetFar(GetSkyFogFar());
        m_spSkyFog->SetNear(GetSkyFogNear());
        m_spSkyFog->SetFogColor(ColorOf(m_pkSkyColor));
    }
    // With fog off these pairs stay in place: 1 - d * 0 is 1 at any distance, the same factor a
    // point at the near distance gets.
    float afRange[2] = {1.0f, 0.0f};
    float afHeight[2] = {1.0f, 0.0f};
    if (bOn)
    {
        FogPair(GetFogFar(), GetFogNear(), afRange);
        FogPair(GetHeightFogFar(), GetHeightFogNear(), afHeight);
    }
    // The size is given in bytes, 8 for the two floats.
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_vRangeFog"), sizeof(afRange), afRange);
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString("g_vHeightFog"), sizeof(afHeight), afHeight);
}

void CAppFogManager::Update(float, float)
{
    if (!m_bTransition)
        return;
    const uint32_t uiNow = timeGetTime();
    // Unsigned subtraction keeps the elapsed time right when the millisecond clock wraps: from
    // 0xFFFFFFF0 to 0x10 it gives 32.
    if (uiNow - m_uiLastStep < m_uiInterval)
        return;
    // Counted from now, so a long pause yields one step and no catching up.
    m_uiLastStep = uiNow;
    if (m_pkColor)
        m_pkColor->StepToward(m_afTargetColor[0], m_afTargetColor[1], m_afTargetColor[2]);
    // Reaching the targets does not end the transition. StepDistance leaves arrived distances
    // alone, but one changed by other code meanwhile is walked back to its target.
    StepDistance(m_pkFar, m_fTargetFar);
    StepDistance(m_pkNear, m_fTargetNear);
    if (m_pkSkyColor)
        m_pkSkyColor->StepToward(m_afTargetSkyColor[0], m_afTargetSkyColor[1], m_afTargetSkyColor[2]);
    StepDistance(m_pkSkyFar, m_fTargetSkyFar);
    StepDistance(m_pkSkyNear, m_fTargetSkyNear);
    StepDistance(m_pkHeightFar, m_fTargetHeightFar);
    StepDistance(m_pkHeightNear, m_fTargetHeightNear);
}

void CAppFogManager::StartTransition(const char* pcAreaCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppMapColorRecord* pkRecord = pkTables && pcAreaCode ? pkTables->FindMapColorRecord(pcAreaCode) : nullptr;
    if (!pkRecord)
    {
        // An unknown area stops a running transition where it stands; the items keep their
        // half-way values.
        m_bTransition = false;
        return;
    }
    // The targets are copied, so later steps do not need the record.
    for (int i = 0; i < 3; i++)
    {
        m_afTargetColor[i] = pkRecord->m_afFogColor[i];
        m_afTargetSkyColor[i] = pkRecord->m_afSkyFogColor[i];
    }
    m_fTargetFar = pkRecord->m_fFogFar;
    m_fTargetNear = pkRecord->m_fFogNear;
    m_fTargetSkyFar = pkRecord->m_fSkyFogFar;
    m_fTargetSkyNear = pkRecord->m_fSkyFogNear;
    m_fTargetHeightFar = pkRecord->m_fHeightFogFar;
    m_fTargetHeightNear = pkRecord->m_fHeightFogNear;
    // Milliseconds between steps; 0 allows a step on each Update. The time of the last step is not
    // reset, so the first step may come at the next Update.
    m_uiInterval = static_cast<uint32_t>(pkRecord->m_iFogChangeSpeed);
    m_bTransition = true;
}

void CAppFogManager::StartFade(bool bActive, float fMinFar, float fMinNear, bool bBrighten, float fDuration)
{
    // Passing false stops a running fade without restoring anything, because UpdateFade then
    // returns before its restore branch.
    m_bFadeActive = bActive;
    m_fMinFar = fMinFar;
    m_fMinNear = fMinNear;
    m_bBrighten = bBrighten;
    m_fFadeDuration = fDuration;
    // The start is taken from the global frame timer, so UpdateFade must be given accumulated time
    // from that same clock.
    m_fFadeStart = CAppFrameTimer::GetGlobal().GetAccumTime();
    if (m_pkExtraA)
        m_fSavedA = m_pkExtraA->GetFloat();
    if (m_pkExtraB)
        m_fSavedB = m_pkExtraB->GetFloat();
}

void CAppFogManager::UpdateFade(float fAccumTime, float)
{
    if (!m_bFadeActive)
        return;
    // Once the duration has passed, the remembered values are put back in one go, not faded in,
    // and the fade switches itself off.
    if (fAccumTime - m_fFadeStart > m_fFadeDuration)
    {
        AppDataItemUtil::SetFloat(m_pkFar, m_fRestoreFar);
        AppDataItemUtil::SetFloat(m_pkNear, m_fRestoreNear);
        SetColor(m_pkColor, m_kRestoreColor);
        if (m_pkExtraA && m_fSavedA != 0.0f)
            AppDataItemUtil::SetFloat(m_pkExtraA, m_fSavedA);
        if (m_pkExtraB)
            AppDataItemUtil::SetFloat(m_pkExtraB, m_fSavedB);
        m_bFadeActive = false;
        return;
    }
    // The step is 5% of the remembered distance, not of the current one, so the decrease is
    // linear: from 90000 each call takes 4500. It is applied per call, so a higher call rate
    // reaches the minimum sooner.
    float fFar = GetFogFar() - m_fRestoreFar * 0.05f;
    if (fFar < m_fMinFar)
        fFar = m_fMinFar;
    float fNear = GetFogNear() - m_fRestoreNear * 0.05f;
    if (fNear < m_fMinNear)
        fNear = m_fMinNear;
    NiColor kColor = ColorOf(m_pkColor);
    // Colour changes by 3% of its current value: 0.5 brightens to 0.515, then to about 0.530, or
    // darkens to 0.485. A channel at 0 stays 0 even when brightening.
    for (float* pfChannel : {&kColor.r, &kColor.g, &kColor.b})
    {
        if (m_bBrighten)
            *pfChannel = std::fmin(*pfChannel + *pfChannel * 0.03f, 1.0f);
        else
            *pfChannel = std::fmax(*pfChannel - *pfChannel * 0.03f, 0.0f);
    }
    // Written to the items directly, because SetFogFar and SetFogNear would replace the remembered
    // values with the faded ones.
    AppDataItemUtil::SetFloat(m_pkFar, fFar);
    AppDataItemUtil::SetFloat(m_pkNear, fNear);
    SetColor(m_pkColor, kColor);
    // An item saved as 0 is left out both here and in the restore above, so it keeps its value
    // through the fade.
    if (m_pkExtraA && m_fSavedA != 0.0f)
        AppDataItemUtil::SetFloat(m_pkExtraA, 100.0f);
    if (m_pkExtraB)
        AppDataItemUtil::SetFloat(m_pkExtraB, 100.0f);
}
