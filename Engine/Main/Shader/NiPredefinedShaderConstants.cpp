/*
 * Turns two constant source lists into two static tables of NiShaderConstantTableEntry, between
 * Init and Shutdown. The two row counts are the shared state that says whether the tables are
 * filled: every accessor tests them, so readers get null before Init and after Shutdown. The
 * tables are separate id spaces that share some names: "Diffuse" is id 73 in the predefined table
 * and id 6 in the object table, so an id means nothing without its table.
 */
#include "NiPredefinedShaderConstants.h"

#include "NiGlobalStringTable.h"
#include "NiShaderConstantTableEntry.h"

namespace
{
// Plain source data for one predefined row. The id is stored explicitly because aliases and the
// parallax block make it differ from the row index: "View" sits in row 5 with id 3.
struct NiShaderConstantSourceRow
{
    std::uint32_t m_uiID;
    const char* m_pcName;
};

// Row order is the lookup order: a name's first row wins, and the first row of an id gives its name. The
// parallax texture transforms (92-95) are stored ahead of the normal-map ones (88-91).
constexpr NiShaderConstantSourceRow kPredefinedShaderConstantRows[] = {
    {0, "Invalid"},
    {1, "Proj"},
    {1, "Projection"},
    {2, "InvProj"},
    {2, "InvProjection"},
    {3, "View"},
    {4, "InvView"},
    {5, "World"},
    {6, "InvWorld"},
    {7, "WorldView"},
    {8, "InvWorldView"},
    {9, "ViewProj"},
    {9, "ViewProjection"},
    {10, "InvViewProj"},
    {10, "InvViewProjection"},
    {11, "WorldViewProj"},
    {11, "WorldViewProjection"},
    {12, "InvWorldViewProj"},
    {12, "InvWorldViewProjection"},
    {13, "ProjTranspose"},
    {13, "ProjectionTranspose"},
    {14, "InvProjTranspose"},
    {14, "InvProjectionTranspose"},
    {15, "ViewTranspose"},
    {16, "InvViewTranspose"},
    {17, "WorldTranspose"},
    {18, "InvWorldTranspose"},
    {19, "WorldViewTranspose"},
    {20, "InvWorldViewTranspose"},
    {21, "ViewProjTranspose"},
    {21, "ViewProjectionTranspose"},
    {22, "InvViewProjTranspose"},
    {22, "InvViewProjectionTranspose"},
    {23, "WorldViewProjTranspose"},
    {23, "WorldViewProjectionTranspose"},
    {24, "InvWorldViewProjTranspose"},
    {24, "InvWorldViewProjectionTranspose"},
    {25, "SkinWorldView"},
    {26, "InvSkinWorldView"},
    {27, "SkinWorldViewTranspose"},
    {28, "InvSkinWorldViewTranspose"},
    {29, "SkinWorldViewProj"},
    {29, "SkinWorldViewProjection"},
    {30, "InvSkinWorldViewProj"},
    {30, "InvSkinWorldViewProjection"},
    {31, "SkinWorldViewProjTranspose"},
    {31, "SkinWorldViewProjectionTranspose"},
    {32, "InvSkinWorldViewProjTranspose"},
    {32, "InvSkinWorldViewProjectionTranspose"},
    {33, "BoneMatrix3"},
    {34, "BoneMatrix4"},
    {35, "SkinBoneMatrix3"},
    {36, "SkinBoneMatrix4"},
    {37, "TexTransformBase"},
    {38, "InvTexTransformBase"},
    {39, "TexTransformBaseTranspose"},
    {40, "InvTexTransformBaseTranspose"},
    {41, "TexTransformDark"},
    {42, "InvTexTransformDark"},
    {43, "TexTransformDarkTranspose"},
    {44, "InvTexTransformDarkTranspose"},
    {45, "TexTransformDetail"},
    {46, "InvTexTransformDetail"},
    {47, "TexTransformDetailTranspose"},
    {48, "InvTexTransformDetailTranspose"},
    {49, "TexTransformGloss"},
    {50, "InvTexTransformGloss"},
    {51, "TexTransformGlossTranspose"},
    {52, "InvTexTransformGlossTranspose"},
    {53, "TexTransformGlow"},
    {54, "InvTexTransformGlow"},
    {55, "TexTransformGlowTranspose"},
    {56, "InvTexTransformGlowTranspose"},
    {57, "TexTransformBump"},
    {58, "InvTexTransformBump"},
    {59, "TexTransformBumpTranspose"},
    {60, "InvTexTransformBumpTranspose"},
    {61, "TexTransformDecal"},
    {62, "InvTexTransformDecal"},
    {63, "TexTransformDecalTranspose"},
    {64, "InvTexTransformDecalTranspose"},
    {65, "TexTransformShader"},
    {66, "InvTexTransformShader"},
    {67, "TexTransformShaderTranspose"},
    {68, "InvTexTransformShaderTranspose"},
    {69, "LightPosWS"},
    {70, "LightDirWS"},
    {71, "LightPosOS"},
    {72, "LightDirOS"},
    {73, "MaterialDiffuse"},
    {73, "Diffuse"},
    {74, "MaterialAmbient"},
    {74, "Ambient"},
    {75, "MaterialSpecular"},
    {75, "Specular"},
    {76, "MaterialEmissive"},
    {77, "MaterialPower"},
    {77, "SpecularPower"},
    {78, "EyePos"},
    {79, "EyeDir"},
    {80, "TaylorSin"},
    {81, "TaylorCos"},
    {82, "time"},
    {83, "sin_time"},
    {84, "cos_time"},
    {85, "tan_time"},
    {86, "time_sin_cos_tan"},
    {87, "AmbientLight"},
    {92, "TexTransformParallax"},
    {93, "InvTexTransformParallax"},
    {94, "TexTransformParallaxTranspose"},
    {95, "InvTexTransformParallaxTranspose"},
    {88, "TexTransformNormal"},
    {89, "InvTexTransformNormal"},
    {90, "TexTransformNormalTranspose"},
    {91, "InvTexTransformNormalTranspose"},
    {96, "SkinWorld"},
    {97, "InvSkinWorld"},
    {98, "SkinWorldTranspose"},
    {99, "InvSkinWorldTranspose"},
    {100, "FogDensity"},
    {101, "FogNearFar"},
    {102, "FogColor"},
    {103, "BumpMatrix"},
    {104, "BumpLumaAndScale"},
    {105, "ParallaxOffset"},
    {106, "TexSizeBase"},
    {107, "TexSizeDark"},
    {108, "TexSizeDetail"},
    {109, "TexSizeGloss"},
    {110, "TexSizeGlow"},
    {111, "TexSizeBump"},
    {112, "TexSizeNormal"},
    {113, "TexSizeParallax"},
    {114, "TexSizeDecal"},
    {115, "TexSizeShader"},
};
// The array takes its size from its initialiser, so this ties the rows to the public count that
// sizes the table and bounds Init's loop. The 136 rows are 116 ids plus 20 aliases; a new id needs
// PREDEFINED_ID_COUNT raised as well, which is not checked here.
static_assert(sizeof(kPredefinedShaderConstantRows) / sizeof(kPredefinedShaderConstantRows[0]) ==
              NiPredefinedShaderConstants::PREDEFINED_COUNT);

// Id = row index. 1-15: one light; 16-24: one texture effect.
constexpr const char* kObjectShaderConstantNames[] = {
    "Invalid",
    "Dimmer",
    "UndimmedAmbient",
    "UndimmedDiffuse",
    "UndimmedSpecular",
    "Ambient",
    "Diffuse",
    "Specular",
    "WorldPosition",
    "ModelPosition",
    "WorldDirection",
    "ModelDirection",
    "WorldTransform",
    "ModelTransform",
    "SpotAttenuation",
    "Attenuation",
    "WorldProjectionMatrix",
    "ModelProjectionMatrix",
    "WorldProjectionTranslation",
    "ModelProjectionTranslation",
    "WorldClippingPlane",
    "ModelClippingPlane",
    "TexCoordGen",
    "WorldProjectionTransform",
    "ModelProjectionTransform",
};
// Catches an added or dropped name, but not a reordering. Moving a name changes its id, since Init
// numbers these rows by position.
static_assert(sizeof(kObjectShaderConstantNames) / sizeof(kObjectShaderConstantNames[0]) ==
              NiPredefinedShaderConstants::OBJECT_COUNT);

// Static storage, so entry addresses stay the same across Init and Shutdown; only the contents
// change. Pointers handed out earlier therefore see cleared entries after Shutdown.
NiShaderConstantTableEntry s_akPredefinedConstantTable[NiPredefinedShaderConstants::PREDEFINED_COUNT];
NiShaderConstantTableEntry s_akObjectConstantTable[NiPredefinedShaderConstants::OBJECT_COUNT];
} // namespace

