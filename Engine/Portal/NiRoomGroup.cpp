/*
 * Finds the room the camera stands in and starts the cull there. m_spLastRoom carries the answer
 * from one cull to the next: it saves a search while the camera stays put, and it is what gets
 * drawn when the camera is in no room and there is no outside object. The room tests use world
 * planes, so the rooms must have been updated before the group is culled. When loading, the
 * outside object's link comes first and the rooms follow.
 */
#include "NiRoomGroup.h"

#include "NiCamera.h"
#include "NiFrustumCuller.h"
#include "NiObjectStream.h"
#include "NiRoom.h"

NiRoomGroup::NiRoomGroup() = default;

NiRoomGroup::~NiRoomGroup()
{
    m_spLastRoom = nullptr;
    m_kRooms.RemoveAll();
    m_spOutside = nullptr;
}

void NiRoomGroup::AddRoom(NiRoom* pkRoom)
{
    if (pkRoom)
        m_kRooms.AddTail(pkRoom);
}

void NiRoomGroup::RemoveRoom(NiRoom* pkRoom)
{
    if (!pkRoom)
        return;
    m_kRooms.Remove(pkRoom);
    // Otherwise the group would keep the removed room alive and could still cull from it.
    if (m_spLastRoom == pkRoom)
        m_spLastRoom = nullptr;
}

NiRefPtr<NiRoom> NiRoomGroup::FindRoomContaining(const NiVector3& kPoint) const
{
    for (RoomList::Pos kPos = m_kRooms.GetHeadPos(); kPos;)
    {
        NiRoom* pkRoom = m_kRooms.GetNext(kPos);
        if (pkRoom && pkRoom->ContainsPoint(kPoint))
            return pkRoom;
    }
    return nullptr;
}

void NiRoomGroup::CullContents(NiFrustumCuller& kCuller)
{
    NiCamera* pkCamera = kCuller.GetCamera();
    if (!pkCamera)
        return;
    const NiVector3& kEye = pkCamera->GetWorldTranslate();

    // The local reference holds the room for the whole cull. Trying the last room first also means
    // that where two rooms overlap the camera stays in the one it was in, even if the other stands
    // earlier in the list.
    NiRefPtr<NiRoom> spRoom = m_spLastRoom;
    if (!spRoom || !spRoom->ContainsPoint(kEye))
        spRoom = FindRoomContaining(kEye);

    if (spRoom)
    {
        // Inside: the room is culled from the camera's full frustum, its portals narrowing the view.
        m_spLastRoom = spRoom;
        // The portal culler replaces the caller's culler here, but takes its camera and fills its
        // visible set.
        m_kPortalCuller.CullScene(pkCamera, spRoom, kCuller.GetVisibleSet());
    }
    else if (m_spOutside)
    {
        // With no last room, the next cull searches the list from the head.
        m_spLastRoom = nullptr;
        m_spOutside->Cull(kCuller);
    }
    else if (m_spLastRoom)
    {
        // The last room is kept and culled with the caller's own culler, not the portal culler.
        NiRefPtr<NiRoom> spLast = m_spLastRoom;
        spLast->Cull(kCuller);
    }
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiRoomGroup::ReadFromStream(NiObjectStream& kStream)
{
    NiNode::ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadLinkIdList();
}

void NiRoomGroup::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiNode::VisitHeldLinks(kVisitor);
    if (m_spOutside)
        kVisitor.Visit(m_spOutside);
    for (RoomList::Pos kPos = m_kRooms.GetHeadPos(); kPos;)
    {
        if (NiRoom* pkRoom = m_kRooms.GetNext(kPos))
            kVisitor.Visit(pkRoom);
    }
    // This reference is separate from the one in the list, so the same room may be visited twice.
    if (m_spLastRoom)
        kVisitor.Visit(m_spLastRoom);
}

void NiRoomGroup::DropHeldLinks()
{
    NiNode::DropHeldLinks();
    m_spOutside = nullptr;
    m_kRooms.RemoveAll();
    m_spLastRoom = nullptr;
}

void NiRoomGroup::ResolveLinks(NiObjectStream& kStream)
{
    NiNode::ResolveLinks(kStream);

    NiAVObject* pkOutside = kStream.GetNextLinkedObjectAs<NiAVObject>();
    // The group as its own outside object would hold itself alive and cull itself without end.
    if (pkOutside == this)
    {
        kStream.SetMalformed();
        pkOutside = nullptr;
    }
    m_spOutside = pkOutside;

    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        NiRoom* pkRoom = kStream.GetNextLinkedObjectAs<NiRoom>();
        if (!pkRoom)
            continue;
        // Newer files store the rooms tail first: A, B, C is written as C, B, A, and adding each
        // at the head gives A, B, C again. Older files are taken in stored order. The order
        // matters because FindRoomContaining returns the first match.
        if (kStream.GetFileVersion() >= VERSION_ROOMS_HEAD_FIRST)
            m_kRooms.AddHead(pkRoom);
        else
            m_kRooms.AddTail(pkRoom);
    }
}

bool NiRoomGroup::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiNode::RegisterWithStream(kStream))
        return false;
    if (m_spOutside)
        m_spOutside->RegisterWithStream(kStream);
    for (RoomList::Pos kPos = m_kRooms.GetHeadPos(); kPos;)
    {
        if (NiRoom* pkRoom = m_kRooms.GetNext(kPos))
            pkRoom->RegisterWithStream(kStream);
    }
    return true;
}

void NiRoomGroup::WriteToStream(NiObjectStream& kStream)
{
    NiNode::WriteToStream(kStream);
    kStream.WriteLinkId(m_spOutside);
    // Tail first, so that reading with head insertion restores the order.
    kStream.WriteValue(m_kRooms.GetCount());
    for (RoomList::Pos kPos = m_kRooms.GetTailPos(); kPos; kPos = kPos->m_pkPrev)
        kStream.WriteLinkId(kPos->m_element);
}

// Compares the outside objects and then the rooms in list order. The last room is left out, as it
// is a state of culling and is not saved.
bool NiRoomGroup::EqualsObject(const NiObject* pkObject) const
{
    if (!NiNode::EqualsObject(pkObject))
        return false;
    const NiRoomGroup* pkOther = NiCastTo<NiRoomGroup>(pkObject);
    if (!pkOther)
        return false;
    const NiAVObject* pkMine = m_spOutside;
    const NiAVObject* pkTheirs = pkOther->m_spOutside;
    if ((pkMine == nullptr) != (pkTheirs == nullptr) || (pkMine && !pkMine->EqualsObject(pkTheirs)))
        return false;

    if (m_kRooms.GetCount() != pkOther->m_kRooms.GetCount())
        return false;
    RoomList::Pos kOtherPos = pkOther->m_kRooms.GetHeadPos();
    for (RoomList::Pos kPos = m_kRooms.GetHeadPos(); kPos && kOtherPos;)
    {
        const NiRoom* pkRoom = m_kRooms.GetNext(kPos);
        const NiRoom* pkOtherRoom = pkOther->m_kRooms.GetNext(kOtherPos);
        if ((pkRoom == nullptr) != (pkOtherRoom == nullptr) || (pkRoom && !pkRoom->EqualsObject(pkOtherRoom)))
            return false;
    }
    return true;
}
