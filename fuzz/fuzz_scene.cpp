// Fuzzes the scene file loader and what it loaded. Each input is loaded twice from memory by NiObjectStream, with
// the engine libraries' classes (main, animation, particle, portal and audio) registered:
// - with inspection on, so the tables and every object's links are read and kept as well;
// - the normal way: the stream is released, and every top-level scene object is updated, culled against a camera,
//   cloned, saved to memory and destroyed; every top-level palette is asked for names; every top-level interpolator
//   is evaluated over and beyond its time span, folded, covered, cut into a range copy and cloned, and every
//   keyframe data object copied by range; every top-level controller and every controller of a top-level scene
//   object is started and updated (also as manager-controlled), and an interpolator controller is asked for its
//   ids, pose and blend interpolators, fits and key range; a controller manager on a top-level scene object starts
//   its first sequence before the scene's update passes and blends into its second after them, and a top-level
//   controller sequence is played, faded and stopped on its own; every particle system of a top-level scene
//   launches from its emitters, spawns from its spawners, runs its own controllers (emitter controllers among
//   them) and is stepped with its colliders (also back in time) and cloned, and
//   top-level particle data and modifiers are stepped on their own; the world volumes of the scene's collision data
//   are tested and intersected pair by pair and against a triangle, moving with velocities and over a time span
//   taken from the input's last bytes, and each is drawn; the box trees of the scene's meshes are tested and
//   searched against each other while moving, and picked by a ray.
// A bad input must fail with a result code, never read outside its data or allocate what it cannot back, and
// whatever loads must survive every later pass.
#include "NiAVObject.h"
#include "NiAnimationLibrary.h"
#include "NiAudioLibrary.h"
#include "NiBSplineInterpolator.h"
#include "NiCamera.h"
#include "NiCollisionData.h"
#include "NiCollisionLibrary.h"
#include "NiCollisionVolume.h"
#include "NiColor.h"
#include "NiControllerManager.h"
#include "NiDefaultAVObjectPalette.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiFrustumCuller.h"
#include "NiGeometry.h"
#include "NiInterpController.h"
#include "NiInterpolator.h"
#include "NiKeyChannelData.h"
#include "NiMainLibrary.h"
#include "NiNode.h"
#include "NiObjectNET.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiPSysEmitter.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysSpawnModifier.h"
#include "NiParticleLibrary.h"
#include "NiParticleSystem.h"
#include "NiPortalLibrary.h"
#include "NiQuatTransform.h"
#include "NiRayPicker.h"
#include "NiTimeController.h"
#include "NiTriBasedGeomData.h"
#include "NiTriangleBoxTree.h"
#include "NiVisibleArray.h"
#include "NiVolumeGeometry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void StopEngine()
{
    NiEngineShutdown();
}

void StartEngineOnce()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    NiMainLibrary::Register();
    NiAnimationLibrary::Register();
    NiParticleLibrary::Register();
    NiCollisionLibrary::Register();
    NiAudioLibrary::Register();
    NiPortalLibrary::Register();
    NiEngineStartup();
    std::atexit(&StopEngine);
}

void SaveToMemory(NiObject* pkObject)
{
    NiObjectStream kOut;
    kOut.InsertTopObject(pkObject);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    if (kOut.Save(pvData, uiSize))
        NiEngineFree(pvData);
}

// A box tree and the scene object that owns it.
struct OwnedTree
{
    NiTriangleBoxTree* pkTree;
    NiAVObject* pkOwner;
};

// Collision data of the subtree build their world vertices and box trees (depth bounded by the loader); the trees
// are collected.
void BuildCollisionTrees(NiAVObject* pkObject, std::vector<OwnedTree>& kTrees)
{
    if (auto* pkData = NiCastTo<NiCollisionData>(pkObject->GetCollisionObject()))
    {
        pkData->BuildBoxTree(1);
        pkData->UpdateWorldVertices();
        // Small meshes only: a contact search visits every touching pair of triangles.
        auto* pkGeometry = NiCastTo<NiGeometry>(pkObject);
        auto* pkTriangles = pkGeometry ? NiCastTo<NiTriBasedGeomData>(pkGeometry->GetModelData()) : nullptr;
        if (pkData->GetBoxTree() && pkTriangles && pkTriangles->GetTriangleCount() <= 256)
            kTrees.push_back({pkData->GetBoxTree(), pkObject});
    }
    if (auto* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                BuildCollisionTrees(pkChild, kTrees);
    }
}

