// Fuzzes effects: the first byte selects the path, the rest is the effect. Selector 0: effect text through the
// compiler object (no device). Selector 2: the bytes as a compiled effect (".fxo"), read through the compiler
// object, written again and read back, then on the recording device. Otherwise: the bytes through D3DXCreateEffect
// on the recording device. On the device every technique runs its passes. What loads has its descriptions, annotations,
// values and pass shaders walked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ShaderFuzz.h"

namespace
{
// Serves both the compiler object and the device effect, since both have these calls through their
// common base. Annotations recurse with a greater depth, so their own annotations are visited too.
// The matrix and vector setters store new values, so an effect is no longer as loaded once this
// has run.
template <class Effect> void WalkParameter(Effect* pkFx, D3DXHANDLE h, int iDepth)
{
    D3DXPARAMETER_DESC kDesc{};
    if (!h || pkFx->GetParameterDesc(h, &kDesc) != D3D_OK || !kDesc.Name)
        std::abort(); // a handle the effect gave out describes itself
    (void)std::strlen(kDesc.Name);
    for (UINT ui = 0; ui < kDesc.Annotations; ++ui)
        WalkParameter(pkFx, pkFx->GetAnnotation(h, ui), iDepth + 1);
    // The count passed equals the array's length, so a larger parameter cannot write past it: of
    // an array of ten 4x4 matrices (160 floats) at most 64 are asked for. The result is ignored
    // because a parameter need not be numeric.
    float afValues[64];
    pkFx->GetFloatArray(h, afValues, 64);
    D3DXMATRIX kM;
    pkFx->GetMatrix(h, &kM);
    pkFx->SetMatrixTranspose(h, &kM);
    D3DXVECTOR4 kV;
    pkFx->GetVector(h, &kV);
    pkFx->SetVectorArray(h, &kV, 1);
    // The string belongs to the effect, so it is read in place and not freed; the pointer counts
    // only after D3D_OK.
    LPCSTR pcString = nullptr;
    if (pkFx->GetString(h, &pcString) == D3D_OK)
        (void)std::strlen(pcString);
    // Only the last element is visited, the one closest to the array's end: with 4 elements that
    // is index 3. The test for zero elements also keeps the unsigned subtraction from wrapping.
    // Elements and annotations arrive with a depth above 0, so arrays are not entered again from
    // them.
    if (kDesc.Elements && iDepth == 0)
        WalkParameter(pkFx, pkFx->GetParameterElement(h, kDesc.Elements - 1), iDepth + 1);
}

template <class Effect> void Walk(Effect* pkFx)
{
    D3DXEFFECT_DESC kDesc{};
    if (pkFx->GetDesc(&kDesc) != D3D_OK)
        std::abort();
    // A null parent makes the index count top-level parameters. They start at depth 0, so their
    // arrays are entered.
    for (UINT ui = 0; ui < kDesc.Parameters; ++ui)
        WalkParameter(pkFx, pkFx->GetParameter(nullptr, ui), 0);
    for (UINT uiT = 0; uiT < kDesc.Techniques; ++uiT)
    {
        D3DXHANDLE hT = pkFx->GetTechnique(uiT);
        D3DXTECHNIQUE_DESC kT{};
        if (pkFx->GetTechniqueDesc(hT, &kT) != D3D_OK)
            std::abort();
        // Starting at depth 1 leaves array elements of technique annotations out of the walk.
        for (UINT ui = 0; ui < kT.Annotations; ++ui)
            WalkParameter(pkFx, pkFx->GetAnnotation(hT, ui), 1);
        for (UINT uiP = 0; uiP < kT.Passes; ++uiP)
        {
            D3DXPASS_DESC kP{};
            if (pkFx->GetPassDesc(pkFx->GetPass(hT, uiP), &kP) != D3D_OK)
                std::abort();
            // Either pointer is null when the pass sets no such shader.
            for (const DWORD* puiCode : {kP.pVertexShaderFunction, kP.pPixelShaderFunction})
                if (puiCode)
                {
                    (void)D3DXGetShaderVersion(puiCode);
                    // MAXD3DDECLLENGTH is the size D3DX requires for this array, as the call takes
                    // no capacity.
                    D3DXSEMANTIC akInputs[MAXD3DDECLLENGTH];
                    UINT uiInputs = 0;
                    D3DXGetShaderInputSemantics(puiCode, akInputs, &uiInputs);
                    ID3DXConstantTable* pkTable = nullptr;
                    if (D3DXGetShaderConstantTable(puiCode, &pkTable) == D3D_OK)
                        pkTable->Release();
                }
        }
    }
}
} // namespace

