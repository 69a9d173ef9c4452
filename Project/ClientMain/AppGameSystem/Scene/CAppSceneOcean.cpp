/*
 * Runs the sea scene: its day-night light, its ports and arrows, and its own drawing order and
 * refraction pass. ApplyDayTime binds the day-night controllers on the first successful call and
 * afterwards restarts them only while a start time is pending. BuildPortGroups fills the port
 * table that UpdateNearPort searches whenever the avatar position item notifies its observer. The
 * day-time base and ship gun names are file-level statics, shared by all ocean scenes.
 */
#include "CAppSceneOcean.h"

#include "AppIniUtil.h"
#include "AppMathUtil.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppFrameTimer.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneCuller.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppWaterManager.h"
#include "CAppWaterSurface.h"
#include "CAppWorldLight.h"
#include "NiAVObject.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiTimeController.h"

#include <cstring>

namespace
{
// The position in this list is the index GetShipGunName takes: four keys for each suffix in the
// order S, M, B, G, so index 6 is "DAMAGE_EFFECT_M".
constexpr const char* SHIP_GUN_KEYS[CAppSceneOcean::SHIP_GUN_NAME_COUNT] = {
    "FIRE_EFFECT_S",   "FIRE_SOUND_S",   "DAMAGE_EFFECT_S", "DAMAGE_SOUND_S", "FIRE_EFFECT_M",   "FIRE_SOUND_M",
    "DAMAGE_EFFECT_M", "DAMAGE_SOUND_M", "FIRE_EFFECT_B",   "FIRE_SOUND_B",   "DAMAGE_EFFECT_B", "DAMAGE_SOUND_B",
    "FIRE_EFFECT_G",   "FIRE_SOUND_G",   "DAMAGE_EFFECT_G", "DAMAGE_SOUND_G"};
// The refraction pass clips the background, ground and objects at this fixed height, not at the water.
constexpr float REFRACT_CLIP_HEIGHT = 300.0f;

// Refilled by each scene constructor; the names are empty strings until the first one has run.
char s_aacShipGunNames[CAppSceneOcean::SHIP_GUN_NAME_COUNT][CAppSceneOcean::SHIP_GUN_NAME_SIZE] = {};
uint8_t s_ucDayTime = 0;
// The clock reading that belongs to s_ucDayTime. InitDayNightLight takes 0 to mean that no base
// has been set.
float s_fDayTimeBase = 0.0f;

// Every occurrence of the part removed.
std::string RemoveAll(std::string kText, const char* pcPart)
{
    // The part must not be empty, since an empty one would be found again without end. The search
    // resumes at the erased position because the rest of the text has moved up to it.
    const size_t uiLength = std::strlen(pcPart);
    for (size_t uiAt = kText.find(pcPart); uiAt != std::string::npos; uiAt = kText.find(pcPart, uiAt))
        kText.erase(uiAt, uiLength);
    return kText;
}

// Phase, the start-at-application-time flag with the inactive bit cleared, and a start now.
void StartAtPhase(NiTimeController* pkController, float fPhase, float fNow, bool bFlags)
{
    pkController->SetPhase(fPhase);
    // The first start sets the flags; SetDayNightTime passes false, as its controllers already
    // went through that start.
    if (bFlags)
    {
        pkController->SetActive(false);
        pkController->SetAnimType(NiTimeController::APP_INIT);
    }
    pkController->Start(fNow);
}
} // namespace

void CAppAvatarPositionObserver::OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    (void)iEvent;
    (void)uiIndex;
    (void)pvExtra;
    // The notification's arguments are ignored and the value is read from the item itself. The
    // type check has to come before the cast.
    const CAppDataItem* pkItem = GetSubject(0);
    if (!m_pkScene || !pkItem || !pkItem->IsDataType(eNIPOINT3))
        return;
    const float* pfValue = static_cast<const CAppPoint3Data*>(pkItem)->m_afValue;
    m_pkScene->UpdateNearPort(NiVector3(pfValue[0], pfValue[1], pfValue[2]));
}

void CAppFogEnableObserver::OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra)
{
    (void)iEvent;
    (void)uiIndex;
    (void)pvExtra;
    const CAppDataItem* pkItem = GetSubject(0);
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    // The scene is looked up at each notification, so the switch reaches whichever scene is
    // current, and the kind check limits it to ocean scenes.
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    if (!pkItem || !pkItem->IsDataType(eBOOL) || !pkScene || !NiIsKindOf(CAppSceneOcean::ms_kTypeRecord, pkScene))
        return;
    pkScene->SetHeightFog(static_cast<const CAppBoolData*>(pkItem)->GetValue());
}