// Velocities, a time span and a triangle from the input's last 60 bytes (any float values).
struct Motion
{
    NiVector3 kVelocityA, kVelocityB;
    float fTime;
    NiVector3 akTriangle[3];
};

Motion MotionFrom(const uint8_t* pucData, size_t uiSize)
{
    float afValue[15] = {0.0f, 0.0f, 1.0f, 0.5f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    const size_t uiBytes = uiSize < sizeof(afValue) ? uiSize : sizeof(afValue);
    if (uiBytes > 0)
        std::memcpy(afValue, pucData + uiSize - uiBytes, uiBytes);
    return {NiVector3(afValue[0], afValue[1], afValue[2]),
            NiVector3(afValue[3], afValue[4], afValue[5]),
            afValue[6],
            {NiVector3(afValue[7], afValue[8], afValue[9]), NiVector3(afValue[10], afValue[11], afValue[12]),
             NiVector3(afValue[13], afValue[14], 0.0f)}};
}

// The world volumes of the subtree's collision data (depth bounded by the loader).
void CollectWorldVolumes(NiAVObject* pkObject, std::vector<const NiCollisionVolume*>& kVolumes)
{
    if (auto* pkData = NiCastTo<NiCollisionData>(pkObject->GetCollisionObject()))
    {
        if (pkData->GetWorldVolume())
            kVolumes.push_back(pkData->GetWorldVolume());
    }
    if (auto* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                CollectWorldVolumes(pkChild, kVolumes);
    }
}

// The number of simple volumes under a union (unions nest at most 64 deep), to bound the work of a pair.
std::uint64_t CountLeafVolumes(const NiCollisionVolume* pkVolume)
{
    if (pkVolume->GetKind() != NiCollisionVolume::UNION_BV)
        return 1;
    const auto* pkUnion = static_cast<const NiUnionVolume*>(pkVolume);
    std::uint64_t ulCount = 0;
    for (std::uint16_t i = 0; i < pkUnion->GetChildCount() && ulCount < 4096; i++)
        ulCount += CountLeafVolumes(pkUnion->GetChild(i));
    return ulCount;
}

// Every pair query and a drawing for the scene's world volumes.
void UseWorldVolumes(NiAVObject* pkScene, const Motion& kMotion)
{
    std::vector<const NiCollisionVolume*> kVolumes;
    CollectWorldVolumes(pkScene, kVolumes);
    if (kVolumes.size() > 32)
        kVolumes.resize(32);
    bool bNormals = false;
    for (const NiCollisionVolume* pkA : kVolumes)
    {
        for (const NiCollisionVolume* pkB : kVolumes)
        {
            if (CountLeafVolumes(pkA) * CountLeafVolumes(pkB) > 4096)
                continue;
            NiVolumeTest(kMotion.fTime, pkA, &kMotion.kVelocityA, pkB, &kMotion.kVelocityB);
            float fContact = 0.0f;
            NiVector3 kPoint, kNormalA, kNormalB;
            bNormals = !bNormals;
            NiVolumeFind(kMotion.fTime, pkA, &kMotion.kVelocityA, pkB, &kMotion.kVelocityB, &fContact, &kPoint,
                         bNormals, &kNormalA, &kNormalB);
        }
        if (CountLeafVolumes(pkA) <= 4096)
        {
            const NiVector3* pkTri = kMotion.akTriangle;
            NiVolumeTriTest(kMotion.fTime, pkA, &kMotion.kVelocityA, &pkTri[0], &pkTri[1], &pkTri[2],
                            &kMotion.kVelocityB);
            float fContact = 0.0f;
            NiVector3 kPoint, kNormalA, kNormalB;
            NiVolumeTriFind(kMotion.fTime, pkA, &kMotion.kVelocityA, &pkTri[0], &pkTri[1], &pkTri[2],
                            &kMotion.kVelocityB, &fContact, &kPoint, true, &kNormalA, &kNormalB);
        }
        const NiColor kColor(1.0f, 0.5f, 0.0f);
        if (NiRefPtr<NiNode> spDrawing = NiCreateVolumeGeometry(pkA, &kColor, 1.0f, pkScene))
            spDrawing->Update(0.0f);
    }
}

// Each tree moving against the next and against itself, searched for contacts down to the triangles, and picked.
void UseTrees(const std::vector<OwnedTree>& kTrees, const Motion& kMotion)
{
    for (size_t i = 0; i < kTrees.size() && i < 8; i++)
    {
        const OwnedTree& kA = kTrees[i];
        const OwnedTree& kB = kTrees[(i + 1) % kTrees.size()];
        kA.pkTree->m_kVelocity = kMotion.kVelocityA;
        kA.pkTree->m_fTimeSpan = kMotion.fTime;
        kA.pkTree->m_iStamp++;
        kB.pkTree->m_kVelocity = kMotion.kVelocityB;
        kA.pkTree->TestTree(kB.pkTree, kA.pkOwner, kB.pkOwner, -1, -1);
        kA.pkTree->TestTree(kA.pkTree, kA.pkOwner, kA.pkOwner, -1, -1);
        bool bFound = false;
        kA.pkTree->FindTreeContacts(kB.pkTree, kA.pkOwner, kB.pkOwner, kA.pkOwner, kB.pkOwner, -1, -1, bFound);
        kA.pkTree->FindTreeContacts(kB.pkTree, kA.pkOwner, kB.pkOwner, kA.pkOwner, kB.pkOwner, 2, 1, bFound);
        NiRayPicker kPicker;
        bool bHit = false;
        kA.pkTree->PickRay(kMotion.akTriangle[0], kMotion.akTriangle[1], kPicker, bHit, kA.pkOwner,
                           kA.pkTree->m_iStamp);
    }
}

// Every pass a game runs over a loaded scene.
void UseScene(NiAVObject* pkScene, NiCamera* pkCamera, const Motion& kMotion)
{
    pkScene->Update(0.0f);
    pkScene->Update(0.5f, false);
    pkScene->RebuildPropertyState();
    pkScene->RebuildEffectState();
    NiVisibleArray kVisible;
    NiFrustumCuller kCuller(&kVisible);
    kCuller.CullScene(pkCamera, pkScene, nullptr);
    // The deferred controller step each visible geometry runs just before it is drawn.
    for (std::uint32_t i = 0; i < kVisible.GetCount(); i++)
    {
        for (NiTimeController* pkControl = kVisible.GetAt(i)->GetControllers(); pkControl;
             pkControl = pkControl->GetNext())
            pkControl->OnPreDraw();
    }
    NiRayPicker kPicker;
    kPicker.m_spTarget = pkScene;
    kPicker.m_bWantNormal = kPicker.m_bWantVertexNormal = kPicker.m_bWantColor = kPicker.m_bWantTexCoord = true;
    const NiVector3 kRayOrigin = pkScene->GetWorldBound().m_kCenter + NiVector3(0.25f, 0.5f, 100.0f);
    const NiVector3 kRayDirection(0.0f, 0.0f, -1.0f);
    kPicker.PickObjects(&kRayOrigin, &kRayDirection, false);
    std::vector<OwnedTree> kTrees;
    BuildCollisionTrees(pkScene, kTrees);
    UseTrees(kTrees, kMotion);
    UseWorldVolumes(pkScene, kMotion);

    NiRefPtr<NiObject> spClone = pkScene->Clone();
    if (auto* pkClone = NiCastTo<NiAVObject>(spClone.Get()))
        pkClone->Update(0.0f);
    SaveToMemory(pkScene);
}

// Every pass an animation runs over an interpolator, on a range copy and a clone as well.
void UseInterpolator(NiInterpolator* pkInterp, int iDepth = 0)
{
    float fBegin = 0.0f;
    float fEnd = 0.0f;
    pkInterp->ComputeTimeSpan(fBegin, fEnd);
    for (float fTime : {fBegin, 0.5f * (fBegin + fEnd), fEnd, fEnd, fBegin - 1.0f, fEnd + 1.0f, 0.25f})
    {
        NiQuatTransform kTransform;
        NiColorA kColor;
        NiVector3 kPoint;
        NiQuat kQuat;
        float fValue = 0.0f;
        bool bValue = false;
        pkInterp->EvaluateTransform(fTime, nullptr, kTransform);
        pkInterp->EvaluateColor(fTime, nullptr, kColor);
        pkInterp->EvaluatePoint3(fTime, nullptr, kPoint);
        pkInterp->EvaluateQuaternion(fTime, nullptr, kQuat);
        pkInterp->EvaluateFloat(fTime, nullptr, fValue);
        pkInterp->EvaluateBool(fTime, nullptr, bValue);
    }
    if (auto* pkSpline = NiCastTo<NiBSplineInterpolator>(pkInterp))
    {
        for (std::uint16_t usChannel = 0; usChannel <= pkSpline->CountKeyChannels(); usChannel++)
        {
            pkSpline->GetChannelPointBytes(usChannel);
            pkSpline->HoldsPoseOnly(usChannel);
        }
    }
    if (iDepth > 0)
        return;
    NiRefPtr<NiInterpolator> spRange = pkInterp->MakeSubrangeCopy(fBegin, 0.5f * (fBegin + fEnd));
    if (spRange)
        UseInterpolator(spRange, iDepth + 1);
    NiRefPtr<NiObject> spClone = pkInterp->Clone();
    pkInterp->CoverTimeSpan(fBegin - 1.0f, fEnd + 1.0f);
    pkInterp->FoldConstantKeys();
    UseInterpolator(pkInterp, iDepth + 1);
    SaveToMemory(pkInterp);
}

// The interface a sequence uses on an interpolator controller, then updates as a manager-controlled controller.
void UseInterpController(NiInterpController* pkControl)
{
    pkControl->GetBindingId();
    pkControl->HasRequiredTarget();
    pkControl->RecomputeKeyTimeRange();
    pkControl->IndexOfInterpolatorId("Weights[3]");
    const std::uint16_t usCount = pkControl->CountInterpolators();
    for (std::uint16_t i = 0; i < usCount && i < 4; i++)
    {
        pkControl->InterpolatorIdAt(i);
        NiRefPtr<NiInterpolator> spPose = pkControl->MakePoseInterpolator(i);
        if (spPose)
        {
            pkControl->RefreshPoseInterpolator(spPose, i);
            pkControl->InterpolatorFits(spPose, i);
            UseInterpolator(spPose, 1);
        }
        if (NiInterpolator* pkInterp = pkControl->InterpolatorAt(i))
            pkControl->RefreshPoseInterpolator(pkInterp, i);
        pkControl->MakeBlendInterpolator(i, true, false, 0.0f, 2);
    }
    pkControl->CoverInterpolatorSpans(0.0f, 1.0f);
    const bool bManager = pkControl->GetManagerControlled();
    pkControl->SetManagerControlled(true);
    pkControl->Update(0.25f);
    pkControl->SetManagerControlled(bManager);
}

// A sequence's time queries and play states without a manager.
void UseSequence(NiControllerSequence* pkSequence)
{
    pkSequence->MapTime(0.5f, false);
    pkSequence->FindKeyTimeByName("start");
    pkSequence->TimeOfNextKeyByName("end", 0.25f);
    pkSequence->IsSyncableWith(pkSequence);
    pkSequence->StartPlaying(0, true, 1.0f, 0.5f, nullptr, false);
    for (float fTime : {0.0f, 0.25f, 1.0f, 1.0f})
        pkSequence->Advance(fTime, true);
    pkSequence->TimeOfNextKeyByName("end", 1.25f);
    pkSequence->StopPlaying(0.25f, false);
    pkSequence->Advance(1.1f, true);
    pkSequence->Advance(2.0f, true);
    pkSequence->StopPlaying(0.0f, false);
}

// The managers of the scene's root: each starts its first sequence.
std::vector<NiRefPtr<NiControllerManager>> StartManagers(NiAVObject* pkScene)
{
    std::vector<NiRefPtr<NiControllerManager>> kManagers;
    for (NiTimeController* pkWalk = pkScene->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
    {
        auto* pkManager = NiCastTo<NiControllerManager>(pkWalk);
        if (!pkManager)
            continue;
        kManagers.emplace_back(pkManager);
        for (std::uint32_t i = 0; i < pkManager->GetArrayCount(); i++)
        {
            if (NiControllerSequence* pkSequence = pkManager->GetSequenceAt(i))
            {
                pkSequence->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false);
                break;
            }
        }
    }
    return kManagers;
}

// Each manager's playing sequence blends into another of its sequences, and the scene is updated through the fade.
void BlendManagers(NiAVObject* pkScene, const std::vector<NiRefPtr<NiControllerManager>>& kManagers)
{
    for (const NiRefPtr<NiControllerManager>& spManager : kManagers)
    {
        NiControllerSequence* pkPlaying = nullptr;
        NiControllerSequence* pkOther = nullptr;
        for (std::uint32_t i = 0; i < spManager->GetArrayCount(); i++)
        {
            NiControllerSequence* pkSequence = spManager->GetSequenceAt(i);
            if (pkSequence && pkSequence->GetActivity() != SEQ_IDLE && !pkPlaying)
                pkPlaying = pkSequence;
            else if (pkSequence && pkSequence->GetActivity() == SEQ_IDLE && !pkOther)
                pkOther = pkSequence;
        }
        if (pkPlaying && pkOther)
            pkPlaying->BlendIntoAtKey(pkOther, 0.5f, "start", 0, 1.0f, 1.0f, nullptr);
    }
    for (float fTime : {0.6f, 0.8f, 1.2f})
        pkScene->Update(fTime);
    for (const NiRefPtr<NiControllerManager>& spManager : kManagers)
        spManager->StopAll(0.0f);
}

// Updates of a controller at new, repeated and forced times, stopped and restarted.
void UseController(NiTimeController* pkControl)
{
    pkControl->Start(0.0f);
    for (float fTime : {0.0f, 0.5f, 0.5f, 1.5f, -1.0f})
        pkControl->Update(fTime);
    pkControl->ForceNextUpdate();
    pkControl->Update(1.5f);
    pkControl->OnPreDraw();
    pkControl->Stop();
    pkControl->Update(2.0f);
    if (auto* pkInterpControl = NiCastTo<NiInterpController>(pkControl))
        UseInterpController(pkInterpControl);
}

// A particle system's steps: its emitters launch and its spawners spawn, then it advances, goes back in time
// (a restart) and advances again, and a clone advances on its own.
void UseParticleSystem(NiParticleSystem* pkSystem)
{
    srand(1);
    const float afAges[8] = {0.0f, 0.1f, 0.2f, 0.5f, 1.0f, 2.0f, 0.05f, 0.0f};
    for (float fTime : {0.0f, 0.25f, 0.5f, 0.1f, 0.75f})
    {
        for (std::uint32_t i = 0; i < pkSystem->GetModifierCount(); i++)
        {
            NiPSysModifier* pkModifier = pkSystem->GetModifierAt(i);
            if (auto* pkEmitter = NiCastTo<NiPSysEmitter>(pkModifier))
                pkEmitter->LaunchParticles(fTime, 8, afAges);
            else if (auto* pkSpawner = NiCastTo<NiPSysSpawnModifier>(pkModifier))
                pkSpawner->SpawnFrom(fTime, fTime, 0, pkSystem);
        }
        // The system's own controllers (emitter, modifier, reset and update controllers) in chain order; the
        // collider manager runs with the modifiers.
        for (NiTimeController* pkControl = pkSystem->GetControllers(); pkControl; pkControl = pkControl->GetNext())
            pkControl->Update(fTime);
        pkSystem->Simulate(fTime);
    }
    pkSystem->ResetParticleSystem();
    pkSystem->Simulate(1.0f);
    NiRefPtr<NiObject> spClone = pkSystem->Clone();
    if (auto* pkClone = NiCastTo<NiParticleSystem>(spClone.Get()))
        pkClone->Simulate(2.0f);
}

// Every particle system of the subtree (depth bounded by the loader).
void UseParticles(NiAVObject* pkObject)
{
    if (auto* pkSystem = NiCastTo<NiParticleSystem>(pkObject))
        UseParticleSystem(pkSystem);
    if (auto* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                UseParticles(pkChild);
    }
}

// Particle data and modifiers loaded on their own: the data is simulated by a system of the usual modifiers, and a
// modifier steps and seeds data of its own.
void UseParticleObject(NiObject* pkObject)
{
    if (auto* pkData = NiCastTo<NiPSysData>(pkObject))
    {
        NiRefPtr<NiParticleSystem> spSystem = new NiParticleSystem(pkData);
        spSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 1));
        spSystem->InsertModifier(new NiPSysGrowFadeModifier("GrowFade", 2));
        spSystem->InsertModifier(new NiPSysPositionModifier("Move", 3));
        UseParticleSystem(spSystem);
    }
    if (auto* pkModifier = NiCastTo<NiPSysModifier>(pkObject))
    {
        NiRefPtr<NiPSysData> spData = new NiPSysData(16, NiPSysData::KEEP_ALL);
        for (int i = 0; i < 8; i++)
            spData->ClaimParticleSlot();
        spData->CommitPendingParticles();
        srand(1);
        pkModifier->SeedParticle(spData, 3);
        pkModifier->Step(0.5f, spData);
        pkModifier->Step(1.0f, spData);
    }
}

