/*
 * Builds a flat sea mesh from square copies of one template tile. BuildMesh, called from the
 * constructor, measures the template, prepares one tile's vertices and the index sets, and
 * allocates buffers that are reused until destruction. Each Update then clears the last layout and
 * calls LayOut, which picks tiles inside the frustum and passes them to FillTiles to be copied
 * into the buffers; Render draws just the filled part. If BuildMesh gives up early, m_spMesh stays
 * null and the layout and drawing methods produce nothing.
 */
#include "CAppOceanWater.h"

#include "CAppCameraManager.h"
#include "CAppFrameTimer.h"
#include "CAppSceneHooks.h"
#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiFrustumPlaneSet.h"
#include "NiGeometry.h"
#include "NiNode.h"
#include "NiProperty.h"
#include "NiRenderer.h"
#include "NiTriShape.h"
#include "NiTriShapeDynamicData.h"
#include "NiUtilFunc.h"
#include "NiVector2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The seventeen vertices of a row run from 0 to 16/17, about 0.94, so a tile's far edge does not
// reach 1.
constexpr float TEXCOORD_STEP = 0.05882353f; // 1 / 17

// Numbers vertices row by row: Vertex(1, 0) is 17 and the last, Vertex(16, 16), is 16 * 17 + 16 =
// 288.
uint16_t Vertex(uint32_t uiRow, uint32_t uiColumn)
{
    return static_cast<uint16_t>(uiRow * CAppOceanWater::TILE_SIDE + uiColumn);
}

void Triangle(CAppOceanWater::IndexSet& kSet, uint16_t a, uint16_t b, uint16_t c)
{
    kSet.m_kIndices.push_back(a);
    kSet.m_kIndices.push_back(b);
    kSet.m_kIndices.push_back(c);
    // Kept in step with the indices, three to a triangle, because the draw count is summed from
    // this field and not from the list size.
    kSet.m_uiTriangles++;
}

// Cells of one level; a cell on the stitched side gets three triangles around the midpoint of that edge.
void BuildSet(CAppOceanWater::IndexSet& kSet, uint32_t uiStep, uint32_t uiSide)
{
    const uint32_t uiCells = CAppOceanWater::TILE_CELLS;
    // The midpoint is a vertex that the neighbour with half this step also has, which closes the
    // seam. Step 1 gives a half of 0, so stitching needs a step of at least 2.
    const uint32_t uiHalf = uiStep / 2;
    for (uint32_t r = 0; r < uiCells; r += uiStep)
    {
        for (uint32_t c = 0; c < uiCells; c += uiStep)
        {
            const uint16_t A = Vertex(r, c), B = Vertex(r, c + uiStep), C = Vertex(r + uiStep, c),
                           D = Vertex(r + uiStep, c + uiStep);
            if (uiSide == 1 && c + uiStep == uiCells)
            {
                const uint16_t M = Vertex(r + uiHalf, c + uiStep);
                Triangle(kSet, A, B, C);
                Triangle(kSet, B, M, C);
                Triangle(kSet, M, D, C);
            }
            else if (uiSide == 2 && r == 0)
            {
                const uint16_t M = Vertex(r, c + uiHalf);
                Triangle(kSet, A, M, C);
                Triangle(kSet, M, B, C);
                Triangle(kSet, B, D, C);
            }
            else if (uiSide == 3 && c == 0)
            {
                const uint16_t M = Vertex(r + uiHalf, c);
                Triangle(kSet, A, B, M);
                Triangle(kSet, M, B, C);
                Triangle(kSet, B, D, C);
            }
            else if (uiSide == 4 && r + uiStep == uiCells)
            {
                const uint16_t M = Vertex(r + uiStep, c + uiHalf);
                Triangle(kSet, A, B, C);
                Triangle(kSet, B, D, M);
                Triangle(kSet, B, M, C);
            }
            else
            {
                Triangle(kSet, A, B, C);
                Triangle(kSet, B, D, C);
            }
        }
    }
}

