// NiObjectStream: the checks of a linked file's structure, run once every link is resolved and before any
// object's after-link step. Each check is one pass over the links with marks, so its cost grows with the file's
// size, whatever the nesting.
//
// - Held links (NiObject::VisitHeldLinks: scene children, and the lists and links of derived classes that may
//   name any loaded object): no object holds itself through them, and no path of them is longer than
//   MAX_SCENE_DEPTH objects, so that no later recursive pass (update, cull, clone, save, destruction) can run
//   out of stack. For a plain scene tree the longest path is its depth (an object without a parent is level 1).
// - Controller chains: no chain runs in a circle or is longer than MAX_CONTROLLER_CHAIN.
// - Controller targets: a controller whose target does not hold it in its own chain forgets that target (the
//   target would not clear the pointer when it is destroyed).
// A refused file's objects drop their held links before they are released (DropLinksOfLoadedObjects), so that
// neither a cycle nor a deep path outlives the load.
#include "NiObjectStream.h"

#include "NiObjectNET.h"
#include "NiSafeFormat.h"
#include "NiTimeController.h"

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

// Index of each object in its list: open addressing over a power-of-two table, for one lookup per link.
template <class T> class ObjectIndex
{
public:
    static constexpr std::uint32_t NOT_FOUND = 0xFFFFFFFF;

    explicit ObjectIndex(const std::vector<T*>& kObjects)
    {
        std::size_t uiSlots = 16;
        while (uiSlots < kObjects.size() * 2)
            uiSlots *= 2;
        m_kSlots.assign(uiSlots, Slot{nullptr, NOT_FOUND});
        m_uiMask = uiSlots - 1;
        for (std::uint32_t i = 0; i < kObjects.size(); i++)
        {
            std::size_t uiSlot = SlotOf(kObjects[i]);
            while (m_kSlots[uiSlot].pkObject && m_kSlots[uiSlot].pkObject != kObjects[i])
                uiSlot = (uiSlot + 1) & m_uiMask;
            // An object listed twice keeps its first index.
            if (!m_kSlots[uiSlot].pkObject)
                m_kSlots[uiSlot] = Slot{kObjects[i], i};
        }
    }

    std::uint32_t Find(const void* pkObject) const
    {
        if (!pkObject)
            return NOT_FOUND;
        for (std::size_t uiSlot = SlotOf(pkObject);; uiSlot = (uiSlot + 1) & m_uiMask)
        {
            if (m_kSlots[uiSlot].pkObject == pkObject)
                return m_kSlots[uiSlot].uiIndex;
            if (!m_kSlots[uiSlot].pkObject)
                return NOT_FOUND;
        }
    }

private:
    struct Slot
    {
        const void* pkObject;
        std::uint32_t uiIndex;
    };
    std::size_t SlotOf(const void* pkObject) const
    {
        const std::uint64_t uiKey = reinterpret_cast<std::uintptr_t>(pkObject);
        return std::size_t((uiKey * 0x9E3779B97F4A7C15ull) >> 32) & m_uiMask;
    }

    std::vector<Slot> m_kSlots;
    std::size_t m_uiMask = 0;
};

bool CheckHeldLinks(const std::vector<NiObject*>& kObjects, StructureResult& kResult);
bool CheckControllerChains(const std::vector<NiTimeController*>& kControllers,
                           const std::vector<NiObjectNET*>& kNamedObjects, StructureResult& kResult);
} // namespace

bool NiObjectStream::CheckLinkedStructure()
{
    std::vector<NiObject*> kObjects;
    std::vector<NiTimeController*> kControllers;
    std::vector<NiObjectNET*> kNamedObjects;
    const std::uint32_t uiCount = m_kObjects.GetSize();
    kObjects.reserve(uiCount);
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiObject* pkObject = m_kObjects.GetAt(i).Get();
        if (!pkObject)
            continue;
        kObjects.push_back(pkObject);
        if (NiTimeController* pkController = NiCastTo<NiTimeController>(pkObject))
            kControllers.push_back(pkController);
        if (NiObjectNET* pkNamed = NiCastTo<NiObjectNET>(pkObject))
            kNamedObjects.push_back(pkNamed);
    }

    StructureResult kHeld;
    StructureResult kChains;
    const bool bHeld = CheckHeldLinks(kObjects, kHeld);
    const bool bChains = bHeld && CheckControllerChains(kControllers, kNamedObjects, kChains);
    m_uiStructureSteps = kHeld.uiSteps + kChains.uiSteps;
    if (!bHeld || !bChains)
    {
        SetMalformedResult(bHeld ? kChains.acProblem : kHeld.acProblem);
        return false;
    }
    for (NiTimeController* pkController : kChains.kStrayTargets)
        pkController->ForgetTarget(pkController->GetTarget());
    return true;
}

void NiObjectStream::DropLinksOfLoadedObjects()
{
    const std::uint32_t uiCount = m_kObjects.GetSize();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        if (NiObject* pkObject = m_kObjects.GetAt(i).Get())
            pkObject->DropHeldLinks();
    }
}

