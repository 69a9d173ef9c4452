// The creators of shown effects: each obtains the model of the named file (from the cache, or loaded and adjusted
// by its effect data once), clones it and builds the effect object around the clone.
#include <cmath>
#include <cstring>
#include <string>

#include "CAppCountdownEffect.h"
#include "CAppEffectDataTable.h"
#include "CAppEffectInstance.h"
#include "CAppEffectManager.h"
#include "CAppNodeEffect.h"
#include "CAppPathManager.h"
#include "NiAVObject.h"
#include "NiExtraData.h"
#include "NiMatrix3x3.h"
#include "NiSpatialTransform.h"

namespace
{
// The creators share one path: they check the arguments, take a clone through ObtainModel, wrap it
// in an effect object, set name, loop and transform, and only then hand it over, because the
// hand-over starts the effect. AddEffect passes it to the manager's list, AttachActorEffect leaves
// it with the caller. Effect data changes the cached model once, when its file is loaded, and the
// clones are made from that changed model. A creator returns null or false before anything is
// listed when an argument or the model is missing.
constexpr float DEGREES_TO_RADIANS = 0.017453292f;

// The comparison is exact, letter case included, and the name must not be null, so callers test
// the pointer first in the same condition.
bool IsEmptyEffect(const char* pcName)
{
    return std::strcmp(pcName, "empty.nif") == 0;
}

// Null means either that the table does not exist or that it has no record for the name; callers
// treat both as "no effect data".
const CAppEffectData* FindEffectData(const char* pcName)
{
    CAppEffectDataTable* pkTable = CAppEffectDataTable::GetInstancePointer();
    return pkTable ? pkTable->Find(pcName) : nullptr;
}

// The effect data's change of a freshly loaded model: of the angles x, y, z only the last non-zero one turns it
// (all zero resets the rotation), a scale other than 1 becomes the absolute scale, and rotationuse marks it.
void ApplyEffectData(NiAVObject* pkModel, const CAppEffectData& kData, bool bActorEffect)
{
    // Each Make call overwrites the whole matrix instead of multiplying into it: x = 90 with z =
    // 45 leaves only the 45 degrees about z.
    NiMatrix3x3 kRotate = pkModel->GetWorldRotate();
    if (kData.m_fX != 0.0f)
        kRotate.MakeXRotation(kData.m_fX * DEGREES_TO_RADIANS);
    if (kData.m_fY != 0.0f)
        kRotate.MakeYRotation(kData.m_fY * DEGREES_TO_RADIANS);
    if (kData.m_fZ != 0.0f)
        kRotate.MakeZRotation(kData.m_fZ * DEGREES_TO_RADIANS);
    pkModel->SetRotate(kRotate);
    if (kData.m_bRotationUse)
    {
        // The mark carries no value, only its key counts. Which key is set depends on the kind of
        // request that first loaded the file.
        NiRefPtr<NiExtraData> spMark = new NiExtraData;
        pkModel->AddExtraData(bActorEffect ? "AppActorEffectRotation" : "AppEffectRotation", spMark);
    }
    // A scale of 1 leaves the scale from the file standing; a negative one loses its sign, so -2
    // becomes 2.
    if (kData.m_fScale != 1.0f)
        pkModel->SetScale(std::fabs(kData.m_fScale));
}
} // namespace

bool CAppEffectManager::GetRotationUse(const char* pcName)
{
    const CAppEffectData* pkData = FindEffectData(pcName);
    return pkData && pkData->m_bRotationUse;
}

