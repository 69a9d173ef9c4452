/*
 * Keeps running effects in two lists, parents their root nodes in the scene, advances them each
 * frame and destroys those that end. Registering attaches the root, lists the effect and starts
 * it; removal from a list goes through RemoveAt, which empties the slot, and Compact closes the
 * gaps. While m_bUpdating is set the gaps must stay, because the update pass walks the lists by
 * index. Actor effects are attached and started here but not listed, so their owner has to advance
 * and remove them. The remaining code loads, caches and clones models and tests spheres against
 * the view planes.
 */
#include "CAppEffectManager.h"

#include <cstring>

#include "AppGameAccessors.h"
#include "CAppCameraManager.h"
#include "CAppEffectBase.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectInstance.h"
#include "CAppFrameTimer.h"
#include "CAppObjectBase.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectServices.h"
#include "CAppSceneManager.h"
#include "CAppWorldLight.h"
#include "NiCamera.h"
#include "NiCloningProcess.h"
#include "NiFloatExtraData.h"
#include "NiFogProperty.h"
#include "NiFrustumPlaneSet.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPlane3.h"
#include "NiRefCountedBase.h"
#include "NiSourceTexture.h"

namespace
{
// Holds the texture-creation lock for one model load, with the model's own texture folder ("Textures\" beside
// the model at quality 1, else "Textures_Low\") searched first; the folders others set stay as they were.
class EffectTextureFolder
{
public:
    EffectTextureFolder(const char* pcModelPath, int32_t iQuality)
    {
        NiSourceTexture::LockTextureCreation();
        const char* pcSlash = nullptr;
        for (const char* pc = pcModelPath; *pc; pc++)
        {
            if (*pc == '\\' || *pc == '/')
                pcSlash = pc;
        }
        // The folder keeps its trailing slash: "Effect\Fire\a.nif" at quality 1 gives
        // "Effect\Fire\Textures\". A path without a slash gives just "Textures\".
        m_kFolder.assign(pcModelPath, pcSlash ? std::size_t(pcSlash - pcModelPath + 1) : 0);
        m_kFolder += iQuality == 1 ? "Textures\\" : "Textures_Low\\";
        NiSourceTexture::AddSearchPath(m_kFolder.c_str());
    }
    // Undoes the constructor in reverse order, so the search path is changed only while the lock
    // is held. As a destructor it also runs when a load returns early.
    ~EffectTextureFolder()
    {
        NiSourceTexture::RemoveSearchPath(m_kFolder.c_str());
        NiSourceTexture::UnlockTextureCreation();
    }
    EffectTextureFolder(const EffectTextureFolder&) = delete;
    EffectTextureFolder& operator=(const EffectTextureFolder&) = delete;

private:
    std::string m_kFolder;
};

float FrameTime()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
}
} // namespace

CAppEffectManager* CAppEffectManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppEffectManager;
    return ms_pkInstance;
}

CAppEffectManager::CAppEffectManager()
{
    // One switched-off fog property is shared by all four roots. It must exist before the first
    // MakeRoot call, which attaches it.
    m_spFog = new NiFogProperty;
    m_spFog->SetFog(false);
    m_spFog->SetDepth(1.0f);
    m_spEffectRoot = MakeRoot("EffectRoot");
    m_spGroundEffectRoot = MakeRoot("GroundEffectRoot");
    m_spActorEffectRoot = MakeRoot("ActorEffectRoot");
    m_spActorNodeEffectRoot = MakeRoot("ActorNodeEffectRoot");
    LoadFontEffect();
    BuildPreloadLists();
    // The light is applied only if the world light already exists; this constructor does not
    // create it.
    if (CAppWorldLight* pkLight = CAppWorldLight::GetInstancePointer())
    {
        pkLight->ApplyToNode(m_spEffectRoot);
        pkLight->ApplyToNode(m_spGroundEffectRoot);
        pkLight->ApplyToNode(m_spActorEffectRoot);
    }
}

