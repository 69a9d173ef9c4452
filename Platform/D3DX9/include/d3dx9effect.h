// d3dx9effect.h: the effect framework of the D3DX 9 stand-in: effects from .fx text, their parameters,
// techniques, passes and state assignments, the effect compiler and the effect state manager.
//
// Purpose: an effect file is preprocessed (the caller's macros, #include beside the file), its effect constructs
//          (parameters with semantics, annotations and initialisers, samplers with sampler_state blocks,
//          techniques and passes with state assignments) are read, and each pass shader compiles once through
//          the HLSL compiler (d3dx9shader.h). Parameter values live in the effect; BeginPass and CommitChanges
//          send states, shaders, textures and constants to the installed state manager or else the device.
// Ownership: COM rules; an effect holds its device and its state manager.
// Threads: one thread per effect.
// Failure: HRESULTs; "file(line): error: text" lines in the error buffer; no effect is made on failure.
// Layer principles (Platform/D3DX9): platform names and values; no exceptions.
#pragma once

#include "d3dx9math.h"
#include "d3dx9shader.h"

// The DONOTSAVE flags go to ID3DXEffect::Begin and the two after them to the creation functions.
// Do not mix the groups: bit 0 here is also D3DXSHADER_DEBUG, bit 1 D3DXSHADER_SKIPVALIDATION and
// bit 2 D3DXSHADER_SKIPOPTIMIZATION. Bits 11 and 17 lie above the D3DXSHADER flags, which end at
// bit 10, so they can be combined with them in one Flags argument.
#define D3DXFX_DONOTSAVESTATE (1 << 0)
#define D3DXFX_DONOTSAVESHADERSTATE (1 << 1)
#define D3DXFX_DONOTSAVESAMPLERSTATE (1 << 2)
#define D3DXFX_NOT_CLONEABLE (1 << 11)
#define D3DXFX_LARGEADDRESSAWARE (1 << 17)

// Bits of D3DXPARAMETER_DESC::Flags; more than one can be set, so test them with a mask rather
// than with equality.
#define D3DX_PARAMETER_SHARED (1 << 0)
#define D3DX_PARAMETER_LITERAL (1 << 1)
#define D3DX_PARAMETER_ANNOTATION (1 << 2)

// The counts bound the index arguments: GetTechnique and GetFunction take 0 to count - 1, and
// GetParameter does so for top-level parameters when its handle is null.
typedef struct _D3DXEFFECT_DESC
{
    LPCSTR Creator;
    UINT Parameters;
    UINT Techniques;
    UINT Functions;
} D3DXEFFECT_DESC;

// Elements is 0 for a parameter that is not an array, which keeps it apart from an array of one.
// Bytes covers the whole value: a float4x4 has 4 rows, 4 columns, 0 elements and 64 bytes, and an
// array of three such matrices has 3 elements and 192 bytes.
typedef struct _D3DXPARAMETER_DESC
{
    LPCSTR Name;
    LPCSTR Semantic;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT Annotations;
    UINT StructMembers;
    DWORD Flags;
    UINT Bytes;
} D3DXPARAMETER_DESC;

// Passes is the same kind of count that Begin hands back; pass indices run from 0 to Passes - 1.
typedef struct _D3DXTECHNIQUE_DESC
{
    LPCSTR Name;
    UINT Passes;
    UINT Annotations;
} D3DXTECHNIQUE_DESC;

// The shader pointers carry no length. They have the type that D3DXGetShaderConstantTable and
// D3DXGetShaderVersion take, so a pass's code can be inspected without creating a shader.
typedef struct _D3DXPASS_DESC
{
    LPCSTR Name;
    UINT Annotations;
    const DWORD* pVertexShaderFunction;
    const DWORD* pPixelShaderFunction;
} D3DXPASS_DESC;

typedef struct _D3DXFUNCTION_DESC
{
    LPCSTR Name;
    UINT Annotations;
} D3DXFUNCTION_DESC;

// Effect pools are declared for callers; creating an effect with a pool is refused (D3DERR_INVALIDCALL).
struct ID3DXEffectPool : public IUnknown
{
};
typedef ID3DXEffectPool* LPD3DXEFFECTPOOL;

