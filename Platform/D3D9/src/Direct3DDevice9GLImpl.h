// Direct3DDevice9GLImpl.h: the GL backend's device class (see Direct3DDevice9GL.h for how it is made).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "D3D9ShaderCode.h"
#include "D3D9VertexBlender.h"
#include "Direct3DDevice9Base.h"
#include "GLContext.h"
#include "GLContextOSMesa.h"
#include "GLEntryPoints.h"
#include "GLObjectSet.h"
#include "GLStateGroups.h"

namespace detail
{
class D3D9Surface;
struct D3D9TextureData;

// One vertex array of a fixed-function draw.
struct GLArray
{
    bool bEnabled = false;
    GLint iSize = 0;
    GLenum eType = GL_FLOAT;
    const uint8_t* pucBase = nullptr;
    GLsizei iStride = 0;
};

// The arrays of a fixed-function draw.
struct GLInput
{
    GLArray kPosition, kNormal, kColor, kSpecular;
    GLArray akTexCoord[8];
    GLArray kBlendWeight;  // floats, iSize of them; or 4 normalised bytes (iSize GL_BGRA when a D3DCOLOR)
    GLArray kBlendIndices; // 4 unsigned bytes; iSize GL_BGRA when packed as a D3DCOLOR
    bool bPretransformed = false;
};

// The stage states a generated fixed-function fragment program is made from.
using GLFixedFragmentKey = std::array<uint32_t, 2 + 9 * kD3D9MaxStages>;

class Direct3DDevice9GL : public Direct3DDevice9Base
{
public:
    Direct3DDevice9GL(IDirect3D9* pkD3D, const D3DCAPS9& kCaps, const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                      const D3DPRESENT_PARAMETERS& kPresent);

    HRESULT ReadBack(D3D9Surface* pkSurface) override;
    // The entry-point table, for tests and benchmarks that count GL calls.
    GLEntryPoints& GL() { return m_kGL; }
    uint64_t GLCallCount() const override { return m_kGL.uiCalls; }
    int SwapInterval() override;