// Grid cells far outside any map are clamped, so no position converts out of range.
int32_t GridOf(float fValue, float fSide)
{
    const float fCell = fValue / fSide;
    // Written as a negated comparison so that NaN also takes this branch instead of reaching the
    // cast.
    if (!(fCell > -1.0e8f))
        return -100000000;
    // The cast truncates toward zero: with a side of 1600, 3300 gives 2, while -1500 and 1500 both
    // give 0.
    return fCell < 1.0e8f ? static_cast<int32_t>(fCell) : 100000000;
}
} // namespace

CAppOceanWater::CAppOceanWater(NiNode* pkNode, const char* pcName) : CAppCoastWater(pkNode, pcName)
{
    if (NiGeometry* pkTemplate = FindFirstGeometry(pkNode))
        BuildMesh(pkTemplate);
    if (CAppOceanObserver* pkObserver = GetObserver())
    {
        pkObserver->SetSurface(this);
        pkObserver->OnNotify(0, 0, nullptr);
    }
    m_bVisible = true;
}

CAppOceanWater::~CAppOceanWater()
{
    // The position, texture coordinate and index arrays are not freed here, since they belong to
    // the mesh data and go with it.
    m_spMesh = nullptr;
    m_spMeshData = nullptr;
    m_spTemplate = nullptr;
}

// Set 0 is the full grid. Sets 1 to 5 use every second vertex and 6 to 10 every fourth, unstitched
// first and then sides 1 to 4; SelectIndexSet computes its result from this order.
void CAppOceanWater::BuildIndexSets(IndexSet (&akSets)[INDEX_SET_COUNT])
{
    BuildSet(akSets[0], 1, 0);
    for (uint32_t uiSide = 0; uiSide <= 4; uiSide++)
    {
        BuildSet(akSets[1 + uiSide], 2, uiSide);
        BuildSet(akSets[6 + uiSide], 4, uiSide);
    }
}

