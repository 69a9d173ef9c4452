// Direct3DDevice9GL: the flush of the fixed-function groups: lighting, transforms and texture stages.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "D3D9TextureData.h"
#include "Direct3DDevice9GLImpl.h"

namespace detail
{
namespace
{
// Brings GL's fixed-function lighting, transforms, clip planes and texture stages in line with the
// Direct3D state held in m_kShadow. Each flush builds a snapshot of the values GL needs, compares
// it with m_kApplied through Unchanged and makes its GL calls only when the two differ. The
// builders also read m_bLastPretransformed and m_bLastBlended, so those flags must describe the
// current draw before a flush runs. Matrices and combiners go to GL's own state, while lighting,
// texture coordinate modes and bump values go to uniforms of the fixed program. The clip plane
// flush borrows the model-view matrix and puts it back, which ties it to the transform flush.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, D3DMATRIX& kOut)
{
    // Vectors are rows here, so the product applies a first and b second. kOut is written while a
    // and b are still being read and must be a different object from both.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            kOut.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

// One combine source and operand for a texture argument.
void CombineArg(DWORD uiArg, UINT uiStage, bool bAlpha, GLenum& eSource, GLenum& eOperand)
{
    // The mask strips the complement and alpha-replicate modifiers, which are turned into the
    // operand below.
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
    // D3DTA_CURRENT lands here. At stage 0 there is no earlier result, and the current value is
    // the diffuse colour.
    default:
        eSource = uiStage == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS;
        break;
    }
    bool bComplement = (uiArg & D3DTA_COMPLEMENT) != 0;
    // GL accepts only alpha operands in the alpha combiner. In the colour half the same operand
    // spreads the argument's alpha over red, green and blue.
    if (bAlpha || (uiArg & D3DTA_ALPHAREPLICATE))
        eOperand = bComplement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        eOperand = bComplement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}
} // namespace

// Uploads in three tiers: the modes on each change, the material only when lighting is on, and the
// light arrays only when at least one light is enabled.
void Direct3DDevice9GL::FlushLighting()
{
    GLLightingState kNow;
    BuildLighting(kNow);
    if (Unchanged(m_kApplied.kLighting, kNow))
        return;
    // glProgramUniform names its program, so these uploads work whichever program is in use.
    const GLuint uiProgram = m_kFixed.uiProgram;
    const FixedProgram& k = m_kFixed;
    GL_CALL(m_kGL, glProgramUniform4iv)(uiProgram, k.iLighting, 1, kNow.aiMode);
    GL_CALL(m_kGL, glProgramUniform4iv)(uiProgram, k.iSources, 1, kNow.aiSources);
    GL_CALL(m_kGL, glProgramUniform4iv)(uiProgram, k.iNormalize, 1, kNow.aiNormalize);
    // The vertex program's secondary colour is the specular colour, zero while SPECULARENABLE is off.
    if (kNow.aiMode[2])
        GL_CALL(m_kGL, glEnable)(GL_COLOR_SUM);
    else
        GL_CALL(m_kGL, glDisable)(GL_COLOR_SUM);
    // BuildLighting stops early in this case and leaves the material and lights unfilled. Turning
    // lighting on again changes aiMode[0], so the snapshot differs and everything below is sent
    // then.
    if (!kNow.aiMode[0])
        return;
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iAmbient, 1, kNow.afAmbient);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iMatDiffuse, 1, kNow.afDiffuse);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iMatAmbient, 1, kNow.afMaterialAmbient);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iMatSpecular, 1, kNow.afSpecular);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iMatEmissive, 1, kNow.afEmission);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iPower, 1, kNow.afPower);
    // The count is also the array length of each upload, so entries past the last enabled light
    // keep their old values in the program.
    const GLsizei iLights = kNow.aiMode[1];
    if (!iLights)
        return;
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightDiffuse, iLights, &kNow.aafDiffuse[0][0]);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightSpecular, iLights, &kNow.aafSpecular[0][0]);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightAmbient, iLights, &kNow.aafAmbient[0][0]);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightPosition, iLights, &kNow.aafPosition[0][0]);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightDirection, iLights, &kNow.aafDirection[0][0]);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightAttenuation, iLights, &kNow.aafAttenuation[0][0]);
    GL_CALL(m_kGL, glProgramUniform4fv)(uiProgram, k.iLightSpot, iLights, &kNow.aafSpot[0][0]);
}

