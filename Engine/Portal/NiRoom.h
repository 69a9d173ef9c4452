// NiRoom: a convex region of an indoor scene, bounded by wall planes whose normals point into it.
//
// What a room draws is what its two object lists hold (culled in list order), not its children as such. Its
// entry portals are the portals of other rooms that lead into it: they are closed while the room is culled so
// that the view cannot flow back through them. Walls are kept in the room's own space and, after every
// world-transform update, in world space. The room holds its walls, portals and listed objects by reference.
// Main thread.
#pragma once

#include "NiHeapObject.h"
#include "NiNode.h"
#include "NiPlane3.h"
#include "NiTArray.h"
#include "NiTOwningArray.h"
#include "NiTPointerList.h"

#include <cstdint>

class NiOldWall;
class NiPortal;

class NiRoom : public NiNode
{
    NiDeclareTypeRecord(NiRoom, NiNode)

public:
    // One wall: its plane in the room's space and in world space.
    struct Wall : public NiHeapObject
    {
        NiPlane3 m_kModelPlane;
        NiPlane3 m_kWorldPlane;
    };

    using PortalList = NiTPointerList<NiRefPtr<NiPortal>>;
    using ObjectList = NiTPointerList<NiRefPtr<NiAVObject>>;

    NiRoom();
    ~NiRoom() override;

    // --- Walls ---
    std::uint16_t GetWallCount() const { return m_kWalls.GetSize(); }
    // The wall at an index (null for an index at or beyond the count).
    const Wall* GetWall(std::uint16_t usIndex) const
    {
        return usIndex < m_kWalls.GetSize() ? m_kWalls.GetAt(usIndex) : nullptr;
    }
    // Adds a wall with the plane in the room's space (world plane equal until the next update); false when the
    // room holds the largest number of walls.
    bool AddWall(const NiPlane3& kModelPlane);
    void RemoveAllWalls() { m_kWalls.RemoveAll(); }

    // True when the room has no walls or the point lies on no wall's outer side (world planes).
    bool ContainsPoint(const NiVector3& kPoint) const;

    // --- Portals and objects ---
    void AddEntryPortal(NiPortal* pkPortal);
    const PortalList& GetEntryPortals() const { return m_kEntryPortals; }
    // Objects culled with the room: the first list, then the second.
    void AddFirstObject(NiAVObject* pkObject);
    void AddSecondObject(NiAVObject* pkObject);
    const ObjectList& GetFirstObjects() const { return m_kFirstObjects; }
    const ObjectList& GetSecondObjects() const { return m_kSecondObjects; }
    bool IsInCull() const { return m_bInCull; }

    // --- NiAVObject passes ---
    void UpdateWorldTransform() override;
    void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode) override;
    void CullContents(NiFrustumCuller& kCuller) override;

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    // The children, old walls, entry portals and both object lists (a file may name any object in them).
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

    // Files above this version carry the walls as planes; up to it, as linked NiOldWall objects.
    static constexpr std::uint32_t VERSION_OLD_WALLS = 0x05000006;

private:
    void LinkObjectList(NiObjectStream& kStream, ObjectList& kList);

    NiTPointerList<NiRefPtr<NiOldWall>> m_kOldWalls;
    NiTOwningArray<Wall> m_kWalls;
    PortalList m_kEntryPortals;
    NiTArray<std::uint8_t> m_kSavedPortalStates;
    ObjectList m_kFirstObjects;
    ObjectList m_kSecondObjects;
    bool m_bInCull;
};
