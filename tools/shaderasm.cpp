// shaderasm: assembles shader text (".vsh"/".psh") into Direct3D byte code (".vso"/".pso") through the D3DX
// stand-in, and checks byte code files. Makes the byte-code fuzz seeds from the assembly seeds.
//   shaderasm IN.vsh OUT.vso     assemble; errors go to stderr as "file(line): error: text"
//   shaderasm --check IN.vso     check and translate byte code; prints the GLSL
//   shaderasm fx IN.fx OUT.fxo   compile an effect file (macros "_DX9" and "KORVINTH_USE_D3DX_FALLBACKS" defined
//                                as the effect library defines them) into its compiled form
#include "ToolUsage.h"
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "D3D9ByteCode.h"
#include "d3dx9.h"

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE =
    "usage: shaderasm IN.vsh OUT.vso\n"
    "       shaderasm --check IN.vso\n"
    "       shaderasm fx IN.fx OUT.fxo\n"
    "Assembles shader text into Direct3D byte code, checks byte code files and compiles effect files.\n"
    "  --check   check and translate byte code; prints the GLSL\n"
    "  fx        compile an effect file into its compiled form\n";

static int Check(const char* pcPath)
{
    std::ifstream kIn(pcPath, std::ios::binary);
    const std::string kBytes((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
    std::vector<DWORD> kTokens(kBytes.size() / sizeof(DWORD));
    std::memcpy(kTokens.data(), kBytes.data(), kTokens.size() * sizeof(DWORD));
    std::string kError;
    const size_t stBytes = detail::D3D9ByteCodeBytes(kTokens.data(), kTokens.size() * sizeof(DWORD), &kError);
    detail::D3D9ShaderCode kCode;
    if (stBytes == 0 || !detail::TranslateD3D9ByteCode(kTokens.data(), stBytes, kCode, kError))
    {
        std::fprintf(stderr, "%s: %s\n", pcPath, kError.c_str());
        return 1;
    }
    std::fputs(kCode.kGLSL.c_str(), stdout);
    return 0;
}

static int CompileEffect(const char* pcIn, const char* pcOut)
{
    const D3DXMACRO akMacros[] = {{"_DX9", "1\n"}, {"KORVINTH_USE_D3DX_FALLBACKS", "1\n"}, {nullptr, nullptr}};
    ID3DXEffectCompiler* pkCompiler = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    HRESULT hr = D3DXCreateEffectCompilerFromFileA(pcIn, akMacros, nullptr, 0, &pkCompiler, &pkErrors);
    ID3DXBuffer* pkCompiled = nullptr;
    if (SUCCEEDED(hr) && pkCompiler)
        hr = pkCompiler->CompileEffect(0, &pkCompiled, pkErrors ? nullptr : &pkErrors);
    if (pkErrors)
    {
        std::fputs(static_cast<const char*>(pkErrors->GetBufferPointer()), stderr);
        pkErrors->Release();
    }
    if (pkCompiler)
        pkCompiler->Release();
    if (FAILED(hr) || !pkCompiled)
    {
        std::fprintf(stderr, "%s: effect did not compile\n", pcIn);
        return 1;
    }
    std::ofstream kOut(pcOut, std::ios::binary);
    kOut.write(static_cast<const char*>(pkCompiled->GetBufferPointer()), pkCompiled->GetBufferSize());
    pkCompiled->Release();
    return kOut ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (const int iExit = ToolUsage::Check(argc, argv, USAGE, {"--check"}); iExit >= 0)
        return iExit;
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
        return Check(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "fx") == 0)
        return CompileEffect(argv[2], argv[3]);
    if (argc != 3)
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    const HRESULT hr = D3DXAssembleShaderFromFileA(argv[1], nullptr, nullptr, 0, &pkCode, &pkErrors);
    if (pkErrors)
    {
        std::fputs(static_cast<const char*>(pkErrors->GetBufferPointer()), stderr);
        pkErrors->Release();
    }
    if (FAILED(hr) || !pkCode)
        return 1;
    std::ofstream kOut(argv[2], std::ios::binary);
    kOut.write(static_cast<const char*>(pkCode->GetBufferPointer()), pkCode->GetBufferSize());
    pkCode->Release();
    return kOut ? 0 : 1;
}
