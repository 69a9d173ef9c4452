/*
 * Switches a skeleton between levels of detail by setting flags on bones and shapes and by
 * exchanging skin instances. Groups are indexed by level, and SetLOD is the one place where a
 * level is put into effect; Update, cloning and loading all lead to it. Bones and shapes are plain
 * pointers into the scene below the target, so after a clone or a load the pointers outside that
 * subtree are cleared before the level is applied again. Loading takes two passes, with counts and
 * link ids read first and the groups filled from them in the same order.
 */
#include "NiBoneLODController.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

// Shared by every controller. While it is -1 each controller keeps its own level; any other value
// is picked up in Update.
std::int32_t NiBoneLODController::ms_iGlobalLOD = -1;

namespace
{
constexpr std::uint16_t CULLED_BIT = 0x0001;
constexpr std::uint16_t UPDATE_BIT = 0x0002;

// Bits are set first and cleared second, so a bit named in both masks ends up clear. Other flags
// are kept: 0x0005 with set 0x0002 and clear 0x0001 becomes 0x0006.
void SetBits(NiAVObject* pkObject, std::uint16_t usSet, std::uint16_t usClear)
{
    pkObject->SetFlags(std::uint16_t((pkObject->GetFlags() | usSet) & ~usClear));
}

// Reads a count and checks that the file still holds that many items of uiItemBytes.
std::uint32_t ReadBoundedCount(NiObjectStream& kStream, std::uint32_t uiItemBytes)
{
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // The product is formed in 64 bits. A count of 0x40000000 with 4-byte items would wrap to 0 in
    // 32 bits and pass the check. A count that does not fit is treated as 0, so nothing is
    // allocated for it.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * uiItemBytes))
        return 0;
    return uiCount;
}

// Gives the clone of an object, or the object itself if it was not cloned. The cast assumes that a
// clone has the class of its source.
template <class T> T* Remapped(NiCloningProcess& kCloning, T* pkObject)
{
    NiObject* pkClone = nullptr;
    if (pkObject && kCloning.GetCloneMap().GetAt(pkObject, pkClone) && pkClone)
        return static_cast<T*>(pkClone);
    return pkObject;
}
} // namespace

NiBoneLODController::~NiBoneLODController() = default;

// Groups below uiGroup are created empty when missing: the first call with 2 makes groups 0, 1 and
// 2. The bone's flags and the number of levels stay as they are, so the bone takes part from the
// next level change.
void NiBoneLODController::AddBone(std::uint32_t uiGroup, NiNode* pkBone)
{
    if (uiGroup >= m_kBoneGroups.size())
        m_kBoneGroups.resize(std::size_t(uiGroup) + 1);
    m_kBoneGroups[uiGroup].push_back(pkBone);
}

// Registers which skin the shape wears at this level. It does not make the shape one that gets
// hidden; that takes AddSwitchingShape as well.
void NiBoneLODController::AddSkin(std::uint32_t uiGroup, NiGeometry* pkShape, NiSkinInstance* pkSkin)
{
    if (uiGroup >= m_kSkinGroups.size())
        m_kSkinGroups.resize(std::size_t(uiGroup) + 1);
    m_kSkinGroups[uiGroup].push_back({pkShape, pkSkin});
}

// SetLOD hides only the shapes in this list. A shape known from AddSkin alone would stay visible
// after its level is left.
void NiBoneLODController::AddSwitchingShape(NiGeometry* pkShape)
{
    m_kSkinShapes.push_back(pkShape);
}

