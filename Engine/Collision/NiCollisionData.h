// NiCollisionData: how a scene object takes part in collision queries.
//
// It holds a propagation mode and a collision mode, the owner's velocities, a bounding volume in the owner's
// model space with a copy in world space (refreshed after every world-transform update of the owner), and, for
// triangle meshes, a world-space copy of the vertices and a triangle box tree built on demand. The owner (an
// NiAVObject) holds this object; the link is kept symmetric from either side. Scene-file class
// "NiCollisionData" (registered by NiCollisionLibrary): owner link, propagation mode, collision mode (10.0.1.6
// on; older files store one combined code that UpgradeFromVersion splits), a has-volume byte and the volume.
// Files up to 5.0.0.18 keep these settings inline in the scene object, which hands them over here. When the
// owner's model data change, the world vertices and the box tree are dropped and rebuilt on demand. Main thread.
#pragma once

#include "NiCollisionObject.h"
#include "NiVector3.h"

#include <cstdint>

class NiCollisionVolume;
class NiTriangleBoxTree;
struct NiBoxTreeContact;

// As declared with the box tree's contact record: 0 go on, 1 or 2 stop.
using NiBoxTreeContactCallback = std::int32_t (*)(NiBoxTreeContact* pkContact);

class NiCollisionData : public NiCollisionObject
{
    NiDeclareTypeRecord(NiCollisionData, NiCollisionObject)

public:
    enum PropagationMode : std::int32_t
    {
        PROPAGATE_ON_SUCCESS = 0,
        PROPAGATE_ON_FAILURE = 1,
        PROPAGATE_ALWAYS = 2,
        PROPAGATE_NEVER = 3
    };
    enum CollisionMode : std::int32_t
    {
        USE_OBB = 0,
        USE_TRI = 1,
        USE_ABV = 2,
        NOTEST = 3,
        USE_NIBOUND = 4
    };
    // Keep flags set on the geometry data of USE_OBB and USE_TRI owners: positions, normals, indices, bones.
    static constexpr std::uint8_t COLLISION_KEEP_FLAGS = 0x33;
    static constexpr std::uint32_t SPLIT_MODES_VERSION = 0x0A000106;
    static constexpr std::uint32_t KEEP_FLAGS_ON_LOAD_VERSION = 0x0A000110;

    NiCollisionData();
    // Becomes the owner's collision object.
    explicit NiCollisionData(NiAVObject* pkOwner);
    ~NiCollisionData() override;

    // Takes ownership; the world volume becomes a volume of the same kind, transformed when an owner exists.
    void SetModelVolume(NiCollisionVolume* pkVolume);
    NiCollisionVolume* GetModelVolume() const { return m_pkModelABV; }
    NiCollisionVolume* GetWorldVolume() const { return m_pkWorldABV; }

    void SetCollisionMode(std::int32_t iMode);
    std::int32_t GetCollisionMode() const { return m_eCollisionMode; }
    void SetPropagationMode(std::int32_t iMode) { m_ePropagationMode = iMode; }
    std::int32_t GetPropagationMode() const { return m_ePropagationMode; }
    // Sets the collision keep flags on the data of geometry for modes USE_OBB and USE_TRI.
    static void MarkGeometryKeepFlags(NiAVObject* pkObject, std::int32_t iMode);

    // The world-space vertex copy of a triangle-geometry owner: created once, refreshed when stale.
    void CreateWorldVertices();
    void UpdateWorldVertices();
    const NiVector3* GetWorldVertices() const { return m_pkWorldVertices; }
    bool GetWorldVerticesStale() const { return m_bWorldVerticesStale; }
    // A box tree over the owner's triangles (triangle list or strips without their degenerate joins, and
    // without triangles indexing past the vertices); none over zero triangles.
    void BuildBoxTree(std::int32_t iMinSplit);
    NiTriangleBoxTree* GetBoxTree() const { return m_pkBoxTree; }

    // Attaches the owner (symmetric link) and marks its geometry for the collision mode.
    void SetSceneObject(NiAVObject* pkSceneObject) override;
    // The world volume follows the owner's world transform; the world vertices become stale and the box tree's
    // stamp changes so that its queries recompute their world boxes.
    void UpdateWorldData() override;
    // Drops the world vertices and the box tree: they no longer match the new data.
    void ModelDataChanging() override;
    // Inline settings of files up to 5.0.0.18: the owner, the combined code and (when flagged) the volume.
    bool LoadOldCollisionData(NiAVObject* pkSceneObject, NiObjectStream& kStream, bool bHasBoundingVolume,
                              std::uint16_t usCode) override;
    // Splits the combined code of files before 10.0.1.6 into propagation and collision modes.
    void ConvertCollisionMode(std::uint32_t uiFileVersion, std::uint32_t uiUnused) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    // Modes equal and volumes both absent or of the same kind.
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    static const char* GetPropagationModeName(std::int32_t iMode);
    static const char* GetCollisionModeName(std::int32_t iMode);

    NiVector3 m_kLocalVelocity;
    NiVector3 m_kWorldVelocity;
    // Asked by the box-tree contact search for each contact involving the owner; set by game code, never here,
    // neither streamed nor cloned.
    NiBoxTreeContactCallback m_pfnContactCallback = nullptr;

private:
    std::int32_t m_ePropagationMode;
    std::int32_t m_eCollisionMode;
    NiCollisionVolume* m_pkModelABV;
    NiCollisionVolume* m_pkWorldABV;
    NiTriangleBoxTree* m_pkBoxTree;
    NiVector3* m_pkWorldVertices;
    bool m_bWorldVerticesStale;
};
