/*
 * Keeps a room's bounding planes, entry portals and object lists, and carries them through
 * transform updates, culling and streaming. The model planes are the source: UpdateWorldTransform
 * derives from them the world planes that ContainsPoint tests, so a moved room needs an update
 * before it is asked about points. Loading goes through ReadFromStream, ResolveLinks and
 * AfterResolveLinks in that order, and links must be taken in the order their ids were read. Walls
 * of old files arrive as linked objects and wait in a list until the last step turns them into
 * planes.
 */
#include "NiRoom.h"

#include "NiFrustumCuller.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiOldWall.h"
#include "NiPortal.h"

namespace
{
// The walls and the saved states of the entry portals live in arrays with 16-bit indices.
constexpr std::uint32_t ROOM_MAX_ENTRIES = 0xFFFE;

// Compares the lists pair by pair from the head, by content and not by address, so order matters.
// Two null entries at the same place count as equal.
bool RoomListsEqual(const NiRoom::ObjectList& kMine, const NiRoom::ObjectList& kTheirs)
{
    if (kMine.GetCount() != kTheirs.GetCount())
        return false;
    NiRoom::ObjectList::Pos kOtherPos = kTheirs.GetHeadPos();
    for (NiRoom::ObjectList::Pos kPos = kMine.GetHeadPos(); kPos && kOtherPos;)
    {
        const NiAVObject* pkMine = kMine.GetNext(kPos);
        const NiAVObject* pkTheirs = kTheirs.GetNext(kOtherPos);
        if ((pkMine == nullptr) != (pkTheirs == nullptr) || (pkMine && !pkMine->EqualsObject(pkTheirs)))
            return false;
    }
    return true;
}

// Writes the count and then one link id per entry. Null entries are written too, since the count
// includes them.
template <class TList> void RoomWriteList(NiObjectStream& kStream, const TList& kList)
{
    kStream.WriteValue(kList.GetCount());
    for (typename TList::Pos kPos = kList.GetHeadPos(); kPos;)
        kStream.WriteLinkId(kList.GetNext(kPos).Get());
}

// Registers what RoomWriteList later names by link id; null entries have nothing to register.
template <class TList> void RoomRegisterList(NiObjectStream& kStream, const TList& kList)
{
    for (typename TList::Pos kPos = kList.GetHeadPos(); kPos;)
    {
        if (NiObject* pkObject = kList.GetNext(kPos).Get())
            pkObject->RegisterWithStream(kStream);
    }
}
} // namespace

NiRoom::NiRoom() : m_kWalls(0, 1), m_kSavedPortalStates(0, 1), m_bInCull(false) {}

NiRoom::~NiRoom()
{
    m_kOldWalls.RemoveAll();
    m_kEntryPortals.RemoveAll();
    m_kFirstObjects.RemoveAll();
    m_kSecondObjects.RemoveAll();
}

bool NiRoom::AddWall(const NiPlane3& kModelPlane)
{
    if (m_kWalls.GetSize() >= ROOM_MAX_ENTRIES)
        return false;
    auto* pkWall = new Wall;
    pkWall->m_kModelPlane = kModelPlane;
    pkWall->m_kWorldPlane = kModelPlane;
    // The array owns the wall only once the add has succeeded, so after a failed add it must be
    // deleted here.
    if (m_kWalls.Add(pkWall) == decltype(m_kWalls)::INVALID_INDEX)
    {
        delete pkWall;
        return false;
    }
    return true;
}

// A point exactly on a wall counts as inside. With normal (1, 0, 0) and constant 5, x = 5 gives
// distance 0 and stays in, while x = 4 gives -1 and is out. Neighbouring rooms that share a wall
// therefore both contain the points on it.
bool NiRoom::ContainsPoint(const NiVector3& kPoint) const
{
    const std::uint16_t usCount = m_kWalls.GetSize();
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        const Wall* pkWall = m_kWalls.GetAt(i);
        if (pkWall && pkWall->m_kWorldPlane.Distance(kPoint) < 0.0f)
            return false;
    }
    return true;
}

// A null portal, or one beyond the limit, is dropped without notice to the caller.
void NiRoom::AddEntryPortal(NiPortal* pkPortal)
{
    if (pkPortal && m_kEntryPortals.GetCount() < ROOM_MAX_ENTRIES)
        m_kEntryPortals.AddTail(pkPortal);
}

void NiRoom::AddFirstObject(NiAVObject* pkObject)
{
    if (pkObject)
        m_kFirstObjects.AddTail(pkObject);
}

