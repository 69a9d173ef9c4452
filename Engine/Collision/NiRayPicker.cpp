/*
 * Walks a scene subtree with a ray and gathers hit records in a list that is reused from query to
 * query. PickObjects resets or keeps the count, PickObject rejects by bounding sphere and hands
 * over to PickNode or PickTriangles, and these add records in the order of the walk. Only after
 * the walk does PickObjects sort the list or cut it down to the nearest hit. The settings are
 * public fields read during the walk, so they must not change while a pick runs.
 */
#include "NiRayPicker.h"

#include "NiColorA.h"
#include "NiNode.h"
#include "NiSwitchNode.h"
#include "NiTriBasedGeom.h"
#include "NiTriBasedGeomData.h"
#include "NiVector2.h"

#include <algorithm>
#include <cmath>
#include <utility>

// A reused record holds its reference to the old object until this call replaces it or the list is
// destroyed, so resetting the hit count alone releases no scene object.
void NiRayPickHit::SetObject(NiAVObject* pkObject)
{
    if (m_spObject.Get() != pkObject)
        m_spObject = pkObject;
    m_spAux = nullptr;
}

// The growth step is at least 1, so that the reserve in AddHit makes room for another record even
// when the caller passes 0.
NiRayPickHitList::NiRayPickHitList(std::uint32_t uiInitialSize, std::uint32_t uiGrowBy)
    : m_uiGrowBy(uiGrowBy ? uiGrowBy : 1), m_uiHitsInUse(0)
{
    m_kRecords.reserve(uiInitialSize);
}

// The list owns its records, including those past the count in use, so pointers from AddHit or
// GetAt end with it.
NiRayPickHitList::~NiRayPickHitList()
{
    for (NiRayPickHit* pkHit : m_kRecords)
        delete pkHit;
}

// Sets only the object and the auxiliary reference. The other fields of a reused record still
// carry values from an earlier query, which is why PickTriangles writes each of them, wanted or
// not.
NiRayPickHit* NiRayPickHitList::AddHit(NiAVObject* pkObject)
{
    if (m_uiHitsInUse >= m_kRecords.size())
    {
        // Grows by a fixed step: with a step of 8 and no initial size, the first hit reserves 8
        // places and the ninth 16. The vector holds pointers, so records already handed out stay
        // put when its storage moves.
        if (m_kRecords.size() == m_kRecords.capacity())
            m_kRecords.reserve(m_kRecords.size() + m_uiGrowBy);
        m_kRecords.push_back(new NiRayPickHit);
    }
    NiRayPickHit* pkHit = m_kRecords[m_uiHitsInUse++];
    pkHit->SetObject(pkObject);
    return pkHit;
}

// Exchange sort over the hits in use, trading pointers rather than records: distances 5, 3, 4
// become 3, 5, 4 after the first pass and 3, 4, 5 after the second.
void NiRayPickHitList::SortByDistance()
{
    for (std::uint32_t i = 0; i < m_uiHitsInUse; i++)
        for (std::uint32_t j = i + 1; j < m_uiHitsInUse; j++)
            if (m_kRecords[j]->m_fDistance < m_kRecords[i]->m_fDistance)
                std::swap(m_kRecords[i], m_kRecords[j]);
}

void NiRayPickHitList::KeepNearest()
{
    if (m_uiHitsInUse == 0)
        return;
    std::uint32_t uiNearest = 0;
    // Only a strictly smaller distance replaces the candidate, so 5, 2, 2, 7 selects position 1.
    for (std::uint32_t i = 1; i < m_uiHitsInUse; i++)
        if (m_kRecords[i]->m_fDistance < m_kRecords[uiNearest]->m_fDistance)
            uiNearest = i;
    // Swapping, not overwriting, keeps each record in the list exactly once, which the deletes in
    // the destructor depend on.
    std::swap(m_kRecords[0], m_kRecords[uiNearest]);
    m_uiHitsInUse = 1;
}

NiRayPicker::NiRayPicker(std::uint32_t uiInitialSize, std::uint32_t uiGrowBy)
    : m_eHitMode(ALL_HITS), m_eHitOrder(SORTED_HITS), m_eTestLevel(TRIANGLE_LEVEL), m_eResultSpace(WORLD_SPACE),
      m_bFrontFacesOnly(true), m_bSkipAppCulled(false), m_kHits(uiInitialSize, uiGrowBy), m_bWantTexCoord(false),
      m_bWantNormal(false), m_bWantVertexNormal(false), m_bWantColor(false)
{
}

