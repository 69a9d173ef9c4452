/*
 * Keeps the world's sun and ambient light under one rotating node and drives them from eight data
 * items that can also be edited in a developer panel. Setters write an item and leave the lights
 * alone; OnNotify reads the items back and rebuilds the light colours, the node's rotation and the
 * global shader constants. The global ambient colour has a second source: loading a map's record
 * stores a target and an interval, and repeated calls to UpdateGlobalAmbient move the colour
 * toward it. Nodes are lit by these lights after ApplyToNode has attached them.
 */
#include "CAppWorldLight.h"

#include "AppDataItemUtil.h"
#include "AppMathUtil.h"
#include "CAppDataTableManager.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "NiAmbientLight.h"
#include "NiDirectionalLight.h"
#include "NiInternedString.h"
#include "NiNode.h"
#include "NiShaderRegistry.h"

#include <mmsystem.h>

#include <algorithm>

namespace
{
constexpr float PI = 3.14159265358979f;

constexpr const char* AMBIENT = "DID_LIGHTAMBIENTCOLOR";
constexpr const char* DIFFUSE = "DID_LIGHTDIFFUSECOLOR";
constexpr const char* DIMMER = "DID_MAINLIGHTDIMMER";
constexpr const char* SOFT_SKIN = "DID_LIGHTSOFTSKIN";
constexpr const char* HAIR_SKIN = "DID_LIGHTHAIRSKIN";
constexpr const char* PITCH = "DID_LIGHTPITCH";
constexpr const char* YAW = "DID_LIGHTYAW";
constexpr const char* GLOBAL_AMBIENT = "DID_GLOBALAMBIENT";

// uiCount is the number of floats, not bytes.
void SetConstant(const char* pcName, const float* pfData, uint32_t uiCount)
{
    NiShaderRegistry::SetGlobalShaderConstant(NiInternedString(pcName), uiCount * sizeof(float), pfData);
}

// A colour-table channel as a 0-255 target (the table keeps floats).
uint32_t Channel(float fValue)
{
    // The sign test comes before the cast because converting a negative float to unsigned is
    // undefined. 300 becomes 255, 127.9 becomes 127 and -5 becomes 0.
    return fValue > 0.0f ? static_cast<uint32_t>(std::min(fValue, 255.0f)) : 0u;
}
} // namespace

CAppWorldLight::CAppWorldLight()
{
    ms_pkInstance = this;

    m_spLightNode = new NiNode;
    m_spLightNode->SetName("DefaultLightNode");
    // A starting value only: OnNotify at the end of the constructor replaces it with the yaw and
    // pitch rotation.
    NiMatrix3x3 kDown;
    kDown.MakeXRotation(-PI * 0.5f);
    m_spLightNode->SetRotate(kDown);

    m_spMainLight = new NiDirectionalLight;
    m_spMainLight->SetName("DefaultMainLight");
    m_spMainLight->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spMainLight->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    // The sun's own tilt inside the light node, which OnNotify leaves alone; the world direction
    // combines it with the node's rotation. The columns are unit vectors at right angles and must
    // stay so for this to be a pure rotation.
    NiMatrix3x3 kSun;
    kSun.SetColumns(NiVector3(0.44663f, 0.496292f, -0.744438f), NiVector3(0.0f, -0.83205f, -0.5547f),
                    NiVector3(-0.894703f, 0.247764f, -0.371646f));
    m_spMainLight->SetRotate(kSun);

    m_spAmbientLight = new NiAmbientLight;
    m_spAmbientLight->SetName("DefaultAmbientLight");
    m_spAmbientLight->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    m_spAmbientLight->SetAmbientColor(NiColor(0.75f, 0.75f, 0.75f));
    m_spAmbientLight->SetDimmer(1.0f);

    m_spLightNode->AddChildNode(m_spMainLight);
    m_spLightNode->AddChildNode(m_spAmbientLight);
    m_spLightNode->Update(0.0f);

    using namespace AppDataItemUtil;
    // The defaults here are repeated as fallbacks in the getters and in OnNotify, so change both
    // together.
    m_pkAmbient = MakeFloat(AMBIENT, 0.75f, 0.0f, 1.0f, 0.01f);
    m_pkDiffuse = MakeFloat(DIFFUSE, 1.0f, 0.0f, 1.0f, 0.01f);
    m_pkDimmer = MakeFloat(DIMMER, 1.0f, 0.0f, 10.0f, 0.05f);
    m_pkSoftSkin = MakeFloat(SOFT_SKIN, 1.0f, 0.0f, 10.0f, 0.01f);
    m_pkHairSkin = MakeFloat(HAIR_SKIN, 0.8f, 0.0f, 1.0f, 0.01f);
    m_pkPitch = MakeFloat(PITCH, 0.0f, -PI, PI, 0.1f);
    m_pkYaw = MakeFloat(YAW, 0.0f, -PI, PI, 0.1f);
    m_pkGlobalAmbient = MakeColor(GLOBAL_AMBIENT, 1.0f, 1.0f, 1.0f);

    // Items and labels are paired by position, and the loop below relies on there being eight of
    // each.
    CAppDataItem* const apkItems[] = {m_pkAmbient,  m_pkDiffuse, m_pkDimmer, m_pkSoftSkin,
                                      m_pkHairSkin, m_pkPitch,   m_pkYaw,    m_pkGlobalAmbient};
    const char* const apcLabels[] = {"Ambient Color", "Diffuse Color", "Dimmer",    "Soft Skin",
                                     "Hair Skin",     "Height",        "Direction", "Global Ambient : Day and Night"};
    for (CAppDataItem* pkItem : apkItems)
    {
        if (pkItem)
            pkItem->AddObserver(&m_kObserver);
    }
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (!pkDev->FindGroup("Light"))
            pkDev->AddGroup("Light");
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Light"))
        {
            // The group may be left from an earlier instance; emptying it avoids duplicate
            // entries.
            pkGroup->ClearItems();
            for (int i = 0; i < 8; i++)
            {
                if (apkItems[i])
                    pkGroup->AddItem(apkItems[i], apcLabels[i]);
            }
        }
    }
    // The observer was attached after the defaults were set, so this first call is what brings
    // them to the lights and shaders.
    OnNotify();
}

