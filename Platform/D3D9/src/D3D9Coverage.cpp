/*
 * Holds the Direct3D 9 state defaults and, beside each, how far the GL backend carries the state
 * out. Three builder functions each fill an array indexed by the raw state number, and the
 * matching look-up builds its array on the first call and then hands out references into it.
 * Entries no builder sets stay zero, which reads as Unknown, so gaps in the numbering and numbers
 * past the end get the same answer. Two more functions cover what a table cannot: which texture
 * operation values are executed, and the defaults that vary with the stage.
 */
#include "D3D9Coverage.h"

#include <array>
#include <bit>

namespace detail
{
namespace
{
// Float states travel through the DWORD setters as raw IEEE bits, so their defaults must be stored
// the same way: 1.0f becomes 0x3F800000, not 1.
constexpr DWORD FloatBits(float fValue)
{
    return std::bit_cast<DWORD>(fValue);
}

using C = D3D9Coverage;

std::array<D3D9StateCoverage, D3D_MAXRENDERSTATES> BuildRenderStates()
{
    // The empty braces matter: they zero the entries, and zero is D3D9Coverage::Unknown, so a
    // state number skipped below is reported as not belonging to the family.
    std::array<D3D9StateCoverage, D3D_MAXRENDERSTATES> k{};
    // Writes by state number with no bounds check, so a state added here must be below
    // D3D_MAXRENDERSTATES. The difference text stays null; a second call for the same state would
    // replace the first.
    auto Set = [&](DWORD uiState, DWORD uiDefault, C eCoverage, uint32_t uiDirty) {
        k[uiState] = {uiDefault, eCoverage, uiDirty};
    };
    // Stores only the pointer to the text, so the text must outlive the table; the string literals
    // passed below do.
    auto Approximate = [&](DWORD uiState, DWORD uiDefault, uint32_t uiDirty, const char* pcDifference) {
        k[uiState] = {uiDefault, C::Approximate, uiDirty, pcDifference};
    };
    Set(D3DRS_ZENABLE, D3DZB_TRUE, C::Implemented, kDirtyDepth);
    Set(D3DRS_FILLMODE, D3DFILL_SOLID, C::Implemented, kDirtyRaster);
    Set(D3DRS_SHADEMODE, D3DSHADE_GOURAUD, C::Implemented, kDirtyRaster);
    Set(D3DRS_ZWRITEENABLE, TRUE, C::Implemented, kDirtyDepth);
    Set(D3DRS_ALPHATESTENABLE, FALSE, C::Implemented, kDirtyAlphaTest);
    Set(D3DRS_LASTPIXEL, TRUE, C::Ignored, kDirtyNone);
    Set(D3DRS_SRCBLEND, D3DBLEND_ONE, C::Implemented, kDirtyBlend);
    Set(D3DRS_DESTBLEND, D3DBLEND_ZERO, C::Implemented, kDirtyBlend);
    Set(D3DRS_CULLMODE, D3DCULL_CCW, C::Implemented, kDirtyRaster);
    Set(D3DRS_ZFUNC, D3DCMP_LESSEQUAL, C::Implemented, kDirtyDepth);
    Set(D3DRS_ALPHAREF, 0, C::Implemented, kDirtyAlphaTest);
    Set(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, C::Implemented, kDirtyAlphaTest);
    Set(D3DRS_DITHERENABLE, FALSE, C::Ignored, kDirtyNone);
    Set(D3DRS_ALPHABLENDENABLE, FALSE, C::Implemented, kDirtyBlend);
    Set(D3DRS_FOGENABLE, FALSE, C::Implemented, kDirtyFog);
    Approximate(D3DRS_SPECULARENABLE, FALSE, kDirtyLighting,
                "with fog, chains on GL's texture combiners fog the specular sum before clamping it to 1");
    Set(D3DRS_FOGCOLOR, 0, C::Implemented, kDirtyFog);
    Approximate(D3DRS_FOGTABLEMODE, D3DFOG_NONE, kDirtyFog,
                "the projected z is interpolated with perspective across a polygon, not linearly on the screen");
    Set(D3DRS_FOGSTART, FloatBits(0.0f), C::Implemented, kDirtyFog);
    Set(D3DRS_FOGEND, FloatBits(1.0f), C::Implemented, kDirtyFog);
    Set(D3DRS_FOGDENSITY, FloatBits(1.0f), C::Implemented, kDirtyFog);
    Set(D3DRS_RANGEFOGENABLE, FALSE, C::Implemented, kDirtyFog);
    Set(D3DRS_STENCILENABLE, FALSE, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILFUNC, D3DCMP_ALWAYS, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILREF, 0, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILMASK, 0xFFFFFFFF, C::Implemented, kDirtyStencil);
    Set(D3DRS_STENCILWRITEMASK, 0xFFFFFFFF, C::Implemented, kDirtyStencil);
    // A render state, yet it marks the stage group, because the factor is an input of the texture
    // stages and is flushed with them.
    Set(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF, C::Implemented, kDirtyStages);
    // The wrap states lie in two separate number ranges, 128 to 135 and 198 to 205. One loop from
    // WRAP0 to WRAP15 would also turn the unused numbers in between into known states.
    for (DWORD ui = D3DRS_WRAP0; ui <= D3DRS_WRAP7; ++ui)
        Set(ui, 0, C::DefaultOnly, kDirtyNone);
    for (DWORD ui = D3DRS_WRAP8; ui <= D3DRS_WRAP15; ++ui)
        Set(ui, 0, C::DefaultOnly, kDirtyNone);
    Set(D3DRS_CLIPPING, TRUE, C::Ignored, kDirtyNone);
    Set(D3DRS_LIGHTING, TRUE, C::Implemented, kDirtyLighting);
    Set(D3DRS_AMBIENT, 0, C::Implemented, kDirtyLighting);
    // Vertex fog measures the camera-space depth's magnitude (or the distance, with range fog).
    Set(D3DRS_FOGVERTEXMODE, D3DFOG_NONE, C::Implemented, kDirtyFog);
    Set(D3DRS_COLORVERTEX, TRUE, C::Implemented, kDirtyLighting);
    Set(D3DRS_LOCALVIEWER, TRUE, C::Implemented, kDirtyLighting);
    Set(D3DRS_NORMALIZENORMALS, FALSE, C::Implemented, kDirtyLighting);
    Set(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, C::Implemented, kDirtyLighting);
    Set(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2, C::Implemented, kDirtyLighting);
    Set(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL, C::Implemented, kDirtyLighting);
    Set(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL, C::Implemented, kDirtyLighting);
    Approximate(D3DRS_VERTEXBLEND, D3DVBF_DISABLE, kDirtyTransform, // blended on the CPU
                "D3DVBF_TWEENING is not executed: such draws use world matrix 0 alone");
    Set(D3DRS_CLIPPLANEENABLE, 0, C::Implemented, kDirtyNone);               // applied at each draw
    // Point sizes and scale factors are float states, hence the bit patterns; POINTSPRITEENABLE
    // and POINTSCALEENABLE among them are plain booleans.
    Set(D3DRS_POINTSIZE, FloatBits(1.0f), C::Implemented, kDirtyRaster);
    Set(D3DRS_POINTSIZE_MIN, FloatBits(1.0f), C::Implemented, kDirtyRaster);
    Set(D3DRS_POINTSPRITEENABLE, FALSE, C::Implemented, kDirtyRaster);
    Set(D3DRS_POINTSCALEENABLE, FALSE, C::Implemented, kDirtyRaster);
    Set(D3DRS_POINTSCALE_A, FloatBits(1.0f), C::Implemented, kDirtyRaster);
    Set(D3DRS_POINTSCALE_B, FloatBits(0.0f), C::Implemented, kDirtyRaster);
    Set(D3DRS_POINTSCALE_C, FloatBits(0.0f), C::Implemented, kDirtyRaster);
    Set(D3DRS_MULTISAMPLEANTIALIAS, TRUE, C::Ignored, kDirtyNone);
    Set(D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF, C::Ignored, kDirtyNone);
    Set(D3DRS_PATCHEDGESTYLE, 0, C::DefaultOnly, kDirtyNone);
    Set(D3DRS_DEBUGMONITORTOKEN, 0, C::Ignored, kDirtyNone);
    Set(D3DRS_POINTSIZE_MAX, FloatBits(64.0f), C::Implemented, kDirtyRaster);
    Set(D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE, C::Implemented, kDirtyNone); // read at each draw
    Set(D3DRS_COLORWRITEENABLE, 0x0000000F, C::Implemented, kDirtyBlend);
    // Goes with D3DRS_VERTEXBLEND above: tweening is not executed, so a factor other than 0.0f has
    // nothing to act on.
    Set(D3DRS_TWEENFACTOR, FloatBits(0.0f), C::DefaultOnly, kDirtyNone);
    Set(D3DRS_BLENDOP, D3DBLENDOP_ADD, C::Implemented, kDirtyBlend);
    Set(D3DRS_POSITIONDEGREE, 3, C::Ignored, kDirtyNone);
    Set(D3DRS_NORMALDEGREE, 1, C::Ignored, kDirtyNone);
    Set(D3DRS_SCISSORTESTENABLE, FALSE, C::Implemented, kDirtyScissor);
    // A float state given as a plain 0, which works because 0.0f has all its bits clear; another
    // default would need FloatBits. The same holds for D3DRS_DEPTHBIAS.
    Approximate(D3DRS_SLOPESCALEDEPTHBIAS, 0, kDirtyRaster, "applied to triangles only; lines and points draw without it");
    Set(D3DRS_ANTIALIASEDLINEENABLE, FALSE, C::Ignored, kDirtyNone);
    Set(D3DRS_MINTESSELLATIONLEVEL, FloatBits(1.0f), C::Ignored, kDirtyNone);
    Set(D3DRS_MAXTESSELLATIONLEVEL, FloatBits(1.0f), C::Ignored, kDirtyNone);
    // Direct3D uses these four only while adaptive tessellation is enabled. That switch is
    // DefaultOnly below, so only FALSE is executed and their values can be ignored.
    Set(D3DRS_ADAPTIVETESS_X, FloatBits(0.0f), C::Ignored, kDirtyNone);
    Set(D3DRS_ADAPTIVETESS_Y, FloatBits(0.0f), C::Ignored, kDirtyNone);
    Set(D3DRS_ADAPTIVETESS_Z, FloatBits(1.0f), C::Ignored, kDirtyNone);
    Set(D3DRS_ADAPTIVETESS_W, FloatBits(0.0f), C::Ignored, kDirtyNone);
    Set(D3DRS_ENABLEADAPTIVETESSELLATION, FALSE, C::DefaultOnly, kDirtyNone);
    Set(D3DRS_TWOSIDEDSTENCILMODE, FALSE, C::Implemented, kDirtyStencil);
    // The counter-clockwise states start from the same values as the main stencil states and mark
    // the same group, so both sides are flushed together.
    Set(D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP, C::Implemented, kDirtyStencil);
    Set(D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP, C::Implemented, kDirtyStencil);
    Set(D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP, C::Implemented, kDirtyStencil);
    Set(D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS, C::Implemented, kDirtyStencil);
    // These masks belong to render targets 1 to 3. They are stored without marking a group, unlike
    // D3DRS_COLORWRITEENABLE, which marks the blend group.
    Set(D3DRS_COLORWRITEENABLE1, 0x0000000F, C::Ignored, kDirtyNone);
    Set(D3DRS_COLORWRITEENABLE2, 0x0000000F, C::Ignored, kDirtyNone);
    Set(D3DRS_COLORWRITEENABLE3, 0x0000000F, C::Ignored, kDirtyNone);
    Set(D3DRS_BLENDFACTOR, 0xFFFFFFFF, C::Implemented, kDirtyBlend);
    Set(D3DRS_SRGBWRITEENABLE, 0, C::Implemented, kDirtyBlend);
    Approximate(D3DRS_DEPTHBIAS, 0, kDirtyRaster, "applied to triangles only; lines and points draw without it");
    Set(D3DRS_SEPARATEALPHABLENDENABLE, FALSE, C::Implemented, kDirtyBlend);
    Set(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE, C::Implemented, kDirtyBlend);
    Set(D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO, C::Implemented, kDirtyBlend);
    Set(D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD, C::Implemented, kDirtyBlend);
    return k;
}

std::array<D3D9StateCoverage, D3D_MAXTEXTURESTAGESTATES> BuildStageStates()
{
    // Slots that get no entry below, such as index 0, stay Unknown; the stage states start at
    // D3DTSS_COLOROP, which is 1.
    std::array<D3D9StateCoverage, D3D_MAXTEXTURESTAGESTATES> k{};
    // The group is fixed here because stage states share one: a change to a single state marks
    // kDirtyStages as a whole.
    auto Set = [&](DWORD uiType, DWORD uiDefault, C eCoverage) { k[uiType] = {uiDefault, eCoverage, kDirtyStages}; };
    // GL's texture combiners have no source for the specular colour, which is added after the last stage.
    static const char kNoSpecularArgument[] = "D3DTA_SPECULAR reads the diffuse colour";
    // The table keeps the bare pointer after this function returns, so the shared text above has
    // to be static; a local array would leave the entries dangling.
    auto Approximate = [&](DWORD uiType, DWORD uiDefault, const char* pcDifference) {
        k[uiType] = {uiDefault, C::Approximate, kDirtyStages, pcDifference};
    };
    // This default holds for stages above 0. Stage 0 starts with other COLOROP and ALPHAOP values,
    // so code that fills in a stage's defaults must ask GetTextureStageStateDefault rather than
    // read uiDefault here.
    Set(D3DTSS_COLOROP, D3DTOP_DISABLE, C::Implemented);
    Approximate(D3DTSS_COLORARG1, D3DTA_TEXTURE, kNoSpecularArgument);
    Approximate(D3DTSS_COLORARG2, D3DTA_CURRENT, kNoSpecularArgument);
    Set(D3DTSS_ALPHAOP, D3DTOP_DISABLE, C::Implemented);
    Approximate(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, kNoSpecularArgument);
    Approximate(D3DTSS_ALPHAARG2, D3DTA_CURRENT, kNoSpecularArgument);
    Set(D3DTSS_BUMPENVMAT00, FloatBits(0.0f), C::Implemented);
    Set(D3DTSS_BUMPENVMAT01, FloatBits(0.0f), C::Implemented);
    Set(D3DTSS_BUMPENVMAT10, FloatBits(0.0f), C::Implemented);
    Set(D3DTSS_BUMPENVMAT11, FloatBits(0.0f), C::Implemented);
    // The 0 fits stage 0 only; GetTextureStageStateDefault answers with the stage number instead.
    Approximate(D3DTSS_TEXCOORDINDEX, 0,
                "D3DTSS_TCI_SPHEREMAP takes the camera-space reflection vector's x and y, halved and offset by 0.5");
    Set(D3DTSS_BUMPENVLSCALE, FloatBits(0.0f), C::Implemented);
    Set(D3DTSS_BUMPENVLOFFSET, FloatBits(0.0f), C::Implemented);
    // PROJECTED divides by the last component the COUNT gives, or without a COUNT by the coordinates' last. A COUNT
    // above 4 (0xFFFFFFFF) counts the coordinates' own components through the matrix, as Direct3D 9 does:
    // 0xFFFFFFFF on three components draws as COUNT3 | PROJECTED (pinned in D3D9CoverageTest).
    Set(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, C::Implemented);
    Approximate(D3DTSS_COLORARG0, D3DTA_CURRENT, kNoSpecularArgument);
    Approximate(D3DTSS_ALPHAARG0, D3DTA_CURRENT, kNoSpecularArgument);
    Set(D3DTSS_RESULTARG, D3DTA_CURRENT, C::Implemented);
    Set(D3DTSS_CONSTANT, 0, C::DefaultOnly);
    return k;
}

std::array<D3D9StateCoverage, D3D_MAXSAMPLERSTATES> BuildSamplerStates()
{
    std::array<D3D9StateCoverage, D3D_MAXSAMPLERSTATES> k{};
    // As with the stages, the group is fixed, so even the two Ignored states at the end carry
    // kDirtySamplers.
    auto Set = [&](DWORD uiType, DWORD uiDefault, C eCoverage) { k[uiType] = {uiDefault, eCoverage, kDirtySamplers}; };
    Set(D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP, C::Implemented);
    Set(D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP, C::Implemented);
    Set(D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP, C::Implemented);
    Set(D3DSAMP_BORDERCOLOR, 0, C::Implemented);
    Set(D3DSAMP_MAGFILTER, D3DTEXF_POINT, C::Implemented);
    Set(D3DSAMP_MINFILTER, D3DTEXF_POINT, C::Implemented);
    Set(D3DSAMP_MIPFILTER, D3DTEXF_NONE, C::Implemented);
    // Another float state whose default 0.0f has the same bits as the integer 0.
    Set(D3DSAMP_MIPMAPLODBIAS, 0, C::Implemented);
    Set(D3DSAMP_MAXMIPLEVEL, 0, C::Implemented);
    Set(D3DSAMP_MAXANISOTROPY, 1, C::Implemented);
    Set(D3DSAMP_SRGBTEXTURE, 0, C::Implemented);
    Set(D3DSAMP_ELEMENTINDEX, 0, C::Ignored);
    Set(D3DSAMP_DMAPOFFSET, 0, C::Ignored);
    return k;
}

// One shared entry for numbers past the end of a table, so the look-ups can return a reference in
// that case too.
const D3D9StateCoverage kUnknown = {0, C::Unknown, kDirtyNone};
} // namespace

const D3D9StateCoverage& GetRenderStateCoverage(DWORD uiState)
{
    // Built on the first call, and C++ makes that initialisation happen once even if several
    // threads arrive together. The table is not changed afterwards, so returned references stay
    // valid and constant.
    static const auto s_kTable = BuildRenderStates();
    // The index is unsigned, so one comparison covers the range. A number inside the array but
    // without an entry, such as 0, also answers Unknown, from its zeroed slot.
    return uiState < s_kTable.size() ? s_kTable[uiState] : kUnknown;
}

const D3D9StateCoverage& GetTextureStageStateCoverage(DWORD uiType)
{
    static const auto s_kTable = BuildStageStates();
    return uiType < s_kTable.size() ? s_kTable[uiType] : kUnknown;
}

const D3D9StateCoverage& GetSamplerStateCoverage(DWORD uiType)
{
    static const auto s_kTable = BuildSamplerStates();
    return uiType < s_kTable.size() ? s_kTable[uiType] : kUnknown;
}

// The tables rate a state, not its values: COLOROP and ALPHAOP are Implemented there, yet some
// operations are not executed. A caller has to test the operation itself here as well.
bool IsTextureOpImplemented(DWORD uiOp)
{
    switch (uiOp)
    {
    case D3DTOP_DISABLE:
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
    case D3DTOP_SUBTRACT:
    case D3DTOP_BLENDDIFFUSEALPHA:
    case D3DTOP_BLENDTEXTUREALPHA:
    case D3DTOP_BLENDFACTORALPHA:
    case D3DTOP_BLENDCURRENTALPHA:
    case D3DTOP_DOTPRODUCT3:
    case D3DTOP_LERP:
    case D3DTOP_BUMPENVMAP: // through a generated fragment program
    case D3DTOP_BUMPENVMAPLUMINANCE:
        return true;
    // Covers valid Direct3D operations that are not listed, such as D3DTOP_ADDSMOOTH or
    // D3DTOP_MULTIPLYADD, as well as numbers that are no operation at all.
    default:
        return false;
    }
}

// Settles the three stage-dependent states first and leaves the rest to the table. For stage 2,
// COLOROP gives D3DTOP_DISABLE and TEXCOORDINDEX gives 2; for stage 0 they give D3DTOP_MODULATE
// and 0.
DWORD GetTextureStageStateDefault(DWORD uiStage, DWORD uiType)
{
    if (uiType == D3DTSS_COLOROP)
        return uiStage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    if (uiType == D3DTSS_ALPHAOP)
        return uiStage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    if (uiType == D3DTSS_TEXCOORDINDEX)
        return uiStage;
    // An unknown type yields 0 here, the same as a real default of 0, so a caller that must tell
    // them apart has to check the coverage.
    return GetTextureStageStateCoverage(uiType).uiDefault;
}
} // namespace detail