void CAppOceanWater::BuildMesh(NiGeometry* pkTemplate)
{
    NiGeometryData* pkData = pkTemplate->GetModelData();
    auto* pkShapeData = NiCastTo<NiTriShapeData>(pkData);
    // The first four vertices are read below, and neither count may be zero because both later
    // serve as divisors.
    if (!pkShapeData || !pkData->GetVertices() || pkData->GetVertexCount() < 4 || pkShapeData->GetTriListLength() == 0)
        return;
    const NiVector3* pkVertices = pkData->GetVertices();
    m_usTemplateVertices = pkData->GetVertexCount();
    m_usTemplateIndices = static_cast<uint16_t>(std::min<uint32_t>(pkShapeData->GetTriListLength(), 0xFFFF));
    // Vertex 1 gives the cell width and vertex 3 the cell depth, both cut to whole units: 100.7
    // becomes 100.
    const float fDX = std::trunc(pkVertices[1].x - pkVertices[0].x);
    const float fDY = std::trunc(pkVertices[3].y - pkVertices[0].y);
    // A template that is not a grid of at least unit cells makes no tiles (a hostile file could ask for billions
    // of candidates per frame).
    if (!std::isfinite(fDX) || fDX < 1.0f || !std::isfinite(fDY) || !std::isfinite(pkVertices[0].x) ||
        !std::isfinite(pkVertices[0].y))
        return;

    // Tile sizes: 16 cells a side; the radius is half the diagonal; the range reaches the view distance.
    m_fTileSide = TILE_CELLS * fDX;
    m_fTileRadius = std::sqrt(2.0f * m_fTileSide * m_fTileSide) * 0.5f;
    // With cells of 100 the side is 1600 and the radius about 1131, so 30000 / 1131 gives a range
    // of 26 tiles.
    m_iTileRange = std::min(static_cast<int32_t>(VIEW_DISTANCE / m_fTileRadius), MAX_TILE_RANGE);
    m_uiTileCapacity = m_usTemplateVertices;
    m_kTiles.reserve(m_uiTileCapacity);

    m_kTileVertices.resize(TILE_VERTICES);
    m_kTileTexCoords.resize(TILE_VERTICES * 2);
    for (uint32_t r = 0; r < TILE_SIDE; r++)
    {
        for (uint32_t c = 0; c < TILE_SIDE; c++)
        {
            const uint32_t i = Vertex(r, c);
            m_kTileVertices[i] = NiVector3(pkVertices[0].x + c * fDX, pkVertices[0].y + r * fDY, 0.0f);
            m_kTileTexCoords[2 * i] = c * TEXCOORD_STEP;
            m_kTileTexCoords[2 * i + 1] = r * TEXCOORD_STEP;
        }
    }
    BuildIndexSets(m_akSets);

    // The buffers, allocated once at their maximum.
    const uint32_t uiTiles = std::min(MAX_VERTICES / m_usTemplateVertices, 196605u / m_usTemplateIndices);
    // A template of 289 vertices and 1536 indices allows min(226, 127) = 127 tiles, hence 195072
    // indices. The cap of 65535 triangles lets the count fit in 16 bits.
    m_uiIndexCapacity = std::min<uint32_t>(m_usTemplateIndices * uiTiles, 0xFFFFu * 3u);
    m_pkPositions = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * MAX_VERTICES));
    m_pkTexCoords = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * MAX_VERTICES));
    m_pusIndices = static_cast<uint16_t*>(NiEngineAlloc(sizeof(uint16_t) * std::max(m_uiIndexCapacity, 3u)));
    if (!m_pkPositions || !m_pkTexCoords || !m_pusIndices)
    {
        // One failed allocation gives up all three; m_spMesh is still null here, which turns the
        // later steps off.
        NiEngineFree(m_pkPositions);
        NiEngineFree(m_pkTexCoords);
        NiEngineFree(m_pusIndices);
        m_pkPositions = nullptr;
        m_pkTexCoords = nullptr;
        m_pusIndices = nullptr;
        return;
    }
    std::memset(static_cast<void*>(m_pkPositions), 0, sizeof(NiVector3) * MAX_VERTICES);
    std::memset(static_cast<void*>(m_pkTexCoords), 0, sizeof(NiVector2) * MAX_VERTICES);
    std::memset(m_pusIndices, 0, sizeof(uint16_t) * std::max(m_uiIndexCapacity, 3u));
    // The data owns the arrays from here.
    m_spMeshData =
        new NiTriShapeDynamicData(static_cast<uint16_t>(MAX_VERTICES), m_pkPositions, nullptr, nullptr, m_pkTexCoords,
                                  1, 0, static_cast<uint16_t>(m_uiIndexCapacity / 3), m_pusIndices, 0, 0);
    m_spMeshData->SetConsistency(NiGeometryData::VOLATILE);
    m_spMesh = new NiTriShape(m_spMeshData);
    m_spTemplate = pkTemplate;

    // The template's properties, its own last so they win over its ancestors'; its material and bound.
    for (NiAVObject* pkObject = pkTemplate; pkObject; pkObject = pkObject->GetParent())
    {
        const NiAVObject::PropertyList& kList = pkObject->GetPropertyList();
        for (NiAVObject::PropertyList::Pos kPos = kList.GetHeadPos(); kPos;)
            m_spMesh->AddRenderProperty(kList.GetNext(kPos));
        if (pkObject == m_spNode)
            break;
    }
    if (NiMaterial* pkMaterial = pkTemplate->GetActiveMaterial())
        m_spMesh->SetActiveMaterial(pkMaterial);
    m_spMeshData->SetBound(pkData->GetBound());
    m_spMesh->Update(0.0f);
    m_spMesh->RebuildPropertyState();
}