// Two bytes are the least: the selector and one byte of effect. The upper limit of 65536 includes
// the selector.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    if (uiSize < 2 || uiSize > (1u << 16))
        return 0;
    const uint8_t ucSelector = pucData[0];
    const std::string kBytes(reinterpret_cast<const char*>(pucData + 1), uiSize - 1);
    ID3DXBuffer* pkErrors = nullptr;
    if (ucSelector == 0)
    {
        ID3DXEffectCompiler* pkCompiler = nullptr;
        const HRESULT hr = D3DXCreateEffectCompiler(kBytes.data(), static_cast<UINT>(kBytes.size()), nullptr, nullptr,
                                                    0, &pkCompiler, &pkErrors);
        // A failed creation must leave the output pointer null; the same rule is checked on each
        // creation path.
        if (FAILED(hr) && pkCompiler)
            std::abort();
        if (pkErrors)
            pkErrors->Release();
        if (pkCompiler)
        {
            Walk(pkCompiler);
            pkCompiler->Release();
        }
        return 0;
    }
    std::string kDeviceBytes = kBytes;
    if (ucSelector == 2)
    {
        ID3DXEffectCompiler* pkCompiler = nullptr;
        if (D3DXCreateEffectCompiler(kBytes.data(), static_cast<UINT>(kBytes.size()), nullptr, nullptr, 0, &pkCompiler,
                                     &pkErrors) != D3D_OK)
        {
            if (pkCompiler)
                std::abort();
            if (pkErrors)
                pkErrors->Release();
            return 0;
        }
        if (pkErrors)
            pkErrors->Release();
        // The buffer was just released and the variable is used again for the device effect below;
        // an old pointer left here could be released twice.
        pkErrors = nullptr;
        // What was read writes out to an equal compiled form (before the walk, which sets values).
        ID3DXBuffer* pkCompiled = nullptr;
        if (pkCompiler->CompileEffect(0, &pkCompiled, nullptr) != D3D_OK || !pkCompiled)
            std::abort();
        // The bytes are copied out before the buffer that owns them is released.
        kDeviceBytes.assign(static_cast<const char*>(pkCompiled->GetBufferPointer()), pkCompiled->GetBufferSize());
        pkCompiled->Release();
        // The comparison is byte for byte, so the reader may accept only what the writer would
        // itself produce.
        if (kDeviceBytes != kBytes)
            std::abort();
        Walk(pkCompiler);
        pkCompiler->Release();
    }
    ID3DXEffect* pkFx = nullptr;
    const HRESULT hr =
        D3DXCreateEffect(shader_fuzz::Device(), kDeviceBytes.data(), static_cast<UINT>(kDeviceBytes.size()), nullptr,
                         nullptr, 0, nullptr, &pkFx, &pkErrors);
    if (FAILED(hr) && pkFx)
        std::abort();
    if (pkErrors)
        pkErrors->Release();
    if (!pkFx)
        return 0;
    Walk(pkFx);
    D3DXEFFECT_DESC kDesc{};
    // The result needs no check, because Walk has already aborted if this call fails.
    pkFx->GetDesc(&kDesc);
    for (UINT uiT = 0; uiT < kDesc.Techniques; ++uiT)
    {
        D3DXHANDLE hT = pkFx->GetTechnique(uiT);
        // Validation is only exercised: its result is ignored and the technique must be selectable
        // either way.
        pkFx->ValidateTechnique(hT);
        if (pkFx->SetTechnique(hT) != D3D_OK)
            std::abort();
        UINT uiPasses = 0;
        // Begin reports the number of passes to run. Each BeginPass needs its EndPass, and End
        // must follow the last one before another technique is selected.
        if (pkFx->Begin(&uiPasses, 0) != D3D_OK)
            std::abort();
        for (UINT uiP = 0; uiP < uiPasses; ++uiP)
        {
            if (pkFx->BeginPass(uiP) != D3D_OK)
                std::abort();
            pkFx->CommitChanges();
            pkFx->EndPass();
        }
        pkFx->End();
    }
    pkFx->Release();
    return 0;
}
