// NiObjectStream: the checks of a linked file's structure, run once every link is resolved and before any
// object's after-link step. Each check is one pass over the links with marks, so its cost grows with the file's
// size, whatever the nesting.
//
// - The scene tree: no node is its own ancestor, and no object lies deeper than MAX_SCENE_DEPTH levels, so that
//   no later recursive pass (update, cull, clone, save, destruction) can run out of stack.
// - Controller chains: no chain runs in a circle or is longer than MAX_CONTROLLER_CHAIN.
// - Controller targets: a controller whose target does not hold it in its own chain forgets that target (the
//   target would not clear the pointer when it is destroyed).
// A cycle is cut where it was found, so that the objects of a refused file can still be released.
#include "NiObjectStream.h"

#include "NiAVObject.h"
#include "NiNode.h"
#include "NiObjectNET.h"
#include "NiSafeFormat.h"
#include "NiTimeController.h"

#include <unordered_map>
#include <vector>

namespace
{
constexpr std::int32_t STRUCTURE_UNVISITED = 0;
constexpr std::int32_t STRUCTURE_IN_PROGRESS = -1;

struct StructureResult
{
    std::uint64_t uiSteps = 0;
    char acProblem[128] = {};
    std::vector<NiTimeController*> kStrayTargets;
};

template <class T> std::unordered_map<const T*, std::uint32_t> IndexObjects(const std::vector<T*>& kObjects)
{
    std::unordered_map<const T*, std::uint32_t> kIndex;
    kIndex.reserve(kObjects.size());
    for (std::uint32_t i = 0; i < kObjects.size(); i++)
        kIndex.emplace(kObjects[i], i);
    return kIndex;
}

bool CheckSceneTree(const std::vector<NiAVObject*>& kObjects, StructureResult& kResult);
bool CheckControllerChains(const std::vector<NiTimeController*>& kControllers,
                           const std::vector<NiObjectNET*>& kNamedObjects, StructureResult& kResult);
} // namespace

bool NiObjectStream::CheckLinkedStructure()
{
    std::vector<NiAVObject*> kSceneObjects;
    std::vector<NiTimeController*> kControllers;
    std::vector<NiObjectNET*> kNamedObjects;
    const std::uint32_t uiCount = m_kObjects.GetSize();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i).Get();
        if (NiAVObject* pkScene = NiCastTo<NiAVObject>(pkObject))
            kSceneObjects.push_back(pkScene);
        if (NiTimeController* pkController = NiCastTo<NiTimeController>(pkObject))
            kControllers.push_back(pkController);
        if (NiObjectNET* pkNamed = NiCastTo<NiObjectNET>(pkObject))
            kNamedObjects.push_back(pkNamed);
    }

    // Both checks run, so that every cycle is cut before the objects are released.
    StructureResult kTree;
    StructureResult kChains;
    const bool bTree = CheckSceneTree(kSceneObjects, kTree);
    const bool bChains = CheckControllerChains(kControllers, kNamedObjects, kChains);
    m_uiStructureSteps = kTree.uiSteps + kChains.uiSteps;
    for (NiTimeController* pkController : kChains.kStrayTargets)
        pkController->ForgetTarget(pkController->GetTarget());
    if (!bTree || !bChains)
    {
        SetMalformedResult(bTree ? kChains.acProblem : kTree.acProblem);
        return false;
    }
    return true;
}