CAppSceneOcean::CAppSceneOcean()
{
    m_bBigSky = true;
    m_kNearPortKey.reserve(256);
    m_pkPositionObserver = std::make_unique<CAppAvatarPositionObserver>(this);
    m_pkFogObserver = std::make_unique<CAppFogEnableObserver>();
    // The items are looked up, not created: one that is not registered by now stays unwatched by
    // this scene.
    if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
    {
        if (CAppDataItem* pkPosition = pkRegistry->Find("DID_AVATAR_POSITION"))
            pkPosition->AddObserver(m_pkPositionObserver.get());
        if (CAppDataItem* pkFog = pkRegistry->Find("DID_FOGENABLE"))
            pkFog->AddObserver(m_pkFogObserver.get());
    }
    // Without a path manager the bare file name is used.
    const std::string kFile =
        std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szSettingPath : "") + "DevDataSetting.ini";
    for (uint32_t i = 0; i < SHIP_GUN_NAME_COUNT; i++)
        GetINI_String(kFile.c_str(), "SHIPGUN_EFFECT", SHIP_GUN_KEYS[i], s_aacShipGunNames[i], SHIP_GUN_NAME_SIZE,
                      "STRING_DEFAULT");
}

CAppSceneOcean::~CAppSceneOcean()
{
    // Runs first, while the scene's members and its base class are still intact.
    CAppSceneHooks::Get().ClearWorldObjects();
    // The tables and m_pkNearPort hold plain pointers to nodes, so they are emptied before the
    // base class goes.
    m_kPorts.RemoveAll();
    m_kArrows.RemoveAll();
    m_pkNearPort = nullptr;
    // Observers detach from their items as they go.
    m_pkPositionObserver.reset();
    m_pkFogObserver.reset();
}

const char* CAppSceneOcean::GetShipGunName(uint32_t uiIndex)
{
    // An index past the end gives an empty string, never null.
    return uiIndex < SHIP_GUN_NAME_COUNT ? s_aacShipGunNames[uiIndex] : "";
}

void CAppSceneOcean::SetDayTimeBase(uint8_t ucDayTime, float fTime)
{
    // fTime must come from the same clock as the frame timer's accumulated time, because
    // InitDayNightLight subtracts the one from the other.
    s_ucDayTime = ucDayTime;
    s_fDayTimeBase = fTime;
}

float CAppSceneOcean::PhaseOfDayTime(uint32_t uiDayTime)
{
    // Shifts the day time by 135 in a cycle of 180: 20 gives 155, 46 gives 181 and wraps to 1, 100
    // gives 235 and wraps to 55. Exactly 180, from 45, is not wrapped.
    float fPhase = static_cast<float>(uiDayTime) + 135.0f;
    if (fPhase > 180.0f)
        fPhase = static_cast<float>(static_cast<int32_t>(fPhase) % 180);
    return fPhase;
}

bool CAppSceneOcean::InitDayNightLight(uint32_t uiDayTime)
{
    // Controllers that are already bound are left running; a new time for them goes through
    // SetDayNightTime.
    if (IsDayNightBound())
        return true;
    if (!BindDayNightLight(m_spSceneRoot) || !m_pkDayNightController)
        return false;
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    float fPhase = 0.0f;
    if (uiDayTime != 0)
    {
        fPhase = PhaseOfDayTime(uiDayTime);
    }
    else if (s_fDayTimeBase == 0.0f)
    {
        // Neither a time nor a base is known yet: the light starts at phase 0, and the flag stays
        // set until SetDayNightTime supplies a real time.
        m_bDayNightPending = true;
    }
    else
    {
        // Advances the stored day time by the clock time passed since it was set. With day time 30
        // set at 100 and now 150.4 the sum is 215.4, which rounds to 215 and wraps to 35. Up to
        // 180 the fraction is kept.
        fPhase = static_cast<float>(s_ucDayTime) + 135.0f + (fNow - s_fDayTimeBase);
        if (fPhase > 180.0f)
            fPhase = static_cast<float>(static_cast<int32_t>(fPhase + 0.5f) % 180);
    }
    StartAtPhase(m_pkDayNightController, fPhase, fNow, true);
    // The list has to be collected before the loop. Its controllers get the same phase and start
    // time as the main one, so they all run in step.
    CollectDayNightControllers();
    for (const NiRefPtr<NiTimeController>& spController : m_kDayNightControllers)
        StartAtPhase(spController, fPhase, fNow, true);
    return true;
}

bool CAppSceneOcean::SetDayNightTime(uint32_t uiDayTime)
{
    // Nothing can be restarted before InitDayNightLight has bound the controllers.
    if (!IsDayNightBound())
        return false;
    const float fPhase = PhaseOfDayTime(uiDayTime);
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    StartAtPhase(m_pkDayNightController, fPhase, fNow, false);
    for (const NiRefPtr<NiTimeController>& spController : m_kDayNightControllers)
        StartAtPhase(spController, fPhase, fNow, false);
    m_bDayNightPending = false;
    return true;
}

