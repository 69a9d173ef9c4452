// NiRoomGroup: the node that holds the rooms of an indoor scene and culls through their portals.
//
// Culling finds the room that contains the camera (the room of the last cull is tried first) and culls it with
// the group's own portal culler, starting from the camera's full frustum; the room's open portals then narrow
// the view into the rooms behind them. With the camera in no room, the outside object (when there is one) is
// culled as usual, else the last room is. The group holds its rooms and the outside object by reference.
// Main thread.
#pragma once

#include "NiNode.h"
#include "NiPortalCuller.h"
#include "NiRefPtr.h"
#include "NiTPointerList.h"

class NiRoom;

class NiRoomGroup : public NiNode
{
    NiDeclareTypeRecord(NiRoomGroup, NiNode)

public:
    using RoomList = NiTPointerList<NiRefPtr<NiRoom>>;

    NiRoomGroup();
    ~NiRoomGroup() override;

    NiAVObject* GetOutsideObject() const { return m_spOutside; }
    void SetOutsideObject(NiAVObject* pkOutside) { m_spOutside = pkOutside; }

    // Adds the room at the tail of the list (null is ignored).
    void AddRoom(NiRoom* pkRoom);
    void RemoveRoom(NiRoom* pkRoom);
    const RoomList& GetRooms() const { return m_kRooms; }
    NiRoom* GetLastRoom() const { return m_spLastRoom; }

    // The first room from the head of the list that contains the point, or null.
    NiRefPtr<NiRoom> FindRoomContaining(const NiVector3& kPoint) const;

    // --- NiAVObject passes ---
    void CullContents(NiFrustumCuller& kCuller) override;

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    // The children, the outside object and the rooms (a file may name any object as the outside one).
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

    // Files from this version on list the rooms head first.
    static constexpr std::uint32_t VERSION_ROOMS_HEAD_FIRST = 0x04010008;

private:
    NiRefPtr<NiAVObject> m_spOutside;
    RoomList m_kRooms;
    NiRefPtr<NiRoom> m_spLastRoom;
    NiPortalCuller m_kPortalCuller;
};
