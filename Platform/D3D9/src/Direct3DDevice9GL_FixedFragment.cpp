// Direct3DDevice9GL: fixed-function texture stages as a generated fragment program. GL's texture combiners run
// most stage chains; bump mapping (D3DTOP_BUMPENVMAP, D3DTOP_BUMPENVMAPLUMINANCE) and the temporary register
// (D3DTA_TEMP, D3DTSS_RESULTARG) they cannot run, so a chain using any of them is written out as GLSL: the same
// operations as the combiners, the specular colour sum and GL's fog, which a fragment program replaces. Programs
// are kept per stage-state key; the bump matrices are uniforms, so changing them compiles nothing.
#include <string>

#include "D3D9TextureData.h"
#include "Direct3DDevice9GLImpl.h"

namespace detail
{
namespace
{
constexpr size_t kKeyHeader = 2;     // stage count, fog mode
constexpr size_t kKeyPerStage = 9;   // colour op, alpha op, colour args 1 2 0, alpha args 1 2 0, target | temp
constexpr uint32_t kKeyTemp = 0x100; // the stage writes the temporary register

bool IsBumpOp(DWORD uiOp)
{
    return uiOp == D3DTOP_BUMPENVMAP || uiOp == D3DTOP_BUMPENVMAPLUMINANCE;
}

bool ReadsTemp(DWORD uiArg)
{
    return (uiArg & D3DTA_SELECTMASK) == D3DTA_TEMP;
}

// The source register of a stage argument.
std::string Source(DWORD uiArg, UINT uiStage)
{
    switch (uiArg & D3DTA_SELECTMASK)
    {
    case D3DTA_DIFFUSE:
    case D3DTA_SPECULAR: // as the combiners: the specular colour is added after the stages
        return "gl_Color";
    case D3DTA_TEXTURE:
        return "t" + std::to_string(uiStage);
    case D3DTA_TFACTOR:
    case D3DTA_CONSTANT:
        return "gl_TextureEnvColor[" + std::to_string(uiStage) + "]";
    case D3DTA_TEMP:
        return "d3d_temp";
    default:
        return "d3d_current";
    }
}

// An argument of the colour (vec3) or alpha (float) half, with its modifiers.
std::string Argument(DWORD uiArg, UINT uiStage, bool bAlpha)
{
    std::string kValue = Source(uiArg, uiStage) + (bAlpha ? ".a" : (uiArg & D3DTA_ALPHAREPLICATE) ? ".aaa" : ".rgb");
    if (uiArg & D3DTA_COMPLEMENT)
        kValue = (bAlpha ? "(1.0 - " : "(vec3(1.0) - ") + kValue + ")";
    return kValue;
}

// One half of a stage as the combiner path runs it: the value before clamping, or empty for a pass-through.
std::string Operation(const uint32_t* puiStage, UINT uiStage, bool bAlpha, bool bTextured)
{
    DWORD uiOp = puiStage[bAlpha ? 1 : 0];
    DWORD uiArg1 = puiStage[bAlpha ? 5 : 2], uiArg2 = puiStage[bAlpha ? 6 : 3], uiArg0 = puiStage[bAlpha ? 7 : 4];
    if (uiOp == D3DTOP_DISABLE) // alpha disabled while colour runs: alpha passes through
        return std::string();
    DWORD auiArgs[3] = {uiArg1, uiArg2, 0};
    int iArgs = 2;
    const char* pcBlend = nullptr; // the blend factor of the BLEND*ALPHA operations
    switch (uiOp)
    {
    case D3DTOP_SELECTARG1:
        iArgs = 1;
        break;
    case D3DTOP_SELECTARG2:
        auiArgs[0] = uiArg2, iArgs = 1;
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        auiArgs[2] = D3DTA_DIFFUSE, iArgs = 3, pcBlend = "";
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        auiArgs[2] = D3DTA_TEXTURE, iArgs = 3, pcBlend = "";
        break;
    case D3DTOP_BLENDFACTORALPHA:
        auiArgs[2] = D3DTA_TFACTOR, iArgs = 3, pcBlend = "";
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        auiArgs[2] = D3DTA_CURRENT, iArgs = 3, pcBlend = "";
        break;
    case D3DTOP_LERP:
        auiArgs[2] = uiArg0, iArgs = 3;
        break;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
    case D3DTOP_SUBTRACT:
    case D3DTOP_DOTPRODUCT3:
        break;
    default: // not executed (see the coverage table): the input passes through
        return std::string();
    }
    // Without a texture on the stage, an operation that reads the texture passes the current value through.
    for (int i = 0; i < iArgs; ++i)
        if (!bTextured && (auiArgs[i] & D3DTA_SELECTMASK) == D3DTA_TEXTURE)
            return std::string();
    const std::string a1 = Argument(auiArgs[0], uiStage, bAlpha);
    const std::string a2 = iArgs > 1 ? Argument(auiArgs[1], uiStage, bAlpha) : std::string();
    const std::string kHalf = bAlpha ? "0.5" : "vec3(0.5)";
    switch (uiOp)
    {
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
        return a1;
    case D3DTOP_MODULATE2X:
        return "2.0 * " + a1 + " * " + a2;
    case D3DTOP_MODULATE4X:
        return "4.0 * " + a1 + " * " + a2;
    case D3DTOP_ADD:
        return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED:
        return a1 + " + " + a2 + " - " + kHalf;
    case D3DTOP_ADDSIGNED2X:
        return "2.0 * (" + a1 + " + " + a2 + " - " + kHalf + ")";
    case D3DTOP_SUBTRACT:
        return a1 + " - " + a2;
    case D3DTOP_DOTPRODUCT3: // the colour half writes alpha too; an alpha half alone modulates
        if (bAlpha)
            return a1 + " * " + a2;
        return "vec3(4.0 * dot(" + a1 + " - vec3(0.5), " + a2 + " - vec3(0.5)))";
    default:
        break;
    }
    if (pcBlend) // a1 * f + a2 * (1 - f), f the alpha of the third source
        return "mix(" + a2 + ", " + a1 + ", " + Source(auiArgs[2], uiStage) + ".a)";
    if (uiOp == D3DTOP_LERP)
        return "mix(" + a2 + ", " + a1 + ", " + Argument(auiArgs[2], uiStage, bAlpha) + ")";
    return a1 + " * " + a2; // MODULATE
}

std::string FixedFragmentSource(const GLFixedFragmentKey& kKey)
{
    const UINT uiStages = kKey[0];
    std::string kDecl = "#version 120\nuniform vec4 d3d_BumpMatrix[8];    // 00, 01, 10, 11\n"
                        "uniform vec4 d3d_BumpLuminance[8]; // scale, offset\n";
    std::string kBody = "void main()\n{\n    vec4 d3d_current = gl_Color, d3d_temp = vec4(0.0);\n";
    for (UINT i = 0; i < uiStages; ++i)
    {
        const uint32_t* puiStage = &kKey[kKeyHeader + i * kKeyPerStage];
        const uint32_t uiTarget = puiStage[8] & 0xFF;
        const std::string s = std::to_string(i);
        const bool bAfterBump = i > 0 && IsBumpOp(kKey[kKeyHeader + (i - 1) * kKeyPerStage]);
        const bool bAfterLuminance = i > 0 && kKey[kKeyHeader + (i - 1) * kKeyPerStage] == D3DTOP_BUMPENVMAPLUMINANCE;
        if (uiTarget)
        {
            static const char* const s_apcSampler[] = {"", "sampler2D", "samplerCube", "sampler3D"};
            kDecl += std::string("uniform ") + s_apcSampler[uiTarget] + " d3d_Texture" + s + ";\n";
            const std::string kCoord = "gl_TexCoord[" + s + "]";
            if (uiTarget == 1) // the previous stage's bump offset moves the divided coordinates
                kBody += "    vec4 t" + s + " = texture2D(d3d_Texture" + s + ", " + kCoord + ".xy / " + kCoord + ".w" +
                         (bAfterBump ? " + d3d_offset" + std::to_string(i - 1) : "") + ");\n";
            else if (uiTarget == 2)
                kBody += "    vec4 t" + s + " = textureCube(d3d_Texture" + s + ", " + kCoord + ".xyz);\n";
            else
                kBody +=
                    "    vec4 t" + s + " = texture3D(d3d_Texture" + s + ", " + kCoord + ".xyz / " + kCoord + ".w);\n";
            if (bAfterLuminance)
                kBody += "    t" + s + ".rgb *= d3d_luminance" + std::to_string(i - 1) + ";\n";
        }
        if (IsBumpOp(puiStage[0]))
        {
            // The stage's texel (du, dv, luminance) moves the next stage's lookup; no register is written.
            if (uiTarget)
                kBody += "    vec2 d3d_offset" + s + " = vec2(dot(t" + s + ".rg, d3d_BumpMatrix[" + s + "].xz), dot(t" +
                         s + ".rg, d3d_BumpMatrix[" + s + "].yw));\n    float d3d_luminance" + s + " = clamp(t" + s +
                         ".b * d3d_BumpLuminance[" + s + "].x + d3d_BumpLuminance[" + s + "].y, 0.0, 1.0);\n";
            else
                kBody += "    vec2 d3d_offset" + s + " = vec2(0.0);\n    float d3d_luminance" + s + " = 1.0;\n";
            continue;
        }
        const std::string kColor = Operation(puiStage, i, false, uiTarget != 0);
        const std::string kAlpha = Operation(puiStage, i, true, uiTarget != 0);
        const std::string kResult = (puiStage[8] & kKeyTemp) ? "d3d_temp" : "d3d_current";
        kBody += "    {\n        vec3 c = " + (kColor.empty() ? std::string("d3d_current.rgb") : kColor) +
                 ";\n        float a = " +
                 (puiStage[0] == D3DTOP_DOTPRODUCT3 && !kColor.empty() ? std::string("c.r")
                  : kAlpha.empty()                                     ? std::string("d3d_current.a")
                                                                       : kAlpha) +
                 ";\n        " + kResult + " = clamp(vec4(c, a), 0.0, 1.0);\n    }\n";
    }
    // The colour sum (the vertex program's secondary colour is zero while specular is off), then GL's fog.
    kBody += "    vec4 c = vec4(min(d3d_current.rgb + gl_SecondaryColor.rgb, 1.0), d3d_current.a);\n";
    switch (kKey[1])
    {
    case 1:
        kBody += "    float f = (gl_Fog.end - gl_FogFragCoord) * gl_Fog.scale;\n";
        break;
    case 2:
        kBody += "    float f = exp(-gl_Fog.density * gl_FogFragCoord);\n";
        break;
    case 3:
        kBody += "    float f = exp(-(gl_Fog.density * gl_FogFragCoord) * (gl_Fog.density * gl_FogFragCoord));\n";
        break;
    default:
        break;
    }
    if (kKey[1])
        kBody += "    c.rgb = mix(gl_Fog.color.rgb, c.rgb, clamp(f, 0.0, 1.0));\n";
    kBody += "    gl_FragColor = c;\n}\n";
    return kDecl + kBody;
}
} // namespace

bool Direct3DDevice9GL::BuildFixedFragmentKey(FixedFragmentKey& kKey) const
{
    const UINT uiActive = ActiveStages();
    bool bNeeded = false;
    for (UINT i = 0; i < uiActive && !bNeeded; ++i)
    {
        const DWORD* puiTS = m_kShadow.aauiStage[i];
        bNeeded = IsBumpOp(puiTS[D3DTSS_COLOROP]) || IsBumpOp(puiTS[D3DTSS_ALPHAOP]) ||
                  puiTS[D3DTSS_RESULTARG] == D3DTA_TEMP || ReadsTemp(puiTS[D3DTSS_COLORARG0]) ||
                  ReadsTemp(puiTS[D3DTSS_COLORARG1]) || ReadsTemp(puiTS[D3DTSS_COLORARG2]) ||
                  ReadsTemp(puiTS[D3DTSS_ALPHAARG0]) || ReadsTemp(puiTS[D3DTSS_ALPHAARG1]) ||
                  ReadsTemp(puiTS[D3DTSS_ALPHAARG2]);
    }
    if (!bNeeded)
        return false;
    kKey.fill(0);
    kKey[0] = uiActive;
    const DWORD* puiRS = m_kShadow.auiRender;
    if (puiRS[D3DRS_FOGENABLE])
    {
        // As FlushFog gives GL's fog: the table mode's formula, or a linear ramp that passes the vertex factor.
        const DWORD uiTable = puiRS[D3DRS_FOGTABLEMODE];
        kKey[1] = uiTable == D3DFOG_EXP ? 2 : uiTable == D3DFOG_EXP2 ? 3 : 1;
    }
    for (UINT i = 0; i < uiActive; ++i)
    {
        const DWORD* puiTS = m_kShadow.aauiStage[i];
        uint32_t* puiStage = &kKey[kKeyHeader + i * kKeyPerStage];
        // A bump operation in the alpha half alone acts as in the colour half.
        puiStage[0] = IsBumpOp(puiTS[D3DTSS_ALPHAOP]) && !IsBumpOp(puiTS[D3DTSS_COLOROP]) ? puiTS[D3DTSS_ALPHAOP]
                                                                                          : puiTS[D3DTSS_COLOROP];
        puiStage[1] = puiTS[D3DTSS_ALPHAOP];
        puiStage[2] = puiTS[D3DTSS_COLORARG1], puiStage[3] = puiTS[D3DTSS_COLORARG2];
        puiStage[4] = puiTS[D3DTSS_COLORARG0];
        puiStage[5] = puiTS[D3DTSS_ALPHAARG1], puiStage[6] = puiTS[D3DTSS_ALPHAARG2];
        puiStage[7] = puiTS[D3DTSS_ALPHAARG0];
        const D3D9TextureData* pkData = D3D9TextureData::From(m_kShadow.apkTextures[i]);
        const GLenum eTarget = pkData ? GLTextureTarget(*pkData) : 0;
        puiStage[8] = eTarget == GL_TEXTURE_2D         ? 1
                      : eTarget == GL_TEXTURE_CUBE_MAP ? 2
                      : eTarget == GL_TEXTURE_3D       ? 3
                                                       : 0;
        if (puiTS[D3DTSS_RESULTARG] == D3DTA_TEMP)
            puiStage[8] |= kKeyTemp;
    }
    return true;
}

void Direct3DDevice9GL::SelectFixedVariant()
{
    FixedFragmentKey kKey;
    const bool bGenerated = BuildFixedFragmentKey(kKey);
    if (!m_kFixedPlain.uiProgram)
        return; // no vertex program (GL refused it, or the benchmarks' stubbed GL)
    const FixedProgram* pkProgram = &m_kFixedPlain;
    if (bGenerated)
    {
        auto it = m_kFixedVariants.find(kKey);
        if (it == m_kFixedVariants.end())
        {
            FixedProgram kProgram;
            if (!LinkFixedProgram(FixedFragmentSource(kKey).c_str(), kProgram))
                kProgram = FixedProgram{}; // said on stderr; the combiners run the chain as far as they can
            it = m_kFixedVariants.emplace(kKey, kProgram).first;
        }
        if (it->second.uiProgram)
            pkProgram = &it->second;
    }
    if (pkProgram->uiProgram == m_kFixed.uiProgram)
        return;
    m_kFixed = *pkProgram;
    if (m_uiCurrentProgram == kFixedProgramKey)
        m_uiCurrentProgram = 0;
    // The uniforms of the vertex program live in each program: give them to this one.
    ForgetState(kDirtyLighting | kDirtyFog | kDirtyRaster | kDirtyStages);
    m_kFixedInput.reset();
}
} // namespace detail