CAppWorldLight::~CAppWorldLight()
{
    // The panel drops its item pointers before the items are removed. The lights are released
    // last, since OnNotify uses them without a null check.
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Light"))
            pkGroup->ClearItems();
    }
    const char* const apcNames[] = {AMBIENT, DIFFUSE, DIMMER, SOFT_SKIN, HAIR_SKIN, PITCH, YAW, GLOBAL_AMBIENT};
    const CAppDataItem* const apkItems[] = {m_pkAmbient,  m_pkDiffuse, m_pkDimmer, m_pkSoftSkin,
                                            m_pkHairSkin, m_pkPitch,   m_pkYaw,    m_pkGlobalAmbient};
    AppDataItemUtil::RemoveItems(apcNames, apkItems, 8);
    m_spMainLight->DetachAllAffectedNodes();
    m_spAmbientLight->DetachAllAffectedNodes();
    m_spLightNode = nullptr;
    m_spSpare = nullptr;
    m_spMainLight = nullptr;
    m_spAmbientLight = nullptr;
}

CAppWorldLight* CAppWorldLight::GetInstance()
{
    // The result of new is not stored here because the constructor registers itself in
    // ms_pkInstance.
    if (!ms_pkInstance)
        new CAppWorldLight;
    return ms_pkInstance;
}

void CAppWorldLight::ApplyToNode(NiAVObject* pkObject)
{
    NiNode* pkNode = NiCastTo<NiNode>(pkObject);
    if (!pkNode)
        return;
    // Attaching alone is not enough: the effect state has to be rebuilt so that the geometry below
    // the node picks up the two lights. Objects that are not nodes are ignored.
    m_spMainLight->AttachAffectedNode(pkNode);
    m_spAmbientLight->AttachAffectedNode(pkNode);
    pkNode->Update(0.0f);
    pkNode->RebuildEffectState();
    pkNode->RebuildPropertyState();
}

float CAppWorldLight::GetAmbient() const
{
    return AppDataItemUtil::FloatOf(m_pkAmbient, 0.75f);
}

void CAppWorldLight::SetAmbient(float fValue)
{
    AppDataItemUtil::SetFloat(m_pkAmbient, fValue);
}

float CAppWorldLight::GetDiffuse() const
{
    return AppDataItemUtil::FloatOf(m_pkDiffuse, 1.0f);
}

void CAppWorldLight::SetDiffuse(float fValue)
{
    AppDataItemUtil::SetFloat(m_pkDiffuse, fValue);
}

float CAppWorldLight::GetDimmer() const
{
    return AppDataItemUtil::FloatOf(m_pkDimmer, 1.0f);
}

void CAppWorldLight::SetDimmer(float fValue)
{
    AppDataItemUtil::SetFloat(m_pkDimmer, fValue);
}

float CAppWorldLight::GetPitch() const
{
    return AppDataItemUtil::FloatOf(m_pkPitch, 0.0f);
}

void CAppWorldLight::SetPitch(float fValue)
{
    AppDataItemUtil::SetFloat(m_pkPitch, fValue);
}

