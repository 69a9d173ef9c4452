// Direct3DDevice9GL: programmable draws. Shader code carries GLSL (D3D9ShaderCode.h); each vertex and pixel
// shader pair links into one GL program of the context's object set, kept until either shader goes. The register files
// reach the programs through one uniform buffer per stage laid out as the registers, so a program change uploads
// nothing and a constant change uploads only the changed range. Samplers s0-s15 are texture units 0-15.
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "D3D9Shader.h"
#include "D3D9TextureData.h"
#include "Direct3DDevice9GLImpl.h"

namespace detail
{
namespace
{
// The vertical share of Direct3D's half-pixel offset, as the fixed-function transform applies it (a little short
// of 0.5 so that ties on pixel edges are settled as Direct3D settles them).
constexpr float kProgramHalfPixelY = 0.5f - 1.0f / 256.0f;

float FloatOfState(DWORD uiValue)
{
    return std::bit_cast<float>(uiValue);
}
} // namespace

void Direct3DDevice9GL::UploadConstants(UINT uiStage)
{
    D3D9ConstantRange& kRange = m_akConstantsDirty[uiStage];
    if (kRange.Empty())
        return;
    if (!m_auiConstantBuffers[uiStage])
    {
        GL_CALL(m_kGL, glGenBuffers)(1, &m_auiConstantBuffers[uiStage]);
        GL_CALL(m_kGL, glBindBuffer)(GL_UNIFORM_BUFFER, m_auiConstantBuffers[uiStage]);
        GL_CALL(m_kGL, glBufferData)(GL_UNIFORM_BUFFER, kD3D9ShaderBlockSize, nullptr, GL_DYNAMIC_DRAW);
        GL_CALL(m_kGL, glBindBufferBase)
        (GL_UNIFORM_BUFFER, uiStage == 0 ? kD3D9VertexBlockBinding : kD3D9PixelBlockBinding,
         m_auiConstantBuffers[uiStage]);
        kRange.Add(0, kD3D9ShaderBlockSize);
    }
    else
        GL_CALL(m_kGL, glBindBuffer)(GL_UNIFORM_BUFFER, m_auiConstantBuffers[uiStage]);
    const float* pfFloat = uiStage == 0 ? m_kShadow.afVSConstF : m_kShadow.afPSConstF;
    const uint32_t uiFloatEnd = (uiStage == 0 ? kD3D9VSConstantsF : kD3D9PSConstantsF) * 16;
    const int* piInt = uiStage == 0 ? m_kShadow.aiVSConstI : m_kShadow.aiPSConstI;
    const BOOL* pbBool = uiStage == 0 ? m_kShadow.abVSConstB : m_kShadow.abPSConstB;
    auto Upload = [&](uint32_t uiFrom, uint32_t uiTo, const void* pvBase, uint32_t uiBase)
    {
        uint32_t uiFirst = std::max(kRange.uiFirst, uiFrom), uiEnd = std::min(kRange.uiEnd, uiTo);
        if (uiEnd > uiFirst)
            GL_CALL(m_kGL, glBufferSubData)
        (GL_UNIFORM_BUFFER, uiFirst, uiEnd - uiFirst, static_cast<const uint8_t*>(pvBase) + (uiFirst - uiBase));
    };
    Upload(kD3D9ShaderBlockFloat, kD3D9ShaderBlockFloat + uiFloatEnd, pfFloat, kD3D9ShaderBlockFloat);
    Upload(kD3D9ShaderBlockInt, kD3D9ShaderBlockBool, piInt, kD3D9ShaderBlockInt);
    if (kRange.uiEnd > kD3D9ShaderBlockBool)
    {
        // Boolean registers take one 16-byte slot each.
        uint32_t auiBools[kD3D9ConstantsB * 4] = {};
        for (UINT ui = 0; ui < kD3D9ConstantsB; ++ui)
            auiBools[ui * 4] = pbBool[ui] ? 1u : 0u;
        Upload(kD3D9ShaderBlockBool, kD3D9ShaderBlockSize, auiBools, kD3D9ShaderBlockBool);
    }
    kRange.Clear();
}

void Direct3DDevice9GL::EnterProgrammable(bool bProgrammable)
{
    if (bProgrammable == m_bProgrammable)
        return;
    m_bProgrammable = bProgrammable;
    if (bProgrammable)
    {
        // The fixed-function arrays would alias the generic attributes.
        for (GLenum eArray : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_SECONDARY_COLOR_ARRAY})
            GL_CALL(m_kGL, glDisableClientState)(eArray);
        // Programs write their point size only when they mean to; GL's point size state holds otherwise.
        GL_CALL(m_kGL, glDisable)(GL_VERTEX_PROGRAM_POINT_SIZE);
        m_kFixedInput.reset();
        for (UINT uiUnit = 0; uiUnit < std::max<UINT>(m_uiArrayUnits, 1); ++uiUnit)
        {
            GL_CALL(m_kGL, glClientActiveTexture)(GL_TEXTURE0 + uiUnit);
            GL_CALL(m_kGL, glDisableClientState)(GL_TEXTURE_COORD_ARRAY);
        }
        m_uiArrayUnits = 0;
        return;
    }
    GL_CALL(m_kGL, glUseProgram)(0);
    m_uiCurrentProgram = 0;
    for (UINT ui = 0; ui < 16; ++ui)
        if (m_uiEnabledAttributes & (1u << ui))
            GL_CALL(m_kGL, glDisableVertexAttribArray)(ui);
    m_uiEnabledAttributes = 0;
    GL_CALL(m_kGL, glEnable)(GL_VERTEX_PROGRAM_POINT_SIZE);
    // Texture units, their sampling and the matrices were used by the programs.
    ForgetState(kDirtyStages | kDirtySamplers | kDirtyTransform | kDirtyLighting | kDirtyFog | kDirtyRaster);
}

