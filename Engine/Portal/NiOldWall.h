// NiOldWall: a wall of a room as files older than 5.0.0.7 store it (class name "NiWall"): a node with a plane.
//
// Exists only so that such files load: the room that lists it turns its plane into one of the room's own walls
// after linking and lets the object go. It writes only its node part, and reads the plane only from the files
// that carry it (up to 5.0.0.6). Main thread.
#pragma once

#include "NiNode.h"
#include "NiPlane3.h"

#include <cstdint>

class NiOldWall : public NiNode
{
    NiDeclareTypeRecord(NiOldWall, NiNode)

public:
    NiOldWall() = default;

    const NiPlane3& GetModelPlane() const { return m_kModelPlane; }
    void SetModelPlane(const NiPlane3& kPlane) { m_kModelPlane = kPlane; }

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    // Saved under the file class name "NiWall", the name it loads by.
    const NiTypeRecord* GetStreamTypeRecord() const override;

    // The last file version whose rooms link walls; its walls carry their plane after the node part.
    static constexpr std::uint32_t VERSION_LAST_WITH_PLANE = 0x05000006;

private:
    NiPlane3 m_kModelPlane;
};