void NiRoom::AddSecondObject(NiAVObject* pkObject)
{
    if (pkObject)
        m_kSecondObjects.AddTail(pkObject);
}

// --- Passes ----------------------------------------------------------------------------------------------------------

void NiRoom::UpdateWorldTransform()
{
    // The base goes first, because the walls below are placed with the m_kWorld it computes.
    NiAVObject::UpdateWorldTransform();
    const std::uint16_t usCount = m_kWalls.GetSize();
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        Wall* pkWall = m_kWalls.GetAt(i);
        if (!pkWall)
            continue;
        // A point p on the model plane has n.p = c and moves to T + s R p, so the world plane has
        // normal R n and constant s c + (R n).T. Without rotation, n = (1, 0, 0), c = 3, s = 2 and
        // T = (10, 0, 0) give 6 + 10 = 16.
        const NiVector3 kNormal = m_kWorld.m_kRotate * pkWall->m_kModelPlane.GetNormal();
        pkWall->m_kWorldPlane = NiPlane3(kNormal, pkWall->m_kModelPlane.GetConstant() * m_kWorld.m_fScale +
                                                      NiVector3::Dot(kNormal, m_kWorld.m_kTranslate));
    }
}

void NiRoom::TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode)
{
    NiNode::TransformBy(kRotate, kTranslate, bAtThisNode);

    // The walls move with the children: by the transform the node hands to them.
    NiMatrix3x3 kChildRotate;
    NiVector3 kChildTranslate;
    GetChildTransform(kRotate, kTranslate, bAtThisNode, kChildRotate, kChildTranslate);
    const std::uint16_t usCount = m_kWalls.GetSize();
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        Wall* pkWall = m_kWalls.GetAt(i);
        if (!pkWall)
            continue;
        // No scale enters here, since a rotation and a translation are all that is applied. A
        // quarter turn about z with translation (0, 5, 0) takes normal (1, 0, 0) and constant 3 to
        // normal (0, 1, 0) and constant 5 + 3 = 8. The world planes keep their old values until
        // the next UpdateWorldTransform.
        const NiVector3 kNormal = kChildRotate * pkWall->m_kModelPlane.GetNormal();
        pkWall->m_kModelPlane =
            NiPlane3(kNormal, NiVector3::Dot(kNormal, kChildTranslate) + pkWall->m_kModelPlane.GetConstant());
    }
}

// Works in three steps: save and close the entry portals, cull both lists, put the saved states
// back. The m_bInCull guard turns away a nested call on the same room, which objects in the lists
// may lead to. Without it the nested call would save the portals as closed over the states saved
// first.
void NiRoom::CullContents(NiFrustumCuller& kCuller)
{
    if (m_bInCull)
        return;
    m_bInCull = true;

    // The entry portals stay closed while this room is culled: the view cannot pass back through them.
    std::uint16_t usIndex = 0;
    for (PortalList::Pos kPos = m_kEntryPortals.GetHeadPos(); kPos && usIndex < ROOM_MAX_ENTRIES; usIndex++)
    {
        NiPortal* pkPortal = m_kEntryPortals.GetNext(kPos);
        // The state array grows one slot at a time and is kept between culls, so later culls with
        // no more portals need no growth.
        if (usIndex >= m_kSavedPortalStates.GetAllocatedSize())
            m_kSavedPortalStates.SetSize(static_cast<std::uint16_t>(usIndex + 1));
        // When the array could not grow, the loop stops before this portal is closed, so no portal
        // is closed without a saved state. A stop at index 2 makes usSaved 2, and just the first
        // two portals are set again below.
        if (usIndex >= m_kSavedPortalStates.GetAllocatedSize())
            break;
        // A null entry is saved as 0 to keep the index in step with the position in the list.
        m_kSavedPortalStates.SetAt(usIndex, pkPortal && pkPortal->GetOpen() ? 1 : 0);
        if (pkPortal)
            pkPortal->SetOpen(false);
    }
    const std::uint16_t usSaved = usIndex;

    for (ObjectList::Pos kPos = m_kFirstObjects.GetHeadPos(); kPos;)
    {
        if (NiAVObject* pkObject = m_kFirstObjects.GetNext(kPos))
            pkObject->Cull(kCuller);
    }
    for (ObjectList::Pos kPos = m_kSecondObjects.GetHeadPos(); kPos;)
    {
        if (NiAVObject* pkObject = m_kSecondObjects.GetNext(kPos))
            pkObject->Cull(kCuller);
    }

    // States are matched to portals by position alone, so the portal list must not change while
    // the contents are culled. A portal that was closed before the cull is set to closed again.
    usIndex = 0;
    for (PortalList::Pos kPos = m_kEntryPortals.GetHeadPos(); kPos && usIndex < usSaved; usIndex++)
    {
        NiPortal* pkPortal = m_kEntryPortals.GetNext(kPos);
        if (pkPortal)
            pkPortal->SetOpen(m_kSavedPortalStates.GetAt(usIndex) != 0);
    }
    m_bInCull = false;
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiRoom::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);

    // The version decides how many link lists are read: three for newer files, and for old ones a
    // list of walls before those three. ResolveLinks has to make the same choice.
    if (kStream.GetFileVersion() > VERSION_OLD_WALLS)
    {
        std::uint32_t uiCount = 0;
        kStream.ReadValue(uiCount);
        // The count is checked before any wall is created. Each wall takes four floats, so 10
        // walls need 160 bytes of remaining input. A bad count marks the stream malformed and is
        // set to 0, and the link lists below are still read.
        if (uiCount > ROOM_MAX_ENTRIES || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 4 * sizeof(float)))
        {
            kStream.SetMalformed();
            uiCount = 0;
        }
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            float afPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (!kStream.ReadArray(afPlane, 4))
                break;
            AddWall(NiPlane3(NiVector3(afPlane[0], afPlane[1], afPlane[2]), afPlane[3]));
        }
    }
    else
    {
        kStream.ReadLinkIdList();
    }

    // Entry portals, first objects and second objects, in the order WriteToStream writes them.
    kStream.ReadLinkIdList();
    kStream.ReadLinkIdList();
    kStream.ReadLinkIdList();
}