namespace
{

bool CheckSceneTree(const std::vector<NiAVObject*>& kObjects, StructureResult& kResult)
{
    // Level of each object: 1 for an object without a parent, its parent's level + 1 below it.
    const auto kIndex = IndexObjects(kObjects);
    std::vector<std::int32_t> kLevel(kObjects.size(), STRUCTURE_UNVISITED);
    std::vector<std::uint32_t> kPath;
    std::int32_t iDeepest = 0;
    bool bCycle = false;

    for (std::uint32_t uiStart = 0; uiStart < kObjects.size(); uiStart++)
    {
        // Walk up until an object whose level is known, a root, or an object of this walk (a cycle).
        kPath.clear();
        std::int32_t iBase = 0;
        std::uint32_t uiWalk = uiStart;
        while (kLevel[uiWalk] == STRUCTURE_UNVISITED)
        {
            kResult.uiSteps++;
            kLevel[uiWalk] = STRUCTURE_IN_PROGRESS;
            kPath.push_back(uiWalk);
            NiNode* pkParent = kObjects[uiWalk]->GetParent();
            const auto kFound = pkParent ? kIndex.find(pkParent) : kIndex.end();
            if (kFound == kIndex.end())
                break;
            if (kLevel[kFound->second] == STRUCTURE_IN_PROGRESS)
            {
                // The parent is on this walk: cut the link so that the refused objects can be released.
                bCycle = true;
                pkParent->RemoveChildNode(kObjects[uiWalk]);
                break;
            }
            if (kLevel[kFound->second] > 0)
            {
                iBase = kLevel[kFound->second];
                break;
            }
            uiWalk = kFound->second;
        }
        for (std::size_t i = kPath.size(); i > 0; i--)
            kLevel[kPath[i - 1]] = ++iBase;
        if (iBase > iDeepest)
            iDeepest = iBase;
    }

    if (bCycle)
    {
        NiSafeFormat(kResult.acProblem, sizeof(kResult.acProblem), "a node is its own ancestor (a cycle)");
        return false;
    }
    if (iDeepest > std::int32_t(NiObjectStream::MAX_SCENE_DEPTH))
    {
        // Taken apart, so that releasing the refused objects does not recurse through every level.
        for (NiAVObject* pkObject : kObjects)
        {
            if (NiNode* pkParent = pkObject->GetParent())
                pkParent->RemoveChildNode(pkObject);
        }
        NiSafeFormat(kResult.acProblem, sizeof(kResult.acProblem), "the scene is nested %d levels deep, more than %u",
                     iDeepest, unsigned(NiObjectStream::MAX_SCENE_DEPTH));
        return false;
    }
    return true;
}

bool CheckControllerChains(const std::vector<NiTimeController*>& kControllers,
                           const std::vector<NiObjectNET*>& kNamedObjects, StructureResult& kResult)
{
    // Length of the chain from each controller to its end.
    const auto kIndex = IndexObjects(kControllers);
    std::vector<std::int32_t> kLength(kControllers.size(), STRUCTURE_UNVISITED);
    std::vector<std::uint32_t> kPath;
    std::int32_t iLongest = 0;
    bool bCycle = false;

    for (std::uint32_t uiStart = 0; uiStart < kControllers.size(); uiStart++)
    {
        kPath.clear();
        std::int32_t iBase = 0;
        std::uint32_t uiWalk = uiStart;
        while (kLength[uiWalk] == STRUCTURE_UNVISITED)
        {
            kResult.uiSteps++;
            kLength[uiWalk] = STRUCTURE_IN_PROGRESS;
            kPath.push_back(uiWalk);
            NiTimeController* pkNext = kControllers[uiWalk]->GetNext();
            const auto kFound = pkNext ? kIndex.find(pkNext) : kIndex.end();
            if (kFound == kIndex.end())
                break;
            if (kLength[kFound->second] == STRUCTURE_IN_PROGRESS)
            {
                bCycle = true;
                kControllers[uiWalk]->SetNext(nullptr);
                break;
            }
            if (kLength[kFound->second] > 0)
            {
                iBase = kLength[kFound->second];
                break;
            }
            uiWalk = kFound->second;
        }
        for (std::size_t i = kPath.size(); i > 0; i--)
            kLength[kPath[i - 1]] = ++iBase;
        if (iBase > iLongest)
            iLongest = iBase;
    }

    if (bCycle)
    {
        NiSafeFormat(kResult.acProblem, sizeof(kResult.acProblem), "a controller chain leads back to itself (a cycle)");
        return false;
    }
    if (iLongest > std::int32_t(NiObjectStream::MAX_CONTROLLER_CHAIN))
    {
        for (NiTimeController* pkController : kControllers)
            pkController->SetNext(nullptr);
        NiSafeFormat(kResult.acProblem, sizeof(kResult.acProblem),
                     "a controller chain holds %d controllers, more than %u", iLongest,
                     unsigned(NiObjectStream::MAX_CONTROLLER_CHAIN));
        return false;
    }

    // Each controller is claimed by the first object whose chain reaches it; a walk stops at a claimed one.
    std::vector<const NiObjectNET*> kHolder(kControllers.size(), nullptr);
    for (const NiObjectNET* pkNamed : kNamedObjects)
    {
        for (NiTimeController* pkWalk = pkNamed->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext())
        {
            kResult.uiSteps++;
            const auto kFound = kIndex.find(pkWalk);
            if (kFound == kIndex.end() || kHolder[kFound->second])
                break;
            kHolder[kFound->second] = pkNamed;
        }
    }
    for (std::uint32_t i = 0; i < kControllers.size(); i++)
    {
        if (kControllers[i]->GetTarget() && kControllers[i]->GetTarget() != kHolder[i])
            kResult.kStrayTargets.push_back(kControllers[i]);
    }
    return true;
}
} // namespace
