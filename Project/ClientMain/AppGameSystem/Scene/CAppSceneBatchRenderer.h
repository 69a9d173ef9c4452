// CAppSceneBatchRenderer: the scene's batched drawing of many small static shapes. Shapes of one list are
// transformed to world space on the processor and merged into one large dynamic triangle shape drawn with an
// identity transform (grass and flowers with their own material, blob shadows from one model per disc); lists
// of strips or skinned geometry are drawn as one renderer batch.
//
// All buffers are allocated once for 65535 vertices and 65535 triangles; a list that exceeds them is drawn in
// several merged draws. The merged shape, its data and its white material property live as long as the
// renderer. Owned by the scene; main thread.
#pragma once

#include "CAppBatchAlphaAccumulator.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiActiveProperties;
class NiColorA;
class NiGeometry;
class NiMaterial;
class NiMaterialProperty;
class NiTriShape;
class NiTriShapeDynamicData;
class NiVector2;
class NiVector3;

class CAppSceneBatchRenderer : public CAppBatchAlphaAccumulator
{
public:
    static constexpr std::uint32_t MAX_VERTICES = 0xFFFF;
    static constexpr std::uint32_t MAX_TRIANGLES = 0xFFFF;

    // What the merged draws did since the last reset (read-back for checks and benchmarks).
    struct MergeStats
    {
        std::uint32_t uiDraws = 0;
        std::uint32_t uiVertices = 0;
        std::uint32_t uiMaxDrawVertices = 0;
        std::uint32_t uiMaxDrawTriangles = 0;
    };

    CAppSceneBatchRenderer();
    ~CAppSceneBatchRenderer() override;

    // Empty: nothing; one geometry: it draws itself; strips or skinned: one batch; shapes: merged.
    void RenderList(NiRenderer* pkRenderer, NiVisibleArray& kList) override;
    // Merges the list's shapes with the first one's states and material.
    void MergeShapes(NiRenderer* pkRenderer, NiVisibleArray& kList);
    // Merges the list's shapes drawn with the material; each vertex's alpha is 1 - v of its second texture set.
    void MergeWithMaterial(NiRenderer* pkRenderer, NiVisibleArray& kList, NiMaterial* pkMaterial);
    // Draws the template at each object's world translation and scale (rotation ignored).
    void MergeInstances(NiRenderer* pkRenderer, NiVisibleArray& kObjects, NiGeometry* pkTemplate);

    const MergeStats& GetMergeStats() const { return m_kStats; }
    void ResetMergeStats() { m_kStats = MergeStats(); }
    NiTriShape* GetMergedShape() const { return m_spShape; }
    NiTriShapeDynamicData* GetMergedData() const { return m_spData; }

private:
    // The merged shape takes the source's states (with the white material property) and extra data.
    void TakeStates(NiGeometry* pkSource);
    void Flush(NiRenderer* pkRenderer);
    void Merge(NiRenderer* pkRenderer, NiVisibleArray& kList, bool bGrassAlpha);
    void ReleaseExtraData();

    NiRefPtr<NiTriShape> m_spShape;
    NiRefPtr<NiTriShapeDynamicData> m_spData;
    NiRefPtr<NiMaterialProperty> m_spMaterial;
    NiVector3* m_pkPositions;
    std::uint32_t m_uiVertices = 0;
    NiColorA* m_pkColors;
    NiVector2* m_pkTexCoords;
    std::uint16_t* m_pusIndices;
    std::uint32_t m_uiTriangles = 0;
    // The property state given to the merged shape and the source state it was made from: the merged state is
    // rebuilt only when the source changes, so drawing allocates nothing.
    NiRefPtr<NiActiveProperties> m_spSourceState;
    std::uint32_t m_uiSourceRevision = 0;
    MergeStats m_kStats;
};
