#include "NiMainLibrary.h"

#include "NiGlobalStringTable.h"
#include "NiLibraryRegistry.h"
#include "NiMath.h"
#include "NiMaterial.h"
#include "NiPredefinedShaderConstants.h"
#include "NiProcessorRoutines.h"
#include "NiSingleShaderMaterialLibrary.h"
#include "NiObjectStream.h"
#include "NiTNodePool.h"
#include "NiAdditionalGeometryData.h"
#include "NiAlphaAccumulator.h"
#include "NiAlphaProperty.h"
#include "NiAmbientLight.h"
#include "NiBillboardNode.h"
#include "NiBinaryExtraData.h"
#include "NiBooleanExtraData.h"
#include "NiBSPNode.h"
#include "NiCamera.h"
#include "NiColorExtraData.h"
#include "NiDefaultAVObjectPalette.h"
#include "NiDirectionalLight.h"
#include "NiDitherProperty.h"
#include "NiExtraData.h"
#include "NiFloatExtraData.h"
#include "NiFloatsExtraData.h"
#include "NiFogProperty.h"
#include "NiIntegerExtraData.h"
#include "NiIntegersExtraData.h"
#include "NiLines.h"
#include "NiLinesData.h"
#include "NiLODNode.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiImageTranscoder.h"
#include "NiPalette.h"
#include "NiParticleMeshes.h"
#include "NiParticleMeshesData.h"
#include "NiParticles.h"
#include "NiParticlesData.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiPointLight.h"
#include "NiRangeLODData.h"
#include "NiRendererSpecificProperty.h"
#include "NiScreenElements.h"
#include "NiScreenElementsData.h"
#include "NiScreenGeometry.h"
#include "NiScreenGeometryData.h"
#include "NiScreenLODData.h"
#include "NiScreenPolygon.h"
#include "NiScreenSpaceCamera.h"
#include "NiScreenTexture.h"
#include "NiShadeProperty.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiSortAdjustNode.h"
#include "NiSourceCubeMap.h"
#include "NiSourceTexture.h"
#include "NiSpecularProperty.h"
#include "NiSpotLight.h"
#include "NiStencilProperty.h"
#include "NiStringExtraData.h"
#include "NiStringsExtraData.h"
#include "NiSwitchNode.h"
#include "NiSwitchStringExtraData.h"
#include "NiTextureEffect.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiTriShapeDynamicData.h"
#include "NiTriStrips.h"
#include "NiTriStripsData.h"
#include "NiVectorExtraData.h"
#include "NiVertexColorProperty.h"
#include "NiVertWeightsExtraData.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