// Fills aiMode as lighting on, number of lights, specular on and local viewer, in that order. The
// specular flag is set before the early return because FlushLighting needs it for the colour sum
// even when lighting is off.
void Direct3DDevice9GL::BuildLighting(GLLightingState& kNow) const
{
    const DWORD* puiRS = m_kShadow.auiRender;
    kNow.aiMode[0] = puiRS[D3DRS_LIGHTING] && !m_bLastPretransformed ? 1 : 0;
    kNow.aiMode[2] = puiRS[D3DRS_SPECULARENABLE] ? 1 : 0;
    if (!kNow.aiMode[0])
        return;
    kNow.aiMode[3] = puiRS[D3DRS_LOCALVIEWER] ? 1 : 0;
    kNow.aiNormalize[0] = puiRS[D3DRS_NORMALIZENORMALS] ? 1 : 0;
    // Material colour sources: with COLORVERTEX on, each colour may come from a vertex colour (the material's
    // when the vertex lacks it).
    if (puiRS[D3DRS_COLORVERTEX])
    {
        // The order fixes the meaning of aiSources: diffuse, ambient, specular, emissive.
        const D3DRENDERSTATETYPE aeSources[4] = {D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_AMBIENTMATERIALSOURCE,
                                                 D3DRS_SPECULARMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE};
        for (int i = 0; i < 4; ++i)
        {
            DWORD uiSource = puiRS[aeSources[i]];
            // 1 and 2 pick the first and second vertex colour; anything else falls back to 0, the
            // material.
            kNow.aiSources[i] = uiSource == D3DMCS_COLOR1 ? 1 : uiSource == D3DMCS_COLOR2 ? 2 : 0;
        }
    }
    GLColorOf(puiRS[D3DRS_AMBIENT], kNow.afAmbient);
    const D3DMATERIAL9& kM = m_kShadow.kMaterial;
    // The copy starts at r and runs on through g, b and a, which lie next to each other in
    // D3DCOLORVALUE.
    std::memcpy(kNow.afDiffuse, &kM.Diffuse.r, sizeof(kNow.afDiffuse));
    std::memcpy(kNow.afMaterialAmbient, &kM.Ambient.r, sizeof(kNow.afMaterialAmbient));
    std::memcpy(kNow.afSpecular, &kM.Specular.r, sizeof(kNow.afSpecular));
    std::memcpy(kNow.afEmission, &kM.Emissive.r, sizeof(kNow.afEmission));
    kNow.afPower[0] = kM.Power;
    // Lights are given in world space; the program lights in camera space.
    const D3DMATRIX& kV = m_kShadow.kView;
    // Multiplies a row vector by the view matrix. fW is 1 for points, which adds the translation
    // row, and 0 for directions, which leaves it out: with no rotation and a translation of 5 in
    // x, a point at x = 2 moves to 7 while a direction keeps 2. Only three components are written,
    // so the fourth is the caller's to set.
    auto ToCamera = [&](const D3DVECTOR& kIn, float fW, float* pfOut)
    {
        for (int c = 0; c < 3; ++c)
            pfOut[c] = kIn.x * kV.m[0][c] + kIn.y * kV.m[1][c] + kIn.z * kV.m[2][c] + fW * kV.m[3][c];
    };
    unsigned uiLights = 0;
    // Enabled lights are packed in index order: with lights 0 and 3 enabled they take slots 0 and
    // 1, and aiMode[1] becomes 2. Once kUnits slots are full, further enabled lights are ignored.
    for (size_t st = 0; st < m_kShadow.kLights.size() && uiLights < GLLightingState::kUnits; ++st)
    {
        // Only the exact value 1 counts as enabled. kLightEnabled is indexed in step with kLights
        // and must be at least as long.
        if (m_kShadow.kLightEnabled[st] != 1)
            continue;
        const D3DLIGHT9& kL = m_kShadow.kLights[st];
        const unsigned u = uiLights++;
        std::memcpy(kNow.aafDiffuse[u], &kL.Diffuse.r, sizeof(kNow.aafDiffuse[u]));
        std::memcpy(kNow.aafSpecular[u], &kL.Specular.r, sizeof(kNow.aafSpecular[u]));
        std::memcpy(kNow.aafAmbient[u], &kL.Ambient.r, sizeof(kNow.aafAmbient[u]));
        ToCamera(kL.Position, 1.0f, kNow.aafPosition[u]);
        // The fourth component carries the light type instead of a w coordinate: 1 for point, 2
        // for spot, 3 for directional.
        kNow.aafPosition[u][3] = kL.Type == D3DLIGHT_DIRECTIONAL ? 3.0f : kL.Type == D3DLIGHT_SPOT ? 2.0f : 1.0f;
        float* pfDir = kNow.aafDirection[u];
        ToCamera(kL.Direction, 0.0f, pfDir);
        // Normalising comes after the transform because a scaling view matrix changes the length.
        // A zero direction stays zero rather than being divided by zero.
        const float fLength = std::sqrt(pfDir[0] * pfDir[0] + pfDir[1] * pfDir[1] + pfDir[2] * pfDir[2]);
        if (fLength > 0.0f)
            pfDir[0] /= fLength, pfDir[1] /= fLength, pfDir[2] /= fLength;
        kNow.aafAttenuation[u][0] = kL.Attenuation0;
        kNow.aafAttenuation[u][1] = kL.Attenuation1;
        kNow.aafAttenuation[u][2] = kL.Attenuation2;
        kNow.aafAttenuation[u][3] = kL.Range;
        // Theta and Phi are full cone angles, hence the halving. A Phi of 90 degrees is stored as
        // cos 45, about 0.707; a wider cone gives a smaller number.
        kNow.aafSpot[u][0] = std::cos(kL.Theta * 0.5f);
        kNow.aafSpot[u][1] = std::cos(kL.Phi * 0.5f);
        kNow.aafSpot[u][2] = kL.Falloff;
    }
    kNow.aiMode[1] = static_cast<GLint>(uiLights);
}