// The result tells whether this walk hit something: with bAppend a miss gives false although
// earlier hits stay in the list. After a hit, old and new records are ordered together, and their
// distances compare only if the directions had the same length.
bool NiRayPicker::PickObjects(const NiVector3* pkOrigin, const NiVector3* pkDirection, bool bAppend)
{
    if (!bAppend)
        m_kHits.SetHitsInUse(0);
    if (!pkOrigin || !pkDirection || !PickObject(*pkOrigin, *pkDirection, m_spTarget.Get()))
        return false;
    if (m_kHits.GetHitsInUse() == 0)
        return false;
    // PickNode records a node at bound level without writing a distance, so there is nothing to
    // order by.
    if (m_eHitOrder == UNSORTED_HITS || m_eTestLevel == BOUND_LEVEL || m_kHits.GetHitsInUse() <= 1)
        return true;
    // FIRST_HIT with sorting still needs the full walk, because a child visited later may hold a
    // nearer hit; KeepNearest then picks from all of them.
    if (m_eHitMode == ALL_HITS)
        m_kHits.SortByDistance();
    else
        m_kHits.KeepNearest();
    return true;
}

// The walk comes back here for each child, so the culling and sphere tests apply at each level
// before any triangle is touched. An object that is neither a node nor triangle geometry counts as
// a miss.
bool NiRayPicker::PickObject(const NiVector3& kOrigin, const NiVector3& kDirection, NiAVObject* pkObject)
{
    if (!pkObject || (m_bSkipAppCulled && pkObject->GetAppCulled()))
        return false;
    if (!NiRayHitsBound(pkObject, kOrigin, kDirection))
        return false;
    if (auto* pkNode = NiCastTo<NiNode>(pkObject))
        return PickNode(kOrigin, kDirection, pkNode);
    if (auto* pkGeometry = NiCastTo<NiTriBasedGeom>(pkObject))
        return PickTriangles(kOrigin, kDirection, pkGeometry);
    return false;
}

bool NiRayPicker::PickNode(const NiVector3& kOrigin, const NiVector3& kDirection, NiNode* pkNode)
{
    // PickObject has already passed the node's sphere, which settles this mode, so the children
    // are not visited.
    if (m_eTestLevel == BOUND_LEVEL && m_eHitMode == FIRST_HIT)
    {
        m_kHits.AddHit(pkNode);
        return true;
    }
    if (auto* pkSwitch = NiCastTo<NiSwitchNode>(pkNode))
        return PickSwitchNode(kOrigin, kDirection, pkSwitch);
    bool bHit = false;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        // Unsorted FIRST_HIT therefore yields the first hit in child order, which need not be the
        // nearest.
        if (StopAtFirstHit())
            return true;
        // The call stands left of the || so that it runs even after an earlier child was hit; the
        // other way round, the remaining children would be skipped.
        if (NiAVObject* pkChild = pkNode->GetAt(i))
            bHit = PickObject(kOrigin, kDirection, pkChild) || bHit;
    }
    return bHit;
}

bool NiRayPicker::PickSwitchNode(const NiVector3& kOrigin, const NiVector3& kDirection, NiSwitchNode* pkSwitch)
{
    if (pkSwitch->GetIndex() < 0)
        return false;
    if (StopAtFirstHit())
        return true;
    NiAVObject* pkChild = pkSwitch->GetActiveChild();
    return pkChild && PickObject(kOrigin, kDirection, pkChild);
}