// The library's streamable classes: one line per class name, STREAMABLE("file class name", CreatedClass). A legacy
// name served by a newer class names that class. Include the class's header above with its line.
#define NI_MAIN_STREAMABLE_CLASSES(STREAMABLE) \
    STREAMABLE("NiAdditionalGeometryData", NiAdditionalGeometryData) \
    STREAMABLE("NiAlphaAccumulator", NiAlphaAccumulator) \
    STREAMABLE("NiAlphaProperty", NiAlphaProperty) \
    STREAMABLE("NiAmbientLight", NiAmbientLight) \
    STREAMABLE("NiAutoNormalParticles", NiParticles) \
    STREAMABLE("NiAutoNormalParticlesData", NiParticlesData) \
    STREAMABLE("NiBillboardNode", NiBillboardNode) \
    STREAMABLE("NiBinaryExtraData", NiBinaryExtraData) \
    STREAMABLE("NiBooleanExtraData", NiBooleanExtraData) \
    STREAMABLE("NiBSPNode", NiBSPNode) \
    STREAMABLE("NiCamera", NiCamera) \
    STREAMABLE("NiClusterAccumulator", NiAlphaAccumulator) \
    STREAMABLE("NiCollisionSwitch", NiNode) \
    STREAMABLE("NiColorExtraData", NiColorExtraData) \
    STREAMABLE("NiDefaultAVObjectPalette", NiDefaultAVObjectPalette) \
    STREAMABLE("NiDirectionalLight", NiDirectionalLight) \
    STREAMABLE("NiDitherProperty", NiDitherProperty) \
    STREAMABLE("NiExtraData", NiExtraData) \
    STREAMABLE("NiFloatExtraData", NiFloatExtraData) \
    STREAMABLE("NiFloatsExtraData", NiFloatsExtraData) \
    STREAMABLE("NiFogProperty", NiFogProperty) \
    STREAMABLE("NiIntegerExtraData", NiIntegerExtraData) \
    STREAMABLE("NiIntegersExtraData", NiIntegersExtraData) \
    STREAMABLE("NiLines", NiLines) \
    STREAMABLE("NiLinesData", NiLinesData) \
    STREAMABLE("NiLODNode", NiLODNode) \
    STREAMABLE("NiMaterialProperty", NiMaterialProperty) \
    STREAMABLE("NiNode", NiNode) \
    STREAMABLE("NiPalette", NiPalette) \
    STREAMABLE("NiParticleMeshes", NiParticleMeshes) \
    STREAMABLE("NiParticleMeshesData", NiParticleMeshesData) \
    STREAMABLE("NiParticles", NiParticles) \
    STREAMABLE("NiParticlesData", NiParticlesData) \
    STREAMABLE("NiPersistentSrcTextureRendererData", NiPersistentSrcTextureRendererData) \
    STREAMABLE("NiPixelData", NiPixelData) \
    STREAMABLE("NiPointLight", NiPointLight) \
    STREAMABLE("NiRangeLODData", NiRangeLODData) \
    STREAMABLE("NiRendererSpecificProperty", NiRendererSpecificProperty) \
    STREAMABLE("NiRotatingParticles", NiParticles) \
    STREAMABLE("NiRotatingParticlesData", NiRotatingParticlesDataLoad) \
    STREAMABLE("NiScreenElements", NiScreenElements) \
    STREAMABLE("NiScreenElementsData", NiScreenElementsData) \
    STREAMABLE("NiScreenGeometry", NiScreenGeometry) \
    STREAMABLE("NiScreenGeometryData", NiScreenGeometryData) \
    STREAMABLE("NiScreenLODData", NiScreenLODData) \
    STREAMABLE("NiScreenPolygon", NiScreenPolygon) \
    STREAMABLE("NiScreenSpaceCamera", NiScreenSpaceCamera) \
    STREAMABLE("NiScreenTexture", NiScreenTexture) \
    STREAMABLE("NiShadeProperty", NiShadeProperty) \
    STREAMABLE("NiSkinData", NiSkinData) \
    STREAMABLE("NiSkinInstance", NiSkinInstance) \
    STREAMABLE("NiSkinPartition", NiSkinPartition) \
    STREAMABLE("NiSortAdjustNode", NiSortAdjustNode) \
    STREAMABLE("NiSourceCubeMap", NiSourceCubeMap) \
    STREAMABLE("NiSourceTexture", NiSourceTexture) \
    STREAMABLE("NiSpecularProperty", NiSpecularProperty) \
    STREAMABLE("NiSpotLight", NiSpotLight) \
    STREAMABLE("NiStencilProperty", NiStencilProperty) \
    STREAMABLE("NiStringExtraData", NiStringExtraData) \
    STREAMABLE("NiStringsExtraData", NiStringsExtraData) \
    STREAMABLE("NiSwitchNode", NiSwitchNode) \
    STREAMABLE("NiSwitchStringExtraData", NiSwitchStringExtraData) \
    STREAMABLE("NiTextureEffect", NiTextureEffect) \
    STREAMABLE("NiTexturingProperty", NiTexturingProperty) \
    STREAMABLE("NiTriShape", NiTriShape) \
    STREAMABLE("NiTriShapeData", NiTriShapeData) \
    STREAMABLE("NiTriShapeDynamicData", NiTriShapeDynamicData) \
    STREAMABLE("NiTriStrips", NiTriStrips) \
    STREAMABLE("NiTriStripsData", NiTriStripsData) \
    STREAMABLE("NiVectorExtraData", NiVectorExtraData) \
    STREAMABLE("NiVertexColorProperty", NiVertexColorProperty) \
    STREAMABLE("NiVertWeightsExtraData", NiVertWeightsExtraData) \
    STREAMABLE("NiWireframeProperty", NiWireframeProperty) \
    STREAMABLE("NiZBufferProperty", NiZBufferProperty)

namespace
{
template <class T> NiObject* NiMainCreateObject()
{
    return new T;
}

void NiMainRegisterClasses()
{
#define NI_MAIN_REGISTER(name, type) NiObjectStream::RegisterClassFactory(name, &NiMainCreateObject<type>);
    NI_MAIN_STREAMABLE_CLASSES(NI_MAIN_REGISTER)
#undef NI_MAIN_REGISTER
}

void NiMainUnregisterClasses()
{
#define NI_MAIN_UNREGISTER(name, type) NiObjectStream::UnregisterClassFactory(name);
    NI_MAIN_STREAMABLE_CLASSES(NI_MAIN_UNREGISTER)
#undef NI_MAIN_UNREGISTER
}
} // namespace