extern const IID IID_ID3DXEffectStateManager;
// Interface ids the effect objects answer in QueryInterface: an effect answers ID3DXEffect and ID3DXBaseEffect, a
// compiler ID3DXEffectCompiler and ID3DXBaseEffect (our own values; nothing stores them).
extern const IID IID_ID3DXBaseEffect;
extern const IID IID_ID3DXEffect;
extern const IID IID_ID3DXEffectCompiler;

// An installed manager receives the effect's calls in place of the device, so an implementation
// has to forward whatever should still take effect there; this is the place to drop redundant
// changes. The methods are pure, so a class that leaves one out cannot be instantiated, and their
// order fixes the vtable, so implementers and callers must be rebuilt together after a change.
struct ID3DXEffectStateManager : public IUnknown
{
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* pMaterial) = 0;
    virtual HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight) = 0;
    virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
    virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) = 0;
    virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) = 0;
    virtual HRESULT SetNPatchMode(FLOAT NumSegments) = 0;
    virtual HRESULT SetFVF(DWORD FVF) = 0;
    virtual HRESULT SetVertexShader(IDirect3DVertexShader9* pShader) = 0;
    // RegisterCount counts registers, not values. A float or integer register holds four
    // components, so a 4x4 matrix is 4 registers and 16 floats; a boolean register takes one BOOL.
    virtual HRESULT SetVertexShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData, UINT RegisterCount) = 0;
    virtual HRESULT SetVertexShaderConstantI(UINT RegisterIndex, const INT* pConstantData, UINT RegisterCount) = 0;
    virtual HRESULT SetVertexShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData, UINT RegisterCount) = 0;
    virtual HRESULT SetPixelShader(IDirect3DPixelShader9* pShader) = 0;
    virtual HRESULT SetPixelShaderConstantF(UINT RegisterIndex, const FLOAT* pConstantData, UINT RegisterCount) = 0;
    virtual HRESULT SetPixelShaderConstantI(UINT RegisterIndex, const INT* pConstantData, UINT RegisterCount) = 0;
    virtual HRESULT SetPixelShaderConstantB(UINT RegisterIndex, const BOOL* pConstantData, UINT RegisterCount) = 0;
};
typedef ID3DXEffectStateManager* LPD3DXEFFECTSTATEMANAGER;