void CAppSceneOcean::BuildPortGroups(const CAppMapInfo* pkMapInfo)
{
    // Emptied before the early returns, so a failed build leaves empty tables and no nodes of an
    // earlier one.
    m_kPorts.RemoveAll();
    m_kArrows.RemoveAll();
    if (!pkMapInfo || !m_spSceneRoot)
        return;
    // "map_" is cut from the resource name: "map_sea" leads to the node name "sea_portgroup".
    const std::string kName = RemoveAll(std::string(pkMapInfo->GetResName()) + "_portgroup", "map_");
    NiNode* pkGroup = NiCastTo<NiNode>(m_spSceneRoot->FindObjectNamed(NiInternedString(kName.c_str())));
    if (!pkGroup)
        return;
    for (unsigned int i = 0; i < pkGroup->GetArrayCount(); i++)
    {
        NiNode* pkChild = NiCastTo<NiNode>(pkGroup->GetAt(i));
        const char* pcName = pkChild ? pkChild->GetName().GetString() : nullptr;
        if (!pcName)
            continue;
        // The key is the child's name without its suffix, so "12_port" and "12_arrow" are both
        // filed under "12", each in its own table. "port" is tested first, so a name with both
        // words counts as a port.
        if (std::strstr(pcName, "port"))
            m_kPorts.SetAt(RemoveAll(pcName, "_port").c_str(), pkChild);
        else if (std::strstr(pcName, "arrow"))
            m_kArrows.SetAt(RemoveAll(pcName, "_arrow").c_str(), pkChild);
    }
}

NiAVObject* CAppSceneOcean::FindPort(const char* pcKey) const
{
    NiAVObject* pkNode = nullptr;
    // GetAt fills pkNode before the conditional reads it; a null or unknown key gives null.
    return pcKey && m_kPorts.GetAt(pcKey, pkNode) ? pkNode : nullptr;
}

NiAVObject* CAppSceneOcean::FindArrow(const char* pcKey) const
{
    NiAVObject* pkNode = nullptr;
    return pcKey && m_kArrows.GetAt(pcKey, pkNode) ? pkNode : nullptr;
}

bool CAppSceneOcean::FindPickObject()
{
    m_pkPickObject = m_spSceneRoot ? m_spSceneRoot->FindObjectNamed(NiInternedString("pickobject")) : nullptr;
    if (!m_pkPickObject)
        return false;
    // Puts the object at height 0 relative to its parent; the update then carries the change into
    // its world transform.
    NiVector3 kTranslate = m_pkPickObject->GetTranslate();
    kTranslate.z = 0.0f;
    m_pkPickObject->SetTranslate(kTranslate);
    m_pkPickObject->Update(0.0f);
    return true;
}

void CAppSceneOcean::UpdateNearPort(const NiVector3& kPosition)
{
    if (m_pkNearPort)
    {
        // A near port is kept until the position is farther away than the limit, even if another
        // port is closer by then. The call that drops it does not search, so a new port is found
        // at the next notification at the earliest.
        if (NiVector3::Distance(kPosition, m_pkNearPort->GetWorldTranslate()) > NEAR_PORT_DISTANCE)
        {
            m_pkNearPort = nullptr;
            m_kNearPortKey.clear();
        }
        return;
    }
    for (auto kPos = m_kPorts.GetFirstPos(); kPos;)
    {
        const char* pcKey = nullptr;
        NiAVObject* pkPort = nullptr;
        m_kPorts.GetNext(kPos, pcKey, pkPort);
        // The first port within the limit in table order is taken, not the nearest. The limit
        // itself counts as near here and does not count as left above, so a position exactly on it
        // does not flicker.
        if (pkPort && NiVector3::Distance(kPosition, pkPort->GetWorldTranslate()) <= NEAR_PORT_DISTANCE)
        {
            m_pkNearPort = pkPort;
            m_kNearPortKey = pcKey ? pcKey : "";
            return;
        }
    }
}

void CAppSceneOcean::Update(float fTime, float fDelta)
{
    CAppSceneBase::Update(fTime, fDelta);
    if (NiAVObject* pkSky = GetGroupNode(GROUP_SKY))
        pkSky->Update(fTime);
    // These groups get a controller update only, whereas the sky above gets a full one.
    for (int32_t iGroup : {GROUP_BUILDING, GROUP_OBJECT, GROUP_TREE, GROUP_FOAM})
    {
        if (NiAVObject* pkGroup = GetGroupNode(iGroup))
            pkGroup->UpdateSubtreeControllers(fTime);
    }
    CAppWaterManager::GetInstance()->Update(fTime, fDelta);
    CAppFogManager::GetInstance()->Update(fTime, fDelta);
    CAppWorldLight::GetInstance()->UpdateGlobalAmbient();
}