// Zero means the table counts as empty. Init and Shutdown change both counts together, which is
// why IsInitialized can test the predefined one alone.
std::uint32_t NiPredefinedShaderConstants::ms_uiPredefinedCount = 0;
std::uint32_t NiPredefinedShaderConstants::ms_uiObjectCount = 0;

bool NiPredefinedShaderConstants::Init()
{
    if (IsInitialized())
        return true;
    // The entries built below need the global string table for their names, so it must exist
    // before this call. Returning here leaves both counts at 0, and Init can be called again
    // later.
    if (!NiGlobalStringTable::Get())
        return false;

    // Copies rows in source order, which keeps the first-row-wins rule for aliases: "Proj" lands
    // in row 1 ahead of "Projection" in row 2, both with id 1.
    for (std::uint32_t i = 0; i < PREDEFINED_COUNT; i++)
        s_akPredefinedConstantTable[i] = NiShaderConstantTableEntry(kPredefinedShaderConstantRows[i].m_uiID,
                                                                    kPredefinedShaderConstantRows[i].m_pcName);
    // The loop index serves as both row and id, so "WorldProjectionMatrix" at position 16 gets id
    // 16, the first of the texture effect ids.
    for (std::uint32_t i = 0; i < OBJECT_COUNT; i++)
        s_akObjectConstantTable[i] = NiShaderConstantTableEntry(i, kObjectShaderConstantNames[i]);

    // The counts are published last, so the accessors report the tables as empty until every row
    // is filled.
    ms_uiPredefinedCount = PREDEFINED_COUNT;
    ms_uiObjectCount = OBJECT_COUNT;
    return true;
}

