// Direct3DDevice9GL: the flush of dirty state groups, textures, targets and draws.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "D3D9Buffer.h"
#include "D3D9TextureData.h"
#include "Direct3DDevice9GLImpl.h"

namespace detail
{
namespace
{
GLenum GLCompare(DWORD uiCmp)
{
    static const GLenum s_aeCmp[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return uiCmp < 9 ? s_aeCmp[uiCmp] : GL_ALWAYS;
}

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

GLenum GLStencilOp(DWORD uiOp)
{
    static const GLenum s_aeOps[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                     GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return uiOp < 9 ? s_aeOps[uiOp] : GL_KEEP;
}

void ColorOf(D3DCOLOR uiColor, GLfloat* pfOut)
{
    pfOut[0] = ((uiColor >> 16) & 0xff) / 255.0f;
    pfOut[1] = ((uiColor >> 8) & 0xff) / 255.0f;
    pfOut[2] = (uiColor & 0xff) / 255.0f;
    pfOut[3] = (uiColor >> 24) / 255.0f;
}

float AsFloat(DWORD uiValue)
{
    return std::bit_cast<float>(uiValue);
}

void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& kOut)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            kOut.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

// One combine source and operand for a texture argument.
void CombineArg(DWORD uiArg, UINT uiStage, bool bAlpha, GLenum& eSource, GLenum& eOperand)
{
    switch (uiArg & D3DTA_SELECTMASK)
    {
    case D3DTA_DIFFUSE:
    case D3DTA_SPECULAR: // the specular colour is added after the stages by the colour sum
        eSource = GL_PRIMARY_COLOR;
        break;
    case D3DTA_TEXTURE:
        eSource = GL_TEXTURE;
        break;
    case D3DTA_TFACTOR:
    case D3DTA_CONSTANT:
        eSource = GL_CONSTANT;
        break;
    default:
        eSource = uiStage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
        break;
    }
    bool bComplement = (uiArg & D3DTA_COMPLEMENT) != 0;
    if (bAlpha || (uiArg & D3DTA_ALPHAREPLICATE))
        eOperand = bComplement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        eOperand = bComplement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}
} // namespace

void Direct3DDevice9GL::MarkTargetsRendered()
{
    for (IDirect3DSurface9* pkTarget : m_kShadow.apkRenderTargets)
        if (pkTarget)
            D3D9Surface::From(pkTarget)->SetGLContentNewer(true);
}

void Direct3DDevice9GL::FlushTargets()
{
    m_pkObjects->BindDrawTargets(D3D9Surface::From(m_kShadow.apkRenderTargets[0]),
                                 D3D9Surface::From(m_kShadow.pkDepthStencil));
}

void Direct3DDevice9GL::FlushViewport()
{
    const D3DVIEWPORT9& kVp = m_kShadow.kViewport;
    GL_CALL(m_kGL, glViewport)(kVp.X, kVp.Y, kVp.Width, kVp.Height);
    GL_CALL(m_kGL, glDepthRange)(kVp.MinZ, kVp.MaxZ);
}

void Direct3DDevice9GL::FlushRaster()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    DWORD uiFill = puiRS[D3DRS_FILLMODE];
    GL_CALL(m_kGL, glPolygonMode)
    (GL_FRONT_AND_BACK, uiFill == D3DFILL_POINT ? GL_POINT : uiFill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    GL_CALL(m_kGL, glShadeModel)(puiRS[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    // Direct3D culls by screen-space winding: CCW culls counter-clockwise triangles.
    DWORD uiCull = puiRS[D3DRS_CULLMODE];
    if (uiCull == D3DCULL_NONE)
        GL_CALL(m_kGL, glDisable)(GL_CULL_FACE);
    else
    {
        GL_CALL(m_kGL, glEnable)(GL_CULL_FACE);
        GL_CALL(m_kGL, glFrontFace)(uiCull == D3DCULL_CCW ? GL_CW : GL_CCW);
        GL_CALL(m_kGL, glCullFace)(GL_BACK);
    }
    float fBias = AsFloat(puiRS[D3DRS_DEPTHBIAS]), fSlope = AsFloat(puiRS[D3DRS_SLOPESCALEDEPTHBIAS]);
    if (fBias != 0.0f || fSlope != 0.0f)
    {
        GL_CALL(m_kGL, glEnable)(GL_POLYGON_OFFSET_FILL);
        GL_CALL(m_kGL, glPolygonOffset)(fSlope, fBias * 16777215.0f);
    }
    else
        GL_CALL(m_kGL, glDisable)(GL_POLYGON_OFFSET_FILL);
    GL_CALL(m_kGL, glPointSize)
    (std::clamp(AsFloat(puiRS[D3DRS_POINTSIZE]), AsFloat(puiRS[D3DRS_POINTSIZE_MIN]),
                AsFloat(puiRS[D3DRS_POINTSIZE_MAX])));
}

void Direct3DDevice9GL::FlushDepthStencil()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    bool bDepth = puiRS[D3DRS_ZENABLE] != D3DZB_FALSE && m_kShadow.pkDepthStencil;
    if (bDepth)
        GL_CALL(m_kGL, glEnable)(GL_DEPTH_TEST);
    else
        GL_CALL(m_kGL, glDisable)(GL_DEPTH_TEST);
    GL_CALL(m_kGL, glDepthFunc)(GLCompare(puiRS[D3DRS_ZFUNC]));
    GL_CALL(m_kGL, glDepthMask)(bDepth && puiRS[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

    if (puiRS[D3DRS_STENCILENABLE] && m_kShadow.pkDepthStencil)
        GL_CALL(m_kGL, glEnable)(GL_STENCIL_TEST);
    else
        GL_CALL(m_kGL, glDisable)(GL_STENCIL_TEST);
    // Direct3D's front faces are the clockwise ones; GL's front face is set to match in FlushRaster, so the
    // counter-clockwise states go to whichever GL face is clockwise-opposite.
    GLenum eCW = GL_FRONT, eCCW = GL_BACK;
    if (puiRS[D3DRS_CULLMODE] == D3DCULL_CW)
        std::swap(eCW, eCCW);
    bool bTwoSided = puiRS[D3DRS_TWOSIDEDSTENCILMODE] != FALSE;
    GLint iRef = static_cast<GLint>(puiRS[D3DRS_STENCILREF]);
    GL_CALL(m_kGL, glStencilFuncSeparate)
    (bTwoSided ? eCW : GL_FRONT_AND_BACK, GLCompare(puiRS[D3DRS_STENCILFUNC]), iRef, puiRS[D3DRS_STENCILMASK]);
    GL_CALL(m_kGL, glStencilOpSeparate)
    (bTwoSided ? eCW : GL_FRONT_AND_BACK, GLStencilOp(puiRS[D3DRS_STENCILFAIL]), GLStencilOp(puiRS[D3DRS_STENCILZFAIL]),
     GLStencilOp(puiRS[D3DRS_STENCILPASS]));
    if (bTwoSided)
    {
        GL_CALL(m_kGL, glStencilFuncSeparate)
        (eCCW, GLCompare(puiRS[D3DRS_CCW_STENCILFUNC]), iRef, puiRS[D3DRS_STENCILMASK]);
        GL_CALL(m_kGL, glStencilOpSeparate)
        (eCCW, GLStencilOp(puiRS[D3DRS_CCW_STENCILFAIL]), GLStencilOp(puiRS[D3DRS_CCW_STENCILZFAIL]),
         GLStencilOp(puiRS[D3DRS_CCW_STENCILPASS]));
    }
    GL_CALL(m_kGL, glStencilMaskSeparate)(GL_FRONT_AND_BACK, puiRS[D3DRS_STENCILWRITEMASK]);
}

void Direct3DDevice9GL::FlushBlend()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    if (puiRS[D3DRS_ALPHABLENDENABLE])
        GL_CALL(m_kGL, glEnable)(GL_BLEND);
    else
        GL_CALL(m_kGL, glDisable)(GL_BLEND);
    DWORD uiSrc = puiRS[D3DRS_SRCBLEND], uiDest = puiRS[D3DRS_DESTBLEND];
    if (uiSrc == D3DBLEND_BOTHSRCALPHA)
        uiSrc = D3DBLEND_SRCALPHA, uiDest = D3DBLEND_INVSRCALPHA;
    else if (uiSrc == D3DBLEND_BOTHINVSRCALPHA)
        uiSrc = D3DBLEND_INVSRCALPHA, uiDest = D3DBLEND_SRCALPHA;
    bool bSeparate = puiRS[D3DRS_SEPARATEALPHABLENDENABLE] != FALSE;
    DWORD uiSrcA = bSeparate ? puiRS[D3DRS_SRCBLENDALPHA] : uiSrc;
    DWORD uiDestA = bSeparate ? puiRS[D3DRS_DESTBLENDALPHA] : uiDest;
    GL_CALL(m_kGL, glBlendFuncSeparate)(GLBlend(uiSrc), GLBlend(uiDest), GLBlend(uiSrcA), GLBlend(uiDestA));
    GL_CALL(m_kGL, glBlendEquationSeparate)
    (GLBlendOp(puiRS[D3DRS_BLENDOP]), GLBlendOp(bSeparate ? puiRS[D3DRS_BLENDOPALPHA] : puiRS[D3DRS_BLENDOP]));
    GLfloat afFactor[4];
    ColorOf(puiRS[D3DRS_BLENDFACTOR], afFactor);
    GL_CALL(m_kGL, glBlendColor)(afFactor[0], afFactor[1], afFactor[2], afFactor[3]);
    DWORD uiMask = puiRS[D3DRS_COLORWRITEENABLE];
    GL_CALL(m_kGL, glColorMask)((uiMask & 1) != 0, (uiMask & 2) != 0, (uiMask & 4) != 0, (uiMask & 8) != 0);
    if (puiRS[D3DRS_ALPHATESTENABLE])
        GL_CALL(m_kGL, glEnable)(GL_ALPHA_TEST);
    else
        GL_CALL(m_kGL, glDisable)(GL_ALPHA_TEST);
    GL_CALL(m_kGL, glAlphaFunc)(GLCompare(puiRS[D3DRS_ALPHAFUNC]), (puiRS[D3DRS_ALPHAREF] & 0xff) / 255.0f);
}

void Direct3DDevice9GL::FlushFog()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    DWORD uiMode = puiRS[D3DRS_FOGTABLEMODE] != D3DFOG_NONE ? puiRS[D3DRS_FOGTABLEMODE] : puiRS[D3DRS_FOGVERTEXMODE];
    if (!puiRS[D3DRS_FOGENABLE] || uiMode == D3DFOG_NONE)
    {
        GL_CALL(m_kGL, glDisable)(GL_FOG);
        return;
    }
    GL_CALL(m_kGL, glEnable)(GL_FOG);
    GL_CALL(m_kGL, glFogi)(GL_FOG_MODE, uiMode == D3DFOG_EXP ? GL_EXP : uiMode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
    GL_CALL(m_kGL, glFogf)(GL_FOG_START, AsFloat(puiRS[D3DRS_FOGSTART]));
    GL_CALL(m_kGL, glFogf)(GL_FOG_END, AsFloat(puiRS[D3DRS_FOGEND]));
    GL_CALL(m_kGL, glFogf)(GL_FOG_DENSITY, AsFloat(puiRS[D3DRS_FOGDENSITY]));
    GLfloat afColor[4];
    ColorOf(puiRS[D3DRS_FOGCOLOR], afColor);
    GL_CALL(m_kGL, glFogfv)(GL_FOG_COLOR, afColor);
    GL_CALL(m_kGL, glFogi)(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
}

void Direct3DDevice9GL::FlushLighting()
{
    const DWORD* puiRS = m_kShadow.auiRender;
    if (!puiRS[D3DRS_LIGHTING] || m_bLastPretransformed)
    {
        GL_CALL(m_kGL, glDisable)(GL_LIGHTING);
        return;
    }
    GL_CALL(m_kGL, glEnable)(GL_LIGHTING);
    GLfloat afAmbient[4];
    ColorOf(puiRS[D3DRS_AMBIENT], afAmbient);
    GL_CALL(m_kGL, glLightModelfv)(GL_LIGHT_MODEL_AMBIENT, afAmbient);
    GL_CALL(m_kGL, glLightModeli)(GL_LIGHT_MODEL_LOCAL_VIEWER, puiRS[D3DRS_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
    GL_CALL(m_kGL, glLightModeli)
    (GL_LIGHT_MODEL_COLOR_CONTROL, puiRS[D3DRS_SPECULARENABLE] ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    if (puiRS[D3DRS_NORMALIZENORMALS])
        GL_CALL(m_kGL, glEnable)(GL_NORMALIZE);
    else
        GL_CALL(m_kGL, glDisable)(GL_NORMALIZE);

    const D3DMATERIAL9& kM = m_kShadow.kMaterial;
    GL_CALL(m_kGL, glMaterialfv)(GL_FRONT_AND_BACK, GL_DIFFUSE, &kM.Diffuse.r);
    GL_CALL(m_kGL, glMaterialfv)(GL_FRONT_AND_BACK, GL_AMBIENT, &kM.Ambient.r);
    GLfloat afSpecular[4] = {0, 0, 0, 0};
    if (puiRS[D3DRS_SPECULARENABLE])
        std::memcpy(afSpecular, &kM.Specular.r, sizeof(afSpecular));
    GL_CALL(m_kGL, glMaterialfv)(GL_FRONT_AND_BACK, GL_SPECULAR, afSpecular);
    GL_CALL(m_kGL, glMaterialfv)(GL_FRONT_AND_BACK, GL_EMISSION, &kM.Emissive.r);
    GL_CALL(m_kGL, glMaterialf)(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(kM.Power, 0.0f, 128.0f));

    // Colour material: GL follows one material colour from the vertex colour; the diffuse source wins.
    GL_CALL(m_kGL, glDisable)(GL_COLOR_MATERIAL);
    bool bVertexColor = puiRS[D3DRS_COLORVERTEX] != FALSE;
    if (bVertexColor)
    {
        bool bDiffuse = puiRS[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
        bool bAmbient = puiRS[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
        bool bEmissive = puiRS[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
        GLenum eMode = bDiffuse && bAmbient ? GL_AMBIENT_AND_DIFFUSE
                       : bDiffuse           ? GL_DIFFUSE
                       : bAmbient           ? GL_AMBIENT
                       : bEmissive          ? GL_EMISSION
                                            : 0;
        if (eMode)
        {
            GL_CALL(m_kGL, glColorMaterial)(GL_FRONT_AND_BACK, eMode);
            GL_CALL(m_kGL, glEnable)(GL_COLOR_MATERIAL);
        }
    }

    // Lights are given in world space: set them with the view matrix as the model-view.
    GL_CALL(m_kGL, glMatrixMode)(GL_MODELVIEW);
    GL_CALL(m_kGL, glLoadMatrixf)(&m_kShadow.kView.m[0][0]);
    UINT uiUnit = 0;
    for (size_t st = 0; st < m_kShadow.kLights.size() && uiUnit < 8; ++st)
    {
        if (m_kShadow.kLightEnabled[st] != 1)
            continue;
        const D3DLIGHT9& kL = m_kShadow.kLights[st];
        GLenum eLight = GL_LIGHT0 + uiUnit++;
        GL_CALL(m_kGL, glEnable)(eLight);
        GL_CALL(m_kGL, glLightfv)(eLight, GL_DIFFUSE, &kL.Diffuse.r);
        GL_CALL(m_kGL, glLightfv)(eLight, GL_SPECULAR, &kL.Specular.r);
        GL_CALL(m_kGL, glLightfv)(eLight, GL_AMBIENT, &kL.Ambient.r);
        if (kL.Type == D3DLIGHT_DIRECTIONAL)
        {
            GLfloat afDir[4] = {-kL.Direction.x, -kL.Direction.y, -kL.Direction.z, 0.0f};
            GL_CALL(m_kGL, glLightfv)(eLight, GL_POSITION, afDir);
            GL_CALL(m_kGL, glLightf)(eLight, GL_SPOT_CUTOFF, 180.0f);
            GL_CALL(m_kGL, glLightf)(eLight, GL_CONSTANT_ATTENUATION, 1.0f);
            GL_CALL(m_kGL, glLightf)(eLight, GL_LINEAR_ATTENUATION, 0.0f);
            GL_CALL(m_kGL, glLightf)(eLight, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        GLfloat afPos[4] = {kL.Position.x, kL.Position.y, kL.Position.z, 1.0f};
        GL_CALL(m_kGL, glLightfv)(eLight, GL_POSITION, afPos);
        GL_CALL(m_kGL, glLightf)(eLight, GL_CONSTANT_ATTENUATION, kL.Attenuation0);
        GL_CALL(m_kGL, glLightf)(eLight, GL_LINEAR_ATTENUATION, kL.Attenuation1);
        GL_CALL(m_kGL, glLightf)(eLight, GL_QUADRATIC_ATTENUATION, kL.Attenuation2);
        if (kL.Type == D3DLIGHT_SPOT)
        {
            GL_CALL(m_kGL, glLightfv)(eLight, GL_SPOT_DIRECTION, &kL.Direction.x);
            GL_CALL(m_kGL, glLightf)(eLight, GL_SPOT_CUTOFF, std::min(90.0f, kL.Phi * 0.5f * 57.29578f));
            GL_CALL(m_kGL, glLightf)(eLight, GL_SPOT_EXPONENT, std::clamp(kL.Falloff, 0.0f, 128.0f));
        }
        else
            GL_CALL(m_kGL, glLightf)(eLight, GL_SPOT_CUTOFF, 180.0f);
    }
    for (; uiUnit < 8; ++uiUnit)
        GL_CALL(m_kGL, glDisable)(GL_LIGHT0 + uiUnit);
    MarkDirty(kDirtyTransform); // the model-view was replaced
}

// Direct3D fills a pixel whose centre lies on a top edge and leaves one on a bottom edge; GL decides such ties
// the other way round in this top-down layout. A vertical half pixel a little short of 0.5 settles the ties as
// Direct3D does.
constexpr float kHalfPixelY = 0.5f - 1.0f / 256.0f;

void Direct3DDevice9GL::FlushTransforms(bool bPretransformed)
{
    const D3DVIEWPORT9& kVp = m_kShadow.kViewport;
    D3DMATRIX kProjection;
    GL_CALL(m_kGL, glMatrixMode)(GL_MODELVIEW);
    if (bPretransformed)
    {
        // Screen-space vertices: pixel centres sit on integer coordinates, GL's on half-integers.
        GL_CALL(m_kGL, glLoadIdentity)();
        D3DMATRIX kOrtho{};
        kOrtho._11 = 2.0f / kVp.Width;
        kOrtho._22 = -2.0f / kVp.Height;
        kOrtho._33 = 1.0f;
        kOrtho._41 = 2.0f * (0.5f - static_cast<float>(kVp.X)) / kVp.Width - 1.0f;
        kOrtho._42 = 1.0f - 2.0f * (kHalfPixelY - static_cast<float>(kVp.Y)) / kVp.Height;
        kOrtho._44 = 1.0f;
        kProjection = kOrtho;
    }
    else
    {
        // Blended vertices arrive in world space.
        D3DMATRIX kWorldView = m_kShadow.kView;
        if (!m_bLastBlended)
            Multiply(m_kShadow.akWorld[0], m_kShadow.kView, kWorldView);
        GL_CALL(m_kGL, glLoadMatrixf)(&kWorldView.m[0][0]);
        // Half a pixel right and down after projection, as Direct3D samples pixel centres.
        D3DMATRIX kOffset{};
        kOffset._11 = kOffset._22 = kOffset._33 = kOffset._44 = 1.0f;
        kOffset._41 = 1.0f / kVp.Width;
        kOffset._42 = -2.0f * kHalfPixelY / kVp.Height;
        Multiply(m_kShadow.kProjection, kOffset, kProjection);
    }
    GL_CALL(m_kGL, glMatrixMode)(GL_PROJECTION);
    GL_CALL(m_kGL, glLoadMatrixf)(&kProjection.m[0][0]);
}

void Direct3DDevice9GL::FlushStages()
{
    static const GLenum s_aeGen[] = {GL_S, GL_T, GL_R, GL_Q};
    static const GLenum s_aeGenEnable[] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q};
    GLfloat afFactor[4];
    ColorOf(m_kShadow.auiRender[D3DRS_TEXTUREFACTOR], afFactor);
    UINT uiActive = 0;
    while (uiActive < kD3D9MaxStages && m_kShadow.aauiStage[uiActive][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++uiActive;
    for (UINT uiStage = 0; uiStage < kD3D9MaxStages; ++uiStage)
    {
        GL_CALL(m_kGL, glActiveTexture)(GL_TEXTURE0 + uiStage);
        if (uiStage >= uiActive)
        {
            GL_CALL(m_kGL, glDisable)(GL_TEXTURE_2D);
            GL_CALL(m_kGL, glDisable)(GL_TEXTURE_CUBE_MAP);
            if (uiStage >= m_uiEnabledUnits)
                break;
            continue;
        }
        const DWORD* puiTS = m_kShadow.aauiStage[uiStage];
        D3D9TextureData* pkData = D3D9TextureData::From(m_kShadow.apkTextures[uiStage]);
        bool bCube = pkData && pkData->uiFaces == 6;
        GL_CALL(m_kGL, glDisable)(bCube ? GL_TEXTURE_2D : GL_TEXTURE_CUBE_MAP);
        GL_CALL(m_kGL, glEnable)(bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
        // A stage that combines without a texture samples white.
        GL_CALL(m_kGL, glBindTexture)
        (bCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, pkData ? TextureName(pkData) : m_pkObjects->WhiteTexture());
        GL_CALL(m_kGL, glTexEnvi)(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        GL_CALL(m_kGL, glTexEnvfv)(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, afFactor);
        for (int iAlpha = 0; iAlpha < 2; ++iAlpha)
        {
            DWORD uiOp = puiTS[iAlpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP];
            DWORD uiArg1 = puiTS[iAlpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1];
            DWORD uiArg2 = puiTS[iAlpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2];
            DWORD uiArg0 = puiTS[iAlpha ? D3DTSS_ALPHAARG0 : D3DTSS_COLORARG0];
            if (uiOp == D3DTOP_DISABLE) // alpha disabled while colour runs: alpha passes through
                uiOp = D3DTOP_SELECTARG1, uiArg1 = D3DTA_CURRENT;
            GLenum eCombine = GL_MODULATE;
            float fScale = 1.0f;
            DWORD auiArgs[3] = {uiArg1, uiArg2, 0};
            int iArgs = 2;
            switch (uiOp)
            {
            case D3DTOP_SELECTARG1:
                eCombine = GL_REPLACE, iArgs = 1;
                break;
            case D3DTOP_SELECTARG2:
                eCombine = GL_REPLACE, auiArgs[0] = uiArg2, iArgs = 1;
                break;
            case D3DTOP_MODULATE2X:
                fScale = 2.0f;
                break;
            case D3DTOP_MODULATE4X:
                fScale = 4.0f;
                break;
            case D3DTOP_ADD:
                eCombine = GL_ADD;
                break;
            case D3DTOP_ADDSIGNED:
                eCombine = GL_ADD_SIGNED;
                break;
            case D3DTOP_ADDSIGNED2X:
                eCombine = GL_ADD_SIGNED, fScale = 2.0f;
                break;
            case D3DTOP_SUBTRACT:
                eCombine = GL_SUBTRACT;
                break;
            case D3DTOP_BLENDDIFFUSEALPHA:
                eCombine = GL_INTERPOLATE, auiArgs[2] = D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, iArgs = 3;
                break;
            case D3DTOP_BLENDTEXTUREALPHA:
                eCombine = GL_INTERPOLATE, auiArgs[2] = D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE, iArgs = 3;
                break;
            case D3DTOP_BLENDFACTORALPHA:
                eCombine = GL_INTERPOLATE, auiArgs[2] = D3DTA_TFACTOR | D3DTA_ALPHAREPLICATE, iArgs = 3;
                break;
            case D3DTOP_BLENDCURRENTALPHA:
                eCombine = GL_INTERPOLATE, auiArgs[2] = D3DTA_CURRENT | D3DTA_ALPHAREPLICATE, iArgs = 3;
                break;
            case D3DTOP_DOTPRODUCT3:
                eCombine = iAlpha ? GL_MODULATE : GL_DOT3_RGBA;
                break;
            case D3DTOP_LERP:
                eCombine = GL_INTERPOLATE, auiArgs[0] = uiArg1, auiArgs[1] = uiArg2, auiArgs[2] = uiArg0, iArgs = 3;
                break;
            case D3DTOP_MODULATE:
                break;
            default: // not executed (see the coverage table): pass the input through
                eCombine = GL_REPLACE, auiArgs[0] = D3DTA_CURRENT, iArgs = 1;
                break;
            }
            GL_CALL(m_kGL, glTexEnvi)(GL_TEXTURE_ENV, iAlpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, eCombine);
            GL_CALL(m_kGL, glTexEnvf)(GL_TEXTURE_ENV, iAlpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, fScale);
            for (int iArg = 0; iArg < iArgs; ++iArg)
            {
                GLenum eSource, eOperand;
                CombineArg(auiArgs[iArg], uiStage, iAlpha != 0, eSource, eOperand);
                GL_CALL(m_kGL, glTexEnvi)(GL_TEXTURE_ENV, (iAlpha ? GL_SRC0_ALPHA : GL_SRC0_RGB) + iArg, eSource);
                GL_CALL(m_kGL, glTexEnvi)
                (GL_TEXTURE_ENV, (iAlpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + iArg, eOperand);
            }
        }

        // Coordinate generation and the texture transform.
        DWORD uiIndex = puiTS[D3DTSS_TEXCOORDINDEX];
        DWORD uiGen = uiIndex & 0xFFFF0000;
        GLenum eGenMode = uiGen == D3DTSS_TCI_CAMERASPACENORMAL             ? GL_NORMAL_MAP
                          : uiGen == D3DTSS_TCI_CAMERASPACEPOSITION         ? GL_EYE_LINEAR
                          : uiGen == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR ? GL_REFLECTION_MAP
                          : uiGen == D3DTSS_TCI_SPHEREMAP                   ? GL_SPHERE_MAP
                                                                            : 0;
        if (eGenMode)
        {
            GL_CALL(m_kGL, glMatrixMode)(GL_MODELVIEW);
            GL_CALL(m_kGL, glLoadIdentity)();
            for (int i = 0; i < 3; ++i)
            {
                GLfloat afPlane[4] = {i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f, 0.0f};
                GL_CALL(m_kGL, glTexGeni)
                (s_aeGen[i], GL_TEXTURE_GEN_MODE, eGenMode == GL_SPHERE_MAP && i == 2 ? GL_EYE_LINEAR : eGenMode);
                GL_CALL(m_kGL, glTexGenfv)(s_aeGen[i], GL_EYE_PLANE, afPlane);
                GL_CALL(m_kGL, glEnable)(s_aeGenEnable[i]);
            }
            MarkDirty(kDirtyTransform);
        }
        else
        {
            for (GLenum eEnable : s_aeGenEnable)
                GL_CALL(m_kGL, glDisable)(eEnable);
        }
        GL_CALL(m_kGL, glMatrixMode)(GL_TEXTURE);
        DWORD uiFlags = puiTS[D3DTSS_TEXTURETRANSFORMFLAGS];
        DWORD uiCount = uiFlags & 0xFF;
        if (uiCount == D3DTTFF_DISABLE)
            GL_CALL(m_kGL, glLoadIdentity)();
        else
        {
            D3DMATRIX kM = m_kShadow.akTexture[uiStage];
            if (!eGenMode)
            {
                // Direct3D pads two-component coordinates as (u, v, 1, 0): the translation sits in the third
                // row; GL pads them as (s, t, 0, 1).
                std::swap(kM.m[2], kM.m[3]);
            }
            if (uiFlags & D3DTTFF_PROJECTED)
            {
                // Direct3D divides by the last counted component; GL divides by q.
                UINT uiLast = std::clamp<UINT>(uiCount, 2, 4) - 1;
                for (int i = 0; i < 4; ++i)
                    std::swap(kM.m[i][uiLast], kM.m[i][3]);
            }
            else
            {
                for (int i = 0; i < 4; ++i)
                    kM.m[i][3] = i == 3 ? 1.0f : 0.0f;
            }
            GL_CALL(m_kGL, glLoadMatrixf)(&kM.m[0][0]);
        }
    }
    m_uiEnabledUnits = uiActive;
}

void Direct3DDevice9GL::FlushSamplers()
{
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
    UINT uiStage = uiUnit;
    GLenum eTarget = pkData->uiFaces == 6 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    const DWORD* puiSS = m_kShadow.aauiSampler[uiStage];
    GL_CALL(m_kGL, glActiveTexture)(GL_TEXTURE0 + uiStage);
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
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_WRAP_S, Address(puiSS[D3DSAMP_ADDRESSU]));
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_WRAP_T, Address(puiSS[D3DSAMP_ADDRESSV]));
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_WRAP_R, Address(puiSS[D3DSAMP_ADDRESSW]));
    GLfloat afBorder[4];
    ColorOf(puiSS[D3DSAMP_BORDERCOLOR], afBorder);
    GL_CALL(m_kGL, glTexParameterfv)(eTarget, GL_TEXTURE_BORDER_COLOR, afBorder);
    bool bLinear = puiSS[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    DWORD uiMip = pkData->uiLevels > 1 ? puiSS[D3DSAMP_MIPFILTER] : static_cast<DWORD>(D3DTEXF_NONE);
    GLint iMin = uiMip == D3DTEXF_NONE    ? (bLinear ? GL_LINEAR : GL_NEAREST)
                 : uiMip == D3DTEXF_POINT ? (bLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                          : (bLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_MIN_FILTER, iMin);
    GL_CALL(m_kGL, glTexParameteri)
    (eTarget, GL_TEXTURE_MAG_FILTER, puiSS[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    GL_CALL(m_kGL, glTexParameterf)(eTarget, GL_TEXTURE_LOD_BIAS, AsFloat(puiSS[D3DSAMP_MIPMAPLODBIAS]));
    GL_CALL(m_kGL, glTexParameteri)(eTarget, GL_TEXTURE_BASE_LEVEL, static_cast<GLint>(puiSS[D3DSAMP_MAXMIPLEVEL]));
    GL_CALL(m_kGL, glTexParameterf)
    (eTarget, GL_TEXTURE_MAX_ANISOTROPY,
     puiSS[D3DSAMP_MINFILTER] == D3DTEXF_ANISOTROPIC
         ? static_cast<float>(std::max<DWORD>(1, puiSS[D3DSAMP_MAXANISOTROPY]))
         : 1.0f);
}

void Direct3DDevice9GL::Flush(uint32_t uiGroups)
{
    if (m_pkObjects->HasPending() && m_pkObjects->Collect())
        m_uiCurrentProgram = 0;
    uint32_t uiDirty = m_uiDirty & uiGroups;
    if (uiDirty & kDirtyTargets)
        FlushTargets();
    if (uiDirty & kDirtyViewport)
        FlushViewport();
    if (uiDirty & kDirtyScissor)
    {
        const DWORD uiEnable = m_kShadow.auiRender[D3DRS_SCISSORTESTENABLE];
        const RECT& kR = m_kShadow.kScissor;
        if (uiEnable)
        {
            GL_CALL(m_kGL, glEnable)(GL_SCISSOR_TEST);
            GL_CALL(m_kGL, glScissor)
            (kR.left, kR.top, std::max<LONG>(0, kR.right - kR.left), std::max<LONG>(0, kR.bottom - kR.top));
        }
        else
            GL_CALL(m_kGL, glDisable)(GL_SCISSOR_TEST);
    }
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
    if (uiDirty & (kDirtySamplers | kDirtyStages))
        FlushSamplers();
    if (m_uiDirty & uiGroups & kDirtyTransform)
        FlushTransforms(m_bLastPretransformed);
    ClearDirty(uiGroups);
}
} // namespace detail