namespace
{

// Collects the held links of one object into the walk's edge list.
class HeldLinkCollector final : public NiHeldLinkVisitor
{
public:
    explicit HeldLinkCollector(std::vector<NiObject*>& kEdges) : m_kEdges(kEdges) {}
    void Visit(NiObject* pkHeld) override
    {
        if (pkHeld)
            m_kEdges.push_back(pkHeld);
    }

private:
    std::vector<NiObject*>& m_kEdges;
};

bool CheckHeldLinks(const std::vector<NiObject*>& kObjects, StructureResult& kResult)
{
    // Height of each object: 1 for one that holds nothing, else one more than the highest object it holds, found
    // by one depth-first walk with marks (each object and each link is taken once). An object still on the walk
    // that is reached again closes a cycle. Objects that are not of the file hold nothing of it and count 1.
    const ObjectIndex<NiObject> kIndex(kObjects);
    std::vector<std::int32_t> kHeight(kObjects.size(), STRUCTURE_UNVISITED);
    struct Frame
    {
        std::uint32_t uiObject;
        std::size_t uiFirstEdge;
        std::size_t uiNextEdge;
        std::int32_t iHeight;
    };
    std::vector<Frame> kStack;
    std::vector<NiObject*> kEdges;
    HeldLinkCollector kCollector(kEdges);
    std::int32_t iHighest = 0;
    const NiObject* pkCycle = nullptr;

    auto Enter = [&](std::uint32_t uiObject)
    {
        kResult.uiSteps++;
        kHeight[uiObject] = STRUCTURE_IN_PROGRESS;
        const std::size_t uiFirst = kEdges.size();
        kObjects[uiObject]->VisitHeldLinks(kCollector);
        kStack.push_back({uiObject, uiFirst, uiFirst, 1});
    };

    for (std::uint32_t uiStart = 0; uiStart < kObjects.size() && !pkCycle; uiStart++)
    {
        if (kHeight[uiStart] != STRUCTURE_UNVISITED)
            continue;
        Enter(uiStart);
        while (!kStack.empty() && !pkCycle)
        {
            Frame& kTop = kStack.back();
            if (kTop.uiNextEdge == kEdges.size())
            {
                // Every held object is done: this one's height is known.
                const Frame kDone = kTop;
                kStack.pop_back();
                kEdges.resize(kDone.uiFirstEdge);
                kHeight[kDone.uiObject] = kDone.iHeight;
                if (kDone.iHeight > iHighest)
                    iHighest = kDone.iHeight;
                if (!kStack.empty() && kDone.iHeight + 1 > kStack.back().iHeight)
                    kStack.back().iHeight = kDone.iHeight + 1;
                continue;
            }
            NiObject* pkHeld = kEdges[kTop.uiNextEdge++];
            kResult.uiSteps++;
            const std::uint32_t uiFound = kIndex.Find(pkHeld);
            const std::int32_t iHeld = uiFound == ObjectIndex<NiObject>::NOT_FOUND ? 1 : kHeight[uiFound];
            if (iHeld == STRUCTURE_IN_PROGRESS)
                pkCycle = pkHeld;
            else if (iHeld == STRUCTURE_UNVISITED)
                Enter(uiFound);
            else if (iHeld + 1 > kTop.iHeight)
                kTop.iHeight = iHeld + 1;
        }
    }

    if (pkCycle)
    {
        NiSafeFormat(kResult.acProblem, sizeof(kResult.acProblem), "an %s holds itself through its links (a cycle)",
                     pkCycle->GetTypeRecord()->GetName());
        return false;
    }
    if (iHighest > std::int32_t(NiObjectStream::MAX_SCENE_DEPTH))
    {
        NiSafeFormat(kResult.acProblem, sizeof(kResult.acProblem), "the scene is nested %d levels deep, more than %u",
                     iHighest, unsigned(NiObjectStream::MAX_SCENE_DEPTH));
        return false;
    }
    return true;
}

bool CheckControllerChains(const std::vector<NiTimeController*>& kControllers,
                           const std::vector<NiObjectNET*>& kNamedObjects, StructureResult& kResult)
{
    // Length of the chain from each controller to its end.
    const ObjectIndex<NiTimeController> kIndex(kControllers);
    constexpr std::uint32_t NOT_FOUND = ObjectIndex<NiTimeController>::NOT_FOUND;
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
            const std::uint32_t uiFound = kIndex.Find(pkNext);
            if (uiFound == NOT_FOUND)
                break;
            if (kLength[uiFound] == STRUCTURE_IN_PROGRESS)
            {
                bCycle = true;
                break;
            }
            if (kLength[uiFound] > 0)
            {
                iBase = kLength[uiFound];
                break;
            }
            uiWalk = uiFound;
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
            const std::uint32_t uiFound = kIndex.Find(pkWalk);
            if (uiFound == NOT_FOUND || kHolder[uiFound])
                break;
            kHolder[uiFound] = pkNamed;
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
