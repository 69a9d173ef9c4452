#include "NiMainLibrary.h"

#include "NiGlobalStringTable.h"
#include "NiLibraryRegistry.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiTNodePool.h"
#include "NiAlphaProperty.h"
#include "NiBinaryExtraData.h"
#include "NiBooleanExtraData.h"
#include "NiColorExtraData.h"
#include "NiDitherProperty.h"
#include "NiExtraData.h"
#include "NiFloatExtraData.h"
#include "NiFloatsExtraData.h"
#include "NiFogProperty.h"
#include "NiIntegerExtraData.h"
#include "NiIntegersExtraData.h"
#include "NiMaterialProperty.h"
#include "NiImageTranscoder.h"
#include "NiPalette.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiRendererSpecificProperty.h"
#include "NiShadeProperty.h"
#include "NiSpecularProperty.h"
#include "NiStencilProperty.h"
#include "NiStringExtraData.h"
#include "NiStringsExtraData.h"
#include "NiSwitchStringExtraData.h"
#include "NiTexturingProperty.h"
#include "NiVectorExtraData.h"
#include "NiVertexColorProperty.h"
#include "NiVertWeightsExtraData.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

// The library's streamable classes: one line per class name, STREAMABLE("file class name", CreatedClass). A legacy
// name served by a newer class names that class. Include the class's header above with its line.
#define NI_MAIN_STREAMABLE_CLASSES(STREAMABLE) \
    STREAMABLE("NiAlphaProperty", NiAlphaProperty) \
    STREAMABLE("NiBinaryExtraData", NiBinaryExtraData) \
    STREAMABLE("NiBooleanExtraData", NiBooleanExtraData) \
    STREAMABLE("NiColorExtraData", NiColorExtraData) \
    STREAMABLE("NiDitherProperty", NiDitherProperty) \
    STREAMABLE("NiExtraData", NiExtraData) \
    STREAMABLE("NiFloatExtraData", NiFloatExtraData) \
    STREAMABLE("NiFloatsExtraData", NiFloatsExtraData) \
    STREAMABLE("NiFogProperty", NiFogProperty) \
    STREAMABLE("NiIntegerExtraData", NiIntegerExtraData) \
    STREAMABLE("NiIntegersExtraData", NiIntegersExtraData) \
    STREAMABLE("NiMaterialProperty", NiMaterialProperty) \
    STREAMABLE("NiPalette", NiPalette) \
    STREAMABLE("NiPersistentSrcTextureRendererData", NiPersistentSrcTextureRendererData) \
    STREAMABLE("NiPixelData", NiPixelData) \
    STREAMABLE("NiRendererSpecificProperty", NiRendererSpecificProperty) \
    STREAMABLE("NiShadeProperty", NiShadeProperty) \
    STREAMABLE("NiSpecularProperty", NiSpecularProperty) \
    STREAMABLE("NiStencilProperty", NiStencilProperty) \
    STREAMABLE("NiStringExtraData", NiStringExtraData) \
    STREAMABLE("NiStringsExtraData", NiStringsExtraData) \
    STREAMABLE("NiSwitchStringExtraData", NiSwitchStringExtraData) \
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
    // then math; then the material libraries.
    NiMathInit();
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
    NiObjectStream::DestroyRegistry();

    // Renderer data, screen-space geometry and the screen-texture defaults join here with those classes.
    NiMathShutdown();
    // Materials and skinning join here.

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