uint32_t CAppOceanWater::SelectIndexSet(int32_t iPlayerI, int32_t iPlayerJ, int32_t iTileI, int32_t iTileJ, float fDX,
                                        float fDY)
{
    const int32_t iGX = std::abs(iPlayerI - iTileI);
    const int32_t iGY = std::abs(iPlayerJ - iTileJ);
    const int32_t iM = std::max(iGX, iGY);
    uint32_t uiLevel = 0;
    bool bStitched = false;
    // Level 0 covers up to 1 cell from the player, level 1 covers 2 and 3, level 2 the rest. Only
    // the innermost ring of a level touches finer tiles, so only distances 2 and 4 are stitched.
    if (iGX > 3 || iGY > 3)
    {
        uiLevel = 2;
        bStitched = iM == 4;
    }
    else if (iGX < 2 && iGY < 2)
    {
        return 0;
    }
    else
    {
        uiLevel = 1;
        bStitched = iM == 2;
    }
    uint32_t uiSide = 0;
    if (bStitched)
    {
        // The stitched side faces the player. Tiles on the diagonal meet finer ones only at a
        // corner and keep side 0.
        if (iGY < iGX)
            uiSide = fDX > 0.0f ? 1 : 3;
        else if (iGX < iGY)
            uiSide = fDY > 0.0f ? 4 : 2;
    }
    // For a player in cell (0, 0), tile (2, 0) has level 1 and a negative fDX, so side 3 and set 5
    // - 4 + 3 = 4; tile (5, 0) gets the unstitched set 6.
    return 5 * uiLevel - 4 + uiSide;
}

void CAppOceanWater::Update(float fTime, float fDelta)
{
    (void)fDelta;
    if (m_spNode)
        m_spNode->Update(fTime);
    // Cleared before the early return, so a frame without player or camera leaves nothing for
    // Render to draw.
    m_kTiles.clear();
    m_kFilledSets.clear();
    m_uiVerticesUsed = m_uiIndicesUsed = m_uiTrianglesUsed = 0;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    NiVector3 kPoint;
    if (!CAppSceneHooks::Get().GetPlayerPosition(kPoint))
    {
        if (!pkCamera)
            return;
        kPoint = pkCamera->GetWorldTranslate();
    }
    LayOut(kPoint, pkCamera);
}

void CAppOceanWater::LayOut(const NiVector3& kPoint, const NiCamera* pkCamera)
{
    m_kTiles.clear();
    m_kFilledSets.clear();
    m_uiVerticesUsed = m_uiIndicesUsed = m_uiTrianglesUsed = 0;
    if (!m_spMesh || !pkCamera)
        return;
    NiFrustumPlaneSet kPlanes;
    kPlanes.Set(pkCamera->GetViewFrustum(), pkCamera->GetWorldTransform());
    const float s = m_fTileSide;
    const int32_t iCI = GridOf(kPoint.x, s), iCJ = GridOf(kPoint.y, s);
    // A range of 26 gives a reach of 27, that is up to 55 x 55 candidates before the planes drop
    // some.
    const int32_t iReach = m_iTileRange + 1;
    for (int32_t i = iCI - iReach; i <= iCI + iReach && m_kTiles.size() < m_uiTileCapacity; i++)
    {
        for (int32_t j = iCJ - iReach; j <= iCJ + iReach; j++)
        {
            const NiVector3 kTile(i * s, j * s, m_fLevel);
            bool bOutside = false;
            // The corner point may lie up to one tile side behind a plane before the tile is
            // dropped, since the tile extends from that corner.
            for (uint32_t p = 0; p < NiFrustumPlaneSet::MAX_PLANES && !bOutside; p++)
                bOutside = kPlanes.GetPlane(p).Distance(kTile) <= -s;
            if (bOutside)
                continue;
            // The list holds as many tiles as the template has vertices.
            if (m_kTiles.size() >= m_uiTileCapacity)
                break;
            m_kTiles.push_back(kTile);
        }
    }
    FillTiles(kPoint);
}