// Direct3D fills a pixel whose centre lies on a top edge and leaves one on a bottom edge; GL decides such ties
// the other way round in this top-down layout. A vertical half pixel a little short of 0.5 settles the ties as
// Direct3D does.
constexpr float kHalfPixelY = 0.5f - 1.0f / 256.0f;

void Direct3DDevice9GL::FlushTransforms(bool bPretransformed)
{
    // Both branches below divide by Width and Height, so neither may be zero.
    const D3DVIEWPORT9& kVp = m_kShadow.kViewport;
    D3DMATRIX kModelView{}, kProjection{};
    if (bPretransformed)
    {
        // Screen-space vertices: pixel centres sit on integer coordinates, GL's on half-integers.
        kModelView._11 = kModelView._22 = kModelView._33 = kModelView._44 = 1.0f;
        // Maps pixels to clip space: the viewport's width covers the two units from -1 to 1. The y
        // scale is negative because screen y grows downwards and clip y upwards.
        kProjection._11 = 2.0f / kVp.Width;
        kProjection._22 = -2.0f / kVp.Height;
        kProjection._33 = 1.0f;
        // The viewport origin is subtracted here because GL's viewport transform adds it back.
        // With X = 0 and Width = 640, x = 0 gives -1 + 1/640, the centre of the first pixel, and x
        // = 639 gives 1 - 1/640, the centre of the last.
        kProjection._41 = 2.0f * (0.5f - static_cast<float>(kVp.X)) / kVp.Width - 1.0f;
        kProjection._42 = 1.0f - 2.0f * (kHalfPixelY - static_cast<float>(kVp.Y)) / kVp.Height;
        kProjection._44 = 1.0f;
    }
    else
    {
        // Blended vertices arrive in world space.
        kModelView = m_kShadow.kView;
        // Blending has already applied the world matrices, so multiplying by akWorld[0] as well
        // would transform those vertices twice.
        if (!m_bLastBlended)
            Multiply(m_kShadow.akWorld[0], m_kShadow.kView, kModelView);
        // Half a pixel right and down after projection, as Direct3D samples pixel centres.
        D3DMATRIX kOffset{};
        kOffset._11 = kOffset._22 = kOffset._33 = kOffset._44 = 1.0f;
        // The translation row is scaled by the vertex's w, so after the perspective divide the
        // shift is the same at every depth. At Width = 640 it is 1/640 of a clip unit, and at 320
        // pixels per unit that is half a pixel.
        kOffset._41 = 1.0f / kVp.Width;
        kOffset._42 = -2.0f * kHalfPixelY / kVp.Height;
        Multiply(m_kShadow.kProjection, kOffset, kProjection);
    }
    GLTransformState kNow;
    // No transpose is needed: row vectors stored by rows have the same memory layout as GL's
    // column vectors stored by columns. The translation starts at element 12 in both.
    std::memcpy(kNow.afModelView, &kModelView.m[0][0], sizeof(kNow.afModelView));
    std::memcpy(kNow.afProjection, &kProjection.m[0][0], sizeof(kNow.afProjection));
    if (Unchanged(m_kApplied.kTransform, kNow))
        return;
    // The matrix mode is left at GL_PROJECTION, so code that loads a model-view matrix later has
    // to select its mode first, as FlushClipPlanes does.
    GL_CALL(m_kGL, glMatrixMode)(GL_MODELVIEW);
    GL_CALL(m_kGL, glLoadMatrixf)(kNow.afModelView);
    GL_CALL(m_kGL, glMatrixMode)(GL_PROJECTION);
    GL_CALL(m_kGL, glLoadMatrixf)(kNow.afProjection);
}