CAppEffectManager::~CAppEffectManager()
{
    ReleaseFontModels();
    // The roots are members and outlive this body, so effects can still be detached from them
    // here.
    RemoveAllEffects();
    ClearModelCache();
    ClearGroundEffects();
    m_kTracerTemplates.clear();
}

NiRefPtr<NiNode> CAppEffectManager::MakeRoot(const char* pcName)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName(pcName);
    // The property and effect states are rebuilt after the property is attached so that they take
    // it into account.
    spRoot->AddRenderProperty(m_spFog);
    spRoot->RebuildPropertyState();
    spRoot->RebuildEffectState();
    return spRoot;
}

void CAppEffectManager::AttachToScene(NiNode* pkScene)
{
    if (!pkScene)
        return;
    pkScene->AddChildNode(m_spEffectRoot);
    pkScene->AddChildNode(m_spActorEffectRoot);
    pkScene->AddChildNode(m_spGroundEffectRoot);
    // The roots may already carry children when they are attached, so transforms and inherited
    // states are refreshed for the whole scene and not just for the new nodes.
    pkScene->Update(FrameTime(), true);
    pkScene->RebuildEffectState();
    pkScene->RebuildPropertyState();
}

void CAppEffectManager::AttachNodeRootToScene(NiNode* pkNode)
{
    if (!pkNode)
        return;
    pkNode->AddChildNode(m_spActorNodeEffectRoot);
    pkNode->Update(FrameTime(), true);
    pkNode->RebuildEffectState();
    pkNode->RebuildPropertyState();
}

// --- Registering and removing -------------------------------------------------------------------------------------

void CAppEffectManager::ListEffect(std::vector<CAppEffectBase*>& kList, NiNode* pkRoot, CAppEffectBase* pkEffect)
{
    if (!pkEffect)
        return;
    // The root is attached and the effect listed before Start, so Start already finds its node in
    // place. An effect must not be registered twice, because each list entry leads to a Destroy.
    // One without a root is still listed and updated.
    if (NiNode* pkEffectRoot = pkEffect->GetRoot())
        pkRoot->AddChildNode(pkEffectRoot, true);
    kList.push_back(pkEffect);
    pkEffect->Start();
}

void CAppEffectManager::AddEffect(CAppEffectBase* pkEffect)
{
    ListEffect(m_kEffects, m_spEffectRoot, pkEffect);
}

void CAppEffectManager::AddTracerEffect(CAppEffectBase* pkEffect)
{
    ListEffect(m_kEffects, m_spEffectRoot, pkEffect);
}

void CAppEffectManager::AddNodeEffect(CAppEffectBase* pkEffect)
{
    ListEffect(m_kNodeEffects, m_spActorNodeEffectRoot, pkEffect);
}

// The effect enters no list: Update does not advance it and the removals by name or node do not
// find it. The caller ends it with RemoveActorEffect.
void CAppEffectManager::AttachActorEffect(CAppEffectBase* pkEffect)
{
    if (!pkEffect)
        return;
    if (NiNode* pkRoot = pkEffect->GetRoot())
        m_spActorEffectRoot->AddChildNode(pkRoot, true);
    pkEffect->Start();
}

void CAppEffectManager::RemoveAt(std::vector<CAppEffectBase*>& kList, NiNode* pkRoot, std::size_t uiIndex)
{
    CAppEffectBase* pkEffect = kList[uiIndex];
    // The slot is cleared before Destroy, so code reached from there no longer finds the effect in
    // the list. Nulling it instead of erasing keeps the indexes of a running pass valid.
    kList[uiIndex] = nullptr;
    if (!pkEffect)
        return;
    NiNode* pkEffectRoot = pkEffect->GetRoot();
    // The root is detached only from the manager's own node; one that has been moved under another
    // parent is left there.
    if (pkEffectRoot && pkEffectRoot->GetParent() == pkRoot)
        pkRoot->RemoveChildNode(pkEffectRoot);
    // A listed effect is the manager's whether or not its root was still attached.
    pkEffect->Destroy();
}

