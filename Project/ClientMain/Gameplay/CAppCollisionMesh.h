// CAppCollisionMesh: the wall segments of the current land map and the client's mouse picking.
//
// Walls: Load takes the map's ground-mesh file (XML: "mesh" / "mesh3D" / "verts" and "tris"), keeps the boundary
// edges of its triangles as ground-plane segments and caches them beside the file in a text file (".txt" for
// ".xml", "WriteSrcDate = high low" and one "LineN = x0 y0 x1 y1" per segment, lines ending CR CR LF), which later
// loads read while the ground mesh's last-write time matches. FindWallCrossing finds where a move crosses a wall.
// Input is checked: corners naming vertices that were not read are skipped, at most 100000 vertices and 200000
// edges are read, and a cache number that does not fit a 32-bit integer ends the cache like a corrupt line.
//
// Picking (CAppCollisionMesh_Picking.cpp): what lies under the mouse (a game object, the ground) and ray tests.
//
// A function-static singleton; main thread only; the parse tables and FindWallCrossing's answer are static, so
// the operations are not re-entrant. Failure is reported by the results only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NiVector3.h"

class CAppObjectBase;
class NiAVObject;
class IPFAgent;

class CAppCollisionMesh
{
public:
    static constexpr std::size_t MAX_VERTICES = 100000;
    static constexpr std::size_t MAX_EDGES = 200000;
    static constexpr float MAX_CROSSING_DISTANCE = 90000.0f;

    // Pick kinds.
    enum
    {
        ePickNothing = 0,
        ePickObject = 1,
        ePickSea = 3,
        ePickGround = 4
    };

    static CAppCollisionMesh* GetInstance();

    // Makes the walls of the ground-mesh file current: the same path again reads nothing; a fresh cache is read;
    // otherwise the XML is parsed and the cache written (not in pack-archive mode, where a stale cache fails).
    // False leaves no walls and no current path.
    bool Load(const char* pcXmlPath);
    int32_t GetSegmentCount() const { return static_cast<int32_t>(m_kSegments.size() / 4); }
    // The four floats x0, y0, x1, y1 of the segment, or null outside the walls.
    const float* GetSegment(int32_t iIndex) const;
    const char* GetCurrentPath() const { return m_kCurrentPath.c_str(); }
    // Forgets the walls and the current path.
    void Clear();

    // The nearest crossing of the move start -> end with a wall (moved back by fMargin toward start, at start's
    // height) that the path engine accepts on its mesh for the agent, measured from end or from start, nearer than
    // 90000; null without one. The answer is overwritten by the next query.
    const NiVector3* FindWallCrossing(IPFAgent* pkAgent, const NiVector3& kStart, const NiVector3& kEnd, float fMargin,
                                      bool bMeasureFromEnd);

    // Set while the mouse rests on a window that covers the world (the world map): the mouse picks below then
    // answer nothing, so that a click on the window does not also act on the world under it.
    void SetPickBlocked(bool bBlocked) { m_ucPickBlocked = bBlocked ? 1 : 0; }
    bool IsPickBlocked() const { return m_ucPickBlocked != 0; }

    // Mouse picking: the kind of what is under the mouse; kPoint gets the hit point, pkObject the object.
    int32_t Pick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bUseGround, bool bSkipDeadMonsters);
    // The same with the ground point found by the caller (bGround: kPoint holds it).
    int32_t PickOverGround(NiVector3& kPoint, CAppObjectBase*& pkObject, bool bGround, bool bSkipDeadMonsters);
    // The game object under the mouse (not the avatar), or null; kPoint gets the hit point.
    CAppObjectBase* PickObject(NiVector3& kPoint, bool bSkipDeadMonsters);
    // The current scene's ground point under the mouse; false without a scene or ground there.
    bool GetGroundPoint(NiVector3& kPoint);

    // Sea stages: the mouse ray meets the sea scene's near port (its entrance).
    bool IsOverPortEntrance();
    // Sea stages: the current sea scene's surface node when the mouse ray hits it, else null.
    NiAVObject* PickSeaSurface();
    // Sea stages: ePickObject (an object nearer the avatar than the sea surface, or off the sea a player, monster,
    // pet, loot item or guild-war object), ePickSea, ePickGround or ePickNothing (also without an avatar).
    int32_t PickSea(NiVector3& kPoint, CAppObjectBase*& pkObject);
    // The first hit of the ray on the current scene's navigation ground (group 9); false without one.
    bool PickGroundRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint);
    // Whether the ray meets the water (group 7, kPoint its hit) before the ground, buildings and objects (groups
    // 0-2); false when it meets no water.
    bool IsSurfaceHitFirst(const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kPoint);

    // The wall cache's path for a ground-mesh path (".xml" replaced by ".txt").
    static std::string CachePath(const char* pcXmlPath);
    // Whether the cache's header matches the ground-mesh file's last-write time.
    static bool IsCacheFresh(const char* pcXmlPath);

private:
    CAppCollisionMesh() = default;
    bool ReadCache(const char* pcXmlPath);
    bool ParseMeshFile(const char* pcXmlPath);
    void WriteCache(const char* pcXmlPath) const;

    std::string m_kCurrentPath;
    std::vector<float> m_kSegments; // four floats per segment
    uint8_t m_ucPickBlocked = 0;
};