// Sets the clip switches for both kinds of draw, but hands the plane equations to GL only for
// fixed-function draws; FlushProgram passes them to programs as a uniform.
void Direct3DDevice9GL::FlushClipPlanes(bool bProgrammable, bool bPretransformed)
{
    GLClipState kNow;
    // Direct3D does not clip pre-transformed vertices against user planes.
    kNow.uiEnabled =
        bPretransformed ? 0u : m_kShadow.auiRender[D3DRS_CLIPPLANEENABLE] & ((1u << kD3D9MaxClipPlanes) - 1);
    // Being part of the snapshot, this flag makes a switch between programmable and fixed-function
    // drawing count as a change even when the same planes are enabled.
    kNow.bFixedFunction = !bProgrammable;
    // Planes and view are recorded only when they will be used, so changing them otherwise does
    // not cause a flush. The view belongs here because GL transforms a plane when it is given: a
    // new view means sending the planes again.
    if (kNow.bFixedFunction && kNow.uiEnabled)
    {
        std::memcpy(kNow.afPlanes, m_kShadow.aafClipPlanes, sizeof(kNow.afPlanes));
        std::memcpy(kNow.afView, &m_kShadow.kView.m[0][0], sizeof(kNow.afView));
    }
    if (Unchanged(m_kApplied.kClip, kNow))
        return;
    for (UINT ui = 0; ui < kD3D9MaxClipPlanes; ++ui)
    {
        if (kNow.uiEnabled & (1u << ui))
            GL_CALL(m_kGL, glEnable)(GL_CLIP_DISTANCE0 + ui);
        else
            GL_CALL(m_kGL, glDisable)(GL_CLIP_DISTANCE0 + ui);
    }
    if (!kNow.bFixedFunction || !kNow.uiEnabled)
        return;
    // GL keeps a plane in eye space, transformed by the inverse of the model-view matrix at the call: given with
    // the view matrix loaded, a world-space plane is compared with the world position of each vertex.
    GL_CALL(m_kGL, glMatrixMode)(GL_MODELVIEW);
    // This overwrites the model-view matrix that FlushTransforms loaded; the end of the method
    // deals with that.
    GL_CALL(m_kGL, glLoadMatrixf)(kNow.afView);
    for (UINT ui = 0; ui < kD3D9MaxClipPlanes; ++ui)
    {
        if (!(kNow.uiEnabled & (1u << ui)))
            continue;
        const GLdouble adPlane[4] = {kNow.afPlanes[ui][0], kNow.afPlanes[ui][1], kNow.afPlanes[ui][2],
                                     kNow.afPlanes[ui][3]};
        GL_CALL(m_kGL, glClipPlane)(GL_CLIP_PLANE0 + ui, adPlane);
    }
    // FlushTransforms skips its upload when its snapshot is unchanged, so without this step the
    // bare view matrix would stay loaded and the world transform would be lost. With no recorded
    // transform to restore, the group is marked dirty instead.
    if (m_kApplied.kTransform)
        GL_CALL(m_kGL, glLoadMatrixf)(m_kApplied.kTransform->afModelView);
    else
        MarkDirty(kDirtyTransform);
}

// Counts stages up to the first whose colour operation is disabled; later ones are ignored even if
// set. MODULATE, DISABLE, ADD gives 1.
UINT Direct3DDevice9GL::ActiveStages() const
{
    UINT uiActive = 0;
    // The bound is tested first so that the stage array is not read past its end.
    while (uiActive < kD3D9MaxStages && m_kShadow.aauiStage[uiActive][D3DTSS_COLOROP] != D3DTOP_DISABLE)
        ++uiActive;
    return uiActive;
}