void CAppEffectManager::Compact(std::vector<CAppEffectBase*>& kList)
{
    std::erase(kList, nullptr);
}

void CAppEffectManager::RemoveEffect(CAppEffectBase* pkEffect)
{
    if (!pkEffect)
        return;
    for (std::size_t i = 0; i < m_kEffects.size(); i++)
    {
        // The pointer is only compared, and is used as an object only once it is found. Node
        // effects are not searched here.
        if (m_kEffects[i] == pkEffect)
        {
            RemoveAt(m_kEffects, m_spEffectRoot, i);
            break;
        }
    }
    // During the update pass the list is compacted when the pass ends.
    if (!m_bUpdating)
        Compact(m_kEffects);
}

void CAppEffectManager::RemoveEffectsByName(const char* pcName)
{
    if (!pcName)
        return;
    for (std::size_t i = 0; i < m_kEffects.size(); i++)
    {
        const char* pcEffectName = m_kEffects[i] ? m_kEffects[i]->GetName() : nullptr;
        // Every effect of that name goes, not just the first. The comparison is case sensitive,
        // unlike the keys of the model cache.
        if (pcEffectName && std::strcmp(pcEffectName, pcName) == 0)
            RemoveAt(m_kEffects, m_spEffectRoot, i);
    }
    if (!m_bUpdating)
        Compact(m_kEffects);
}

void CAppEffectManager::RemoveEffectsOnNode(const char* pcName, const NiAVObject* pkNode)
{
    if (!pcName || !pkNode)
        return;
    for (std::size_t i = 0; i < m_kEffects.size(); i++)
    {
        const CAppEffectBase* pkEffect = m_kEffects[i];
        const char* pcEffectName = pkEffect ? pkEffect->GetName() : nullptr;
        // An effect that follows no node reports null and never matches, since pkNode is not null
        // here.
        if (pcEffectName && std::strcmp(pcEffectName, pcName) == 0 && pkEffect->GetFollowedNode() == pkNode)
            RemoveAt(m_kEffects, m_spEffectRoot, i);
    }
    if (!m_bUpdating)
        Compact(m_kEffects);
}

void CAppEffectManager::SetEffectsOnNodeHidden(const char* pcName, const NiAVObject* pkNode, bool bHidden)
{
    if (!pcName || !pkNode)
        return;
    for (CAppEffectBase* pkEffect : m_kEffects)
    {
        const char* pcEffectName = pkEffect ? pkEffect->GetName() : nullptr;
        // Showing an effect again clears its cull flag at once; the next update pass then decides
        // by distance.
        if (pcEffectName && std::strcmp(pcEffectName, pcName) == 0 && pkEffect->GetFollowedNode() == pkNode)
            pkEffect->SetHidden(bHidden);
    }
}

void CAppEffectManager::RemoveActorEffect(CAppEffectBase* pkEffect)
{
    if (!pkEffect)
        return;
    NiNode* pkRoot = pkEffect->GetRoot();
    if (pkRoot && pkRoot->GetParent() == m_spActorEffectRoot)
        m_spActorEffectRoot->RemoveChildNode(pkRoot);
    // The caller owns its actor effect: it is destroyed even when RemoveAllEffects detached its root already.
    pkEffect->Destroy();
}

void CAppEffectManager::DetachAllChildren(NiNode* pkRoot)
{
    // Children are removed by rising index, so the walk relies on removal not shifting the later
    // slots.
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); i++)
        pkRoot->RemoveChildNodeAt(i);
    pkRoot->Update(0.0f, true);
}