    // The GL state groups as last applied; empty when unknown.
    struct AppliedState
    {
        std::optional<GLViewportState> kViewport;
        std::optional<GLScissorState> kScissor;
        std::optional<GLRasterState> kRaster;
        std::optional<GLDepthStencilState> kDepthStencil;
        std::optional<GLBlendState> kBlend;
        std::optional<GLFogState> kFog;
        std::optional<GLLightingState> kLighting;
        std::optional<GLTransformState> kTransform;
        std::optional<GLClipState> kClip;
        std::optional<GLStageState> akStages[kD3D9MaxStages];
        GLSamplerState akSamplers[kD3D9MaxSamplers]; // recorded, not compared before applying
        bool operator==(const AppliedState&) const = default;
    };
    // Debug read-back for tests: what the device last gave GL.
    const AppliedState& AppliedGLState() const { return m_kApplied; }

protected:
    ~Direct3DDevice9GL() override;
    bool BackendInitialize() override;
    HRESULT BackendClear(DWORD uiCount, const D3DRECT* pkRects, DWORD uiFlags, D3DCOLOR uiColor, float fZ,
                         DWORD uiStencil) override;
    HRESULT BackendDraw(const D3D9DrawCall& kDraw) override;
    HRESULT BackendPresent() override;
    HRESULT BackendReset() override;
    HRESULT BackendStretchRect(D3D9Surface* pkSource, const RECT& kSourceRect, D3D9Surface* pkDest,
                               const RECT& kDestRect, D3DTEXTUREFILTERTYPE eFilter) override;
    HRESULT BackendColorFill(D3D9Surface* pkSurface, const RECT& kRect, D3DCOLOR uiColor) override;
    void BackendReleaseGL(const D3D9GLSlot& kSlot) override;
    bool BackendQuerySupported(D3DQUERYTYPE eType) const override;
    HRESULT BackendIssueQuery(D3D9Query& kQuery, DWORD uiFlags) override;
    HRESULT BackendQueryResult(D3D9Query& kQuery, bool bFlush, DWORD& uiValue) override;
    void BackendForgetQuery(D3D9Query& kQuery) override;
    void BackendShutdown() override;

private:
    bool MakeCurrent();
    // The depth a polygon offset of one unit adds on a D24S8 buffer, drawn and read back once per context.
    float MeasureDepthOffsetUnit();
    // The vertex program of fixed-function draws (Direct3DDevice9GL_FixedProgram.cpp).
    bool CreateFixedProgram();
    void UseFixedProgram();
    // The texture stages of a fixed-function draw as a generated fragment program, for chains GL's texture
    // combiners cannot run (bump mapping, the temporary register): one program per stage-state key, built on
    // first use (Direct3DDevice9GL_FixedFragment.cpp). The key is empty for chains the combiners run.
    using FixedFragmentKey = GLFixedFragmentKey;
    bool BuildFixedFragmentKey(FixedFragmentKey& kKey) const;
    // Makes the program of the current stage chain the fixed-function program; a change of program forgets the
    // uniform-carrying groups, which are then given to the new program.
    void SelectFixedVariant();
    // The per-draw inputs of the vertex program: which colours the vertices carry, the units and the
    // components of each unit's coordinates.
    void SetFixedInput(const GLInput& kIn, UINT uiUnits);
    void Flush(uint32_t uiGroups);
    void FlushTargets();
    void FlushViewport();
    void FlushScissor();
    void FlushRaster();
    void FlushDepthStencil();
    void FlushBlend();
    void FlushFog();
    void FlushLighting();
    void FlushTransforms(bool bPretransformed);
    void FlushStages();
    UINT ActiveStages() const;
    void BuildLighting(GLLightingState& kNow) const;
    void BuildCombine(UINT uiStage, int iAlpha, GLStageState& kNow) const;
    void BuildTexMatrix(UINT uiStage, GLStageState& kNow) const;
    void BuildStage(UINT uiStage, GLStageState& kNow);
    void ApplyStage(UINT uiStage, const GLStageState& kNow);
    // Drops the applied copies of groups whose GL state changed behind them, and marks the groups dirty.
    void ForgetState(uint32_t uiGroups);
    // True when kNow equals the group last applied (and the cache is on); else remembers kNow.
    template <class T> bool Unchanged(std::optional<T>& kLast, const T& kNow)
    {
        if (m_bStateCache && kLast && *kLast == kNow)
            return true;
        kLast = kNow;
        return false;
    }
    void FlushSamplers();
    // The vertices a draw reads: numbers uiFirst..uiLast, counted from the streams moved by the base vertex.
    struct D3D9VertexRange
    {
        UINT uiFirst = 0;
        UINT uiLast = 0;
    };
    // Vertex 0 of a stream (moved by the draw's base vertex) and its stride; null when the stream is not bound.
    const uint8_t* StreamBase(const D3D9DrawCall& kDraw, UINT uiStream, GLsizei& iStride) const;
    // True when the range lies in the vertex memory of every stream the declaration or FVF reads, and (for
    // user-pointer vertices) in the range the draw declared.
    bool VertexRangeFits(const D3D9DrawCall& kDraw, const D3D9VertexRange& kRange) const;
    bool BindInput(const D3D9DrawCall& kDraw, const D3D9VertexRange& kRange, bool& bPretransformed);
    bool GatherInput(const D3D9DrawCall& kDraw, GLInput& kIn) const;
    void BlendInput(const D3D9VertexRange& kRange, GLInput& kIn);
    void SetFixedArrays(const GLInput& kIn);
    void ApplySampler(UINT uiUnit, D3D9TextureData* pkData);

    // User clip planes for the draw about to run: fixed-function planes in world space, none for pre-transformed
    // vertices; programs read theirs from d3d_ClipPlanes.
    void FlushClipPlanes(bool bProgrammable, bool bPretransformed);