void Direct3DDevice9GL::FlushStages()
{
    UINT uiActive = ActiveStages();
    // The loop also covers units left on by the previous flush. If three were on and one is active
    // now, stages 1 and 2 keep the default snapshot and are applied from it.
    for (UINT uiStage = 0; uiStage < std::max(uiActive, m_uiEnabledUnits); ++uiStage)
    {
        GLStageState kNow;
        if (uiStage < uiActive)
            BuildStage(uiStage, kNow);
        if (Unchanged(m_kApplied.akStages[uiStage], kNow))
            continue;
        ApplyStage(uiStage, kNow);
    }
    // Updated only after the loop, which needs the previous count.
    m_uiEnabledUnits = uiActive;
}

// The texture combiner of one half (colour or alpha) of a stage.
void Direct3DDevice9GL::BuildCombine(UINT uiStage, int iAlpha, GLStageState& kNow) const
{
    const DWORD* puiTS = m_kShadow.aauiStage[uiStage];
    DWORD uiOp = puiTS[iAlpha ? D3DTSS_ALPHAOP : D3DTSS_COLOROP];
    DWORD uiArg1 = puiTS[iAlpha ? D3DTSS_ALPHAARG1 : D3DTSS_COLORARG1];
    DWORD uiArg2 = puiTS[iAlpha ? D3DTSS_ALPHAARG2 : D3DTSS_COLORARG2];
    DWORD uiArg0 = puiTS[iAlpha ? D3DTSS_ALPHAARG0 : D3DTSS_COLORARG0];
    // This differs from a disabled colour operation, which ends the stages altogether in
    // ActiveStages.
    if (uiOp == D3DTOP_DISABLE) // alpha disabled while colour runs: alpha passes through
        uiOp = D3DTOP_SELECTARG1, uiArg1 = D3DTA_CURRENT;
    GLenum eCombine = GL_MODULATE;
    float fScale = 1.0f;
    // GL_INTERPOLATE computes arg0 * arg2 + arg1 * (1 - arg2), so the blend factor always goes in
    // the third slot. The operations with two arguments leave that slot unused.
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
    // GL computes a + b - 0.5 and then applies the scale: 0.75 and 0.5 give 0.75, doubled to 1.5
    // and clamped to 1.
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
    // GL_DOT3_RGBA writes the dot product to alpha too and overrides the alpha combiner. It is not
    // a valid alpha mode, so the alpha half gets GL_MODULATE.
    case D3DTOP_DOTPRODUCT3:
        eCombine = iAlpha ? GL_MODULATE : GL_DOT3_RGBA;
        break;
    // Direct3D's factor is its argument 0, which moves to GL's third slot. A factor of 0.25 takes
    // a quarter of argument 1 and three quarters of argument 2.
    case D3DTOP_LERP:
        eCombine = GL_INTERPOLATE, auiArgs[0] = uiArg1, auiArgs[1] = uiArg2, auiArgs[2] = uiArg0, iArgs = 3;
        break;
    case D3DTOP_MODULATE:
        break;
    default: // not executed (see the coverage table): pass the input through
        eCombine = GL_REPLACE, auiArgs[0] = D3DTA_CURRENT, iArgs = 1;
        break;
    }
    // Without a texture on the stage, an operation that reads the texture passes the current value through.
    const bool bTextured = D3D9TextureData::From(m_kShadow.apkTextures[uiStage]) != nullptr;
    // Only the arguments in use are checked: SELECTARG2 with a diffuse second argument still works
    // when the unused first one names the texture. The blend factor counts, so BLENDTEXTUREALPHA
    // without a texture passes through too.
    if (!bTextured &&
        std::any_of(auiArgs, auiArgs + iArgs, [](DWORD uiArg) { return (uiArg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; }))
        eCombine = GL_REPLACE, fScale = 1.0f, auiArgs[0] = D3DTA_CURRENT, iArgs = 1;
    // Index 0 is the colour half and index 1 the alpha half, in these arrays and in ApplyStage.
    kNow.aiCombine[iAlpha] = static_cast<GLint>(eCombine);
    kNow.afScale[iAlpha] = fScale;
    kNow.aiArgs[iAlpha] = iArgs;
    for (int iArg = 0; iArg < iArgs; ++iArg)
    {
        GLenum eSource, eOperand;
        CombineArg(auiArgs[iArg], uiStage, iAlpha != 0, eSource, eOperand);
        kNow.aaiSource[iAlpha][iArg] = static_cast<GLint>(eSource);
        kNow.aaiOperand[iAlpha][iArg] = static_cast<GLint>(eOperand);
    }
}

