// Direct3DDevice9GL: the flush of dirty state groups: targets, viewport, scissor, raster, depth and stencil,
// blending and fog, and the sampler states.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "D3D9Buffer.h"
#include "D3D9TextureData.h"
#include "Direct3DDevice9GLImpl.h"
#include "GLFormat.h"

namespace detail
{
namespace
{
// Indexed by D3DCMPFUNC, which runs from 1 (NEVER) to 8 (ALWAYS); 4, LESSEQUAL, gives GL_LEQUAL.
// Slot 0 and values past 8 give GL_ALWAYS, so an invalid state lets everything pass. The depth,
// stencil and alpha tests share this table.
GLenum GLCompare(DWORD uiCmp)
{
    static const GLenum s_aeCmp[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return uiCmp < 9 ? s_aeCmp[uiCmp] : GL_ALWAYS;
}

// D3DBLEND_ONE comes out of the default, together with values not listed. The two BOTH factors are
// among those, so FlushBlend has to expand them first. The BLENDFACTOR pair reads the constant
// that FlushBlend sets with glBlendColor.
GLenum GLBlend(DWORD uiBlend)
{
    switch (uiBlend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// SUBTRACT is source minus destination in both APIs, and REVSUBTRACT the reverse. ADD and unknown
// values share the default.
GLenum GLBlendOp(DWORD uiOp)
{
    switch (uiOp)
    {
    case D3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN:
        return GL_MIN;
    case D3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// Indexed by D3DSTENCILOP, 1 to 8. The names do not match by sight: Direct3D's INCRSAT and DECRSAT
// (4 and 5) are GL's plain INCR and DECR, which stop at the ends, while Direct3D's INCR and DECR
// (7 and 8) are GL's wrapping ones.
GLenum GLStencilOp(DWORD uiOp)
{
    static const GLenum s_aeOps[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return uiOp < 9 ? s_aeOps[uiOp] : GL_KEEP;
}

// Direct3D passes float states through its DWORD interface as raw bits. 0x3F800000 is 1.0f; a
// numeric conversion would make it 1065353216.
float AsFloat(DWORD uiValue)
{
    return std::bit_cast<float>(uiValue);
}

} // namespace

// Flags each bound colour surface as having its newer content in GL. Empty slots are null and
// skipped, and the depth surface is not flagged here.
void Direct3DDevice9GL::MarkTargetsRendered()
{
    for (IDirect3DSurface9* pkTarget : m_kShadow.apkRenderTargets)
        if (pkTarget)
            D3D9Surface::From(pkTarget)->SetGLContentNewer(true);
}

// Targets have no record in m_kApplied: whenever their bit is set, the bind is handed to
// m_pkObjects without a comparison here.
void Direct3DDevice9GL::FlushTargets()
{
    m_pkObjects->BindDrawTargets(D3D9Surface::From(m_kShadow.apkRenderTargets[0]),
                                 D3D9Surface::From(m_kShadow.pkDepthStencil));
}

// Makes the next flush of these groups send its state again, for when GL's state no longer matches
// the records. Setting the dirty bits alone would not do: a flush that finds its values equal to
// the record returns without a GL call. Depth and stencil share a record, as do blending and alpha
// test, so naming either drops it. Samplers have nothing to drop, because ApplySampler writes
// without comparing.
void Direct3DDevice9GL::ForgetState(uint32_t uiGroups)
{
    if (uiGroups & kDirtyViewport)
        m_kApplied.kViewport.reset();
    if (uiGroups & kDirtyScissor)
        m_kApplied.kScissor.reset();
    if (uiGroups & kDirtyRaster)
        m_kApplied.kRaster.reset();
    if (uiGroups & (kDirtyDepth | kDirtyStencil))
        m_kApplied.kDepthStencil.reset();
    if (uiGroups & (kDirtyBlend | kDirtyAlphaTest))
        m_kApplied.kBlend.reset();
    if (uiGroups & kDirtyFog)
        m_kApplied.kFog.reset();
    if (uiGroups & kDirtyLighting)
        m_kApplied.kLighting.reset();
    if (uiGroups & kDirtyTransform)
        m_kApplied.kTransform.reset(), m_kApplied.kClip.reset();
    if (uiGroups & kDirtyStages)
        for (auto& kStage : m_kApplied.akStages)
            kStage.reset();
    MarkDirty(uiGroups);
}

// The rectangle is passed without turning y over: the rows run top-down in this layout, so
// Direct3D's top row is GL's window row 0. The depth range is in the same record, so a change of
// MinZ alone sends both calls.
void Direct3DDevice9GL::FlushViewport()
{
    const D3DVIEWPORT9& kVp = m_kShadow.kViewport;
    GLViewportState kNow{static_cast<GLint>(kVp.X),
                         static_cast<GLint>(kVp.Y),
                         static_cast<GLsizei>(kVp.Width),
                         static_cast<GLsizei>(kVp.Height),
                         kVp.MinZ,
                         kVp.MaxZ};
    if (Unchanged(m_kApplied.kViewport, kNow))
        return;
    GL_CALL(m_kGL, glViewport)(kNow.iX, kNow.iY, kNow.iWidth, kNow.iHeight);
    GL_CALL(m_kGL, glDepthRange)(kNow.fMinZ, kNow.fMaxZ);
}

// While the test is off, kNow's rectangle keeps its defaults, so a changed rectangle costs no GL
// call until the test is switched on and the records differ.
void Direct3DDevice9GL::FlushScissor()
{
    const RECT& kR = m_kShadow.kScissor;
    GLScissorState kNow;
    kNow.bEnable = m_kShadow.auiRender[D3DRS_SCISSORTESTENABLE] != FALSE;
    // glScissor rejects a negative size and would keep the former rectangle. A RECT with left 100
    // and right 40 becomes width 0, which lets no pixel through.
    if (kNow.bEnable)
        kNow = {true, kR.left, kR.top, std::max<LONG>(0, kR.right - kR.left), std::max<LONG>(0, kR.bottom - kR.top)};
    if (Unchanged(m_kApplied.kScissor, kNow))
        return;
    if (!kNow.bEnable)
    {
        GL_CALL(m_kGL, glDisable)(GL_SCISSOR_TEST);
        return;
    }
    GL_CALL(m_kGL, glEnable)(GL_SCISSOR_TEST);
    GL_CALL(m_kGL, glScissor)(kNow.iX, kNow.iY, kNow.iWidth, kNow.iHeight);
}

// Gathers the states in one record and sends the whole group if one value differs. Besides the
// render states it reads m_bLastPretransformed, so a change of that has to mark the group dirty.
// Point values go out twice: as GL's own point parameters and as uniforms of the fixed vertex
// program.
void Direct3DDevice9GL::FlushRaster()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    GLRasterState kNow;
    DWORD uiFill = puiRS[D3DRS_FILLMODE];
    kNow.ePolygonMode = uiFill == D3DFILL_POINT ? GL_POINT : uiFill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL;
    kNow.eShadeModel = puiRS[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
    // Direct3D culls by screen-space winding: CCW culls counter-clockwise triangles.
    DWORD uiCull = puiRS[D3DRS_CULLMODE];
    kNow.bCull = uiCull != D3DCULL_NONE;
    kNow.eFrontFace = kNow.bCull ? (uiCull == D3DCULL_CCW ? GL_CW : GL_CCW) : GL_CCW;
    // A bias of 0.001 with a measured step of 0.00001 becomes 100 units. The slope factor is
    // passed on unscaled, as both APIs multiply it by the polygon's depth slope.
    float fBias = AsFloat(puiRS[D3DRS_DEPTHBIAS]), fSlope = AsFloat(puiRS[D3DRS_SLOPESCALEDEPTHBIAS]);
    kNow.bOffset = fBias != 0.0f || fSlope != 0.0f;
    // Direct3D's bias is in the depth buffer's 0..1 units; GL's units are the driver's resolvable step, measured.
    if (kNow.bOffset)
        kNow.fOffsetFactor = fSlope, kNow.fOffsetUnits = fBias / m_fDepthOffsetUnit;
    // GL_DEPTH_CLAMP turns off clipping at the near and far planes, so pre-transformed vertices
    // with a depth outside the range are drawn with a clamped depth instead of being cut away.
    kNow.bDepthClamp = m_bLastPretransformed;
    // GL raises an error for a negative limit. The next line keeps the maximum at or above the
    // minimum, as std::clamp below requires: a minimum of 4 with a maximum of 1 gives 4 and 4.
    kNow.fPointMin = std::max(0.0f, AsFloat(puiRS[D3DRS_POINTSIZE_MIN]));
    kNow.fPointMax = std::max(kNow.fPointMin, AsFloat(puiRS[D3DRS_POINTSIZE_MAX]));
    kNow.fPointSize = AsFloat(puiRS[D3DRS_POINTSIZE]);
    // Size 2 at viewport height 600 becomes 1200 here. With A = B = 0 and C = 1, GL then gives a
    // point at distance 100 the size 1200 * sqrt(1 / 10000) = 12 pixels, and applies the limits
    // itself. An unscaled size is clamped here instead.
    if (puiRS[D3DRS_POINTSCALEENABLE] && !m_bLastPretransformed)
    {
        // Direct3D: Vh * size * sqrt(1 / (A + B d + C d^2)); GL leaves out the viewport height.
        kNow.fPointSize *= static_cast<float>(m_kShadow.kViewport.Height);
        kNow.afPointAttenuation[0] = AsFloat(puiRS[D3DRS_POINTSCALE_A]);
        kNow.afPointAttenuation[1] = AsFloat(puiRS[D3DRS_POINTSCALE_B]);
        kNow.afPointAttenuation[2] = AsFloat(puiRS[D3DRS_POINTSCALE_C]);
    }
    else
        kNow.fPointSize = std::clamp(kNow.fPointSize, kNow.fPointMin, kNow.fPointMax);
    // The vertex program multiplies by the viewport height itself, so it gets the raw size and not
    // fPointSize, which may already contain the height. It scales only if the fourth component is
    // above 0.
    kNow.afPoint[0] = AsFloat(puiRS[D3DRS_POINTSIZE]);
    kNow.afPoint[1] = kNow.fPointMin, kNow.afPoint[2] = kNow.fPointMax;
    if (puiRS[D3DRS_POINTSCALEENABLE] && !m_bLastPretransformed)
    {
        kNow.afPoint[3] = static_cast<float>(m_kShadow.kViewport.Height);
        std::memcpy(kNow.afPointScale, kNow.afPointAttenuation, sizeof(kNow.afPointAttenuation));
    }
    kNow.bPointSprite = puiRS[D3DRS_POINTSPRITEENABLE] != FALSE;
    if (Unchanged(m_kApplied.kRaster, kNow))
        return;
    GL_CALL(m_kGL, glPolygonMode)(GL_FRONT_AND_BACK, kNow.ePolygonMode);
    GL_CALL(m_kGL, glShadeModel)(kNow.eShadeModel);
    if (!kNow.bCull)
        GL_CALL(m_kGL, glDisable)(GL_CULL_FACE);
    else
    {
        GL_CALL(m_kGL, glEnable)(GL_CULL_FACE);
        GL_CALL(m_kGL, glFrontFace)(kNow.eFrontFace);
        GL_CALL(m_kGL, glCullFace)(GL_BACK);
    }
    // The bias applies to triangles in every fill mode.
    for (GLenum eOffset : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT})
    {
        if (kNow.bOffset)
            GL_CALL(m_kGL, glEnable)(eOffset);
        else
            GL_CALL(m_kGL, glDisable)(eOffset);
    }
    // GL ignores factor and units while the offset is disabled, so they are left as they were.
    if (kNow.bOffset)
        GL_CALL(m_kGL, glPolygonOffset)(kNow.fOffsetFactor, kNow.fOffsetUnits);
    if (kNow.bDepthClamp)
        GL_CALL(m_kGL, glEnable)(GL_DEPTH_CLAMP);
    else
        GL_CALL(m_kGL, glDisable)(GL_DEPTH_CLAMP);
    // Uniforms are kept per program, so a newly chosen variant lacks these until the raster record
    // is forgotten and flushed again. The call needs no bound program, so it does not matter which
    // one is in use.
    GL_CALL(m_kGL, glProgramUniform4fv)(m_kFixed.uiProgram, m_kFixed.iPoint, 1, kNow.afPoint);
    GL_CALL(m_kGL, glProgramUniform4fv)(m_kFixed.uiProgram, m_kFixed.iPointScale, 1, kNow.afPointScale);
    GL_CALL(m_kGL, glPointSize)(kNow.fPointSize);
    GL_CALL(m_kGL, glPointParameterf)(GL_POINT_SIZE_MIN, kNow.fPointMin);
    GL_CALL(m_kGL, glPointParameterf)(GL_POINT_SIZE_MAX, kNow.fPointMax);
    GL_CALL(m_kGL, glPointParameterfv)(GL_POINT_DISTANCE_ATTENUATION, kNow.afPointAttenuation);
    // Sprite coordinates start at the top-left corner; this layout's rows run top-down, GL's window y up.
    GL_CALL(m_kGL, glPointParameterf)(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
    if (kNow.bPointSprite)
        GL_CALL(m_kGL, glEnable)(GL_POINT_SPRITE);
    else
        GL_CALL(m_kGL, glDisable)(GL_POINT_SPRITE);
    // GL_COORD_REPLACE belongs to the texture unit, so each unit has to be visited. The loop
    // leaves the last unit active; code that follows has to choose its own, as ApplySampler does.
    for (UINT uiUnit = 0; uiUnit < kD3D9MaxStages; ++uiUnit)
    {
        GL_CALL(m_kGL, glActiveTexture)(GL_TEXTURE0 + uiUnit);
        GL_CALL(m_kGL, glTexEnvi)(GL_POINT_SPRITE, GL_COORD_REPLACE, kNow.bPointSprite ? GL_TRUE : GL_FALSE);
    }
}

// Depth and stencil tests both need a bound depth surface besides their render state, so a change
// of surface has to mark this group dirty. The cull mode is read here too, so the same holds for a
// change of it.
void Direct3DDevice9GL::FlushDepthStencil()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    GLDepthStencilState kNow;
    kNow.bDepthTest = puiRS[D3DRS_ZENABLE] != D3DZB_FALSE && m_kShadow.pkDepthStencil;
    kNow.eDepthFunc = GLCompare(puiRS[D3DRS_ZFUNC]);
    // GL writes no depth while the depth test is off, so the mask goes off with it. The mask also
    // governs glClear: a depth clear has to switch it on first, and this record then no longer
    // matches GL.
    kNow.bDepthWrite = kNow.bDepthTest && puiRS[D3DRS_ZWRITEENABLE];
    kNow.bStencil = puiRS[D3DRS_STENCILENABLE] && m_kShadow.pkDepthStencil;
    // Direct3D's front faces are the clockwise ones; GL's front face is set to match in FlushRaster, so the
    // counter-clockwise states go to whichever GL face is clockwise-opposite.
    kNow.eClockwiseFace = puiRS[D3DRS_CULLMODE] == D3DCULL_CW ? GL_BACK : GL_FRONT;
    kNow.bTwoSided = puiRS[D3DRS_TWOSIDEDSTENCILMODE] != FALSE;
    kNow.iRef = static_cast<GLint>(puiRS[D3DRS_STENCILREF]);
    kNow.uiReadMask = puiRS[D3DRS_STENCILMASK];
    kNow.uiWriteMask = puiRS[D3DRS_STENCILWRITEMASK];
    kNow.kClockwise = {GLCompare(puiRS[D3DRS_STENCILFUNC]), GLStencilOp(puiRS[D3DRS_STENCILFAIL]),
                       GLStencilOp(puiRS[D3DRS_STENCILZFAIL]), GLStencilOp(puiRS[D3DRS_STENCILPASS])};
    // The CCW states enter the record only in two-sided mode; otherwise changing them causes no GL
    // call.
    if (kNow.bTwoSided)
        kNow.kCounterClockwise = {GLCompare(puiRS[D3DRS_CCW_STENCILFUNC]), GLStencilOp(puiRS[D3DRS_CCW_STENCILFAIL]),
                                  GLStencilOp(puiRS[D3DRS_CCW_STENCILZFAIL]),
                                  GLStencilOp(puiRS[D3DRS_CCW_STENCILPASS])};
    if (Unchanged(m_kApplied.kDepthStencil, kNow))
        return;
    if (kNow.bDepthTest)
        GL_CALL(m_kGL, glEnable)(GL_DEPTH_TEST);
    else
        GL_CALL(m_kGL, glDisable)(GL_DEPTH_TEST);
    GL_CALL(m_kGL, glDepthFunc)(kNow.eDepthFunc);
    GL_CALL(m_kGL, glDepthMask)(kNow.bDepthWrite ? GL_TRUE : GL_FALSE);
    if (kNow.bStencil)
        GL_CALL(m_kGL, glEnable)(GL_STENCIL_TEST);
    else
        GL_CALL(m_kGL, glDisable)(GL_STENCIL_TEST);
    // Direct3D 9 has one reference value and one read mask for both faces, so just the function
    // and the operations come from kFace.
    auto Face = [&](GLenum eFace, const GLStencilFace& kFace)
    {
        GL_CALL(m_kGL, glStencilFuncSeparate)(eFace, kFace.eFunc, kNow.iRef, kNow.uiReadMask);
        GL_CALL(m_kGL, glStencilOpSeparate)(eFace, kFace.eFail, kFace.eDepthFail, kFace.ePass);
    };
    // In one-sided mode the plain states apply to both faces, whatever their winding.
    Face(kNow.bTwoSided ? kNow.eClockwiseFace : GL_FRONT_AND_BACK, kNow.kClockwise);
    if (kNow.bTwoSided)
        Face(kNow.eClockwiseFace == GL_FRONT ? GL_BACK : GL_FRONT, kNow.kCounterClockwise);
    // One write mask serves both faces. Like the depth mask, it also limits what glClear writes.
    GL_CALL(m_kGL, glStencilMaskSeparate)(GL_FRONT_AND_BACK, kNow.uiWriteMask);
}

// Blending, colour mask, alpha test and sRGB writes share one record, so a change in one of them
// sends the calls of the others again.
void Direct3DDevice9GL::FlushBlend()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    GLBlendState kNow;
    kNow.bBlend = puiRS[D3DRS_ALPHABLENDENABLE] != FALSE;
    DWORD uiSrc = puiRS[D3DRS_SRCBLEND], uiDest = puiRS[D3DRS_DESTBLEND];
    // A BOTH factor in the source state decides the destination too, whatever DESTBLEND holds. It
    // has to be expanded before the alpha factors are taken from uiSrc and uiDest below, so that
    // they get the expanded pair.
    if (uiSrc == D3DBLEND_BOTHSRCALPHA)
        uiSrc = D3DBLEND_SRCALPHA, uiDest = D3DBLEND_INVSRCALPHA;
    else if (uiSrc == D3DBLEND_BOTHINVSRCALPHA)
        uiSrc = D3DBLEND_INVSRCALPHA, uiDest = D3DBLEND_SRCALPHA;
    // Without separate alpha blending, alpha takes the colour's factors and operation, since GL's
    // separate calls need both sets.
    bool bSeparate = puiRS[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    DWORD uiSrcA = bSeparate ? puiRS[D3DRS_SRCBLENDALPHA] : uiSrc;
    DWORD uiDestA = bSeparate ? puiRS[D3DRS_DESTBLENDALPHA] : uiDest;
    kNow.aeFunc[0] = GLBlend(uiSrc), kNow.aeFunc[1] = GLBlend(uiDest);
    kNow.aeFunc[2] = GLBlend(uiSrcA), kNow.aeFunc[3] = GLBlend(uiDestA);
    kNow.aeEquation[0] = GLBlendOp(puiRS[D3DRS_BLENDOP]);
    kNow.aeEquation[1] = GLBlendOp(bSeparate ? puiRS[D3DRS_BLENDOPALPHA] : puiRS[D3DRS_BLENDOP]);
    GLColorOf(puiRS[D3DRS_BLENDFACTOR], kNow.afColor);
    // Direct3D's bits run red, green, blue, alpha from bit 0, the order of glColorMask's
    // arguments. 7 writes the colour and keeps the target's alpha; 8 writes alpha alone.
    DWORD uiMask = puiRS[D3DRS_COLORWRITEENABLE];
    for (int i = 0; i < 4; ++i)
        kNow.abColorMask[i] = (uiMask & (1u << i)) != 0;
    kNow.bAlphaTest = puiRS[D3DRS_ALPHATESTENABLE] != FALSE;
    kNow.eAlphaFunc = GLCompare(puiRS[D3DRS_ALPHAFUNC]);
    // Only the low byte counts. 0x80 becomes 128 / 255, about 0.502, and 0xff exactly 1.0.
    kNow.fAlphaRef = (puiRS[D3DRS_ALPHAREF] & 0xff) / 255.0f;
    kNow.bSRGBWrite = puiRS[D3DRS_SRGBWRITEENABLE] != FALSE;
    if (Unchanged(m_kApplied.kBlend, kNow))
        return;
    if (kNow.bBlend)
        GL_CALL(m_kGL, glEnable)(GL_BLEND);
    else
        GL_CALL(m_kGL, glDisable)(GL_BLEND);
    GL_CALL(m_kGL, glBlendFuncSeparate)(kNow.aeFunc[0], kNow.aeFunc[1], kNow.aeFunc[2], kNow.aeFunc[3]);
    GL_CALL(m_kGL, glBlendEquationSeparate)(kNow.aeEquation[0], kNow.aeEquation[1]);
    GL_CALL(m_kGL, glBlendColor)(kNow.afColor[0], kNow.afColor[1], kNow.afColor[2], kNow.afColor[3]);
    GL_CALL(m_kGL, glColorMask)(kNow.abColorMask[0], kNow.abColorMask[1], kNow.abColorMask[2], kNow.abColorMask[3]);
    if (kNow.bAlphaTest)
        GL_CALL(m_kGL, glEnable)(GL_ALPHA_TEST);
    else
        GL_CALL(m_kGL, glDisable)(GL_ALPHA_TEST);
    GL_CALL(m_kGL, glAlphaFunc)(kNow.eAlphaFunc, kNow.fAlphaRef);
    // GL encodes on writing only where the bound target has an sRGB format; for other targets this
    // switch has no effect.
    if (kNow.bSRGBWrite)
        GL_CALL(m_kGL, glEnable)(GL_FRAMEBUFFER_SRGB);
    else
        GL_CALL(m_kGL, glDisable)(GL_FRAMEBUFFER_SRGB);
}

// Where Direct3D takes the fog factor from: table fog from the projected z per pixel, else vertex fog from the
// camera-space depth (or range), else (both modes NONE, or pre-transformed vertices) the specular alpha. The vertex
// program hands GL's fog the factor itself (a linear fog from 1 to 0 passes it on), or the projected z for table
// fog, whose formula GL then applies per pixel.
void Direct3DDevice9GL::FlushFog()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    const DWORD uiTable = puiRS[D3DRS_FOGTABLEMODE];
    // Pre-transformed vertices have no camera-space depth to compute fog from, so their vertex
    // mode counts as NONE. A change of m_bLastPretransformed therefore has to mark fog dirty.
    const DWORD uiVertex = m_bLastPretransformed ? static_cast<DWORD>(D3DFOG_NONE) : puiRS[D3DRS_FOGVERTEXMODE];
    GLFogState kNow;
    // With fog off the remaining fields keep their defaults, so fog values changed in the meantime
    // cause no GL calls.
    kNow.bEnable = puiRS[D3DRS_FOGENABLE] != FALSE;
    if (kNow.bEnable)
    {
        const float fStart = AsFloat(puiRS[D3DRS_FOGSTART]), fEnd = AsFloat(puiRS[D3DRS_FOGEND]);
        const float fDensity = AsFloat(puiRS[D3DRS_FOGDENSITY]);
        GLColorOf(puiRS[D3DRS_FOGCOLOR], kNow.afColor);
        // The numbers that the vertex program tests in d3d_FogMode.y: 1 exponential, 2 squared
        // exponential, otherwise linear. NONE gives 3 as well, but the program does not read it
        // when the factor comes from the specular alpha.
        auto Formula = [](DWORD uiMode) { return uiMode == D3DFOG_EXP ? 1 : uiMode == D3DFOG_EXP2 ? 2 : 3; };
        if (uiTable != D3DFOG_NONE)
        {
            // 3 leads the vertex program to its last branch, which needs neither formula nor
            // parameters, so the application's start, end and density go to GL's own fog state
            // instead.
            kNow.aiProgramMode[0] = 3;
            kNow.iMode = uiTable == D3DFOG_EXP ? GL_EXP : uiTable == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR;
            kNow.fStart = fStart, kNow.fDensity = fDensity;
            // LINEAR with start == end steps at that depth: a ramp too short to hold a pixel between.
            kNow.fEnd = fEnd != fStart ? fEnd : fStart + std::max(std::fabs(fStart), 1.0f) * 1e-6f;
        }
        else
        {
            kNow.aiProgramMode[0] = uiVertex != D3DFOG_NONE ? 2 : 1;
            kNow.aiProgramMode[1] = Formula(uiVertex);
            kNow.aiProgramMode[2] = puiRS[D3DRS_RANGEFOGENABLE] ? 1 : 0;
            kNow.afProgramParams[0] = fStart, kNow.afProgramParams[1] = fEnd, kNow.afProgramParams[2] = fDensity;
            // GL's linear fog is (end - c) / (end - start). With start 1 and end 0 that is (0 - c)
            // / (0 - 1) = c, so a factor of 0.25 arrives as 0.25.
            kNow.iMode = GL_LINEAR, kNow.fStart = 1.0f, kNow.fEnd = 0.0f;
        }
    }
    if (Unchanged(m_kApplied.kFog, kNow))
        return;
    // Sent ahead of the early return below, so the program agrees with the record even when fog is
    // off.
    GL_CALL(m_kGL, glProgramUniform4iv)(m_kFixed.uiProgram, m_kFixed.iFogMode, 1, kNow.aiProgramMode);
    GL_CALL(m_kGL, glProgramUniform4fv)(m_kFixed.uiProgram, m_kFixed.iFog, 1, kNow.afProgramParams);
    if (!kNow.bEnable)
    {
        GL_CALL(m_kGL, glDisable)(GL_FOG);
        return;
    }
    GL_CALL(m_kGL, glEnable)(GL_FOG);
    GL_CALL(m_kGL, glFogi)(GL_FOG_MODE, kNow.iMode);
    GL_CALL(m_kGL, glFogf)(GL_FOG_START, kNow.fStart);
    GL_CALL(m_kGL, glFogf)(GL_FOG_END, kNow.fEnd);
    GL_CALL(m_kGL, glFogf)(GL_FOG_DENSITY, kNow.fDensity);
    GL_CALL(m_kGL, glFogfv)(GL_FOG_COLOR, kNow.afColor);
    // Makes GL's fog read the fog coordinate, which the vertex program writes as gl_FogFragCoord,
    // instead of the fragment's depth.
    GL_CALL(m_kGL, glFogi)(GL_FOG_COORD_SRC, GL_FOG_COORD);
}

void Direct3DDevice9GL::FlushSamplers()
{
    // Units without a texture are skipped. The states go into the bound texture objects, so each
    // texture has to be on its unit before this runs.
    for (UINT uiStage = 0; uiStage < m_uiEnabledUnits; ++uiStage)
    {
        D3D9TextureData* pkData = D3D9TextureData::From(m_kShadow.apkTextures[uiStage]);
        if (pkData)
            ApplySampler(uiStage, pkData);
    }
}

// The sampler states of sampler uiUnit onto the texture bound to that unit (GL keeps them in the texture).
void Direct3DDevice9GL::ApplySampler(UINT uiUnit, D3D9TextureData* pkData)
{
    // The parameters are written each time, without comparing them to the record, because they
    // live in the texture object, which may last have been used with another unit's states.
    UINT uiStage = uiUnit;
    const DWORD* puiSS = m_kShadow.aauiSampler[uiStage];
    // WRAP and unknown modes give GL_REPEAT. MIRRORONCE mirrors about 0 and then clamps: -0.25
    // reads at 0.25, and 1.5 reads the edge.
    auto Address = [](DWORD uiMode) -> GLint
    {
        switch (uiMode)
        {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE:
            return GL_MIRROR_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
        }
    };
    GLSamplerState kNow;
    kNow.eTarget = GLTextureTarget(*pkData);
    kNow.aiWrap[0] = Address(puiSS[D3DSAMP_ADDRESSU]);
    kNow.aiWrap[1] = Address(puiSS[D3DSAMP_ADDRESSV]);
    kNow.aiWrap[2] = Address(puiSS[D3DSAMP_ADDRESSW]);
    GLColorOf(puiSS[D3DSAMP_BORDERCOLOR], kNow.afBorder);
    // The filter values rise from NONE through POINT and LINEAR to ANISOTROPIC, so the comparison
    // also counts anisotropic as linear; its degree goes into fMaxAnisotropy.
    bool bLinear = puiSS[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    // A texture with a single level gets no mipmap filter, since GL can treat it as incomplete
    // when the filter expects further levels.
    DWORD uiMip = pkData->uiLevels > 1 ? puiSS[D3DSAMP_MIPFILTER] : static_cast<DWORD>(D3DTEXF_NONE);
    // In GL's names the first word filters within a level and the last one between levels: a
    // linear MINFILTER with a point MIPFILTER gives GL_LINEAR_MIPMAP_NEAREST.
    kNow.iMinFilter = uiMip == D3DTEXF_NONE    ? (bLinear ? GL_LINEAR : GL_NEAREST)
                      : uiMip == D3DTEXF_POINT ? (bLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                               : (bLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    kNow.iMagFilter = puiSS[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    kNow.fLodBias = AsFloat(puiSS[D3DSAMP_MIPMAPLODBIAS]);
    // MAXMIPLEVEL is the index of the largest level that may be used, 0 being full size. A value
    // of 2 makes a 256-texel texture start at its 64-texel level.
    kNow.iBaseLevel = static_cast<GLint>(puiSS[D3DSAMP_MAXMIPLEVEL]);
    // 1 means no anisotropy and is the least GL accepts, so a state of 0 is raised to it.
    kNow.fMaxAnisotropy = puiSS[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC
                              ? static_cast<float>(std::max<DWORD>(1, puiSS[D3DSAMP_MAXANISOTROPY]))
                              : 1.0f;
    GLFormat kFormat;
    // The decode choice is made just for formats that have an sRGB internal format; the last call
    // below depends on it. GL_SKIP_DECODE_EXT makes sampling return the stored values unconverted.
    if (GLFormatOf(pkData->eFormat, kFormat) && kFormat.iSRGBInternal)
        kNow.iSRGBDecode = puiSS[D3DSAMP_SRGBTEXTURE] ? GL_DECODE_EXT : GL_SKIP_DECODE_EXT;
    m_kApplied.akSamplers[uiUnit] = kNow;
    GLenum eTarget = kNow.eTarget;
    // glTexParameter acts on the texture bound to the active unit, so the unit has to be chosen
    // before the calls below.
    GL_CALL(m_kGL, glActiveTexture)(GL_TEXTURE0 + uiStage);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_WRAP_S, kNow.aiWrap[0]);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_WRAP_T, kNow.aiWrap[1]);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_WRAP_R, kNow.aiWrap[2]);
    GL_CALL(m_kGL, glTexParameterfv)(eTarget, GL_TEXTURE_BORDER_COLOR, kNow.afBorder);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_MIN_FILTER, kNow.iMinFilter);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_MAG_FILTER, kNow.iMagFilter);
    GL_CALL(m_kGL, glTexParameterf)(eTarget, GL_TEXTURE_LOD_BIAS, kNow.fLodBias);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_BASE_LEVEL, kNow.iBaseLevel);
    GL_CALL(m_kGL, glTexParameterf)(eTarget, GL_TEXTURE_MAX_ANISOTROPY, kNow.fMaxAnisotropy);
    if (kNow.iSRGBDecode)
        GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_SRGB_DECODE_EXT, kNow.iSRGBDecode);
}

// Sends the dirty groups named in uiGroups to GL; dirty groups not named keep their bits for a
// later call. The order matters: stages come before samplers, and the viewport before the
// transforms.
void Direct3DDevice9GL::Flush(uint32_t uiGroups)
{
    // When Collect reports true, the record of the bound program is dropped, so the next program
    // selection binds again instead of returning early.
    if (m_pkObjects->HasPending() && m_pkObjects->Collect())
        m_uiCurrentProgram = 0;
    uint32_t uiDirty = m_uiDirty & uiGroups;
    if (uiDirty & kDirtyTargets)
        FlushTargets();
    if (uiDirty & kDirtyViewport)
    {
        FlushViewport();
        // The screen-space mapping of pre-transformed vertices, the half-pixel offset and scaled point sizes
        // follow the viewport.
        MarkDirty(kDirtyTransform | kDirtyRaster);
    }
    if (uiDirty & kDirtyScissor)
        FlushScissor();
    if (uiDirty & kDirtyRaster)
        FlushRaster();
    if (uiDirty & (kDirtyDepth | kDirtyStencil))
        FlushDepthStencil();
    if (uiDirty & (kDirtyBlend | kDirtyAlphaTest))
        FlushBlend();
    if (uiDirty & kDirtyFog)
        FlushFog();
    if (uiDirty & kDirtyLighting)
        FlushLighting();
    if (uiDirty & kDirtyStages)
        FlushStages();
    // A stage change can bring in another texture, whose own parameters may hold different states,
    // so samplers are written again even if no sampler state changed.
    if (uiDirty & (kDirtySamplers | kDirtyStages))
        FlushSamplers();
    // Reads m_uiDirty again instead of uiDirty, because the viewport step marks the transforms
    // after uiDirty was taken. With uiDirty, a viewport change alone would leave the transforms as
    // they were.
    if (m_uiDirty & uiGroups & kDirtyTransform)
        FlushTransforms(m_bLastPretransformed);
    ClearDirty(uiGroups);
}
} // namespace detail