bool NiBoneLODController::SetLOD(std::int32_t iLOD)
{
    // With 3 levels, -1, 0, 1 and 2 are accepted. The current level is refused as well, so false
    // can mean either that nothing had to change or that the level does not exist.
    if (m_uiNumLODs == 0 || iLOD == m_iLOD || (iLOD != -1 && (iLOD < 0 || std::uint32_t(iLOD) >= m_uiNumLODs)))
        return false;
    for (std::size_t i = 0; i < m_kBoneGroups.size(); i++)
    {
        // A bone group stays active at its own level and at all lower ones. At level 1 of three
        // groups, groups 1 and 2 are updated and group 0 rests; -1 puts every group to rest.
        const bool bUpdated = iLOD != -1 && std::int64_t(i) >= iLOD;
        for (NiNode* pkBone : m_kBoneGroups[i])
        {
            if (pkBone)
                SetBits(pkBone, bUpdated ? UPDATE_BIT : 0, bUpdated ? 0 : UPDATE_BIT);
        }
    }
    // All switching shapes are hidden before the chosen ones are shown. The reverse order would
    // hide the shapes of the new level again, since they can be in both lists.
    for (NiGeometry* pkShape : m_kSkinShapes)
    {
        if (pkShape)
            SetBits(pkShape, CULLED_BIT, UPDATE_BIT);
    }
    // There may be fewer skin groups than levels; a level without a group changes bones only and
    // shows no shape.
    if (iLOD != -1 && std::uint32_t(iLOD) < m_kSkinGroups.size())
    {
        for (SkinPair& kPair : m_kSkinGroups[iLOD])
        {
            if (!kPair.pkShape)
                continue;
            SetBits(kPair.pkShape, UPDATE_BIT, CULLED_BIT);
            // One shape can serve several levels with a different skin in each, so the skin is set
            // along with the visibility.
            kPair.pkShape->SetSkinInstance(kPair.spSkin);
        }
    }
    m_iLOD = iLOD;
    return true;
}

void NiBoneLODController::Update(float)
{
    if (ms_iGlobalLOD == -1 || ms_iGlobalLOD == m_iLOD)
        return;
    std::int32_t iLOD = ms_iGlobalLOD;
    if (iLOD > std::int32_t(m_uiNumLODs))
        iLOD = std::int32_t(m_uiNumLODs) - 1;
    SetLOD(iLOD);
}

bool NiBoneLODController::HasRequiredTarget() const
{
    return NiIsKindOf(NiNode::ms_kTypeRecord, m_pkTarget);
}

// Clears pointers instead of erasing entries, so group sizes and the pairing of shapes with skins
// are kept; the loops in SetLOD skip the nulls. Without a target of the right class every bone and
// shape is cleared.
void NiBoneLODController::DropObjectsOutsideTarget()
{
    const NiAVObject* pkRoot = NiCastTo<NiAVObject>(m_pkTarget);
    const auto Inside = [pkRoot](const NiAVObject* pkObject)
    {
        // Climbs the parent chain; the target itself counts as inside.
        for (const NiAVObject* pkWalk = pkObject; pkRoot && pkWalk; pkWalk = pkWalk->GetParent())
        {
            if (pkWalk == pkRoot)
                return true;
        }
        return false;
    };
    for (std::vector<NiNode*>& kGroup : m_kBoneGroups)
    {
        for (NiNode*& pkBone : kGroup)
            pkBone = Inside(pkBone) ? pkBone : nullptr;
    }
    for (std::vector<SkinPair>& kGroup : m_kSkinGroups)
    {
        for (SkinPair& kPair : kGroup)
            kPair.pkShape = Inside(kPair.pkShape) ? kPair.pkShape : nullptr;
    }
    for (NiGeometry*& pkShape : m_kSkinShapes)
        pkShape = Inside(pkShape) ? pkShape : nullptr;
}

// SetLOD ignores the level that is already current, so the member is reset to -1 to force the
// flags to be written. A stored level of -1 therefore writes nothing, and one out of range leaves
// the controller at -1.
void NiBoneLODController::ReapplyLOD()
{
    const std::int32_t iLOD = m_iLOD;
    m_iLOD = -1;
    SetLOD(iLOD);
}

// Copies only the plain numbers. The groups wait for FinishClone, when the cloned scene objects
// can be looked up.
NiObject* NiBoneLODController::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiBoneLODController;
    CopyMembers(pkClone, kCloning);
    pkClone->m_iLOD = m_iLOD;
    pkClone->m_uiNumLODs = m_uiNumLODs;
    return pkClone;
}

