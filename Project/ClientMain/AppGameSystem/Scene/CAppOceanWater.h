// CAppOceanWater: the open sea. It does not draw its node's mesh: the first geometry under the "ocean" node is the
// template of a square tile of 16 x 16 cells, and every frame the tiles around the player that the camera can see
// are laid out flat at the water level with three levels of detail by tile distance and crack-free stitching, into
// one dynamic mesh of at most 65535 vertices drawn in one call. The waves come from the water shaders; heights on
// the CPU from CAppWaterSurface::GetHeightAt. Owned by the water manager; main thread.
#pragma once

#include "CAppWaterSurface.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <vector>

class NiGeometry;
class NiTriShape;
class NiTriShapeDynamicData;
class NiVector2;

class CAppOceanWater : public CAppCoastWater
{
public:
    static constexpr uint32_t TILE_CELLS = 16;
    static constexpr uint32_t TILE_SIDE = TILE_CELLS + 1;
    static constexpr uint32_t TILE_VERTICES = TILE_SIDE * TILE_SIDE;
    static constexpr uint32_t MAX_VERTICES = 65535;
    static constexpr uint32_t INDEX_SET_COUNT = 11;
    static constexpr float VIEW_DISTANCE = 30000.0f;
    // The candidate range never passes this many tiles (a template of cells narrower than 8 units would).
    static constexpr int32_t MAX_TILE_RANGE = 512;

    struct IndexSet
    {
        std::vector<uint16_t> m_kIndices;
        uint32_t m_uiTriangles = 0;
    };

    CAppOceanWater(NiNode* pkNode, const char* pcName);
    ~CAppOceanWater() override;

    void Update(float fTime, float fDelta) override;
    float GetHeight() override;
    bool Render(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene) override;
    void SetMaterial(NiMaterial* pkMaterial) override;
    bool IsOcean() const override { return true; }

    // The index set of a tile for the player's and the tile's grid cells and the player's offset from the tile.
    static uint32_t SelectIndexSet(int32_t iPlayerI, int32_t iPlayerJ, int32_t iTileI, int32_t iTileJ, float fDX,
                                   float fDY);
    // The eleven index sets (stitched toward the finer neighbour, one winding).
    static void BuildIndexSets(IndexSet (&akSets)[INDEX_SET_COUNT]);

    // Lays out the visible tiles around the point against the camera's planes and fills the mesh buffers.
    void LayOut(const NiVector3& kPoint, const NiCamera* pkCamera);
    // Fills the mesh buffers from the tile list around the point (the second half of LayOut).
    void FillTiles(const NiVector3& kPoint);

    bool HasMesh() const { return m_spMesh != nullptr; }
    NiTriShape* GetMesh() const { return m_spMesh; }
    float GetTileSide() const { return m_fTileSide; }
    float GetTileRadius() const { return m_fTileRadius; }
    int32_t GetTileRange() const { return m_iTileRange; }
    uint32_t GetTileCount() const { return static_cast<uint32_t>(m_kTiles.size()); }
    const NiVector3& GetTile(uint32_t uiIndex) const { return m_kTiles[uiIndex]; }
    uint32_t GetVerticesUsed() const { return m_uiVerticesUsed; }
    uint32_t GetIndicesUsed() const { return m_uiIndicesUsed; }
    uint32_t GetTrianglesUsed() const { return m_uiTrianglesUsed; }
    uint32_t GetIndexCapacity() const { return m_uiIndexCapacity; }
    const IndexSet& GetIndexSet(uint32_t uiSet) const { return m_akSets[uiSet]; }
    const NiVector3* GetTileVertices() const { return m_kTileVertices.data(); }
    const float* GetTileTexCoords() const { return m_kTileTexCoords.data(); }
    // The index set each filled tile used this frame, in fill order.
    const std::vector<uint8_t>& GetFilledSets() const { return m_kFilledSets; }
    // The corners of the tiles laid out this frame.
    const std::vector<NiVector3>& GetTiles() const { return m_kTiles; }

private:
    void BuildMesh(NiGeometry* pkTemplate);

    uint16_t m_usTemplateVertices = 0;
    uint16_t m_usTemplateIndices = 0;
    NiRefPtr<NiGeometry> m_spTemplate;
    float m_fTileSide = 0.0f;
    float m_fTileRadius = 0.0f;
    int32_t m_iTileRange = 0;
    std::vector<NiVector3> m_kTiles;
    uint32_t m_uiTileCapacity = 0;
    NiRefPtr<NiTriShape> m_spMesh;
    NiRefPtr<NiTriShapeDynamicData> m_spMeshData;
    NiVector3* m_pkPositions = nullptr;
    NiVector2* m_pkTexCoords = nullptr;
    uint16_t* m_pusIndices = nullptr;
    uint32_t m_uiIndexCapacity = 0;
    std::vector<NiVector3> m_kTileVertices;
    std::vector<float> m_kTileTexCoords;
    IndexSet m_akSets[INDEX_SET_COUNT];
    std::vector<uint8_t> m_kFilledSets;
    uint32_t m_uiVerticesUsed = 0;
    uint32_t m_uiIndicesUsed = 0;
    uint32_t m_uiTrianglesUsed = 0;
};