bool Direct3DDevice9GL::FlushProgram()
{
    if (!m_kShadow.pkVertexShader || !m_kShadow.pkPixelShader)
    {
        if (!m_bLoggedProgramFailure)
            std::fprintf(stderr, "D3D9: a draw with only a vertex or only a pixel shader is not executed\n");
        m_bLoggedProgramFailure = true;
        return false;
    }
    D3D9VertexShader* pkVS = D3D9VertexShader::From(m_kShadow.pkVertexShader);
    D3D9PixelShader* pkPS = D3D9PixelShader::From(m_kShadow.pkPixelShader);
    uint64_t uiKey = GLObjectSet::ProgramKey(pkVS->Serial(), pkPS->Serial());
    GLObjectSet::Program* pkProgram =
        m_pkObjects->ProgramFor(pkVS->Serial(), pkVS->Code(), pkPS->Serial(), pkPS->Code());
    if (!pkProgram)
        return false;
    if (m_uiCurrentProgram != uiKey)
    {
        GL_CALL(m_kGL, glUseProgram)(pkProgram->uiProgram);
        m_uiCurrentProgram = uiKey;
    }
    UploadConstants(0);
    UploadConstants(1);

    const D3DVIEWPORT9& kVp = m_kShadow.kViewport;
    const GLfloat afFix[4] = {1.0f / std::max<DWORD>(1, kVp.Width),
                              -2.0f * kProgramHalfPixelY / std::max<DWORD>(1, kVp.Height), 0.0f, 0.0f};
    GL_CALL(m_kGL, glUniform4fv)(pkProgram->iPositionFix, 1, afFix);
    if (pkProgram->iFogParams >= 0)
    {
        const DWORD* puiRS = m_kShadow.auiRender;
        GLfloat afParams[4] = {0.0f, FloatOfState(puiRS[D3DRS_FOGSTART]), FloatOfState(puiRS[D3DRS_FOGEND]),
                               FloatOfState(puiRS[D3DRS_FOGDENSITY])};
        if (puiRS[D3DRS_FOGENABLE])
        {
            DWORD uiTable = puiRS[D3DRS_FOGTABLEMODE];
            afParams[0] = uiTable == D3DFOG_EXP      ? 2.0f
                          : uiTable == D3DFOG_EXP2   ? 3.0f
                          : uiTable == D3DFOG_LINEAR ? 4.0f
                                                     : 1.0f;
        }
        DWORD uiColor = puiRS[D3DRS_FOGCOLOR];
        const GLfloat afColor[4] = {((uiColor >> 16) & 0xff) / 255.0f, ((uiColor >> 8) & 0xff) / 255.0f,
                                    (uiColor & 0xff) / 255.0f, 1.0f};
        GL_CALL(m_kGL, glUniform4fv)(pkProgram->iFogParams, 1, afParams);
        GL_CALL(m_kGL, glUniform4fv)(pkProgram->iFogColor, 1, afColor);
    }

    // Clip-space user planes; a plane that is off is all zeros, which clips nothing whatever the GL switches do
    // (the software rasteriser clips by what the program writes).
    if (pkProgram->iClipPlanes >= 0)
    {
        GLfloat afPlanes[kD3D9MaxClipPlanes][4] = {};
        const DWORD uiEnabled = m_kShadow.auiRender[D3DRS_CLIPPLANEENABLE];
        for (UINT ui = 0; ui < kD3D9MaxClipPlanes; ++ui)
            if (uiEnabled & (1u << ui))
                std::memcpy(afPlanes[ui], m_kShadow.aafClipPlanes[ui], sizeof(afPlanes[ui]));
        GL_CALL(m_kGL, glUniform4fv)(pkProgram->iClipPlanes, kD3D9MaxClipPlanes, &afPlanes[0][0]);
    }
    if (pkProgram->iBumpMatrix >= 0 || pkProgram->iBumpLuminance >= 0)
    {
        // texbem and its relatives read the bump-environment matrix and luminance of their sampler's stage.
        GLfloat afMatrix[kD3D9MaxStages * 4], afLuminance[kD3D9MaxStages * 4] = {};
        for (UINT ui = 0; ui < kD3D9MaxStages; ++ui)
        {
            const DWORD* puiStage = m_kShadow.aauiStage[ui];
            for (UINT uiEntry = 0; uiEntry < 4; ++uiEntry)
                afMatrix[ui * 4 + uiEntry] = FloatOfState(puiStage[D3DTSS_BUMPENVMAT00 + uiEntry]);
            afLuminance[ui * 4] = FloatOfState(puiStage[D3DTSS_BUMPENVLSCALE]);
            afLuminance[ui * 4 + 1] = FloatOfState(puiStage[D3DTSS_BUMPENVLOFFSET]);
        }
        if (pkProgram->iBumpMatrix >= 0)
            GL_CALL(m_kGL, glUniform4fv)(pkProgram->iBumpMatrix, kD3D9MaxStages, afMatrix);
        if (pkProgram->iBumpLuminance >= 0)
            GL_CALL(m_kGL, glUniform4fv)(pkProgram->iBumpLuminance, kD3D9MaxStages, afLuminance);
    }

    // The pixel program's samplers: the textures of their registers on the units of the same numbers.
    for (const D3D9ShaderConstant& kC : pkPS->Code().kConstants)
    {
        if (kC.uiRegisterSet != kD3D9RegisterSampler)
            continue;
        for (UINT uiUnit = kC.uiRegisterIndex; uiUnit < kC.uiRegisterIndex + kC.uiRegisterCount; ++uiUnit)
        {
            if (uiUnit >= kD3D9MaxSamplers)
                break;
            D3D9TextureData* pkData = D3D9TextureData::From(m_kShadow.apkTextures[uiUnit]);
            GLenum eTarget = kC.uiType == kD3D9ParameterSamplerCube     ? GL_TEXTURE_CUBE_MAP
                             : kC.uiType == kD3D9ParameterSamplerVolume ? GL_TEXTURE_3D
                                                                        : GL_TEXTURE_2D;
            if (pkData && GLTextureTarget(*pkData) != eTarget)
                pkData = nullptr; // a texture of the wrong kind samples as none
            GL_CALL(m_kGL, glActiveTexture)(GL_TEXTURE0 + uiUnit);
            GL_CALL(m_kGL, glBindTexture)
            (eTarget, pkData ? TextureName(pkData) : eTarget == GL_TEXTURE_2D ? m_pkObjects->WhiteTexture() : 0);
            if (pkData)
                ApplySampler(uiUnit, pkData);
        }
    }
    return true;
}
} // namespace detail