// Takes the links of one list from the stream. Links that yield no NiAVObject are passed over but
// still consumed, so that the next list starts at its own first link.
void NiRoom::LinkObjectList(NiObjectStream& kStream, ObjectList& kList)
{
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiAVObject* pkObject = kStream.GetNextLinkedObjectAs<NiAVObject>();
        // A room listing itself would hold itself alive.
        if (pkObject == this)
        {
            kStream.SetMalformed();
            continue;
        }
        if (pkObject)
            kList.AddTail(pkObject);
    }
}

namespace
{
template <class List> void VisitList(const List& kList, NiHeldLinkVisitor& kVisitor)
{
    for (auto kPos = kList.GetHeadPos(); kPos;)
    {
        if (NiObject* pkObject = kList.GetNext(kPos))
            kVisitor.Visit(pkObject);
    }
}
} // namespace

// Covers the same lists as DropHeldLinks; a new list of references belongs in both. The wall
// planes appear in neither, as they are plain data owned by the room and not linked objects.
void NiRoom::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiNode::VisitHeldLinks(kVisitor);
    VisitList(m_kOldWalls, kVisitor);
    VisitList(m_kEntryPortals, kVisitor);
    VisitList(m_kFirstObjects, kVisitor);
    VisitList(m_kSecondObjects, kVisitor);
}

void NiRoom::DropHeldLinks()
{
    NiNode::DropHeldLinks();
    m_kOldWalls.RemoveAll();
    m_kEntryPortals.RemoveAll();
    m_kFirstObjects.RemoveAll();
    m_kSecondObjects.RemoveAll();
}

void NiRoom::ResolveLinks(NiObjectStream& kStream)
{
    NiNode::ResolveLinks(kStream);

    // Must agree with the version test in ReadFromStream: otherwise the list of walls would be
    // taken for the entry portals and each later list would shift by one.
    if (kStream.GetFileVersion() <= VERSION_OLD_WALLS)
    {
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        for (std::uint32_t i = 0; i < uiCount; i++)
        {
            // Only walls become planes; anything else linked here is passed over.
            if (NiOldWall* pkWall = NiCastTo<NiOldWall>(kStream.GetNextLinkedObject()))
                m_kOldWalls.AddTail(pkWall);
        }
    }

    const std::uint32_t uiPortals = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiPortals; i++)
    {
        NiPortal* pkPortal = kStream.GetNextLinkedObjectAs<NiPortal>();
        if (pkPortal)
            AddEntryPortal(pkPortal);
    }
    LinkObjectList(kStream, m_kFirstObjects);
    LinkObjectList(kStream, m_kSecondObjects);
}