float CAppWorldLight::GetYaw() const
{
    return AppDataItemUtil::FloatOf(m_pkYaw, 0.0f);
}

void CAppWorldLight::SetYaw(float fValue)
{
    AppDataItemUtil::SetFloat(m_pkYaw, fValue);
}

NiColor CAppWorldLight::GetGlobalAmbient() const
{
    return m_pkGlobalAmbient ? m_pkGlobalAmbient->m_kValue : NiColor(1.0f, 1.0f, 1.0f);
}

void CAppWorldLight::SetGlobalAmbient(const NiColor& kColor)
{
    if (m_pkGlobalAmbient)
        m_pkGlobalAmbient->SetPoint3Value(kColor.r, kColor.g, kColor.b);
}

void CAppWorldLight::OnNotify()
{
    const float fDiffuse = GetDiffuse();
    const float fAmbient = GetAmbient();
    // One number feeds all three channels, so both lights stay grey; colour comes in through the
    // global ambient item.
    m_spMainLight->SetDiffuseColor(NiColor(fDiffuse, fDiffuse, fDiffuse));
    m_spMainLight->SetDimmer(GetDimmer());
    m_spAmbientLight->SetAmbientColor(NiColor(fAmbient, fAmbient, fAmbient));
    // The revision is raised after the changes so that the renderer notices the lights differ from
    // what it last used.
    m_spMainLight->IncRevisionID();
    m_spAmbientLight->IncRevisionID();

    NiMatrix3x3 kRotate;
    MakeYawPitchRotation(kRotate, WrapAngleOnce(GetYaw()), GetPitch());
    m_spLightNode->SetRotate(kRotate);
    // Carries the new rotation into the world transforms, which GetMainLightDirection reads.
    m_spLightNode->Update(CAppFrameTimer::GetGlobal().GetFrameTime());

    const NiColor kGlobal = GetGlobalAmbient();
    // A global colour of (0.2, 0.6, 1.0) is sent unchanged here and as (0.5, 0.6, 1.0) for
    // characters, as the floor works per channel.
    const float afGlobal[4] = {kGlobal.r, kGlobal.g, kGlobal.b, 1.0f};
    // Characters are never lit by less than half.
    const float afCharacter[4] = {std::max(kGlobal.r, 0.5f), std::max(kGlobal.g, 0.5f), std::max(kGlobal.b, 0.5f),
                                  1.0f};
    const float fSoftSkin = AppDataItemUtil::FloatOf(m_pkSoftSkin, 1.0f);
    const float fHairSkin = AppDataItemUtil::FloatOf(m_pkHairSkin, 0.8f);
    SetConstant("g_GlobalAmbient", afGlobal, 4);
    SetConstant("g_CharGlobalAmbient", afCharacter, 4);
    SetConstant("g_fSoftSkin", &fSoftSkin, 1);
    SetConstant("g_fHairSkin", &fHairSkin, 1);
}

void CAppWorldLight::LoadMapGlobalAmbient(const char* pcMapCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppMapColorRecord* pkRecord = pkTables && pcMapCode ? pkTables->FindMapColorRecord(pcMapCode) : nullptr;
    if (!pkRecord)
    {
        // Without a record the colour stays where it is and UpdateGlobalAmbient stops moving it.
        m_bLoaded = false;
        return;
    }
    for (int i = 0; i < 3; i++)
        m_auiTarget[i] = Channel(pkRecord->m_afAmbientColor[i]);
    // Milliseconds between steps. 0 allows a step on every call, while a negative speed turns into
    // a huge unsigned interval that practically stops them.
    m_uiInterval = static_cast<uint32_t>(pkRecord->m_iSeaChangeSpeed);
    m_bLoaded = true;
}

void CAppWorldLight::UpdateGlobalAmbient()
{
    if (!m_bLoaded || !m_pkGlobalAmbient)
        return;
    const uint32_t uiNow = timeGetTime();
    // Unsigned subtraction stays correct when the millisecond clock wraps: from 4294967290 to 10
    // gives 16.
    if (uiNow - m_uiLastStep < m_uiInterval)
        return;
    // Set to the current time rather than advanced by the interval, so a long stall is followed by
    // a single step and not a burst.
    m_uiLastStep = uiNow;
    m_pkGlobalAmbient->StepToward(float(m_auiTarget[0]), float(m_auiTarget[1]), float(m_auiTarget[2]));
}

bool CAppWorldLight::GetMainLightDirection(NiVector3& kDirection) const
{
    if (!m_spMainLight)
        return false;
    kDirection = m_spMainLight->GetWorldDirection();
    return true;
}