bool NiMainLibrary::ms_bInitialized = false;
std::uint32_t NiMainLibrary::ms_auiIndexTable[INDEX_TABLE_SIZE] = {};
std::uint8_t NiMainLibrary::ms_aucIndexTable[INDEX_TABLE_SIZE] = {};
bool NiMainLibrary::ms_bIndexTableFilled = false;
std::uint32_t NiMainLibrary::ms_auiScaledTableIndex[SCALED_TABLE_SIZE] = {};
std::uint16_t NiMainLibrary::ms_ausScaledTableValue[SCALED_TABLE_SIZE] = {};
bool NiMainLibrary::ms_bScaledTableFilled = false;

void NiMainLibrary::Register()
{
    NiLibraryRegistry::SetMainLibrary(&NiMainLibrary::Init, &NiMainLibrary::Shutdown);
}

void NiMainLibrary::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;

    // Interned names exist before any class sets up its static data.
    NiGlobalStringTable::Create();

    // Static data of the main library's classes, in this order: predefined shader constants, lights and
    // texture effects, the render properties (alpha; dither, renderer-specific, shade, specular; fog;
    // wireframe, z-buffer, material), the lookup tables, the stencil and vertex-colour properties, the
    // texturing property, source textures. Each class's set-up joins here as the class arrives.
    NiPredefinedShaderConstants::Init();
    NiTextureEffect::CreateStaticData();
    NiAlphaProperty::CreateDefault();
    NiDitherProperty::CreateDefault();
    NiRendererSpecificProperty::CreateDefault();
    NiShadeProperty::CreateDefault();
    NiSpecularProperty::CreateDefault();
    NiFogProperty::CreateDefault();
    NiWireframeProperty::CreateDefault();
    NiZBufferProperty::CreateDefault();
    NiMaterialProperty::CreateDefault();
    FillLookupTables();
    NiStencilProperty::CreateDefault();
    NiVertexColorProperty::CreateDefault();
    NiTexturingProperty::CreateDefault();

    // The scene file stream's class-factory registry and post-load callback list, then the library's
    // streamable class names.
    NiObjectStream::CreateRegistry();
    NiMainRegisterClasses();

    // The minimal image transcoder: reads pixel data stored in scene files until the application installs its own.
    NiImageTranscoder::SetImageTranscoder(new NiImageTranscoder);

    // Further static data: screen-space geometry and the screen-texture defaults join here with those classes;
    // then math and the point-array routines for this processor; then the material libraries.
    NiMathInit();
    NiSelectProcessorRoutines();
    NiSingleShaderMaterialLibrary::Init();
    NiMaterial::CreateRegistry();
}

void NiMainLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;

    NiMainUnregisterClasses();
    NiImageTranscoder::SetImageTranscoder(nullptr);

    // Reverse set-up of the classes' static data (shader constants, lights and texture effects, properties,
    // textures) joins here, before the class-factory registry goes.
    NiPredefinedShaderConstants::Shutdown();
    NiTextureEffect::ReleaseStaticData();
    NiAlphaProperty::ReleaseDefault();
    NiDitherProperty::ReleaseDefault();
    NiRendererSpecificProperty::ReleaseDefault();
    NiShadeProperty::ReleaseDefault();
    NiSpecularProperty::ReleaseDefault();
    NiFogProperty::ReleaseDefault();
    NiWireframeProperty::ReleaseDefault();
    NiZBufferProperty::ReleaseDefault();
    NiMaterialProperty::ReleaseDefault();
    NiStencilProperty::ReleaseDefault();
    NiVertexColorProperty::ReleaseDefault();
    NiTexturingProperty::ReleaseDefault();
    NiSourceTexture::ClearSearchPaths();
    NiTexture::ReleaseReplacementTextures();
    NiObjectStream::DestroyRegistry();

    // Renderer data, screen-space geometry and the screen-texture defaults join here with those classes.
    NiScreenGeometryData::ReleaseElementPool();
    NiMathShutdown();
    // Materials (the registry's map uses the node pool) and skinning.
    NiMaterial::DestroyRegistry();
    NiSingleShaderMaterialLibrary::Shutdown();

    // Every pooled container is gone by now: give the node pool's blocks back.
    NiTNodePool::Purge();

    // Last: no interned name outlives the string table.
    NiGlobalStringTable::Destroy();
}

void NiMainLibrary::FillLookupTables()
{
    for (std::uint32_t i = 0; i < INDEX_TABLE_SIZE; i++)
    {
        ms_auiIndexTable[i] = i;
        ms_aucIndexTable[i] = static_cast<std::uint8_t>(i);
    }
    ms_bIndexTableFilled = true;

    for (std::uint32_t i = 0; i < SCALED_TABLE_SIZE; i++)
    {
        ms_auiScaledTableIndex[i] = i;
        ms_ausScaledTableValue[i] = static_cast<std::uint16_t>(i * 256);
    }
    ms_bScaledTableFilled = true;
}