// The flags count only for the call that loads the file. On a hit the model comes back as the
// first request left it, so a file first cached with bEffect false has no effect data applied
// later. A failed load is not remembered, and the next request tries the file again.
NiRefPtr<NiAVObject> CAppEffectManager::CachedModel(const char* pcName, bool bEffect, bool bActorEffect,
                                                    bool bLoopOnFirstLoad)
{
    // An empty name would name the effect folder itself.
    if (!pcName || !*pcName)
        return nullptr;
    NiRefPtr<NiAVObject> spModel = FindModel(pcName);
    if (spModel)
        return spModel;
    // Folder and name are simply joined, so the folder must end with a separator.
    const std::string kPath = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szEffectPath : "") + pcName;
    spModel = LoadEffectFile(kPath.c_str(), bEffect);
    if (!spModel)
        return nullptr;
    if (const CAppEffectData* pkData = bEffect ? FindEffectData(pcName) : nullptr)
        ApplyEffectData(spModel, *pkData, bActorEffect);
    // The temporary wrapper sets the cycle type on the model that is about to be cached, so later
    // requests with the flag false get this model too.
    if (bLoopOnFirstLoad)
        CAppEffectInstance(spModel).SetCycleType(0);
    // Stored last, so that look-ups find only a fully adjusted model.
    AddModel(pcName, spModel);
    return spModel;
}

// Hands out a clone, so a creator may rename, speed up or attach it without touching the cache. A
// missing model enters CloneModel as null, which is why creators test only the clone.
NiRefPtr<NiAVObject> CAppEffectManager::ObtainModel(const char* pcName, bool bActorEffect, bool bLoopOnFirstLoad)
{
    return CloneModel(CachedModel(pcName, true, bActorEffect, bLoopOnFirstLoad));
}

CAppEffectObject* CAppEffectManager::CreateEffectAt(const char* pcName, const NiVector3& kPosition, bool bLoop)
{
    if (!pcName || IsEmptyEffect(pcName) || !IsInView(kPosition, VIEW_RADIUS))
        return nullptr;
    return CreateEffectAtAlways(pcName, kPosition, bLoop);
}

CAppEffectObject* CAppEffectManager::CreateEffectAtAlways(const char* pcName, const NiVector3& kPosition, bool bLoop)
{
    // No name test is needed before this call, since CachedModel turns away null and empty names.
    NiRefPtr<NiAVObject> spClone = ObtainModel(pcName, false, false);
    if (!spClone)
        return nullptr;
    CAppEffectObject* pkEffect = new CAppEffectObject(spClone);
    pkEffect->SetName(pcName);
    pkEffect->SetLoop(bLoop);
    NiSpatialTransform kPlace;
    kPlace.m_kTranslate = kPosition;
    // Both flags are false, so only the position of this otherwise default transform matters.
    pkEffect->SetTransform(kPlace, false, false);
    AddEffect(pkEffect);
    return pkEffect;
}

bool CAppEffectManager::CreateEffectAtTransform(const char* pcName, const NiSpatialTransform* pkTransform, bool bLoop)
{
    if (!pcName || !pkTransform || IsEmptyEffect(pcName) || !IsInView(pkTransform->m_kTranslate, VIEW_RADIUS))
        return false;
    NiRefPtr<NiAVObject> spClone = ObtainModel(pcName, false, false);
    if (!spClone)
        return false;
    // The clone carries the name; the root stays unnamed, so removal by name passes these effects over.
    spClone->SetName(pcName);
    CAppEffectObject* pkEffect = new CAppEffectObject(spClone);
    pkEffect->SetLoop(bLoop);
    // The scale of the transform is taken in every case, its rotation only when the effect data
    // asks for it.
    pkEffect->SetTransform(*pkTransform, GetRotationUse(pcName), true);
    AddEffect(pkEffect);
    return true;
}