void CAppEffectManager::RemoveAllEffects()
{
    // During an update pass the slots are only nulled and the vector keeps its length, since
    // UpdateList may be in the middle of it; Update compacts it afterwards.
    for (std::size_t i = 0; i < m_kEffects.size(); i++)
        RemoveAt(m_kEffects, m_spEffectRoot, i);
    if (!m_bUpdating)
        m_kEffects.clear();
    DetachAllChildren(m_spEffectRoot);
    // Actor effects are only detached, not destroyed, as their owners still hold them. The same
    // call on the other roots also catches nodes that were attached without a list entry.
    DetachAllChildren(m_spActorEffectRoot);
    for (std::size_t i = 0; i < m_kNodeEffects.size(); i++)
        RemoveAt(m_kNodeEffects, m_spActorNodeEffectRoot, i);
    if (!m_bUpdating)
        m_kNodeEffects.clear();
    DetachAllChildren(m_spActorNodeEffectRoot);
}

// --- Per frame --------------------------------------------------------------------------------------------------

void CAppEffectManager::UpdateList(std::vector<CAppEffectBase*>& kList, NiNode* pkRoot, float fTime, float fDeltaTime,
                                   const NiVector3& kReference, float fCullDistance)
{
    // Indexes, not iterators: an effect's update may register another effect, which then plays from this frame.
    for (std::size_t i = 0; i < kList.size(); i++)
    {
        // A slot is null when an effect updated earlier in this pass caused its removal.
        CAppEffectBase* pkEffect = kList[i];
        if (!pkEffect)
            continue;
        if (!pkEffect->Update(fTime, fDeltaTime))
        {
            // Returning false is how an effect ends itself: it is detached and destroyed in the
            // same frame, and the loop must not touch it again.
            RemoveAt(kList, pkRoot, i);
            continue;
        }
        NiNode* pkEffectRoot = pkEffect->GetRoot();
        // A hidden effect stays culled near the avatar too.
        if (pkEffectRoot && !pkEffect->IsCullExempt())
            pkEffectRoot->SetAppCulled(pkEffect->IsHidden() ||
                                       NiVector3::Distance(pkEffectRoot->GetTranslate(), kReference) > fCullDistance);
    }
}

void CAppEffectManager::Update(float fTime, float fDeltaTime)
{
    // Without an avatar the whole pass is skipped, so effects neither advance nor end until there
    // is one.
    CAppObjectBase* pkAvatar = GetAvatar();
    if (!pkAvatar)
        return;
    const float fCullDistance = CAppObjectOptionServices::Get().GetActorCullingDistance();
    // An avatar without a node makes the origin the reference point for culling.
    const NiVector3 kReference = pkAvatar->GetNode() ? pkAvatar->GetNode()->GetTranslate() : NiVector3::ZERO;
    // From here until the flag is cleared, the removal functions leave null slots and do not
    // shorten the lists. The Compact calls below must come after the flag is cleared and both
    // passes are over.
    m_bUpdating = true;
    UpdateList(m_kEffects, m_spEffectRoot, fTime, fDeltaTime, kReference, fCullDistance);
    UpdateList(m_kNodeEffects, m_spActorNodeEffectRoot, fTime, fDeltaTime, kReference, fCullDistance);
    m_bUpdating = false;
    Compact(m_kEffects);
    Compact(m_kNodeEffects);
    m_spGroundEffectRoot->Update(fTime, true);
}

// --- Tracer templates and the model cache --------------------------------------------------------------------------

NiRefCountedBase* CAppEffectManager::FindTracerTemplate(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    const auto kFound = m_kTracerTemplates.find(pcName);
    // The template stays owned by the table; a caller that keeps it past its replacement there
    // needs its own reference.
    return kFound == m_kTracerTemplates.end() ? nullptr : kFound->second.Get();
}

void CAppEffectManager::AddTracerTemplate(const char* pcName, NiRefCountedBase* pkTemplate)
{
    if (pcName && pkTemplate)
        m_kTracerTemplates[pcName] = pkTemplate;
}