void CAppSceneOcean::RenderScene(NiCamera* pkCamera)
{
    // Nothing is drawn until the scene has its day-night light.
    if (!m_spDayNightLight)
        return;
    // Must come before the groups, which are culled around this centre.
    SetCullingCentreFromPlayer();
    RenderSky(pkCamera);
    RenderGroup(pkCamera, GROUP_BACKGROUND);
    RenderWater(pkCamera);
    RenderGroup(pkCamera, GROUP_CTRLINTERFACE);
    RenderGroup(pkCamera, GROUP_GROUND);
    RenderGroup(pkCamera, GROUP_OBJECT);
    RenderTrees(pkCamera);
    RenderGroup(pkCamera, GROUP_FOAM);
    RenderGroup(pkCamera, GROUP_LANDMARK);
    RenderGroup(pkCamera, GROUP_SHIP);
    RenderGroup(pkCamera, GROUP_ACTOR);
    RenderGroup(pkCamera, GROUP_WATER);
    CAppSceneHooks::Get().RenderShipControl(pkCamera);
    NiAVObject* pkNavigation = GetGroupNode(GROUP_NAVIGATION);
    if (pkNavigation && !pkNavigation->GetAppCulled())
        RenderNode(pkCamera, pkNavigation, 0.0f);
    DrawOutline(pkCamera);
}

void CAppSceneOcean::RenderRefraction(NiRenderer* pkRenderer, NiCamera* pkCamera, float fWaterHeight,
                                      IDirect3DDevice9* pkDevice, const D3DXMATRIX* pkClipMatrix)
{
    const float fDistance = GetCullingItem(CULL_REFRACT);
    // The clip plane holds for the draws that follow it, so the draws are grouped by height: the
    // first three use the fixed one, ships, actors and effects the real water height. The second
    // plane is still set on return.
    SetClipPlane(pkDevice, pkClipMatrix, REFRACT_CLIP_HEIGHT);
    RenderNode(pkCamera, GetGroupNode(GROUP_BACKGROUND), fDistance);
    RenderNode(pkCamera, GetGroupNode(GROUP_GROUND), fDistance);
    RenderNode(pkCamera, GetGroupNode(GROUP_OBJECT), GetCullingItem(CULL_OBJECT_REFRACT));
    SetClipPlane(pkDevice, pkClipMatrix, fWaterHeight);
    RenderNode(pkCamera, GetGroupNode(GROUP_SHIP), fDistance);
    RenderNode(pkCamera, GetGroupNode(GROUP_ACTOR), fDistance);
    RenderRefractableEffects(pkRenderer, pkCamera, GetCullingItem(CULL_EFFECT_REFRACT));
}

void CAppSceneOcean::RenderRefractableEffects(NiRenderer* pkRenderer, NiCamera* pkCamera, float fDistance)
{
    // CullNode fills the visible lists read below; when it fails they must not be used.
    if (!pkRenderer || !CullNode(pkCamera, GetGroupNode(GROUP_EFFECT), fDistance))
        return;
    // Opaque geometry is drawn first, then blended. The third list, blended geometry beyond the
    // tree switch distance, is not drawn here.
    for (uint32_t uiList = 0; uiList < 2; uiList++)
    {
        NiVisibleArray& kList = m_akLists[uiList];
        for (uint32_t i = 0; i < kList.GetCount(); i++)
        {
            NiGeometry* pkGeometry = kList.GetAt(i);
            if (pkGeometry && HasUserProperty(pkGeometry, "refractable"))
                pkGeometry->DrawNow(pkRenderer);
        }
    }
}

NiAVObject* CAppSceneOcean::GetRootGroupNode()
{
    // The sea has no single root group, so callers must be ready for null.
    return nullptr;
}

// Stays empty on purpose for the override: the sea's light is bound in InitDayNightLight, not
// loaded per map here.
void CAppSceneOcean::SetupLights(const CAppMapInfo* pkMapInfo)
{
    (void)pkMapInfo;
}

bool CAppSceneOcean::LoadSettings(const CAppMapInfo* pkMapInfo)
{
    if (!CAppSceneBase::LoadSettings(pkMapInfo))
        return false;
    // The ocean settings are loaded only once the base settings have succeeded and a water object
    // exists; otherwise the load fails.
    if (!CAppWaterManager::GetInstance()->GetWater())
        return false;
    return CAppCoastWater::LoadOceanSettings(pkMapInfo);
}

bool CAppSceneOcean::ApplyDayTime(uint32_t uiDayTime)
{
    if (!IsDayNightBound())
        return InitDayNightLight(uiDayTime);
    // Once bound, a time is applied only while it is still pending, so later calls return false
    // and do not restart the running cycle.
    return IsDayNightPending(uiDayTime) && SetDayNightTime(uiDayTime);
}
