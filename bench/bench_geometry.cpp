// NiGeometry::GetActiveShader over 10,000 geometries whose property and effect states do not change, with the
// default-material-needs-update flag set (as it is for every mesh drawn by a generated material).
//
// The material builds its descriptor the way the generated material does: skinning from the skin partition,
// normals, vertex colours and texture sets from the vertex data, the specular, texturing, vertex-colour and fog
// properties, every texture map with its coordinate set and transform, the lights by kind and the texture
// effects; then it compares the result with the descriptor kept for the shader. Each geometry has its own
// vertex data (normals, colours, two texture sets); the state holds a texturing property with base, dark,
// detail and normal maps, and the effect state three lights and an environment map.
//
//   Rebuild     every geometry's remembered check is invalidated before each pass, so each call rebuilds and
//               compares the descriptor (what every draw cost before the check was remembered)
//   Unchanged   the normal frame: each geometry compares its remembered inputs
//   PropertyChangedElsewhere  a property that no geometry here holds changes before each pass: each geometry
//               adds up its twelve property revisions once, and no descriptor is built
#include "NiActiveProperties.h"
#include "NiColorA.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiFogProperty.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiMainLibrary.h"
#include "NiMaterial.h"
#include "NiMaterialDescriptor.h"
#include "NiPointLight.h"
#include "NiShader.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiSourceTexture.h"
#include "NiSpecularProperty.h"
#include "NiSpotLight.h"
#include "NiStandardFragmentLibrary.h"
#include "NiStandardMaterial.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"
#include "NiVertexColorProperty.h"
#include "NiWireframeProperty.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr int kGeometryCount = 10000;

// The descriptor reads of the generated material, word by word.
// The standard material as the geometry's material: each check builds its real descriptor (vertex layout,
// skinning, the specular, texturing, vertex-colour and fog properties, every texture map, the lights by kind and
// the texture effects) and compares it with the one kept for the shader. Shaders themselves are not generated
// here: one stands for all.
class BenchStandardMaterial : public NiStandardMaterial
{
public:
    BenchStandardMaterial()
        : NiStandardMaterial(NiRefPtr<NiMaterialFragmentLibrary>(NiStandardFragmentLibrary::Create()), false)
    {
        m_spShader = new NiShader;
    }

    bool IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                         const NiActiveProperties* pkState, const NiEffectState* pkEffects, std::uint32_t) override
    {
        NiMaterialDescriptor kDescriptor;
        BuildDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDescriptor);
        return pkShader == m_spShader && kDescriptor == m_kKept;
    }
    NiShader* GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin, const NiActiveProperties* pkState,
                               const NiEffectState* pkEffects, std::uint32_t) override
    {
        m_kKept = NiMaterialDescriptor();
        if (!BuildDescriptor(pkGeometry, pkSkin, pkState, pkEffects, m_kKept))
            return nullptr;
        return m_spShader;
    }

private:
    NiMaterialDescriptor m_kKept;
    NiRefPtr<NiShader> m_spShader;
};

// Four vertices with normals, colours and two texture sets, two triangles.
NiTriShapeData* MakeBenchData()
{
    constexpr std::uint16_t usVertices = 4;
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
    auto* pkNormal = static_cast<NiVector3*>(NiEngineAlloc(usVertices * sizeof(NiVector3)));
    auto* pkColor = static_cast<NiColorA*>(NiEngineAlloc(usVertices * sizeof(NiColorA)));
    auto* pkTexture = static_cast<NiVector2*>(NiEngineAlloc(2 * usVertices * sizeof(NiVector2)));
    for (std::uint16_t i = 0; i < usVertices; i++)
    {
        pkVertex[i] = NiVector3(float(i & 1), float(i >> 1), 0.0f);
        pkNormal[i] = NiVector3(0.0f, 0.0f, 1.0f);
        pkColor[i] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
        pkTexture[i] = NiVector2(float(i & 1), float(i >> 1));
        pkTexture[usVertices + i] = pkTexture[i];
    }
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; i++)
        pusList[i] = ausList[i];
    return new NiTriShapeData(usVertices, pkVertex, pkNormal, pkColor, pkTexture, 2, 0, 2, pusList);
}