// Called on the source object, and fills the clone found in the map. If there is no clone,
// Remapped returns this object and the method stops before altering it.
void NiBoneLODController::FinishClone(NiCloningProcess& kCloning)
{
    NiTimeController::FinishClone(kCloning);
    auto* pkClone = Remapped<NiBoneLODController>(kCloning, this);
    if (pkClone == this)
        return;
    pkClone->m_kBoneGroups = m_kBoneGroups;
    for (std::vector<NiNode*>& kGroup : pkClone->m_kBoneGroups)
    {
        for (NiNode*& pkBone : kGroup)
            pkBone = Remapped(kCloning, pkBone);
    }
    pkClone->m_kSkinGroups.resize(m_kSkinGroups.size());
    for (std::size_t i = 0; i < m_kSkinGroups.size(); i++)
    {
        for (const SkinPair& kPair : m_kSkinGroups[i])
        {
            // Bones and shapes are only looked up in the map, whereas skins are cloned here and
            // must then finish their own cloning.
            NiSkinInstance* pkSkin = nullptr;
            if (kPair.spSkin)
            {
                pkSkin = static_cast<NiSkinInstance*>(kPair.spSkin->CloneOnce(kCloning));
                kPair.spSkin->FinishClone(kCloning);
            }
            pkClone->m_kSkinGroups[i].push_back({Remapped(kCloning, kPair.pkShape), pkSkin});
        }
    }
    pkClone->m_kSkinShapes = m_kSkinShapes;
    for (NiGeometry*& pkShape : pkClone->m_kSkinShapes)
        pkShape = Remapped(kCloning, pkShape);
    // Remapped leaves the original pointer for anything that was not cloned. Clearing those keeps
    // the clone from switching bones and shapes of the source scene, so this must come before the
    // level is applied.
    pkClone->DropObjectsOutsideTarget();
    pkClone->ReapplyLOD();
}

void NiBoneLODController::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    kStream.ReadValue(m_iLOD);
    kStream.ReadValue(m_uiNumLODs);
    // Each group takes at least the 4 bytes of its own count, which bounds the number of groups.
    // They are created empty here and filled in ResolveLinks.
    m_kBoneGroups.assign(ReadBoundedCount(kStream, 4), {});
    for (std::size_t i = 0; i < m_kBoneGroups.size(); i++)
    {
        const std::uint32_t uiCount = ReadBoundedCount(kStream, 4);
        kStream.QueueLinkCount(uiCount);
        for (std::uint32_t j = 0; j < uiCount; j++)
            kStream.ReadLinkId();
    }
    m_kSkinGroups.assign(ReadBoundedCount(kStream, 4), {});
    for (std::size_t i = 0; i < m_kSkinGroups.size(); i++)
    {
        // A pair is two link ids of 4 bytes, shape first and skin second.
        const std::uint32_t uiCount = ReadBoundedCount(kStream, 8);
        kStream.QueueLinkCount(uiCount);
        for (std::uint32_t j = 0; j < uiCount; j++)
            kStream.ReadLinkId(), kStream.ReadLinkId();
    }
    kStream.ReadLinkIdList();
}

// Must take counts and links in exactly the order in which ReadFromStream queued them, because
// they are handed out one after another.
void NiBoneLODController::ResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    // Links of the wrong class are skipped.
    for (std::vector<NiNode*>& kGroup : m_kBoneGroups)
    {
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        for (std::uint32_t j = 0; j < uiCount; j++)
        {
            if (auto* pkBone = NiCastTo<NiNode>(kStream.GetNextLinkedObject()))
                kGroup.push_back(pkBone);
        }
    }
    for (std::vector<SkinPair>& kGroup : m_kSkinGroups)
    {
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        for (std::uint32_t j = 0; j < uiCount; j++)
        {
            // Both links are taken before either is tested. Leaving out the second after a bad
            // first would shift every link that follows.
            auto* pkShape = NiCastTo<NiGeometry>(kStream.GetNextLinkedObject());
            auto* pkSkin = NiCastTo<NiSkinInstance>(kStream.GetNextLinkedObject());
            if (pkShape && pkSkin)
                kGroup.push_back({pkShape, pkSkin});
        }
    }
    const std::uint32_t uiShapes = kStream.GetNextLinkCount();
    for (std::uint32_t j = 0; j < uiShapes; j++)
    {
        if (auto* pkShape = NiCastTo<NiGeometry>(kStream.GetNextLinkedObject()))
            m_kSkinShapes.push_back(pkShape);
    }
}

// Left to this stage because the parent walk needs the linked objects in place. Clearing comes
// first so that the level is applied only to objects under the target.
void NiBoneLODController::AfterResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::AfterResolveLinks(kStream);
    DropObjectsOutsideTarget();
    ReapplyLOD();
}

bool NiBoneLODController::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiTimeController::RegisterWithStream(kStream))
        return false;
    // The controller registers its skins itself, including those of levels not in use, which no
    // shape refers to at the moment.
    for (const std::vector<SkinPair>& kGroup : m_kSkinGroups)
    {
        for (const SkinPair& kPair : kGroup)
        {
            if (kPair.spSkin)
                kPair.spSkin->RegisterWithStream(kStream);
        }
    }
    return true;
}

