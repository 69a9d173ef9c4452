#include "NiMainLibrary.h"

#include "NiGlobalStringTable.h"
#include "NiLibraryRegistry.h"
#include "NiTNodePool.h"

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
    FillLookupTables();

    // The scene file stream's class-factory registry and post-load callback list, then the registration of
    // the library's streamable class names, join here with the object stream.

    // Further static data (screen-space geometry, the screen-texture defaults, math, the material libraries)
    // joins here with those classes.
}

void NiMainLibrary::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;

    // Reverse set-up of the classes' static data (class names unregistered first, then shader constants,
    // lights and texture effects, properties, textures, the class-factory registry, renderer data,
    // screen-space geometry, the screen-texture defaults, math, materials, skinning) joins here.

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