// The texture transform of a stage for the vertex program: Direct3D's matrix as given (none for pre-transformed
// vertices, which keep their coordinates), its COUNT and whether it is projected. A COUNT above 4 (0xFFFFFFFF
// has 255) is not one of Direct3D's values; Direct3D 9 then transforms and counts the coordinates' own
// components, so that 0xFFFFFFFF on three components acts as COUNT3 | PROJECTED: the program is given 5 for it.
void Direct3DDevice9GL::BuildTexMatrix(UINT uiStage, GLStageState& kNow) const
{
    DWORD uiFlags = m_kShadow.aauiStage[uiStage][D3DTSS_TEXTURETRANSFORMFLAGS];
    // The low byte is the count and the projected flag lies above it. COUNT3 | PROJECTED is 259,
    // which splits into 3 and 1; 0xFFFFFFFF gives 255, cut to 5, and 1.
    DWORD uiCount = std::min<DWORD>(uiFlags & 0xFF, 5);
    D3DMATRIX kM{};
    kM._11 = kM._22 = kM._33 = kM._44 = 1.0f;
    // Otherwise the identity stays, so a change to an unused texture matrix does not alter the
    // snapshot.
    if (uiCount != D3DTTFF_DISABLE && !m_bLastPretransformed)
        kM = m_kShadow.akTexture[uiStage];
    kNow.aiTexMode[1] = static_cast<GLint>(uiCount);
    kNow.aiTexMode[2] = (uiFlags & D3DTTFF_PROJECTED) ? 1 : 0;
    std::memcpy(kNow.afTexMatrix, &kM.m[0][0], sizeof(kNow.afTexMatrix));
}

// Fills the whole snapshot of an active stage; no GL state is set for the stage until ApplyStage.
void Direct3DDevice9GL::BuildStage(UINT uiStage, GLStageState& kNow)
{
    D3D9TextureData* pkData = D3D9TextureData::From(m_kShadow.apkTextures[uiStage]);
    kNow.eTarget = pkData ? GLTextureTarget(*pkData) : GL_TEXTURE_2D;
    // A stage without a texture keeps its unit on for the combiner, whose texture arguments read the current value.
    kNow.uiTexture = pkData ? TextureName(pkData) : m_pkObjects->WhiteTexture();
    // The factor belongs to the device, not the stage, so changing it alters the snapshot of every
    // active stage.
    GLColorOf(m_kShadow.auiRender[D3DRS_TEXTUREFACTOR], kNow.afFactor);
    BuildCombine(uiStage, 0, kNow);
    BuildCombine(uiStage, 1, kNow);
    // The high word selects how coordinates are generated; the low word, a coordinate set index,
    // is dropped here. 0x00020001 becomes 0x00020000, camera-space position, and gives mode 1.
    // Mode 0 means no generation.
    DWORD uiGen = m_kShadow.aauiStage[uiStage][D3DTSS_TEXCOORDINDEX] & 0xFFFF0000;
    kNow.aiTexMode[0] = uiGen == D3DTSS_TCI_CAMERASPACEPOSITION           ? 1
                        : uiGen == D3DTSS_TCI_CAMERASPACENORMAL           ? 2
                        : uiGen == D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR ? 3
                        : uiGen == D3DTSS_TCI_SPHEREMAP                   ? 4
                                                                          : 0;
    BuildTexMatrix(uiStage, kNow);
    const DWORD* puiTS = m_kShadow.aauiStage[uiStage];
    const DWORD uiOp = puiTS[D3DTSS_COLOROP];
    // BuildCombine has no case for these two operations and passes the input through; their
    // parameters travel separately as uniforms.
    if (uiOp == D3DTOP_BUMPENVMAP || uiOp == D3DTOP_BUMPENVMAPLUMINANCE)
    {
        // Stage states hold floats as raw bits in a DWORD, so the bits are copied. A numeric cast
        // would turn 1.0, stored as 0x3F800000, into 1065353216. The four matrix states have
        // consecutive numbers.
        for (int i = 0; i < 4; ++i)
            std::memcpy(&kNow.afBumpMatrix[i], &puiTS[D3DTSS_BUMPENVMAT00 + i], sizeof(float));
        if (uiOp == D3DTOP_BUMPENVMAPLUMINANCE)
        {
            std::memcpy(&kNow.afBumpLuminance[0], &puiTS[D3DTSS_BUMPENVLSCALE], sizeof(float));
            std::memcpy(&kNow.afBumpLuminance[1], &puiTS[D3DTSS_BUMPENVLOFFSET], sizeof(float));
        }
    }
}