void NiPredefinedShaderConstants::Shutdown()
{
    // The loops are bounded by the live counts rather than the constants, so a call before Init or
    // a second call clears nothing.
    for (std::uint32_t i = 0; i < ms_uiPredefinedCount; i++)
        s_akPredefinedConstantTable[i].Clear();
    for (std::uint32_t i = 0; i < ms_uiObjectCount; i++)
        s_akObjectConstantTable[i].Clear();
    // Must follow the loops, which read these counts. Zeroing them also lets a later Init fill the
    // tables again.
    ms_uiPredefinedCount = 0;
    ms_uiObjectCount = 0;
}

const NiShaderConstantTableEntry* NiPredefinedShaderConstants::GetPredefinedTable()
{
    // The array itself always exists, so the count decides whether callers may see it. Scan it
    // with GetPredefinedCount as the bound.
    return ms_uiPredefinedCount ? s_akPredefinedConstantTable : nullptr;
}

// The argument is a row index, not a constant id: index 3 gives "InvProj", whose id is 2.
const NiShaderConstantTableEntry* NiPredefinedShaderConstants::GetPredefinedEntry(std::uint32_t uiIndex)
{
    // One comparison covers both cases: with the table filled, 135 is the last valid index and 136
    // gives null; with a count of 0 every index gives null.
    return uiIndex < ms_uiPredefinedCount ? &s_akPredefinedConstantTable[uiIndex] : nullptr;
}

const NiShaderConstantTableEntry* NiPredefinedShaderConstants::GetObjectTable()
{
    // Tests the object table's own count, in the same way as GetPredefinedTable.
    return ms_uiObjectCount ? s_akObjectConstantTable : nullptr;
}

// Here the row index and the id are the same number, so an object constant id can be passed
// directly; 24 is the last valid one.
const NiShaderConstantTableEntry* NiPredefinedShaderConstants::GetObjectEntry(std::uint32_t uiIndex)
{
    return uiIndex < ms_uiObjectCount ? &s_akObjectConstantTable[uiIndex] : nullptr;
}
