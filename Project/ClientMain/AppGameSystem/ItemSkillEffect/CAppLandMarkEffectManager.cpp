/*
 * Shows a single landmark and a keyed set of timed hit-range markers in the current scene. The
 * constructor loads both models once; the landmark model is shown itself, while each marker is a
 * clone. They hang under one scene node, which is looked up on the first show and then cached
 * until HideAll. HideAll therefore has to run before a scene change, or later shows would attach
 * to the old scene's node. The show calls also set a shared flag that decides whether Update
 * animates the landmark or counts the markers down.
 */
#include "CAppLandMarkEffectManager.h"

#include <cmath>
#include <new>
#include <string>

#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiTimeController.h"
#include "winuser.h"

namespace
{
// "LandMark EffectFile is missing", in the system code page.
constexpr const char* LANDMARK_MISSING = "LandMark EffectFile \xC0\xCC \xBE\xF8\xBD\xC0\xB4\xCF\xB4\xD9";

// Controllers are started on this clock, while Update passes on the time it is given. That time
// has to come from the same clock, or the animations would jump.
float LandMarkNow()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}

// Recurses through the whole subtree, because the geometries can sit at any depth below the
// model's root. A geometry whose material cannot be created keeps the one it has.
void ApplyHitRangeMaterial(NiAVObject* pkObject)
{
    if (NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject))
    {
        NiRefPtr<NiMaterial> spMaterial = NiSingleShaderMaterial::Create(CAppLandMarkEffectManager::MATERIAL, true);
        if (spMaterial)
            pkGeometry->SetActiveMaterial(spMaterial);
        return;
    }
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            ApplyHitRangeMaterial(pkNode->GetAt(i));
}

} // namespace

NiRefPtr<NiAVObject> CAppLandMarkEffectManager::LoadMarkerModel(const char* pcFile, bool bResetControllers)
{
    // Without a path manager the prefix is empty and the file name is used as it stands.
    const std::string kPath = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + pcFile;
    NiRefPtr<NiAVObject> spModel = CAppEffectManager::LoadEffectFile(kPath.c_str(), false);
    if (!spModel)
        return nullptr;
    // A local helper needed just for setting the animation type; spModel keeps the model alive
    // after it is gone.
    CAppEffectInstance kInstance(spModel);
    kInstance.SetAnimType(1);
    if (bResetControllers)
        NiTimeController::RestartControllersInTree(spModel);
    ApplyHitRangeMaterial(spModel);
    spModel->Update(LandMarkNow(), true);
    spModel->RebuildPropertyState();
    spModel->RebuildEffectState();
    return spModel;
}

// The lifetime is in the unit of Update's delta time and starts at HIT_RANGE_LIFETIME until
// SetHitRangeTime changes it.
struct CAppLandMarkEffectManager::Marker
{
    NiRefPtr<NiAVObject> m_spModel;
    float m_fLifetime = HIT_RANGE_LIFETIME;
};

CAppLandMarkEffectManager* CAppLandMarkEffectManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppLandMarkEffectManager;
    return ms_pkInstance;
}

CAppLandMarkEffectManager::CAppLandMarkEffectManager()
{
    // A failed load does not make the object unusable: the show methods test for missing models
    // and then show nothing. The message box holds up the first GetInstance call until it is
    // closed.
    if (!Load())
        MessageBoxA(nullptr, LANDMARK_MISSING, "Error", MB_OK);
}

CAppLandMarkEffectManager::~CAppLandMarkEffectManager()
{
    HideAll();
    m_kMarkers.clear();
}

// Stops at the first missing file, so without the landmark model the hit ranges are not loaded
// either. A failed clone for m_spPrepared still counts as success; ShowKeyedHitRange then adds no
// marker.
bool CAppLandMarkEffectManager::Load()
{
    m_spLandMark = LoadMarkerModel(LANDMARK_FILE, false);
    if (!m_spLandMark)
        return false;
    m_spHitRange = LoadMarkerModel(HIT_RANGE_FILE, true);
    if (!m_spHitRange)
        return false;
    m_spPrepared = NiCastTo<NiAVObject>(m_spHitRange->Clone());
    if (m_spPrepared)
    {
        m_spPrepared->Update(LandMarkNow(), true);
        m_spPrepared->RebuildPropertyState();
        m_spPrepared->RebuildEffectState();
    }
    return true;
}