void CAppOceanWater::FillTiles(const NiVector3& kPoint)
{
    m_kFilledSets.clear();
    m_uiVerticesUsed = m_uiIndicesUsed = m_uiTrianglesUsed = 0;
    if (!m_spMesh)
        return;
    const float s = m_fTileSide;
    const int32_t iCI = GridOf(kPoint.x, s), iCJ = GridOf(kPoint.y, s);
    const uint32_t uiReserveTriangles = m_usTemplateIndices / 3u;
    for (const NiVector3& kTile : m_kTiles)
    {
        const uint32_t uiSet =
            SelectIndexSet(iCI, iCJ, GridOf(kTile.x, s), GridOf(kTile.y, s), kPoint.x - kTile.x, kPoint.y - kTile.y);
        const IndexSet& kSet = m_akSets[uiSet];
        const uint32_t uiIndices = static_cast<uint32_t>(kSet.m_kIndices.size());
        // The template's counts reserve room for the tile; a tile never passes either buffer.
        if (m_usTemplateVertices + m_uiVerticesUsed > MAX_VERTICES ||
            uiReserveTriangles + m_uiTrianglesUsed > 0xFFFFu || m_uiVerticesUsed + TILE_VERTICES > MAX_VERTICES ||
            m_uiIndicesUsed + uiIndices > m_uiIndexCapacity)
            break;
        NiVector3* pkPositions = m_pkPositions + m_uiVerticesUsed;
        NiVector2* pkTexCoords = m_pkTexCoords + m_uiVerticesUsed;
        const NiVector3* pkFrom = m_kTileVertices.data();
        const float* pfUV = m_kTileTexCoords.data();
        for (uint32_t v = 0; v < TILE_VERTICES; v++)
        {
            pkPositions[v].x = pkFrom[v].x + kTile.x;
            pkPositions[v].y = pkFrom[v].y + kTile.y;
            pkPositions[v].z = pkFrom[v].z + kTile.z;
            pkTexCoords[v].u = pfUV[2 * v];
            pkTexCoords[v].v = pfUV[2 * v + 1];
        }
        uint16_t* pusOut = m_pusIndices + m_uiIndicesUsed;
        const uint16_t* pusIn = kSet.m_kIndices.data();
        // Indices of a tile start at 0, so they are shifted by the vertices already written: the
        // third tile has base 578 and its last vertex is 866.
        const auto usBase = static_cast<uint16_t>(m_uiVerticesUsed);
        for (uint32_t k = 0; k < uiIndices; k++)
            pusOut[k] = static_cast<uint16_t>(pusIn[k] + usBase);
        m_uiVerticesUsed += TILE_VERTICES;
        m_uiIndicesUsed += uiIndices;
        m_uiTrianglesUsed += kSet.m_uiTriangles;
        // Filling stops at the first tile that does not fit, so entry k here belongs to tile k of
        // the list.
        m_kFilledSets.push_back(static_cast<uint8_t>(uiSet));
    }
}

bool CAppOceanWater::Render(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene)
{
    (void)pkScene;
    if (!m_spMesh || !pkRenderer || m_uiVerticesUsed == 0 || m_uiTrianglesUsed == 0)
        return false;
    if (pkCamera)
        pkRenderer->SetCameraData(pkCamera);
    // The buffers keep their full size; the active counts limit the draw to this frame's tiles and
    // must be set before DrawNow.
    m_spMeshData->SetActiveVertexCount(static_cast<uint16_t>(m_uiVerticesUsed));
    m_spMeshData->SetActiveTriangleCount(static_cast<uint16_t>(m_uiTrianglesUsed));
    m_spMeshData->MarkAsChanged(NiGeometryData::VERTEX_MASK | NiGeometryData::TEXTURE_MASK);
    m_spMesh->DrawNow(pkRenderer);
    return true;
}

// The wave height under the player at the global frame time; without a player the flat level
// stands in.
float CAppOceanWater::GetHeight()
{
    NiVector3 kPlayer;
    if (!CAppSceneHooks::Get().GetPlayerPosition(kPlayer))
        return m_fLevel;
    return GetHeightAt(kPlayer, CAppFrameTimer::GetGlobal().GetAccumTime());
}

void CAppOceanWater::SetMaterial(NiMaterial* pkMaterial)
{
    if (m_spMesh)
        m_spMesh->SetActiveMaterial(pkMaterial);
}
