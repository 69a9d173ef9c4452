// Direct3DDevice9GLImpl.h: the GL backend's device class (see Direct3DDevice9GL.h for how it is made).
#pragma once

#include <memory>
#include <vector>

#include "D3D9ShaderCode.h"
#include "D3D9VertexBlender.h"
#include "Direct3DDevice9Base.h"
#include "GLContext.h"
#include "GLContextOSMesa.h"
#include "GLEntryPoints.h"
#include "GLObjectSet.h"

namespace detail
{
class D3D9Surface;
struct D3D9TextureData;

class Direct3DDevice9GL : public Direct3DDevice9Base
{
public:
    Direct3DDevice9GL(IDirect3D9* pkD3D, const D3DCAPS9& kCaps, const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                      const D3DPRESENT_PARAMETERS& kPresent);

    void ReadBack(D3D9Surface* pkSurface) override;
    // The entry-point table, for tests and benchmarks that count GL calls.
    GLEntryPoints& GL() { return m_kGL; }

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
    void BackendShutdown() override;

private:
    bool MakeCurrent();
    void Flush(uint32_t uiGroups);
    void FlushTargets();
    void FlushViewport();
    void FlushRaster();
    void FlushDepthStencil();
    void FlushBlend();
    void FlushFog();
    void FlushLighting();
    void FlushTransforms(bool bPretransformed);
    void FlushStages();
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
    void ApplySampler(UINT uiUnit, D3D9TextureData* pkData);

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

    std::unique_ptr<GLContext> m_spContext;
    GLEntryPoints m_kGL;
    GLObjectSet* m_pkObjects = nullptr; // owned by m_spContext
    bool m_bLastPretransformed = false;
    UINT m_uiEnabledUnits = 0;
    bool m_bLastBlended = false;
    D3D9VertexBlender m_kBlender;
    bool m_bLoggedVertexBlend = false;
    bool m_bLoggedVertexRange = false;
    uint64_t m_uiCurrentProgram = 0; // GLObjectSet::ProgramKey of the program in use
    GLuint m_auiConstantBuffers[2] = {};
    bool m_bProgrammable = false;
    uint32_t m_uiEnabledAttributes = 0;
    bool m_bLoggedProgramFailure = false;
};
} // namespace detail
