// NiGeometry::GetActiveShader over 10,000 geometries whose property and effect states do not change, with the
// default-material-needs-update flag set (as it is for every mesh drawn by a generated material). "Rebuild"
// makes every geometry's material rebuild its descriptor on each call (the check is invalidated before each
// pass); "Unchanged" is the normal frame, where each geometry compares its remembered check key instead.
#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiMaterial.h"
#include "NiMaterialDescriptor.h"
#include "NiShader.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kGeometryCount = 10000;

// Builds a descriptor from what a generated material reads (every property slot, the effects, the vertex
// layout) and compares it with the one kept for the shader, as a fragment material's check does.
class DescriptorMaterial : public NiMaterial
{
public:
    DescriptorMaterial() : NiMaterial(NiInternedString("BenchDescriptorMaterial")), m_kIdentifier("BenchDescriptor")
    {
        m_spShader = new NiShader;
    }

    static void Build(const NiInternedString& kIdentifier, NiGeometry* pkGeometry, const NiActiveProperties* pkState,
                      const NiEffectState* pkEffects, NiMaterialDescriptor& kDescriptor)
    {
        kDescriptor.SetIdentifier(kIdentifier);
        std::uint32_t uiWord = 0;
        for (int i = 0; i < NiProperty::MAX_TYPES; i++)
        {
            const NiProperty* pkProperty = pkState ? pkState->GetProperty(i) : nullptr;
            uiWord = uiWord * 3 + (pkProperty ? std::uint32_t(pkProperty->GetPropertyType()) + 1 : 0);
        }
        if (const auto* pkAlpha = pkState ? static_cast<const NiAlphaProperty*>(pkState->GetProperty(0)) : nullptr)
            uiWord ^= pkAlpha->GetAlphaBlending() ? 0x80000000u : 0;
        kDescriptor.SetWord(0, uiWord);
        std::uint32_t uiLights = 0;
        if (pkEffects)
        {
            NiEffectState::ListIter kIter = pkEffects->GetLightHeadPos();
            while (kIter && pkEffects->GetNextLight(kIter))
                uiLights++;
        }
        kDescriptor.SetWord(1, uiLights | (pkEffects && pkEffects->GetEnvironmentMap() ? 0x100u : 0));
        const NiGeometryData* pkData = pkGeometry->GetModelData();
        kDescriptor.SetWord(2, pkData->GetDataFlags() | (pkData->GetNormals() ? 0x10000u : 0) |
                                   (pkData->GetColors() ? 0x20000u : 0));
        kDescriptor.SetWord(3, pkGeometry->GetSkinInstance() ? 1u : 0u);
    }

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance*,
                         const NiActiveProperties* pkState, const NiEffectState* pkEffects, std::uint32_t) override
    {
        NiMaterialDescriptor kDescriptor;
        Build(m_kIdentifier, pkGeometry, pkState, pkEffects, kDescriptor);
        return pkShader == m_spShader && kDescriptor == m_kKept;
    }
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance*, const NiActiveProperties* pkState,
                               const NiEffectState* pkEffects, std::uint32_t) override
    {
        Build(m_kIdentifier, pkGeometry, pkState, pkEffects, m_kKept);
        return m_spShader;
    }
    void ReleaseCachedShaders() override {}

private:
    NiInternedString m_kIdentifier;
    NiMaterialDescriptor m_kKept;
    NiRefPtr<NiShader> m_spShader;
};

struct GeometryScene
{
    GeometryScene()
    {
        NiEngineStartup();
        spMaterial = new DescriptorMaterial;
        spState = new NiActiveProperties;
        spEffects = new NiEffectState;
        auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(3 * sizeof(NiVector3)));
        pkVertex[0] = NiVector3(0, 0, 0);
        pkVertex[1] = NiVector3(1, 0, 0);
        pkVertex[2] = NiVector3(0, 1, 0);
        auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(3 * sizeof(std::uint16_t)));
        pusList[0] = 0;
        pusList[1] = 1;
        pusList[2] = 2;
        spData = new NiTriShapeData(3, pkVertex, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
        for (int i = 0; i < kGeometryCount; i++)
        {
            NiRefPtr<NiTriShape> spShape = new NiTriShape(spData);
            spShape->PushPropertiesDown(spState);
            spShape->PushEffectsDown(spEffects);
            spShape->SetActiveMaterial(spMaterial);
            spShape->GetActiveShader();
            kShapes.push_back(spShape);
        }
    }

    NiRefPtr<DescriptorMaterial> spMaterial;
    NiRefPtr<NiActiveProperties> spState;
    NiRefPtr<NiEffectState> spEffects;
    NiRefPtr<NiTriShapeData> spData;
    std::vector<NiRefPtr<NiTriShape>> kShapes;
};

GeometryScene& Scene()
{
    static GeometryScene* pkScene = new GeometryScene;
    return *pkScene;
}

void BM_GetActiveShaderRebuild(benchmark::State& kState)
{
    GeometryScene& kScene = Scene();
    for (auto _ : kState)
    {
        NiGeometry::InvalidateMaterialChecks();
        for (NiRefPtr<NiTriShape>& spShape : kScene.kShapes)
            benchmark::DoNotOptimize(spShape->GetActiveShader());
    }
    kState.SetItemsProcessed(kState.iterations() * kGeometryCount);
}
BENCHMARK(BM_GetActiveShaderRebuild);

void BM_GetActiveShaderUnchanged(benchmark::State& kState)
{
    GeometryScene& kScene = Scene();
    for (NiRefPtr<NiTriShape>& spShape : kScene.kShapes)
        spShape->GetActiveShader();
    for (auto _ : kState)
    {
        for (NiRefPtr<NiTriShape>& spShape : kScene.kShapes)
            benchmark::DoNotOptimize(spShape->GetActiveShader());
    }
    kState.SetItemsProcessed(kState.iterations() * kGeometryCount);
}
BENCHMARK(BM_GetActiveShaderUnchanged);
} // namespace
