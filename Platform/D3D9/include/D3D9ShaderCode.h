// D3D9ShaderCode.h: the shader code our HLSL compiler hands out and the devices accept (our own; not a
// platform header).
//
// Purpose: the code is a Direct3D-shaped token stream: the version token, comment blocks holding our
//          container (the GLSL of the program, its constant table and its input and output semantics), and the
//          end token. It is self-delimiting, so code pointers without a size (CreateVertexShader,
//          D3DXGetShaderConstantTable) find its end, and it round-trips byte for byte through program caches.
//          The register files reach the GLSL through one uniform block per stage whose layout is the register
//          file itself (see kD3D9ShaderBlock*); inputs, varyings and samplers sit at fixed GL locations and
//          bindings derived from their Direct3D semantics and registers.
// Threads: plain data and pure functions.
// Failure: ParseD3D9ShaderCode answers false for anything that is not a well-formed container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d3d9types.h"

namespace detail
{
// Register sets (the values of D3DXREGISTER_SET).
enum D3D9RegisterSet : uint32_t
{
    kD3D9RegisterBool = 0,
    kD3D9RegisterInt4 = 1,
    kD3D9RegisterFloat4 = 2,
    kD3D9RegisterSampler = 3,
};

// D3DXPT_SAMPLER3D and D3DXPT_SAMPLERCUBE, the parameter types the device tells apart (they bind volume and cube
// textures).
constexpr uint32_t kD3D9ParameterSamplerVolume = 13;
constexpr uint32_t kD3D9ParameterSamplerCube = 14;

struct D3D9ShaderConstant
{
    std::string kName;
    uint32_t uiRegisterSet = kD3D9RegisterFloat4;
    uint32_t uiRegisterIndex = 0;
    uint32_t uiRegisterCount = 0;
    uint32_t uiClass = 0; // D3DXPARAMETER_CLASS
    uint32_t uiType = 0;  // D3DXPARAMETER_TYPE
    uint32_t uiRows = 0;
    uint32_t uiColumns = 0;
    uint32_t uiElements = 0; // 0 for a constant that is not an array
    uint32_t uiBytes = 0;
    bool operator==(const D3D9ShaderConstant&) const = default;
};

struct D3D9ShaderSemantic
{
    uint32_t uiUsage = 0; // D3DDECLUSAGE
    uint32_t uiUsageIndex = 0;
    bool operator==(const D3D9ShaderSemantic&) const = default;
};

struct D3D9ShaderCode
{
    DWORD uiVersion = 0; // D3DVS_VERSION / D3DPS_VERSION token
    std::string kProfile;
    std::string kGLSL;
    std::vector<D3D9ShaderConstant> kConstants;
    std::vector<D3D9ShaderSemantic> kInputs;
    bool IsPixel() const { return (uiVersion & 0xFFFF0000) == 0xFFFF0000; }
};

// Byte offsets of the register files in a stage's uniform block (std140, one 16-byte slot per register):
// float registers c0.., then the integer registers, then the boolean registers (one uint each).
constexpr uint32_t kD3D9ShaderBlockFloat = 0;
constexpr uint32_t kD3D9ShaderBlockInt = 256 * 16;
constexpr uint32_t kD3D9ShaderBlockBool = kD3D9ShaderBlockInt + 16 * 16;
constexpr uint32_t kD3D9ShaderBlockSize = kD3D9ShaderBlockBool + 16 * 16;
// Uniform block bindings of the vertex and the pixel stage.
constexpr uint32_t kD3D9VertexBlockBinding = 0;
constexpr uint32_t kD3D9PixelBlockBinding = 1;
// The varying that carries the vertex fog factor to the pixel stage's fog for programs below 3.0.
constexpr int kD3D9FogVaryingLocation = 18;

// The code of kCode as tokens: version, comment blocks, end token.
std::vector<DWORD> SerializeD3D9ShaderCode(const D3D9ShaderCode& kCode);
// The largest code the container may hold (1 Mi tokens); also the bound for callers that know no size.
constexpr size_t kD3D9ShaderCodeMaxBytes = size_t(1) << 22;
// The length in bytes the container's header declares (version, comment blocks, end token), or 0 when puiCode
// does not start like our container or the length exceeds stMaxBytes. Reads the first three tokens only.
size_t D3D9ShaderCodeBytes(const DWORD* puiCode, size_t stMaxBytes);
// Reads code made by SerializeD3D9ShaderCode from a buffer of stMaxBytes bytes; pstBytes receives its length in
// bytes. Reads nothing past the length the header declares (nor past stMaxBytes): a caller that holds no size
// (the code pointers of the Create*Shader calls) passes kD3D9ShaderCodeMaxBytes and relies on the header.
bool ParseD3D9ShaderCode(const DWORD* puiCode, size_t stMaxBytes, D3D9ShaderCode& kOut, size_t* pstBytes = nullptr);
// True when puiCode starts like our container (version token followed by our comment block).
bool IsD3D9ShaderCode(const DWORD* puiCode);

// The GLSL main function that runs a translated program's own main (renamed d3d_main) and adds what Direct3D
// does around it: the pixel-centre offset of positions (uniform d3d_PositionFix), the user clip distances against
// the clip-space planes d3d_ClipPlanes[6], and, for pixel programs below
// 3.0, the fixed-function fog (uniforms d3d_FogColor and d3d_FogParams) on kColorOut. A vertex program without a
// fog output (kFogOut empty) gets d3d_OutFog = 1. kPrologue runs first (statements, each ending in a newline).
std::string D3D9ProgramMain(bool bPixel, DWORD uiVersion, const std::string& kColorOut, const std::string& kFogOut,
                            const std::string& kPrologue = std::string(), const std::string& kEpilogue = std::string());

// The GL vertex attribute of a vertex-shader input semantic, -1 when none carries it.
int D3D9AttributeLocation(uint32_t uiUsage, uint32_t uiUsageIndex);
// The GL location of a varying between the stages, -1 when none carries it.
int D3D9VaryingLocation(uint32_t uiUsage, uint32_t uiUsageIndex);
} // namespace detail