// The part that effects and effect compilers share: description, lookup by index or name, and
// parameter values. D3DXHANDLE is only another name for LPCSTR, so the compiler cannot tell a
// parameter handle from a technique or pass handle, nor from a plain string; passing the wrong
// kind still compiles.
struct ID3DXBaseEffect : public IUnknown
{
    virtual HRESULT GetDesc(D3DXEFFECT_DESC* pDesc) = 0;
    virtual HRESULT GetParameterDesc(D3DXHANDLE hParameter, D3DXPARAMETER_DESC* pDesc) = 0;
    virtual HRESULT GetTechniqueDesc(D3DXHANDLE hTechnique, D3DXTECHNIQUE_DESC* pDesc) = 0;
    virtual HRESULT GetPassDesc(D3DXHANDLE hPass, D3DXPASS_DESC* pDesc) = 0;
    virtual HRESULT GetFunctionDesc(D3DXHANDLE hShader, D3DXFUNCTION_DESC* pDesc) = 0;
    // A null hParameter searches the top-level parameters; the handle of a struct searches its
    // members instead. The lookups by name and by semantic work the same way.
    virtual D3DXHANDLE GetParameter(D3DXHANDLE hParameter, UINT Index) = 0;
    virtual D3DXHANDLE GetParameterByName(D3DXHANDLE hParameter, LPCSTR pName) = 0;
    virtual D3DXHANDLE GetParameterBySemantic(D3DXHANDLE hParameter, LPCSTR pSemantic) = 0;
    // Steps into an array, whereas GetParameter steps into a struct; reaching a member in an array
    // of structs takes both calls.
    virtual D3DXHANDLE GetParameterElement(D3DXHANDLE hParameter, UINT Index) = 0;
    virtual D3DXHANDLE GetTechnique(UINT Index) = 0;
    virtual D3DXHANDLE GetTechniqueByName(LPCSTR pName) = 0;
    virtual D3DXHANDLE GetPass(D3DXHANDLE hTechnique, UINT Index) = 0;
    virtual D3DXHANDLE GetPassByName(D3DXHANDLE hTechnique, LPCSTR pName) = 0;
    virtual D3DXHANDLE GetFunction(UINT Index) = 0;
    virtual D3DXHANDLE GetFunctionByName(LPCSTR pName) = 0;
    // hObject may be a parameter, a technique or a pass, since each can carry annotations. The
    // result is itself a parameter handle, so its value is read with the Get functions below.
    virtual D3DXHANDLE GetAnnotation(D3DXHANDLE hObject, UINT Index) = 0;
    virtual D3DXHANDLE GetAnnotationByName(D3DXHANDLE hObject, LPCSTR pName) = 0;
    // Copies raw bytes without converting types, so the data must already have the parameter's
    // layout. Bytes is the size of the caller's buffer and should cover the Bytes value of the
    // parameter's description.
    virtual HRESULT SetValue(D3DXHANDLE hParameter, LPCVOID pData, UINT Bytes) = 0;
    virtual HRESULT GetValue(D3DXHANDLE hParameter, LPVOID pData, UINT Bytes) = 0;
    virtual HRESULT SetBool(D3DXHANDLE hParameter, BOOL b) = 0;
    virtual HRESULT GetBool(D3DXHANDLE hParameter, BOOL* pb) = 0;
    virtual HRESULT SetBoolArray(D3DXHANDLE hParameter, const BOOL* pb, UINT Count) = 0;
    virtual HRESULT GetBoolArray(D3DXHANDLE hParameter, BOOL* pb, UINT Count) = 0;
    virtual HRESULT SetInt(D3DXHANDLE hParameter, INT n) = 0;
    virtual HRESULT GetInt(D3DXHANDLE hParameter, INT* pn) = 0;
    virtual HRESULT SetIntArray(D3DXHANDLE hParameter, const INT* pn, UINT Count) = 0;
    virtual HRESULT GetIntArray(D3DXHANDLE hParameter, INT* pn, UINT Count) = 0;
    virtual HRESULT SetFloat(D3DXHANDLE hParameter, FLOAT f) = 0;
    virtual HRESULT GetFloat(D3DXHANDLE hParameter, FLOAT* pf) = 0;
    // Count is the number of floats, not of vectors or bytes: filling an array of two float4
    // values takes 8 here but 2 in SetVectorArray.
    virtual HRESULT SetFloatArray(D3DXHANDLE hParameter, const FLOAT* pf, UINT Count) = 0;
    virtual HRESULT GetFloatArray(D3DXHANDLE hParameter, FLOAT* pf, UINT Count) = 0;
    virtual HRESULT SetVector(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector) = 0;
    virtual HRESULT GetVector(D3DXHANDLE hParameter, D3DXVECTOR4* pVector) = 0;
    virtual HRESULT SetVectorArray(D3DXHANDLE hParameter, const D3DXVECTOR4* pVector, UINT Count) = 0;
    virtual HRESULT GetVectorArray(D3DXHANDLE hParameter, D3DXVECTOR4* pVector, UINT Count) = 0;
    virtual HRESULT SetMatrix(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT GetMatrix(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT SetMatrixArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix, UINT Count) = 0;
    virtual HRESULT GetMatrixArray(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix, UINT Count) = 0;
    // Takes the matrix with rows and columns swapped: the value at row 3, column 0 of the input is
    // used as row 0, column 3. Read it back with GetMatrixTranspose to get the same layout again.
    virtual HRESULT SetMatrixTranspose(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT GetMatrixTranspose(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix) = 0;
    virtual HRESULT SetMatrixTransposeArray(D3DXHANDLE hParameter, const D3DXMATRIX* pMatrix, UINT Count) = 0;
    virtual HRESULT GetMatrixTransposeArray(D3DXHANDLE hParameter, D3DXMATRIX* pMatrix, UINT Count) = 0;
    virtual HRESULT SetString(D3DXHANDLE hParameter, LPCSTR pString) = 0;
    // Hands out a pointer to text the effect owns; the caller must not free it.
    virtual HRESULT GetString(D3DXHANDLE hParameter, LPCSTR* ppString) = 0;
    virtual HRESULT SetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9* pTexture) = 0;
    // The texture comes back with a reference added, as COM getters do, so the caller has to
    // release it.
    virtual HRESULT GetTexture(D3DXHANDLE hParameter, IDirect3DBaseTexture9** ppTexture) = 0;
};
typedef ID3DXBaseEffect* LPD3DXBASEEFFECT;

// Drawing follows a fixed order: SetTechnique, Begin, then BeginPass, the draw calls and EndPass
// for each pass, and finally End.
struct ID3DXEffect : public ID3DXBaseEffect
{
    virtual HRESULT GetPool(LPD3DXEFFECTPOOL* ppPool) = 0;
    virtual HRESULT SetTechnique(D3DXHANDLE hTechnique) = 0;
    virtual D3DXHANDLE GetCurrentTechnique() = 0;
    virtual HRESULT ValidateTechnique(D3DXHANDLE hTechnique) = 0;
    virtual HRESULT FindNextValidTechnique(D3DXHANDLE hTechnique, D3DXHANDLE* pTechnique) = 0;
    virtual BOOL IsParameterUsed(D3DXHANDLE hParameter, D3DXHANDLE hTechnique) = 0;
    virtual HRESULT Begin(UINT* pPasses, DWORD Flags) = 0;
    virtual HRESULT BeginPass(UINT Pass) = 0;
    // Needed when a parameter changes between BeginPass and EndPass: the new value stays in the
    // effect until this call sends it, and a draw before that still uses the old one.
    virtual HRESULT CommitChanges() = 0;
    virtual HRESULT EndPass() = 0;
    virtual HRESULT End() = 0;
    virtual HRESULT GetDevice(LPDIRECT3DDEVICE9* ppDevice) = 0;
    // Call this before resetting the device and OnResetDevice after the reset succeeds, so that
    // resources which would block the reset are let go and then made again.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
    virtual HRESULT SetStateManager(LPD3DXEFFECTSTATEMANAGER pManager) = 0;
    virtual HRESULT GetStateManager(LPD3DXEFFECTSTATEMANAGER* ppManager) = 0;
};
typedef ID3DXEffect* LPD3DXEFFECT;

struct ID3DXEffectCompiler : public ID3DXBaseEffect
{
    // A literal parameter is compiled in as a fixed value, so mark it before CompileEffect; code
    // already compiled does not change.
    virtual HRESULT SetLiteral(D3DXHANDLE hParameter, BOOL Literal) = 0;
    virtual HRESULT GetLiteral(D3DXHANDLE hParameter, BOOL* pLiteral) = 0;
    virtual HRESULT CompileEffect(DWORD Flags, LPD3DXBUFFER* ppEffect, LPD3DXBUFFER* ppErrorMsgs) = 0;
};
typedef ID3DXEffectCompiler* LPD3DXEFFECTCOMPILER;

// SrcDataLen is in bytes. pDefines may be null; otherwise the array ends with an entry whose Name
// and Definition are null, as no count is passed. pPool has to be null here.
HRESULT WINAPI D3DXCreateEffect(LPDIRECT3DDEVICE9 pDevice, LPCVOID pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                                LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXEFFECTPOOL pPool, LPD3DXEFFECT* ppEffect,
                                LPD3DXBUFFER* ppCompilationErrors);
HRESULT WINAPI D3DXCreateEffectFromFileA(LPDIRECT3DDEVICE9 pDevice, LPCSTR pSrcFile, const D3DXMACRO* pDefines,
                                         LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXEFFECTPOOL pPool,
                                         LPD3DXEFFECT* ppEffect, LPD3DXBUFFER* ppCompilationErrors);
// Takes neither a device nor a pool, so an effect can be parsed and compiled without creating
// either.
HRESULT WINAPI D3DXCreateEffectCompiler(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines,
                                        LPD3DXINCLUDE pInclude, DWORD Flags, LPD3DXEFFECTCOMPILER* ppCompiler,
                                        LPD3DXBUFFER* ppParseErrors);
HRESULT WINAPI D3DXCreateEffectCompilerFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                                 DWORD Flags, LPD3DXEFFECTCOMPILER* ppCompiler,
                                                 LPD3DXBUFFER* ppParseErrors);
