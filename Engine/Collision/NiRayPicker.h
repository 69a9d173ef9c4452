// NiRayPicker: casts a world-space ray into a scene subtree and keeps the hits in a reusable list of records.
//
// The query (PickObjects) walks the target: objects whose world bounding sphere the ray misses are skipped with
// their subtrees, nodes visit their children (a switch node only its active child), and triangle geometry tests
// every active triangle in its model space. Hits are ordered by distance (the ray parameter, in units of the
// direction's length) unless the settings ask otherwise. Records stay allocated between queries and are reused.
// Triangles with a vertex index at or past the vertex count, and geometry of world scale 0 (no model space), are
// never hit. One pick at a time per picker, on the thread that owns the scene.
#pragma once

#include "NiAVObject.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <vector>

class NiNode;
class NiSwitchNode;
class NiTriBasedGeom;

class NiRayPickHit
{
public:
    // Takes the object (references adjusted) and clears the auxiliary reference.
    void SetObject(NiAVObject* pkObject);

    NiRefPtr<NiAVObject> m_spObject;
    NiRefPtr<NiObject> m_spAux;
    NiVector3 m_kPoint{0.0f, 0.0f, 0.0f};
    float m_fDistance = 0.0f;
    std::uint16_t m_usTriangle = 0;
    std::uint16_t m_ausVertex[3] = {0, 0, 0};
    float m_afTexCoord[2] = {0.0f, 0.0f};
    NiVector3 m_kNormal{0.0f, 0.0f, 0.0f};
    float m_afColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

class NiRayPickHitList
{
public:
    NiRayPickHitList(std::uint32_t uiInitialSize, std::uint32_t uiGrowBy);
    ~NiRayPickHitList();
    NiRayPickHitList(const NiRayPickHitList&) = delete;
    NiRayPickHitList& operator=(const NiRayPickHitList&) = delete;

    // The next record (a record left from an earlier query when there is one), holding the object and counted
    // as in use.
    NiRayPickHit* AddHit(NiAVObject* pkObject);
    // Ascending distance; equal distances keep their order.
    void SortByDistance();
    // The first of the nearest hits moves to position 0 and becomes the only hit in use.
    void KeepNearest();

    std::uint32_t GetHitsInUse() const { return m_uiHitsInUse; }
    void SetHitsInUse(std::uint32_t uiHits) { m_uiHitsInUse = uiHits; }
    // uiIndex below the records allocated (GetRecordCount).
    NiRayPickHit* GetAt(std::uint32_t uiIndex) const { return m_kRecords[uiIndex]; }
    std::uint32_t GetRecordCount() const { return static_cast<std::uint32_t>(m_kRecords.size()); }

private:
    std::vector<NiRayPickHit*> m_kRecords;
    std::uint32_t m_uiGrowBy;
    std::uint32_t m_uiHitsInUse;
};

class NiRayPicker
{
public:
    enum HitMode : std::int32_t
    {
        ALL_HITS = 0,
        FIRST_HIT = 1
    };
    enum HitOrder : std::int32_t
    {
        SORTED_HITS = 0,
        UNSORTED_HITS = 1
    };
    enum TestLevel : std::int32_t
    {
        BOUND_LEVEL = 0,
        TRIANGLE_LEVEL = 1
    };
    enum ResultSpace : std::int32_t
    {
        MODEL_SPACE = 0,
        WORLD_SPACE = 1
    };

    NiRayPicker(std::uint32_t uiInitialSize = 0, std::uint32_t uiGrowBy = 8);

    // Records stay allocated for the next query.
    void ClearHits() { m_kHits.SetHitsInUse(0); }
    // Picks along origin + t * direction (t >= 0, world space) in the target's subtree. False without a target
    // or without a hit. With bAppend the new hits join the present ones.
    bool PickObjects(const NiVector3* pkOrigin, const NiVector3* pkDirection, bool bAppend);

    // The traversal steps: true when a hit was recorded beneath the object.
    bool PickObject(const NiVector3& kOrigin, const NiVector3& kDirection, NiAVObject* pkObject);
    bool PickNode(const NiVector3& kOrigin, const NiVector3& kDirection, NiNode* pkNode);
    bool PickSwitchNode(const NiVector3& kOrigin, const NiVector3& kDirection, NiSwitchNode* pkSwitch);
    bool PickTriangles(const NiVector3& kOrigin, const NiVector3& kDirection, NiTriBasedGeom* pkGeometry);

    HitMode m_eHitMode;
    HitOrder m_eHitOrder;
    TestLevel m_eTestLevel;
    ResultSpace m_eResultSpace;
    bool m_bFrontFacesOnly;
    bool m_bSkipAppCulled;
    NiRefPtr<NiAVObject> m_spTarget;
    NiRayPickHitList m_kHits;
    bool m_bWantTexCoord;
    bool m_bWantNormal;
    bool m_bWantVertexNormal;
    bool m_bWantColor;

private:
    bool StopAtFirstHit() const
    {
        return m_eHitMode == FIRST_HIT && m_eHitOrder == UNSORTED_HITS && m_kHits.GetHitsInUse() > 0;
    }
};

// True when the ray starts inside the object's world bounding sphere, or points towards its centre with its line
// meeting the sphere.
bool NiRayHitsBound(const NiAVObject* pkObject, const NiVector3& kOrigin, const NiVector3& kDirection);

// Ray O + t D (t >= 0) against triangle V0 V1 V2. Front faces (the ray against the normal (V1-V0) x (V2-V0)) are
// always tested, back faces only when bFrontFacesOnly is false; a ray along the plane misses, and so does a ray or
// triangle with a NaN or infinite component. On a hit: the point, t, and the weights b1 of V1 and b2 of V2 (all
// finite); on a miss the outputs keep their values.
bool NiRayTriangleTest(const NiVector3& kOrigin, const NiVector3& kDirection, const NiVector3& kV0,
                       const NiVector3& kV1, const NiVector3& kV2, bool bFrontFacesOnly, NiVector3& kPoint, float& fT,
                       float& fB1, float& fB2);