NiAVObject* CAppLandMarkEffectManager::GetLandMark() const
{
    return m_spLandMark;
}

NiNode* CAppLandMarkEffectManager::GetParent() const
{
    return m_spParent;
}

// A failed lookup is not remembered: without a scene or group node the member stays null and the
// next show tries again.
NiNode* CAppLandMarkEffectManager::FetchParent()
{
    if (m_spParent)
        return m_spParent;
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr;
    m_spParent = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(LANDMARK_GROUP)) : nullptr;
    return m_spParent;
}

void CAppLandMarkEffectManager::ShowLandMark(const NiVector3& kPoint)
{
    NiNode* pkParent = FetchParent();
    // Hands Update back to the landmark. Markers still in the map stop counting down and stay in
    // place until a hit range is shown again or HideAll runs.
    m_bHitRangeActive = false;
    m_kPoint = kPoint;
    const float fNow = LandMarkNow();
    if (m_spLandMark)
    {
        m_spLandMark->SetTranslate(kPoint);
        m_spLandMark->Update(fNow, true);
    }
    // For a landmark already shown, the move above is enough; going on would restart its animation
    // and add it to the parent a second time.
    if (m_bLandMarkShown)
        return;
    m_bLandMarkShown = true;
    if (!m_spLandMark || !pkParent)
        return;
    NiTimeController::StartControllersInTree(m_spLandMark, fNow);
    pkParent->AddChildNode(m_spLandMark);
    pkParent->RebuildEffectState();
    pkParent->RebuildPropertyState();
}

void CAppLandMarkEffectManager::HideLandMark()
{
    if (!m_bLandMarkShown)
        return;
    m_bLandMarkShown = false;
    if (!m_spParent || !m_spLandMark)
        return;
    m_spParent->RemoveChildNode(m_spLandMark);
    m_spParent->Update(LandMarkNow(), true);
    m_spParent->RebuildEffectState();
    m_spParent->RebuildPropertyState();
}

// Needs m_spParent to be set, which both callers check first. Returns null when there is no source
// model or it cannot be cloned, and then nothing has been added to the scene.
std::unique_ptr<CAppLandMarkEffectManager::Marker> CAppLandMarkEffectManager::MakeMarker(NiAVObject* pkSource,
                                                                                         const Position& kPosition,
                                                                                         float fRadius)
{
    NiRefPtr<NiAVObject> spModel = pkSource ? NiCastTo<NiAVObject>(pkSource->Clone()) : nullptr;
    if (!spModel)
        return nullptr;
    const float fNow = LandMarkNow();
    auto upMarker = std::make_unique<Marker>();
    upMarker->m_spModel = spModel;
    // The radius is used directly as the scale factor and its sign is dropped: -5 gives 5.
    spModel->SetScale(std::fabs(fRadius));
    spModel->SetTranslate(NiVector3(kPosition.x, kPosition.y, kPosition.z));
    spModel->Update(fNow, true);
    spModel->RebuildPropertyState();
    spModel->RebuildEffectState();
    NiTimeController::StartControllersInTree(spModel, fNow);
    m_spParent->AddChildNode(spModel);
    return upMarker;
}

// Leaves the entry without a model, so callers have to erase, replace or clear it at once: Update
// and ShowHitRange use the model without a null check.
void CAppLandMarkEffectManager::DropMarker(Marker& kMarker)
{
    if (m_spParent && kMarker.m_spModel)
        m_spParent->RemoveChildNode(kMarker.m_spModel);
    kMarker.m_spModel = nullptr;
}

void CAppLandMarkEffectManager::ShowHitRange(int32_t iKind, const Position& kPosition, float fRadius)
{
    FetchParent();
    m_bHitRangeActive = true;
    // Kinds and the keys of ShowKeyedHitRange share one map, so kind 3 and key 3 name the same
    // marker. A kind of -1 becomes key 4294967295.
    const uint32_t uiKey = static_cast<uint32_t>(iKind);
    auto kIt = m_kMarkers.find(uiKey);
    if (kIt != m_kMarkers.end())
    {
        // An existing marker is only moved. One made with radius 5 keeps that scale when the next
        // call passes 8, and its remaining lifetime is not renewed.
        NiAVObject* pkModel = kIt->second->m_spModel;
        pkModel->SetTranslate(NiVector3(kPosition.x, kPosition.y, kPosition.z));
        pkModel->Update(LandMarkNow(), true);
        return;
    }
    if (!m_spParent)
        return;
    if (std::unique_ptr<Marker> upMarker = MakeMarker(m_spHitRange, kPosition, fRadius))
        m_kMarkers.emplace(uiKey, std::move(upMarker));
}