    // Programmable draws (Direct3DDevice9GL_Shaders.cpp).
    bool IsProgrammable() const { return m_kShadow.pkVertexShader || m_kShadow.pkPixelShader; }
    // Switches between fixed-function and programmable draws, undoing the other path's GL state.
    void EnterProgrammable(bool bProgrammable);
    // Binds the program of the current shaders with its constants, samplers and uniforms; false when the draw
    // cannot run.
    bool FlushProgram();
    void UploadConstants(UINT uiStage);
    // Vertex input as generic attributes located by semantic (D3D9AttributeLocation).
    bool BindProgramInput(const D3D9DrawCall& kDraw);
    GLuint TextureName(D3D9TextureData* pkData) { return m_pkObjects->TextureName(pkData); }
    GLuint SurfaceFramebuffer(D3D9Surface* pkSurface) { return m_pkObjects->SurfaceFramebuffer(pkSurface); }
    void MarkTargetsRendered();
    // Turns the sRGB encoding of writes off around a read-back or copy (and back on after), when a draw had it on.
    void PauseSRGBWrite(bool bPause);

    // The fixed-function vertex program and its uniforms.
    struct FixedProgram
    {
        GLuint uiProgram = 0;
        GLint iInput = -1, iTexInput = -1;
        GLint iLighting = -1, iSources = -1, iNormalize = -1;
        GLint iAmbient = -1, iMatDiffuse = -1, iMatAmbient = -1, iMatSpecular = -1, iMatEmissive = -1, iPower = -1;
        GLint iLightDiffuse = -1, iLightSpecular = -1, iLightAmbient = -1, iLightPosition = -1;
        GLint iLightDirection = -1, iLightAttenuation = -1, iLightSpot = -1;
        GLint iFogMode = -1, iFog = -1, iPoint = -1, iPointScale = -1;
        GLint aiTexMode[8] = {-1, -1, -1, -1, -1, -1, -1, -1}, aiTexMatrix[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        // Of generated fragment programs: each stage's bump matrix and luminance scale and offset.
        GLint aiBumpMatrix[8] = {-1, -1, -1, -1, -1, -1, -1, -1}, aiBumpLuminance[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    };
    // Links the vertex program with a fragment program (none: GL's fixed-function fragment stage); false when GL
    // refuses, said on stderr.
    bool LinkFixedProgram(const char* pcFragment, FixedProgram& kOut);
    struct FixedInput
    {
        GLint aiInput[4] = {};
        GLint aiTexInput[8] = {};
        bool operator==(const FixedInput&) const = default;
    };
    static constexpr uint64_t kFixedProgramKey = ~0ull;  // m_uiCurrentProgram while the fixed program is in use
    static constexpr GLuint kFixedSpecularAttribute = 1; // the generic attribute the vertex specular colour feeds
    FixedProgram m_kFixed;                               // the program in use for fixed-function draws
    FixedProgram m_kFixedPlain;                          // the vertex program alone
    GLuint m_uiFixedVertexShader = 0;
    std::map<FixedFragmentKey, FixedProgram> m_kFixedVariants; // uiProgram 0: GL refused it
    std::optional<FixedInput> m_kFixedInput;

    std::unique_ptr<GLContext> m_spContext;
    GLEntryPoints m_kGL;
    GLObjectSet* m_pkObjects = nullptr; // owned by m_spContext
    bool m_bLastPretransformed = false;
    float m_fDepthOffsetUnit = 1.0f / 16777215.0f;
    UINT m_uiEnabledUnits = 0;
    UINT m_uiArrayUnits = 0; // texture units whose coordinate arrays the last fixed-function draw set
    bool m_bLastBlended = false;
    D3D9VertexBlender m_kBlender;
    bool m_bLoggedVertexBlend = false;
    bool m_bLoggedVertexRange = false;
    uint64_t m_uiCurrentProgram = 0; // GLObjectSet::ProgramKey of the program in use
    GLuint m_auiConstantBuffers[2] = {};
    bool m_bProgrammable = false;
    uint32_t m_uiEnabledAttributes = 0;
    bool m_bLoggedProgramFailure = false;
    AppliedState m_kApplied;
    D3D9Query* m_pkCountingQuery = nullptr; // the occlusion query between its begin and end
    bool m_bStateCache = true; // TALUVESTA_D3D9_STATE_CACHE=0 applies every dirty group (for bisecting)
};
} // namespace detail