bool NiRayPicker::PickTriangles(const NiVector3& kOrigin, const NiVector3& kDirection, NiTriBasedGeom* pkGeometry)
{
    if (m_eTestLevel == BOUND_LEVEL)
        m_kHits.AddHit(pkGeometry);

    const NiSpatialTransform& kWorld = pkGeometry->GetWorldTransform();
    // Without scale there is no model space to carry the ray into.
    if (kWorld.m_fScale == 0.0f)
        return false;
    auto* pkData = NiCastTo<NiTriBasedGeomData>(pkGeometry->GetModelData());
    const NiVector3* pkVertex = pkData ? pkData->GetVertices() : nullptr;
    if (!pkVertex)
        return false;

    const float fInvScale = 1.0f / kWorld.m_fScale;
    // A vector times the matrix applies the transpose, which is the inverse of a rotation. The
    // direction is scaled like the origin and not made unit length, so t is the same in both
    // spaces: at scale 2, a plane 10 units away along a unit direction is 5 model units away with
    // a direction of length 0.5, and t is 10 either way.
    const NiVector3 kModelOrigin = ((kOrigin - kWorld.m_kTranslate) * kWorld.m_kRotate) * fInvScale;
    const NiVector3 kModelDirection = (kDirection * kWorld.m_kRotate) * fInvScale;

    const std::uint16_t usVertices = pkData->GetVertexCount();
    const std::uint16_t usTriangles = std::min(pkData->GetActiveTriangleCount(), pkData->GetTriangleCount());
    std::uint16_t usPrimitives = 0, usIndices = 0;
    std::uint16_t* pusStripLengths = nullptr;
    std::uint16_t* pusList = nullptr;
    pkData->GetIndexLists(usPrimitives, pusStripLengths, pusList, usIndices);
    // A plain list is read directly; strips go through the data's triangle lookup.
    const bool bPlainList = !pusStripLengths && pusList && std::uint32_t(usTriangles) * 3 <= usIndices;

    const NiVector3* pkNormal = pkData->GetNormals();
    const NiColorA* pkColor = pkData->GetColors();
    const NiVector2* pkTexture = pkData->GetTextureSets() ? pkData->GetTextureSet(0) : nullptr;

    bool bHit = false;
    for (std::uint16_t i = 0; i < usTriangles; i++)
    {
        std::uint16_t i0, i1, i2;
        if (bPlainList)
        {
            i0 = pusList[3 * i];
            i1 = pusList[3 * i + 1];
            i2 = pusList[3 * i + 2];
        }
        else
            pkData->GetTriangleIndices(i, i0, i1, i2);
        // Checked before the first lookup, since the same indices also address the normals,
        // colours and texture coordinates.
        if (i0 >= usVertices || i1 >= usVertices || i2 >= usVertices)
            continue;

        NiVector3 kPoint;
        float fT, fB1, fB2;
        if (!NiRayTriangleTest(kModelOrigin, kModelDirection, pkVertex[i0], pkVertex[i1], pkVertex[i2],
                               m_bFrontFacesOnly, kPoint, fT, fB1, fB2))
            continue;

        bHit = true;
        NiRayPickHit* pkHit = m_kHits.AddHit(pkGeometry);
        const bool bWorld = m_eResultSpace == WORLD_SPACE;
        // The test returns a model-space point, so a world result is scaled, rotated and then
        // translated. The distance needs no conversion.
        pkHit->m_kPoint = bWorld ? kWorld.m_kRotate * kPoint * kWorld.m_fScale + kWorld.m_kTranslate : kPoint;
        pkHit->m_fDistance = fT;
        pkHit->m_usTriangle = i;
        pkHit->m_ausVertex[0] = i0;
        pkHit->m_ausVertex[1] = i1;
        pkHit->m_ausVertex[2] = i2;
        const float fB0 = 1.0f - fB1 - fB2;

        if (m_bWantTexCoord && pkTexture)
        {
            pkHit->m_afTexCoord[0] = fB0 * pkTexture[i0].u + fB1 * pkTexture[i1].u + fB2 * pkTexture[i2].u;
            pkHit->m_afTexCoord[1] = fB0 * pkTexture[i0].v + fB1 * pkTexture[i1].v + fB2 * pkTexture[i2].v;
        }
        else
        {
            pkHit->m_afTexCoord[0] = 0.0f;
            pkHit->m_afTexCoord[1] = 0.0f;
        }

        if (m_bWantNormal)
        {
            // The face normal follows the winding that NiRayTriangleTest takes as front. Blended
            // unit normals come out shorter than 1 where they differ (two at right angles, half
            // each, give about 0.707), hence the Unitize.
            NiVector3 kN = (m_bWantVertexNormal && pkNormal)
                               ? pkNormal[i0] * fB0 + pkNormal[i1] * fB1 + pkNormal[i2] * fB2
                               : NiVector3::Cross(pkVertex[i1] - pkVertex[i0], pkVertex[i2] - pkVertex[i0]);
            kN.Unitize();
            pkHit->m_kNormal = bWorld ? kWorld.m_kRotate * kN : kN;
        }
        else
            pkHit->m_kNormal = NiVector3::ZERO;

        if (m_bWantColor && pkColor)
        {
            pkHit->m_afColor[0] = fB0 * pkColor[i0].r + fB1 * pkColor[i1].r + fB2 * pkColor[i2].r;
            pkHit->m_afColor[1] = fB0 * pkColor[i0].g + fB1 * pkColor[i1].g + fB2 * pkColor[i2].g;
            pkHit->m_afColor[2] = fB0 * pkColor[i0].b + fB1 * pkColor[i1].b + fB2 * pkColor[i2].b;
            pkHit->m_afColor[3] = fB0 * pkColor[i0].a + fB1 * pkColor[i1].a + fB2 * pkColor[i2].a;
        }
        else
        {
            for (float& fC : pkHit->m_afColor)
                fC = 1.0f;
        }

        if (m_eHitMode == FIRST_HIT && m_eHitOrder == UNSORTED_HITS)
            return true;
    }
    return bHit;
}