void CAppLandMarkEffectManager::ShowKeyedHitRange(uint32_t uiKey, const Position& kPosition, float fRadius)
{
    FetchParent();
    m_bHitRangeActive = true;
    if (!m_spParent)
        return;
    // The new marker is made before the old one is touched, so a failed clone leaves the old one
    // showing. Unlike ShowHitRange, a repeated key gets the new radius and a fresh lifetime.
    std::unique_ptr<Marker> upMarker = MakeMarker(m_spPrepared, kPosition, fRadius);
    if (!upMarker)
        return;
    // A marker still shown under the key is taken down rather than left behind in the scene.
    auto kIt = m_kMarkers.find(uiKey);
    if (kIt != m_kMarkers.end())
    {
        DropMarker(*kIt->second);
        kIt->second = std::move(upMarker);
    }
    else
        m_kMarkers.emplace(uiKey, std::move(upMarker));
}

// Has to follow the show call, since a key without a marker is ignored. With 0 or less the marker
// goes at the next Update that counts markers.
void CAppLandMarkEffectManager::SetHitRangeTime(int32_t iKind, float fSeconds)
{
    auto kIt = m_kMarkers.find(static_cast<uint32_t>(iKind));
    if (kIt != m_kMarkers.end())
        kIt->second->m_fLifetime = fSeconds;
}

void CAppLandMarkEffectManager::Update(float fTime, float fDeltaTime)
{
    // The flag picks the branch, not the number of markers left, and ShowLandMark is what clears
    // it.
    if (!m_bHitRangeActive)
    {
        if (m_bLandMarkShown && m_spLandMark)
            m_spLandMark->Update(fTime, true);
        return;
    }
    // While markers count down a shown landmark stands still.
    for (auto kIt = m_kMarkers.begin(); kIt != m_kMarkers.end();)
    {
        Marker& kMarker = *kIt->second;
        // Tested before subtracting, so a marker gets one more update after running out. With 0.5
        // left and steps of 0.2 it goes to 0.3, 0.1 and -0.1, and the fourth call removes it.
        if (kMarker.m_fLifetime > 0.0f)
        {
            kMarker.m_fLifetime -= fDeltaTime;
            kMarker.m_spModel->Update(fTime, true);
            ++kIt;
            continue;
        }
        DropMarker(kMarker);
        // erase returns the entry after the removed one, so the loop must not advance again here.
        kIt = m_kMarkers.erase(kIt);
    }
}

void CAppLandMarkEffectManager::HideAll()
{
    // Markers are added only while a parent is set, so without one there are none to take down.
    if (!m_spParent)
        return;
    if (m_spLandMark)
        m_spParent->RemoveChildNode(m_spLandMark);
    for (auto& kEntry : m_kMarkers)
        DropMarker(*kEntry.second);
    m_kMarkers.clear();
    m_spParent->Update(0.0f, true);
    // Letting go of the node makes the next show look it up again in whatever scene is current by
    // then.
    m_spParent = nullptr;
    m_bLandMarkShown = false;
}

// The pointer is borrowed: Update, HideAll or a new marker under the same key can release the
// model, so do not keep it across those calls.
NiAVObject* CAppLandMarkEffectManager::FindHitRange(uint32_t uiKey) const
{
    auto kIt = m_kMarkers.find(uiKey);
    return kIt == m_kMarkers.end() ? nullptr : kIt->second->m_spModel.Get();
}

float CAppLandMarkEffectManager::GetHitRangeLifetime(uint32_t uiKey) const
{
    auto kIt = m_kMarkers.find(uiKey);
    // A negative result does not prove that the marker is missing, as one that has just run out
    // can hold -0.1 until the next Update. Use FindHitRange to test for presence.
    return kIt == m_kMarkers.end() ? -1.0f : kIt->second->m_fLifetime;
}
