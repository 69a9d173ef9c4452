// GLStateGroups.h: the GL state the device applies at a draw or clear, one small plain struct per group. The
// device builds each dirty group from its Direct3D-side shadow and makes GL calls only when the struct differs
// from the one it applied last (compared with ==); state that GL changed behind the device is forgotten first.
#pragma once

#include "GLEntryPoints.h"
#include "d3d9types.h"

namespace detail
{
// A Direct3D colour (A8R8G8B8) as four GL floats, red first.
inline void GLColorOf(D3DCOLOR uiColor, GLfloat* pfOut)
{
    pfOut[0] = ((uiColor >> 16) & 0xff) / 255.0f;
    pfOut[1] = ((uiColor >> 8) & 0xff) / 255.0f;
    pfOut[2] = (uiColor & 0xff) / 255.0f;
    pfOut[3] = (uiColor >> 24) / 255.0f;
}

struct GLViewportState
{
    GLint iX = 0, iY = 0;
    GLsizei iWidth = 0, iHeight = 0;
    float fMinZ = 0.0f, fMaxZ = 1.0f;
    bool operator==(const GLViewportState&) const = default;
};

struct GLScissorState
{
    bool bEnable = false;
    GLint iX = 0, iY = 0;
    GLsizei iWidth = 0, iHeight = 0;
    bool operator==(const GLScissorState&) const = default;
};

struct GLRasterState
{
    GLenum ePolygonMode = GL_FILL;
    GLenum eShadeModel = GL_SMOOTH;
    bool bCull = false;
    GLenum eFrontFace = GL_CCW;
    bool bOffset = false;
    float fOffsetFactor = 0.0f, fOffsetUnits = 0.0f;
    bool bDepthClamp = false; // pre-transformed vertices: z clamped to the depth range, never clipped
    float fPointSize = 1.0f;
    float fPointMin = 1.0f, fPointMax = 64.0f;
    bool bPointSprite = false;                        // texture coordinates run 0..1 across each point
    float afPointAttenuation[3] = {1.0f, 0.0f, 0.0f}; // size / sqrt(a + b d + c d^2) at eye distance d
    // The same for the fixed-function vertex program: size, minimum, maximum, viewport height (0: not scaled);
    // A, B, C.
    float afPoint[4] = {1.0f, 1.0f, 64.0f, 0.0f};
    float afPointScale[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const GLRasterState&) const = default;
};

struct GLStencilFace
{
    GLenum eFunc = GL_ALWAYS;
    GLenum eFail = GL_KEEP, eDepthFail = GL_KEEP, ePass = GL_KEEP;
    bool operator==(const GLStencilFace&) const = default;
};

struct GLDepthStencilState
{
    bool bDepthTest = false;
    GLenum eDepthFunc = GL_LESS;
    bool bDepthWrite = false;
    bool bStencil = false;
    bool bTwoSided = false;
    GLenum eClockwiseFace = GL_FRONT; // the GL face Direct3D's clockwise states go to
    GLint iRef = 0;
    GLuint uiReadMask = 0, uiWriteMask = 0;
    GLStencilFace kClockwise, kCounterClockwise;
    bool operator==(const GLDepthStencilState&) const = default;
};

struct GLBlendState
{
    bool bBlend = false;
    GLenum aeFunc[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO}; // source, destination, source alpha, destination alpha
    GLenum aeEquation[2] = {GL_FUNC_ADD, GL_FUNC_ADD};
    float afColor[4] = {};
    bool abColorMask[4] = {true, true, true, true};
    bool bAlphaTest = false;
    GLenum eAlphaFunc = GL_ALWAYS;
    float fAlphaRef = 0.0f;
    bool bSRGBWrite = false; // encode colours written to sRGB-encoded targets
    bool operator==(const GLBlendState&) const = default;
};

// Fog: GL's fog applies the factor per pixel; the fixed-function vertex program feeds it (d3d_FogMode, d3d_Fog).
struct GLFogState
{
    bool bEnable = false;
    GLint iMode = GL_LINEAR;
    float fStart = 0.0f, fEnd = 1.0f, fDensity = 1.0f;
    float afColor[4] = {};
    GLint aiProgramMode[4] = {}; // where the factor comes from, the vertex fog formula, range fog
    float afProgramParams[4] = {};
    bool operator==(const GLFogState&) const = default;
};

// Lighting as the fixed-function vertex program computes it: lights in camera space.
struct GLLightingState
{
    static constexpr unsigned kUnits = 8;
    GLint aiMode[4] = {};      // lighting on, lights, specular on, local viewer
    GLint aiSources[4] = {};   // diffuse, ambient, specular, emissive: 0 material, 1 vertex diffuse, 2 vertex specular
    GLint aiNormalize[4] = {}; // normalise normals
    float afAmbient[4] = {};
    float afDiffuse[4] = {}, afMaterialAmbient[4] = {}, afSpecular[4] = {}, afEmission[4] = {};
    float afPower[4] = {};
    float aafDiffuse[kUnits][4] = {}, aafSpecular[kUnits][4] = {}, aafAmbient[kUnits][4] = {};
    float aafPosition[kUnits][4] = {};    // w: 1 point, 2 spot, 3 directional
    float aafDirection[kUnits][4] = {};   // unit length
    float aafAttenuation[kUnits][4] = {}; // a0, a1, a2, range
    float aafSpot[kUnits][4] = {};        // cos(theta / 2), cos(phi / 2), falloff
    bool operator==(const GLLightingState&) const = default;
};

struct GLTransformState
{
    float afModelView[16] = {};
    float afProjection[16] = {};
    bool operator==(const GLTransformState&) const = default;
};

// User clip planes: the enabled ones, and what their planes were given in (the view matrix of fixed-function
// draws, which turns world-space planes into GL's eye space; programs take clip-space planes as uniforms).
struct GLClipState
{
    uint32_t uiEnabled = 0;
    bool bFixedFunction = false;
    float afPlanes[6][4] = {};
    float afView[16] = {};
    bool operator==(const GLClipState&) const = default;
};

// The sampler parameters last given to the texture of one unit. GL keeps them in the texture object, so they are
// applied whenever samplers are flushed; the record answers what the unit samples with.
struct GLSamplerState
{
    GLenum eTarget = 0;
    GLint aiWrap[3] = {};
    float afBorder[4] = {};
    GLint iMinFilter = 0, iMagFilter = 0;
    float fLodBias = 0.0f;
    GLint iBaseLevel = 0;
    float fMaxAnisotropy = 1.0f;
    GLint iSRGBDecode = 0; // GL_DECODE_EXT or GL_SKIP_DECODE_EXT for sRGB-encoded textures, else 0
    bool operator==(const GLSamplerState&) const = default;
};

// One texture unit in the fixed-function path: texture, combiner, coordinate generation and texture matrix.
struct GLStageState
{
    GLenum eTarget = 0; // 0: the unit is off
    GLuint uiTexture = 0;
    float afFactor[4] = {};
    GLint aiCombine[2] = {GL_MODULATE, GL_MODULATE}; // colour, alpha
    float afScale[2] = {1.0f, 1.0f};
    int aiArgs[2] = {};
    GLint aaiSource[2][3] = {};
    GLint aaiOperand[2][3] = {};
    // Coordinate generation (0 none, 1 camera-space position, 2 normal, 3 reflection vector, 4 sphere map), the
    // COUNT of the texture transform (0: none) and whether it is projected.
    GLint aiTexMode[4] = {};
    float afTexMatrix[16] = {}; // Direct3D's matrix, rows first
    // Of a bump-mapping stage: its matrix (00, 01, 10, 11) and luminance scale and offset; zero on other stages.
    float afBumpMatrix[4] = {};
    float afBumpLuminance[4] = {};
    bool operator==(const GLStageState&) const = default;
};
} // namespace detail