void LoadAndUse(const uint8_t* pucData, size_t uiSize)
{
    std::vector<NiRefPtr<NiObject>> kTops;
    {
        NiObjectStream kStream;
        if (!kStream.Load(pucData, static_cast<std::uint32_t>(uiSize)))
        {
            if (kStream.GetResultCode() == NiObjectStream::RESULT_OK)
                std::abort(); // a failure must say why
            return;
        }
        for (std::uint32_t i = 0; i < kStream.GetObjectCount(); i++)
            kTops.emplace_back(kStream.GetObjectAt(i));
    }

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    for (const NiRefPtr<NiObject>& spTop : kTops)
    {
        if (auto* pkScene = NiCastTo<NiAVObject>(spTop.Get()))
        {
            std::vector<NiRefPtr<NiControllerManager>> kManagers = StartManagers(pkScene);
            UseScene(pkScene, spCamera, MotionFrom(pucData, uiSize));
            BlendManagers(pkScene, kManagers);
            UseParticles(pkScene);
        }
        UseParticleObject(spTop);
    }
    for (const NiRefPtr<NiObject>& spTop : kTops)
    {
        if (auto* pkSequence = NiCastTo<NiControllerSequence>(spTop.Get()))
        {
            UseSequence(pkSequence);
            NiRefPtr<NiObject> spClone = pkSequence->Clone();
            SaveToMemory(pkSequence);
        }
        if (auto* pkControl = NiCastTo<NiTimeController>(spTop.Get()))
        {
            UseController(pkControl);
            NiRefPtr<NiObject> spClone = pkControl->Clone();
            SaveToMemory(pkControl);
        }
        if (auto* pkObject = NiCastTo<NiObjectNET>(spTop.Get()))
        {
            // The chain is held while its controllers run: a controller may leave it.
            std::vector<NiRefPtr<NiTimeController>> kChain;
            for (NiTimeController* pkWalk = pkObject->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
                kChain.emplace_back(pkWalk);
            for (const NiRefPtr<NiTimeController>& spControl : kChain)
                UseController(spControl);
        }
    }
    for (const NiRefPtr<NiObject>& spTop : kTops)
    {
        if (auto* pkInterp = NiCastTo<NiInterpolator>(spTop.Get()))
            UseInterpolator(pkInterp);
        if (auto* pkData = NiKeyChannelData::FromObject(spTop))
        {
            NiRefPtr<NiKeyChannelData> spRange = pkData->CopyKeyRange(0.0f, 1.0f);
            pkData->CoverTimeSpan(-1.0f, 2.0f);
            SaveToMemory(pkData);
        }
    }
    for (const NiRefPtr<NiObject>& spTop : kTops)
    {
        auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(spTop.Get());
        if (!pkPalette)
            continue;
        for (const char* pcName : {"root", "child", "deepest", "node1", ""})
        {
            if (NiAVObject* pkFound = pkPalette->FindObject(pcName))
                pkFound->GetWorldBound();
        }
        SaveToMemory(pkPalette);
    }
    // The scenes go first, then the palettes that may still point into them.
    for (NiRefPtr<NiObject>& spTop : kTops)
    {
        if (NiCastTo<NiAVObject>(spTop.Get()))
            spTop = nullptr;
    }
    for (const NiRefPtr<NiObject>& spTop : kTops)
    {
        if (auto* pkPalette = NiCastTo<NiDefaultAVObjectPalette>(spTop.Get()))
            pkPalette->FindObject("root");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    StartEngineOnce();
    if (uiSize > 0xFFFFFFFFu)
        return 0;

    NiObjectStream kStream;
    kStream.SetInspection(true);
    const bool bLoaded = kStream.Load(pucData, static_cast<std::uint32_t>(uiSize));
    if (!bLoaded && kStream.GetResultCode() == NiObjectStream::RESULT_OK)
        std::abort(); // a failure must say why

    kStream.RemoveAllObjects();

    LoadAndUse(pucData, uiSize);
    return 0;
}
