/*
 * Gives every NiShader operation a neutral default, so a concrete shader overrides just the steps
 * it needs. The pipeline steps answer 0, which lets a draw carry on, while FirstPass answers 0
 * passes, so the per-pass steps are never reached unless a derived class overrides it. The
 * build-up operations answer false or null and leave their reference arguments untouched.
 */
#include "NiShader.h"

NiShader::NiShaderInstanceDescriptor::~NiShaderInstanceDescriptor() = default;

NiShader::NiShader() = default;

// The name handle releases itself.
NiShader::~NiShader() = default;

bool NiShader::IsInitialized()
{
    return m_bInitialized;
}

// Only sets the flag that IsInitialized reports; repeating the call is harmless.
bool NiShader::Initialize()
{
    m_bInitialized = true;
    return true;
}

bool NiShader::SetupGeometry(NiGeometry*)
{
    return true;
}

// Zero matters here: a nonzero answer would end the draw before RefreshPipeline and become its
// result.
std::uint32_t NiShader::BeginPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                      const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                      const NiBoundSphere&)
{
    return 0;
}

std::uint32_t NiShader::RefreshPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                        const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                        const NiBoundSphere&)
{
    return 0;
}

std::uint32_t NiShader::SetupPass(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                  const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                  const NiBoundSphere&)
{
    return 0;
}

std::uint32_t NiShader::SetupTransforms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                        NiGeometryData::RendererData*, const NiActiveProperties*, const NiEffectState*,
                                        const NiSpatialTransform&, const NiBoundSphere&)
{
    return 0;
}

std::uint32_t NiShader::SetupPrograms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                      NiGeometryData::RendererData*, const NiActiveProperties*, const NiEffectState*,
                                      const NiSpatialTransform&, const NiBoundSphere&)
{
    return 0;
}

// Ignores the renderer data passed in and answers null rather than handing it back, so a shader
// that reports passes has to override this to supply something to draw.
NiGeometryData::RendererData* NiShader::PrepareGeometryData(NiGeometry*, const NiSkinPartition::Partition*,
                                                            NiGeometryData::RendererData*, const NiActiveProperties*)
{
    return nullptr;
}

std::uint32_t NiShader::FinishPass(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                   NiGeometryData::RendererData*, const NiActiveProperties*, const NiEffectState*,
                                   const NiSpatialTransform&, const NiBoundSphere&)
{
    return 0;
}

std::uint32_t NiShader::EndPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                    const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                    const NiBoundSphere&)
{
    return 0;
}

// Zero makes the renderer skip the pass loop and go straight to EndPipeline.
std::uint32_t NiShader::FirstPass()
{
    return 0;
}

// Zero ends the loop, so a derived shader that overrides only FirstPass with a nonzero answer gets
// exactly one pass. More passes need this overridden too.
std::uint32_t NiShader::NextPass()
{
    return 0;
}

// False matches the refusals below; a shader that answers true has to override the build-up
// operations as well.
bool NiShader::SupportsPassPrograms()
{
    return false;
}

NiShaderDeclaration* NiShader::CreateShaderDeclaration(std::uint32_t, std::uint32_t)
{
    return nullptr;
}

// On this refusal the caller's pass index is not written, so it must not be used after a false
// result.
bool NiShader::AppendRenderPass(std::uint32_t&)
{
    return false;
}

bool NiShader::SetPassAlphaBlend(std::uint32_t, bool, bool, NiAlphaProperty::AlphaFunction, bool,
                                 NiAlphaProperty::AlphaFunction)
{
    return false;
}

bool NiShader::SetPipelineSwitch(bool)
{
    return false;
}

// The program is neither stored nor referenced here, and the type is left as given.
bool NiShader::SetPassProgram(std::uint32_t, NiGPUProgram*, std::uint32_t&)
{
    return false;
}

NiShaderConstantMap* NiShader::GetPassConstantMap(std::uint32_t, std::uint32_t)
{
    return nullptr;
}

// The stage is likewise left as the caller set it.
bool NiShader::AssignPassSampler(std::uint32_t, std::uint32_t&, const char*, const char*, std::uint32_t)
{
    return false;
}

// Null means the shader carries no record of the request it was built for, so callers must test
// the result before a kind-of check.
NiShader::NiShaderInstanceDescriptor* NiShader::GetInstanceDescriptor()
{
    return nullptr;
}