// Puts the ray into the sphere equation and checks for a real root without computing it, so the
// direction need not be unit length. With radius 3, w = (0, 0, -5) and direction (0, 0, 2), c is
// 16 and b is -10: 4 * 16 = 64 <= 100, a hit. With w = (4, 0, -5), c is 32 and 128 > 100, a miss.
bool NiRayHitsBound(const NiAVObject* pkObject, const NiVector3& kOrigin, const NiVector3& kDirection)
{
    const NiBoundSphere& kBound = pkObject->GetWorldBound();
    const NiVector3 w = kOrigin - kBound.m_kCenter;
    const float c = NiVector3::Dot(w, w) - kBound.m_fRadius * kBound.m_fRadius;
    if (c <= 0.0f)
        return true;
    const float b = NiVector3::Dot(w, kDirection);
    return b < 0.0f && NiVector3::Dot(kDirection, kDirection) * c <= b * b;
}

// Compares u, v and t while they still carry the factor fDet, so a miss costs no division. For V0
// (0,0,0), V1 (1,0,0), V2 (0,1,0), origin (0.25,0.25,1) and direction (0,0,-2), fDet is 2, u and v
// are 0.5 and t is 1; after the division b1 and b2 are 0.25 and t is 0.5.
bool NiRayTriangleTest(const NiVector3& kOrigin, const NiVector3& kDirection, const NiVector3& kV0,
                       const NiVector3& kV1, const NiVector3& kV2, bool bFrontFacesOnly, NiVector3& kPoint, float& fT,
                       float& fB1, float& fB2)
{
    const NiVector3 kE1 = kV1 - kV0;
    const NiVector3 kE2 = kV2 - kV0;
    const NiVector3 kP = NiVector3::Cross(kDirection, kE2);
    const float fDet = NiVector3::Dot(kP, kE1);
    const NiVector3 kW = kOrigin - kV0;
    float u, v, t;
    // fDet is minus the dot product of direction and face normal, so a positive value means the
    // ray meets the front.
    if (fDet >= 1e-5f)
    {
        u = NiVector3::Dot(kW, kP);
        if (u < 0.0f || u > fDet)
            return false;
        const NiVector3 kQ = NiVector3::Cross(kW, kE1);
        v = NiVector3::Dot(kDirection, kQ);
        if (v < 0.0f || u + v > fDet)
            return false;
        t = NiVector3::Dot(kQ, kE2);
        if (t < 0.0f)
            return false;
    }
    else if (fDet <= -1e-5f)
    {
        if (bFrontFacesOnly)
            return false;
        // With a negative fDet, u, v and t change sign too, so each comparison is mirrored;
        // dividing by fDet later makes them positive again.
        u = NiVector3::Dot(kW, kP);
        if (u > 0.0f || u < fDet)
            return false;
        const NiVector3 kQ = NiVector3::Cross(kW, kE1);
        v = NiVector3::Dot(kDirection, kQ);
        if (v > 0.0f || u + v < fDet)
            return false;
        t = NiVector3::Dot(kQ, kE2);
        if (t > 0.0f)
            return false;
    }
    else
        return false;
    // A ray or triangle that is not finite (a NaN or infinite origin, say) passes none of the comparisons above
    // as a miss would, and ends here with a parameter that is not finite: no hit.
    const float fK = 1.0f / fDet;
    const float fB1Hit = u * fK;
    const float fB2Hit = v * fK;
    const float fTHit = t * fK;
    if (!std::isfinite(fTHit) || !std::isfinite(fB1Hit) || !std::isfinite(fB2Hit))
        return false;
    fB1 = fB1Hit;
    fB2 = fB2Hit;
    fT = fTHit;
    kPoint = kOrigin + kDirection * fT;
    return true;
}