NiRefPtr<NiAVObject> CAppEffectManager::FindModel(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    const auto kFound = m_kModels.find(CAppEffectDataTable::MakeKey(pcName));
    // This is the cached model itself, not a copy, so changes to it reach everyone who uses the
    // entry. CloneModel makes a separate one.
    return kFound == m_kModels.end() ? nullptr : kFound->second;
}

void CAppEffectManager::AddModel(const char* pcName, NiAVObject* pkModel)
{
    // Unlike the records of the effect data table, the last model added under a name wins. Models
    // handed out earlier live on through their own references.
    if (pcName && pkModel)
        m_kModels[CAppEffectDataTable::MakeKey(pcName)] = pkModel;
}

void CAppEffectManager::ClearModelCache()
{
    m_kModels.clear();
}

// --- Loading ----------------------------------------------------------------------------------------------------

bool CAppEffectManager::IsInView(const NiVector3& kPoint, float fRadius)
{
    // The current scene's planes of the effect group (its culling distance as far plane); without a scene, the
    // current camera's own frustum; without either, six zero planes that pass every point.
    NiPlane3 akPlanes[6];
    uint32_t uiMask = 0;
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    if (pkScenes && pkScenes->GetCurrentScene())
    {
        pkScenes->GetCullingPlanes(akPlanes, uiMask, 12);
    }
    else if (pkCamera)
    {
        NiFrustumPlaneSet kPlanes;
        kPlanes.Set(pkCamera->GetViewFrustum(), pkCamera->GetWorldTransform());
        for (uint32_t i = 0; i < 6; i++)
            akPlanes[i] = kPlanes.GetPlane(i);
    }
    for (const NiPlane3& kPlane : akPlanes)
    {
        // The left side is the signed distance of the point from the plane. With a radius of 5, a
        // centre at -4 still reaches into view and passes, while one at -5 or beyond is rejected.
        // One failing plane is enough.
        if (NiVector3::Dot(kPlane.GetNormal(), kPoint) - kPlane.GetConstant() <= -fRadius)
            return false;
    }
    return true;
}

NiRefPtr<NiAVObject> CAppEffectManager::LoadEffectFile(const char* pcPath, bool bAnimLength)
{
    if (!pcPath || !*pcPath)
        return nullptr;
    NiRefPtr<NiAVObject> spModel;
    {
        // Declared before the stream so that it is destroyed after it: the texture folder and the
        // lock stay in place for the stream's whole life. The block ends here so that the lock is
        // not held during the animation work below.
        EffectTextureFolder kFolder(pcPath, ms_iTextureQuality);
        NiObjectStream kStream;
        if (!kStream.Load(pcPath) || kStream.GetObjectCount() == 0)
            return nullptr;
        // Only the first object of the file is taken as the model. If it is not an NiAVObject the
        // cast gives null, and so does this function.
        spModel = NiCastTo<NiAVObject>(kStream.GetObjectAt(0));
    }
    if (!spModel || !bAnimLength)
        return spModel;
    CAppEffectInstance kInstance(spModel);
    // Puts the controllers into APP_INIT and makes them inactive, so the loaded model does not
    // animate until it is started.
    kInstance.SetAnimType(1);
    // The longest controller decides: end key times of 1.5 and 4 store 4. A model without
    // controllers stores 0.
    NiRefPtr<NiFloatExtraData> spLength = new NiFloatExtraData(kInstance.GetAnimLength());
    // A value already stored under this name is removed first, so that the model carries only the
    // one computed here.
    spModel->RemoveExtraData("AnimLength");
    spModel->AddExtraData("AnimLength", spLength);
    return spModel;
}

NiRefPtr<NiAVObject> CAppEffectManager::CloneModel(NiAVObject* pkModel)
{
    if (!pkModel)
        return nullptr;
    NiCloningProcess kCloning(37, NiCloningProcess::eCopySameName, '%');
    // The result is a counted reference of its own; the cached source is not handed out.
    return NiCastTo<NiAVObject>(pkModel->CloneUsing(kCloning));
}