void Direct3DDevice9GL::ApplyStage(UINT uiStage, const GLStageState& kNow)
{
    // The enables, the binding and the texture environment below all act on the active unit, so
    // this must come first.
    GL_CALL(m_kGL, glActiveTexture)(GL_TEXTURE0 + uiStage);
    // A zero target marks a unit to be switched off. Its environment and uniforms keep their old
    // values, which a later active snapshot replaces.
    if (!kNow.eTarget)
    {
        GL_CALL(m_kGL, glDisable)(GL_TEXTURE_2D);
        GL_CALL(m_kGL, glDisable)(GL_TEXTURE_CUBE_MAP);
        GL_CALL(m_kGL, glDisable)(GL_TEXTURE_3D);
        return;
    }
    // With several targets enabled on one unit, fixed-function GL prefers cube over 3D and 3D over
    // 2D, so a leftover cube target would hide a 2D texture.
    for (GLenum eOther : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D})
    {
        if (eOther != kNow.eTarget)
            GL_CALL(m_kGL, glDisable)(eOther);
    }
    GL_CALL(m_kGL, glEnable)(kNow.eTarget);
    GL_CALL(m_kGL, glBindTexture)(kNow.eTarget, kNow.uiTexture);
    // The combine functions, sources and scales set below take effect only in GL_COMBINE mode.
    GL_CALL(m_kGL, glTexEnvi)(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    GL_CALL(m_kGL, glTexEnvfv)(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kNow.afFactor);
    for (int iAlpha = 0; iAlpha < 2; ++iAlpha)
    {
        GL_CALL(m_kGL, glTexEnvi)(GL_TEXTURE_ENV, iAlpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, kNow.aiCombine[iAlpha]);
        GL_CALL(m_kGL, glTexEnvf)(GL_TEXTURE_ENV, iAlpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, kNow.afScale[iAlpha]);
        // GL numbers the three source names, and the three operand names, consecutively, so adding
        // iArg reaches each one. Slots beyond the count are left alone because the chosen combine
        // function does not read them.
        for (int iArg = 0; iArg < kNow.aiArgs[iAlpha]; ++iArg)
        {
            GL_CALL(m_kGL, glTexEnvi)
            (GL_TEXTURE_ENV, (iAlpha ? GL_SRC0_ALPHA : GL_SRC0_RGB) + iArg, kNow.aaiSource[iAlpha][iArg]);
            GL_CALL(m_kGL, glTexEnvi)
            (GL_TEXTURE_ENV, (iAlpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + iArg, kNow.aaiOperand[iAlpha][iArg]);
        }
    }
    const UINT iUnit = uiStage;
    GL_CALL(m_kGL, glProgramUniform4iv)(m_kFixed.uiProgram, m_kFixed.aiTexMode[iUnit], 1, kNow.aiTexMode);
    // GL_FALSE means no transpose, for the same layout reason as in FlushTransforms.
    GL_CALL(m_kGL, glProgramUniformMatrix4fv)
    (m_kFixed.uiProgram, m_kFixed.aiTexMatrix[iUnit], 1, GL_FALSE, kNow.afTexMatrix);
    // GL reports a location of -1 for a uniform that is not active in the program, so the upload
    // is skipped then.
    if (m_kFixed.aiBumpMatrix[iUnit] >= 0)
        GL_CALL(m_kGL, glProgramUniform4fv)(m_kFixed.uiProgram, m_kFixed.aiBumpMatrix[iUnit], 1, kNow.afBumpMatrix);
    if (m_kFixed.aiBumpLuminance[iUnit] >= 0)
        GL_CALL(m_kGL, glProgramUniform4fv)
    (m_kFixed.uiProgram, m_kFixed.aiBumpLuminance[iUnit], 1, kNow.afBumpLuminance);
}
} // namespace detail