struct GeometryScene
{
    GeometryScene()
    {
        NiMainLibrary::Register();
        NiEngineStartup();
        spMaterial = new BenchStandardMaterial;

        spTexturing = new NiTexturingProperty;
        spTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(new NiSourceTexture, 0));
        spTexturing->SetDarkMap(new NiTexturingProperty::Map(new NiSourceTexture, 1));
        spTexturing->SetDetailMap(new NiTexturingProperty::Map(new NiSourceTexture, 0));
        spTexturing->SetNormalMap(new NiTexturingProperty::Map(new NiSourceTexture, 0));
        NiRefPtr<NiSpecularProperty> spSpecular = new NiSpecularProperty;
        spSpecular->SetSpecular(true);
        NiRefPtr<NiVertexColorProperty> spVertexColor = new NiVertexColorProperty;
        spVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_AMB_DIFF);
        NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
        spFog->SetFog(true);
        spState = new NiActiveProperties;
        spState->SetProperty(spTexturing);
        spState->SetProperty(spSpecular);
        spState->SetProperty(spVertexColor);
        spState->SetProperty(spFog);

        kLights.push_back(new NiPointLight);
        kLights.push_back(new NiDirectionalLight);
        kLights.push_back(new NiSpotLight);
        spEnvironment = new NiTextureEffect;
        spEnvironment->SetTextureType(NiTextureEffect::ENVIRONMENT_MAP);
        spEffects = new NiEffectState;
        for (NiRefPtr<NiDynamicEffect>& spLight : kLights)
            spEffects->AddEffect(spLight);
        spEffects->AddEffect(spEnvironment);

        // A property held by no geometry here.
        spElsewhere = new NiWireframeProperty;

        for (int i = 0; i < kGeometryCount; i++)
        {
            NiRefPtr<NiTriShape> spShape = new NiTriShape(MakeBenchData());
            spShape->PushPropertiesDown(spState);
            spShape->PushEffectsDown(spEffects);
            spShape->SetActiveMaterial(spMaterial);
            spShape->GetActiveShader();
            kShapes.push_back(spShape);
        }
    }

    NiRefPtr<BenchStandardMaterial> spMaterial;
    NiRefPtr<NiTexturingProperty> spTexturing;
    NiRefPtr<NiActiveProperties> spState;
    std::vector<NiRefPtr<NiDynamicEffect>> kLights;
    NiRefPtr<NiTextureEffect> spEnvironment;
    NiRefPtr<NiEffectState> spEffects;
    NiRefPtr<NiWireframeProperty> spElsewhere;
    std::vector<NiRefPtr<NiTriShape>> kShapes;
};

GeometryScene& Scene()
{
    static GeometryScene* pkScene = new GeometryScene;
    return *pkScene;
}

// Every shape must have found its shader, or the figures time a failure.
void CheckShaders(benchmark::State& kState, GeometryScene& kScene)
{
    for (NiRefPtr<NiTriShape>& spShape : kScene.kShapes)
    {
        if (!spShape->GetActiveShader())
        {
            kState.SkipWithError("a shape has no shader");
            return;
        }
    }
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
    CheckShaders(kState, kScene);
    kState.SetItemsProcessed(kState.iterations() * kGeometryCount);
    kState.counters["ns_per_geometry"] = benchmark::Counter(double(kState.iterations()) * kGeometryCount,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    CheckShaders(kState, kScene);
    kState.SetItemsProcessed(kState.iterations() * kGeometryCount);
    kState.counters["ns_per_geometry"] = benchmark::Counter(double(kState.iterations()) * kGeometryCount,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetActiveShaderUnchanged);

void BM_GetActiveShaderPropertyChangedElsewhere(benchmark::State& kState)
{
    GeometryScene& kScene = Scene();
    bool bOn = false;
    for (auto _ : kState)
    {
        kScene.spElsewhere->SetWireframe(bOn = !bOn);
        for (NiRefPtr<NiTriShape>& spShape : kScene.kShapes)
            benchmark::DoNotOptimize(spShape->GetActiveShader());
    }
    CheckShaders(kState, kScene);
    kState.SetItemsProcessed(kState.iterations() * kGeometryCount);
    kState.counters["ns_per_geometry"] = benchmark::Counter(double(kState.iterations()) * kGeometryCount,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetActiveShaderPropertyChangedElsewhere);
} // namespace
