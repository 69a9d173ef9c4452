// D3DXEffectData.h: what an effect file holds once read: parameters with their values and annotations,
// techniques, passes, state assignments and each pass's compiled shaders with the constants they read.
//
// ReadEffectText preprocesses and parses .fx text and compiles the pass shaders; the effect objects
// (D3DXEffect.cpp) own the result. Handles given to callers are the addresses of these objects.
// Threads: plain data.
// Failure: ReadEffectText and ReadCompiledEffect answer false with "file(line): error: text" lines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "D3D9ShaderCode.h"
#include "d3dx9effect.h"

namespace detail
{
struct FxParam;

// One state assignment of a pass or a sampler_state block. The value is uiValue, or the first value of the
// parameter pkRef when one is named.
struct FxState
{
    enum Kind
    {
        kRender,
        kSampler,
    } eKind = kRender;
    uint32_t uiId = 0;    // D3DRENDERSTATETYPE or D3DSAMPLERSTATETYPE
    uint32_t uiStage = 0; // the sampler of a pass-level sampler state
    bool bFloat = false;  // the state holds a FLOAT's bits
    DWORD uiValue = 0;
    FxParam* pkRef = nullptr;
};

struct FxParam
{
    std::string kName;
    std::string kSemantic;
    D3DXPARAMETER_CLASS eClass = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE eType = D3DXPT_FLOAT;
    UINT uiRows = 1;
    UINT uiColumns = 1;
    UINT uiElements = 0;
    std::vector<std::unique_ptr<FxParam>> kAnnotations;
    std::vector<DWORD> kValue; // numeric values, per element rows x columns in row order (FLOAT bits, INT, BOOL)
    std::string kString;
    IDirect3DBaseTexture9* pkTexture = nullptr; // one reference held
    FxParam* pkSamplerTexture = nullptr;        // sampler_state Texture = <t>
    std::vector<FxState> kSamplerStates;
    uint64_t uiVersion = 1; // bumped on every change
    // Element handles (GetParameterElement), made on first request.
    std::vector<std::unique_ptr<FxParam>> kElementHandles;
    FxParam* pkParent = nullptr;
    UINT uiElementIndex = 0;

    bool IsNumeric() const { return eType == D3DXPT_BOOL || eType == D3DXPT_INT || eType == D3DXPT_FLOAT; }
    UINT ElementCount() const { return uiElements ? uiElements : 1; }
    UINT ScalarsPerElement() const { return uiRows * uiColumns; }
    ~FxParam()
    {
        if (pkTexture)
            pkTexture->Release();
    }
};

// A constant of a pass shader and the parameter that feeds it.
struct FxBinding
{
    FxParam* pkParam = nullptr;
    D3D9ShaderConstant kConstant;
    uint64_t uiSent = 0; // the parameter version last sent
};

struct FxShader
{
    bool bPixel = false;
    bool bAssigned = false; // the pass sets this stage (NULL included)
    std::vector<DWORD> kCode;
    DWORD uiVersion = 0;
    std::vector<FxBinding> kBindings;
};

inline FxShader PixelShaderSlot()
{
    FxShader k;
    k.bPixel = true;
    return k;
}

struct FxPass
{
    std::string kName;
    std::vector<std::unique_ptr<FxParam>> kAnnotations;
    std::vector<FxState> kStates;
    FxShader kVertex;
    FxShader kPixel = PixelShaderSlot();
    IDirect3DVertexShader9* pkVertexShader = nullptr;
    IDirect3DPixelShader9* pkPixelShader = nullptr;
    ~FxPass()
    {
        if (pkVertexShader)
            pkVertexShader->Release();
        if (pkPixelShader)
            pkPixelShader->Release();
    }
};

struct FxTechnique
{
    std::string kName;
    std::vector<std::unique_ptr<FxParam>> kAnnotations;
    std::vector<std::unique_ptr<FxPass>> kPasses;
};

struct FxEffectData
{
    std::vector<std::unique_ptr<FxParam>> kParams;
    std::vector<std::unique_ptr<FxTechnique>> kTechniques;
};

struct FxSourceInput
{
    const char* pcText = nullptr;
    size_t stLength = 0;
    std::string kFileName;      // for messages
    std::string kFolder;        // "" includes open beside the file
    bool bFileIncludes = false; // without an include handler, includes are files in kFolder
    const D3DXMACRO* pkDefines = nullptr;
    ID3DXInclude* pkInclude = nullptr;
};

bool ReadEffectText(const FxSourceInput& kIn, FxEffectData& kOut, std::string& kErrors);

// The compiled form (D3DXEffectBinary.cpp): recognised by its header, written from what ReadEffectText made, read
// back after every count, size and index was checked against the data.
bool IsCompiledEffect(const void* pv, size_t st);
void WriteCompiledEffect(const FxEffectData& kData, std::vector<BYTE>& kOut);
bool ReadCompiledEffect(const void* pv, size_t st, FxEffectData& kOut, std::string& kErrors);

// Either form: compiled bytes by their header, else effect text.
inline bool ReadEffect(const FxSourceInput& kIn, FxEffectData& kOut, std::string& kErrors)
{
    if (IsCompiledEffect(kIn.pcText, kIn.stLength))
        return ReadCompiledEffect(kIn.pcText, kIn.stLength, kOut, kErrors);
    return ReadEffectText(kIn, kOut, kErrors);
}
} // namespace detail