CAppNodeEffect* CAppEffectManager::CreateEffectOnNode(const char* pcName, NiAVObject* pkNode, bool bCheckOwner,
                                                      uint32_t uiOwnerID, bool bLoop, bool bCopyRotation,
                                                      bool bCopyScale)
{
    // The order matters: the name is tested before it is compared, and the node before its
    // position is read.
    if (!pcName || IsEmptyEffect(pcName) || !pkNode || !IsInView(pkNode->GetWorldTranslate(), VIEW_RADIUS))
        return nullptr;
    NiRefPtr<NiAVObject> spClone = ObtainModel(pcName, false, false);
    if (!spClone)
        return nullptr;
    CAppNodeEffect* pkEffect = new CAppNodeEffect(spClone, pkNode, uiOwnerID, bCheckOwner);
    pkEffect->SetName(pcName);
    pkEffect->SetLoop(bLoop);
    // With effect data the record decides the rotation and the caller the scale; without, the caller decides the
    // rotation and the scale is always taken.
    if (const CAppEffectData* pkData = FindEffectData(pcName))
        pkEffect->SetTransform(pkNode->GetWorldTransform(), pkData->m_bRotationUse, bCopyScale);
    else
        pkEffect->SetTransform(pkNode->GetWorldTransform(), bCopyRotation, true);
    AddEffect(pkEffect);
    return pkEffect;
}

// Differs from CreateEffectOnNode in that no owner is passed, "empty.nif" is not refused, and a
// name without effect data never takes the node's rotation.
CAppNodeEffect* CAppEffectManager::CreateEffectOnNodeUnowned(const char* pcName, NiAVObject* pkNode, bool bLoop)
{
    if (!pcName || !pkNode || !IsInView(pkNode->GetWorldTranslate(), VIEW_RADIUS))
        return nullptr;
    NiRefPtr<NiAVObject> spClone = ObtainModel(pcName, false, false);
    if (!spClone)
        return nullptr;
    CAppNodeEffect* pkEffect = new CAppNodeEffect(spClone, pkNode);
    pkEffect->SetName(pcName);
    pkEffect->SetLoop(bLoop);
    pkEffect->SetTransform(pkNode->GetWorldTransform(), GetRotationUse(pcName), true);
    AddEffect(pkEffect);
    return pkEffect;
}

CAppEffectObject* CAppEffectManager::CreateCountdownEffect(const char* pcName, const NiSpatialTransform* pkTransform,
                                                           float fSeconds)
{
    if (!pcName || !pkTransform || IsEmptyEffect(pcName))
        return nullptr;
    NiRefPtr<NiAVObject> spClone = ObtainModel(pcName, false, false);
    if (!spClone)
        return nullptr;
    CAppCountdownEffect* pkEffect = new CAppCountdownEffect(spClone, fSeconds);
    pkEffect->SetName(pcName);
    // Always looped, because the length of the run comes from fSeconds and not from the animation.
    pkEffect->SetLoop(true);
    pkEffect->SetTransform(*pkTransform, true, true);
    AddEffect(pkEffect);
    return pkEffect;
}

// Neither the view nor "empty.nif" is tested here. bLoop is used twice: for the cached model if
// this call loads it, and for the new effect itself.
CAppNodeEffect* CAppEffectManager::CreateActorEffect(const char* pcName, NiAVObject* pkNode, int32_t /*iUnused*/,
                                                     bool bLoop, float fSpeed)
{
    if (!pcName || !pkNode)
        return nullptr;
    NiRefPtr<NiAVObject> spClone = ObtainModel(pcName, true, bLoop);
    if (!spClone)
        return nullptr;
    // The speed goes to the clone, so other users of the model keep theirs. Zero, negative values
    // and 1 leave the model's own speed.
    if (fSpeed > 0.0f && fSpeed != 1.0f)
        CAppEffectInstance(spClone).SetFrequencyAndPhase(fSpeed, 0.0f);
    CAppNodeEffect* pkEffect = new CAppNodeEffect(spClone, pkNode);
    pkEffect->SetName(pcName);
    pkEffect->SetLoop(bLoop);
    pkEffect->SetTransform(pkNode->GetWorldTransform(), GetRotationUse(pcName), true);
    AttachActorEffect(pkEffect);
    return pkEffect;
}