void NiRoom::AfterResolveLinks(NiObjectStream& kStream)
{
    NiNode::AfterResolveLinks(kStream);

    // Walls of old files: each wall's plane carried through the wall's local transform.
    while (!m_kOldWalls.IsEmpty())
    {
        // The local reference keeps the wall alive while its transform and plane are used, as the
        // list has already let go of it. Once the loop ends the list is empty and the planes alone
        // remain.
        NiRefPtr<NiOldWall> spWall = m_kOldWalls.RemoveHead();
        if (!spWall)
            continue;
        const NiSpatialTransform& kLocal = spWall->GetLocalTransform();
        const NiPlane3& kPlane = spWall->GetModelPlane();
        // The same mapping as in UpdateWorldTransform, with the wall's local transform. Without
        // rotation, normal (1, 0, 0), constant 3, scale 2 and translation (4, 0, 0) give the
        // constant 4 + 6 = 10.
        const NiVector3 kNormal = kLocal.m_kRotate * kPlane.GetNormal();
        AddWall(
            NiPlane3(kNormal, NiVector3::Dot(kNormal, kLocal.m_kTranslate) + kLocal.m_fScale * kPlane.GetConstant()));
    }
}

// The lists are walked only when the base returns true. Old walls are not registered, because
// WriteToStream saves walls as planes.
bool NiRoom::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiNode::RegisterWithStream(kStream))
        return false;
    RoomRegisterList(kStream, m_kEntryPortals);
    RoomRegisterList(kStream, m_kFirstObjects);
    RoomRegisterList(kStream, m_kSecondObjects);
    return true;
}

void NiRoom::WriteToStream(NiObjectStream& kStream)
{
    NiNode::WriteToStream(kStream);

    const std::uint16_t usSize = m_kWalls.GetSize();
    // Null slots are not written, so the walls are counted first to make the count match the
    // planes that follow.
    std::uint32_t uiCount = 0;
    for (std::uint16_t i = 0; i < usSize; i++)
        uiCount += m_kWalls.GetAt(i) ? 1 : 0;
    kStream.WriteValue(uiCount);
    for (std::uint16_t i = 0; i < usSize; i++)
    {
        const Wall* pkWall = m_kWalls.GetAt(i);
        if (!pkWall)
            continue;
        const NiVector3& kNormal = pkWall->m_kModelPlane.GetNormal();
        float afPlane[4] = {kNormal.x, kNormal.y, kNormal.z, pkWall->m_kModelPlane.GetConstant()};
        // Snapping works on the copied values, so saving leaves the room's own planes as they are.
        for (float& fValue : afPlane)
            NiSnapToZero(fValue);
        kStream.WriteArray(afPlane, 4);
    }

    RoomWriteList(kStream, m_kEntryPortals);
    RoomWriteList(kStream, m_kFirstObjects);
    RoomWriteList(kStream, m_kSecondObjects);
}

// Walls are compared by model plane and by index, portals and objects in list order. World planes
// and saved portal states are left out, since they are derived or serve only during a cull.
bool NiRoom::EqualsObject(const NiObject* pkObject) const
{
    if (!NiNode::EqualsObject(pkObject))
        return false;
    const NiRoom* pkOther = NiCastTo<NiRoom>(pkObject);
    if (!pkOther || m_kWalls.GetSize() != pkOther->m_kWalls.GetSize())
        return false;
    for (std::uint16_t i = 0; i < m_kWalls.GetSize(); i++)
    {
        const Wall* pkMine = m_kWalls.GetAt(i);
        const Wall* pkTheirs = pkOther->m_kWalls.GetAt(i);
        if ((pkMine == nullptr) != (pkTheirs == nullptr) ||
            (pkMine && pkMine->m_kModelPlane != pkTheirs->m_kModelPlane))
            return false;
    }

    if (m_kEntryPortals.GetCount() != pkOther->m_kEntryPortals.GetCount())
        return false;
    PortalList::Pos kOtherPos = pkOther->m_kEntryPortals.GetHeadPos();
    for (PortalList::Pos kPos = m_kEntryPortals.GetHeadPos(); kPos && kOtherPos;)
    {
        const NiPortal* pkMine = m_kEntryPortals.GetNext(kPos);
        const NiPortal* pkTheirs = pkOther->m_kEntryPortals.GetNext(kOtherPos);
        if ((pkMine == nullptr) != (pkTheirs == nullptr) || (pkMine && !pkMine->EqualsObject(pkTheirs)))
            return false;
    }
    return RoomListsEqual(m_kFirstObjects, pkOther->m_kFirstObjects) &&
           RoomListsEqual(m_kSecondObjects, pkOther->m_kSecondObjects);
}