// Cleared pointers are written too, so each count matches the number of ids after it. The layout
// has to stay in step with ReadFromStream.
void NiBoneLODController::WriteToStream(NiObjectStream& kStream)
{
    NiTimeController::WriteToStream(kStream);
    kStream.WriteValue(m_iLOD);
    kStream.WriteValue(m_uiNumLODs);
    kStream.WriteValue(std::uint32_t(m_kBoneGroups.size()));
    for (const std::vector<NiNode*>& kGroup : m_kBoneGroups)
    {
        kStream.WriteValue(std::uint32_t(kGroup.size()));
        for (NiNode* pkBone : kGroup)
            kStream.WriteLinkId(pkBone);
    }
    kStream.WriteValue(std::uint32_t(m_kSkinGroups.size()));
    for (const std::vector<SkinPair>& kGroup : m_kSkinGroups)
    {
        kStream.WriteValue(std::uint32_t(kGroup.size()));
        for (const SkinPair& kPair : kGroup)
        {
            kStream.WriteLinkId(kPair.pkShape);
            kStream.WriteLinkId(kPair.spSkin);
        }
    }
    kStream.WriteValue(std::uint32_t(m_kSkinShapes.size()));
    for (NiGeometry* pkShape : m_kSkinShapes)
        kStream.WriteLinkId(pkShape);
}

bool NiBoneLODController::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTimeController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiBoneLODController*>(pkObject);
    // Comparing the sizes first lets the loops below index both objects with one counter.
    if (m_iLOD != pkOther->m_iLOD || m_uiNumLODs != pkOther->m_uiNumLODs ||
        m_kBoneGroups.size() != pkOther->m_kBoneGroups.size() ||
        m_kSkinGroups.size() != pkOther->m_kSkinGroups.size() || m_kSkinShapes.size() != pkOther->m_kSkinShapes.size())
        return false;
    // Scene objects match by name (their subtrees are compared with the scene); skins as objects.
    const auto SameObject = [](const NiObjectNET* pkA, const NiObjectNET* pkB)
    { return (!pkA && !pkB) || (pkA && pkB && pkA->GetName() == pkB->GetName()); };
    for (std::size_t i = 0; i < m_kBoneGroups.size(); i++)
    {
        if (m_kBoneGroups[i].size() != pkOther->m_kBoneGroups[i].size())
            return false;
        for (std::size_t j = 0; j < m_kBoneGroups[i].size(); j++)
        {
            if (!SameObject(m_kBoneGroups[i][j], pkOther->m_kBoneGroups[i][j]))
                return false;
        }
    }
    for (std::size_t i = 0; i < m_kSkinGroups.size(); i++)
    {
        if (m_kSkinGroups[i].size() != pkOther->m_kSkinGroups[i].size())
            return false;
        for (std::size_t j = 0; j < m_kSkinGroups[i].size(); j++)
        {
            const SkinPair& kA = m_kSkinGroups[i][j];
            const SkinPair& kB = pkOther->m_kSkinGroups[i][j];
            // Both skins must be present or both absent before their contents are compared, so
            // EqualsObject is not called on a null skin.
            if (!SameObject(kA.pkShape, kB.pkShape) || (kA.spSkin == nullptr) != (kB.spSkin == nullptr) ||
                (kA.spSkin && !kA.spSkin->EqualsObject(kB.spSkin)))
                return false;
        }
    }
    for (std::size_t i = 0; i < m_kSkinShapes.size(); i++)
    {
        if (!SameObject(m_kSkinShapes[i], pkOther->m_kSkinShapes[i]))
            return false;
    }
    return true;
}

void NiBoneLODController::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    pkStrings->Add(NiDebugHeaderLine("NiBoneLODController"));
    pkStrings->Add(NiDebugIntLine("m_iLOD", m_iLOD));
    pkStrings->Add(NiDebugUIntLine("m_uiNumLODs", m_uiNumLODs));
}

// Empties the groups but leaves the level and the level count, so a later SetLOD has no objects to
// act on.
void NiBoneLODController::DropHeldLinks()
{
    NiTimeController::DropHeldLinks();
    m_kBoneGroups.clear();
    m_kSkinGroups.clear();
    m_kSkinShapes.clear();
}
