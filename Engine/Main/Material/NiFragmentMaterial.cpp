/*
 * Turns a render state into a finished shader and remembers the outcome. The state becomes a
 * descriptor, and GenerateShader looks it up in the shader cache, then in the failure list, and
 * otherwise plans passes and builds each through GeneratePassPrograms and BindResource. The
 * uniforms declared by the Add helpers are the resources BindResource later reads, so the source,
 * type and extra value set there decide the binding. Caches and failure lists are arrays of
 * buckets picked by descriptor hash. Program caches and fallbacks belong in place before the first
 * shader is requested, because a failed descriptor is not tried again.
 */
#include "NiFragmentMaterial.h"

#include "NiFragmentShaderInstanceDescriptor.h"
#include "NiRenderer.h"
#include "NiShader.h"
#include "NiShaderAttributeDescription.h"
#include "NiShaderConstantLookup.h"
#include "NiShaderConstantMap.h"
#include "NiShaderRegistry.h"

#include <cstdio>
#include <memory>
#include <win32crt.h>

namespace
{
// HLSL type names by shader attribute type; null where a type has no name.
const char* FragmentTypeNameOf(std::uint32_t uiAttributeType)
{
    typedef NiShaderAttributeDescription Desc;
    switch (uiAttributeType)
    {
    case Desc::ATTRIB_TYPE_BOOL:
        return "bool";
    case Desc::ATTRIB_TYPE_UNSIGNEDINT:
        return "int";
    case Desc::ATTRIB_TYPE_FLOAT:
        return "float";
    case Desc::ATTRIB_TYPE_POINT2:
        return "float2";
    case Desc::ATTRIB_TYPE_POINT3:
        return "float3";
    // Two attribute types share this name, so the mapping cannot be undone exactly: a colour
    // becomes "float4", which AttributeTypeFromTypeName reads back as ATTRIB_TYPE_POINT4.
    case Desc::ATTRIB_TYPE_POINT4:
    case Desc::ATTRIB_TYPE_COLOR:
        return "float4";
    case Desc::ATTRIB_TYPE_MATRIX3:
        // Registers hold rows of four floats, so a 3x3 matrix is declared with four columns.
        return "float4x3";
    case Desc::ATTRIB_TYPE_TRANSFORM:
        return "float4x4";
    case Desc::ATTRIB_TYPE_TEXTURE:
        return "sampler";
    default:
        return nullptr;
    }
}

// Linear search by full equality. The hash only picks the list, so different descriptors that
// share a bucket are still told apart here.
bool FragmentDescriptorListContains(const NiTArray<NiMaterialDescriptor>& kList,
                                    const NiMaterialDescriptor& kDescriptor)
{
    for (std::uint16_t us = 0; us < kList.GetSize(); ++us)
    {
        if (kList.GetAt(us) == kDescriptor)
            return true;
    }
    return false;
}

// Null for a null shader and for one whose instance descriptor is of another class, so callers
// treat such a shader as matching nothing. The pointer leads into the shader's own instance
// descriptor and must not outlive it.
const NiMaterialDescriptor* FragmentShaderDescriptorOf(NiShader* pkShader)
{
    if (!pkShader)
        return nullptr;
    const NiFragmentShaderInstanceDescriptor* pkInstance =
        NiCastTo<NiFragmentShaderInstanceDescriptor>(pkShader->GetInstanceDescriptor());
    return pkInstance ? &pkInstance->m_kDescriptor : nullptr;
}
} // namespace

NiFragmentMaterial::NiFragmentMaterial(NiMaterialFragmentLibrary* pkLibrary, const NiInternedString& kName,
                                       std::uint16_t usVertexVersion, std::uint16_t usPixelVersion,
                                       bool bAttachDefaultCaches)
    : NiMaterial(kName), m_kFallbacks(0, 1), m_usVertexVersion(usVertexVersion), m_usPixelVersion(usPixelVersion)
{
    if (pkLibrary)
        m_kLibraries.Add(pkLibrary);
    // The renderer is called while the subclass part is not yet constructed, so virtual calls it
    // makes on this material reach the versions of this class, not the overrides. It must not end
    // up in one of the pure virtual methods.
    if (bAttachDefaultCaches && NiRenderer::GetRenderer())
        NiRenderer::GetRenderer()->PrepareFragmentMaterial(this);
}

NiFragmentMaterial::~NiFragmentMaterial() = default;

// Rebuilds the descriptor from the state as it is now and compares it with the one kept in the
// shader. Nothing is generated and the caches stay untouched; on false, GetCurrentShader is the
// call that finds or makes the right shader.
bool NiFragmentMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                         const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                         std::uint32_t)
{
    if (!pkShader)
        return false;
    NiMaterialDescriptor kDescriptor;
    BuildDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDescriptor);
    const NiMaterialDescriptor* pkKept = FragmentShaderDescriptorOf(pkShader);
    return pkKept && *pkKept == kDescriptor;
}

// A state that cannot be described gives null without an entry in the failure list, since there is
// no complete descriptor to remember. The result is a plain pointer to a cached shader.
NiShader* NiFragmentMaterial::GetCurrentShader(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                               const NiActiveProperties* pkState, const NiEffectState* pkEffects,
                                               std::uint32_t)
{
    NiMaterialDescriptor kDescriptor;
    if (!BuildDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDescriptor))
        return nullptr;
    return GenerateShader(kDescriptor);
}

void NiFragmentMaterial::ReleaseCachedShaders()
{
    // The shaders hold programs of these caches, so they are let go before the caches release
    // theirs.
    ClearShaderCache();
    for (NiRefPtr<NiGPUProgramCache>& spCache : m_aspProgramCaches)
    {
        if (spCache)
            spCache->ReleasePrograms();
    }
}

// Reaches only the caches attached at this moment. One attached later through SetProgramCache does
// not receive the path from here.
void NiFragmentMaterial::SetProgramDirectory(const char* pcPath)
{
    const NiInternedString kPath(pcPath);
    for (NiRefPtr<NiGPUProgramCache>& spCache : m_aspProgramCaches)
    {
        if (spCache)
            spCache->SetWorkingDirectory(kPath);
    }
}

// Does the full work of GenerateShader ahead of time: the shader stays in the cache, so a later
// request with an equal descriptor finds it ready. A failure is remembered in the same way.
bool NiFragmentMaterial::PrepareShader(const NiMaterialDescriptor& kDescriptor)
{
    return GenerateShader(kDescriptor) != nullptr;
}

bool NiFragmentMaterial::PrepareShaderForGeometry(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                  const NiActiveProperties* pkState, const NiEffectState* pkEffects)
{
    NiMaterialDescriptor kDescriptor;
    if (!BuildDescriptor(pkGeometry, pkSkin, pkState, pkEffects, kDescriptor))
        return false;
    return PrepareShader(kDescriptor);
}

// A null cache detaches the slot, and the loops over the program caches skip empty slots. Setting
// the cache that is already held keeps the shaders.
void NiFragmentMaterial::SetProgramCache(NiGPUProgramCache* pkCache, std::uint32_t uiProgramType)
{
    if (uiProgramType >= PROGRAM_TYPE_COUNT)
        return;
    // Cached shaders hold programs of the old cache; they are made again from the new one.
    if (m_aspProgramCaches[uiProgramType] != pkCache)
        ClearShaderCache();
    m_aspProgramCaches[uiProgramType] = pkCache;
}

NiGPUProgramCache* NiFragmentMaterial::GetProgramCache(std::uint32_t uiProgramType) const
{
    return uiProgramType < PROGRAM_TYPE_COUNT ? static_cast<NiGPUProgramCache*>(m_aspProgramCaches[uiProgramType])
                                              : nullptr;
}

void NiFragmentMaterial::LoadProgramCaches()
{
    for (NiRefPtr<NiGPUProgramCache>& spCache : m_aspProgramCaches)
    {
        if (spCache)
            spCache->Load();
    }
}

void NiFragmentMaterial::AddDefaultFallbacks() {}

// Picks the bucket in the failed program lists. An override must give equal descriptors equal
// hashes and keep its answers stable while entries exist, or stored entries are looked for in the
// wrong bucket.
std::uint32_t NiFragmentMaterial::HashProgramDescriptor(const NiMaterialDescriptor& kDescriptor) const
{
    return kDescriptor.GetHash();
}

// Picks the bucket for both the shader cache and the failed descriptors, under the same rule as
// HashProgramDescriptor.
std::uint32_t NiFragmentMaterial::HashShaderDescriptor(const NiMaterialDescriptor& kDescriptor) const
{
    return kDescriptor.GetHash();
}

// The comparison ignores case, so "FLOAT3" also gives ATTRIB_TYPE_POINT3. "int" and "uint" both
// give the unsigned type, which is written back as "int". Null and unknown names give
// ATTRIB_TYPE_UNDEFINED.
std::uint32_t NiFragmentMaterial::AttributeTypeFromTypeName(const char* pcTypeName) const
{
    typedef NiShaderAttributeDescription Desc;
    static const struct
    {
        const char* pcName;
        std::uint32_t uiType;
    } s_akNames[] = {
        {"bool", Desc::ATTRIB_TYPE_BOOL},          {"int", Desc::ATTRIB_TYPE_UNSIGNEDINT},
        {"uint", Desc::ATTRIB_TYPE_UNSIGNEDINT},   {"float", Desc::ATTRIB_TYPE_FLOAT},
        {"float2", Desc::ATTRIB_TYPE_POINT2},      {"float3", Desc::ATTRIB_TYPE_POINT3},
        {"float4", Desc::ATTRIB_TYPE_POINT4},      {"float3x3", Desc::ATTRIB_TYPE_MATRIX3},
        {"float4x4", Desc::ATTRIB_TYPE_TRANSFORM}, {"sampler", Desc::ATTRIB_TYPE_TEXTURE},
    };
    if (!pcTypeName)
        return Desc::ATTRIB_TYPE_UNDEFINED;
    for (const auto& kEntry : s_akNames)
    {
        if (_stricmp(kEntry.pcName, pcTypeName) == 0)
            return kEntry.uiType;
    }
    return Desc::ATTRIB_TYPE_UNDEFINED;
}

void NiFragmentMaterial::TypeNameFromAttributeType(NiInternedString& kTypeName, std::uint32_t uiAttributeType) const
{
    kTypeName = FragmentTypeNameOf(uiAttributeType);
}

// Runs attempts until one succeeds or nothing is left to try. An attempt uses the plan at hand;
// when a pass fails, the current fallback may rewrite that plan for another attempt, and when it
// gives up, a fresh plan is made with the next fallback. With no fallback registered, the first
// failing pass ends the work on the next turn of the loop.
NiShader* NiFragmentMaterial::GenerateShader(const NiMaterialDescriptor& kDescriptor)
{
    if (NiShader* pkCached = FindCachedShader(kDescriptor))
        return pkCached;
    if (IsFailedDescriptor(kDescriptor))
        return nullptr;

    // One array serves all attempts. It is sized by the same limit that PlanPasses and the
    // fallbacks receive, so neither may write more than m_uiMaxPasses records.
    std::unique_ptr<NiRenderPassDescriptor[]> spPasses(new NiRenderPassDescriptor[m_uiMaxPasses]);
    NiRenderPassDescriptor* pkPasses = spPasses.get();
    std::uint32_t uiPassCount = 0;
    std::uint32_t uiNextFallback = 0;
    ShaderFallbackFunc pfnFallback = nullptr;
    std::uint32_t uiScratch = 0;
    bool bRegenerate = true;
    bool bFailedOnce = false;

    for (;;)
    {
        if (bRegenerate)
        {
            // Each plan is made with the next registered fallback already chosen; it is consulted only after a
            // pass fails.
            pfnFallback = nullptr;
            // Null entries in the list are skipped. uiNextFallback never goes back, so each
            // registered fallback is chosen at most once per call.
            while (!pfnFallback && uiNextFallback < m_kFallbacks.GetSize())
                pfnFallback = m_kFallbacks.GetAt(static_cast<std::uint16_t>(uiNextFallback++));
            bRegenerate = false;
            // A new fallback starts with a zero scratch word. While the same one keeps rewriting
            // the plan, this block is not entered and the word keeps what the fallback stored.
            uiScratch = 0;
            // The whole array is reset, not just the records of the last plan, because the new
            // plan may use more of them.
            for (std::uint32_t ui = 0; ui < m_uiMaxPasses; ++ui)
                pkPasses[ui].ResetFlags();
            // A planner error ends the work at once, even when further fallbacks are registered:
            // they repair failing passes, not failing plans.
            if (PlanPasses(kDescriptor, pkPasses, m_uiMaxPasses, uiPassCount) != 0)
                break;
        }
        // After a failure, a further attempt makes sense only with a fallback to change the plan;
        // the same plan would fail again. On the first attempt bFailedOnce is false, so a material
        // without fallbacks still gets its one try.
        if (bFailedOnce && !pfnFallback)
            break;
        // A plan longer than the pass array cannot be read; it counts as a failed plan.
        if (uiPassCount == 0 || uiPassCount > m_uiMaxPasses)
            break;

        // Each attempt builds a new shader, since passes and programs of a failed one cannot be
        // carried over to a changed plan.
        NiRefPtr<NiShader> spShader = CreateShader(kDescriptor);
        if (!spShader)
            break;
        if (!SetupShaderDeclaration(spShader, kDescriptor, pkPasses, uiPassCount))
            break;
        // The first pass speaks for the whole shader. Record 0 exists here because an empty plan
        // has already been turned away.
        spShader->SetPipelineSwitch(pkPasses[0].m_bShaderFlag);

        bool bStop = false;
        bool bRetry = false;
        for (std::uint32_t ui = 0; ui < uiPassCount; ++ui)
        {
            const NiRenderPassDescriptor& kPass = pkPasses[ui];
            std::uint32_t uiPass = 0;
            if (!spShader->AppendRenderPass(uiPass))
                continue;
            // A refused blend state ends the whole generation without asking the fallback, unlike
            // a failing program or binding, which leads to a retry.
            if (kPass.m_bBlendOverride &&
                !spShader->SetPassAlphaBlend(uiPass, kPass.m_bAlphaBlend, kPass.m_bKeepSrcBlend, kPass.m_eSrcBlend,
                                             kPass.m_bKeepDestBlend, kPass.m_eDestBlend))
            {
                bStop = true;
                break;
            }
            const std::uint32_t uiResult = GeneratePassPrograms(kPass.m_kVertexDescriptor, kPass.m_kPixelDescriptor,
                                                                kPass.m_kObjectOffsets, spShader, uiPass);
            if (uiResult != RC_SUCCESS)
            {
                bFailedOnce = true;
                // Deleted before the fallback rewrites the plan: no partly built shader survives an attempt.
                spShader = nullptr;
                // True from the fallback means the plan was changed: bRegenerate stays false and
                // the next turn uses the plan as rewritten. If that fails too, the same fallback
                // is called again, so it has to return false at some point for the loop to move
                // on. False leads to a fresh plan and the next fallback.
                if (pfnFallback &&
                    !pfnFallback(kDescriptor, uiResult, uiPass, pkPasses, m_uiMaxPasses, &uiPassCount, &uiScratch))
                {
                    bRegenerate = true;
                }
                bRetry = true;
                break;
            }
        }
        if (bStop)
            break;
        if (bRetry)
            continue;

        if (!spShader->IsInitialized())
            spShader->Initialize();
        // The bucket comes from the descriptor the shader keeps, because FindCachedShader compares
        // against that one. CreateShader therefore has to store the descriptor in the shader for a
        // later request to find it.
        const NiMaterialDescriptor* pkKept = FragmentShaderDescriptorOf(spShader);
        m_akShaderCache[HashShaderDescriptor(pkKept ? *pkKept : kDescriptor) % HASH_BUCKETS].Add(spShader);
        // The local reference ends here, and the caller receives a plain pointer that relies on
        // the shader staying in the cache.
        return spShader;
    }

    // Each break out of the loop lands here, whatever the reason, so the next request for this
    // descriptor returns null before any planning or compiling.
    AddFailedDescriptor(kDescriptor);
    return nullptr;
}

// Works in three steps: generate both programs, hand each to the pass, then bind its uniforms. An
// error on the way leaves the shader partly filled, so the caller has to drop it, as
// GenerateShader does.
std::uint32_t NiFragmentMaterial::GeneratePassPrograms(const NiMaterialDescriptor& kVertexDescriptor,
                                                       const NiMaterialDescriptor& kPixelDescriptor,
                                                       const NiRenderPassDescriptor::ObjectOffsets& kObjectOffsets,
                                                       NiShader* pkShader, std::uint32_t uiPass)
{
    // Checked first, so that no program is generated for a shader that could not take it.
    if (!pkShader || !pkShader->SupportsPassPrograms())
        return RC_SHADER_REFUSED;

    // The generators fill one uniform list per program type, and the binding loop below reads
    // them.
    NiTObjectSet<NiMaterialResource> akUniforms[PROGRAM_TYPE_COUNT];
    NiRefPtr<NiGPUProgram> aspPrograms[PROGRAM_TYPE_COUNT];
    // Both programs are generated before either result is checked. A pixel program is thus
    // attempted even when the vertex program failed, and the vertex failure is the one reported.
    aspPrograms[NiGPUProgram::PROGRAM_VERTEX] =
        GenerateVertexProgram(kVertexDescriptor, akUniforms[NiGPUProgram::PROGRAM_VERTEX]);
    aspPrograms[NiGPUProgram::PROGRAM_PIXEL] =
        GeneratePixelProgram(kPixelDescriptor, akUniforms[NiGPUProgram::PROGRAM_PIXEL]);
    if (!aspPrograms[NiGPUProgram::PROGRAM_VERTEX])
        return RC_VERTEX_PROGRAM_FAILED;
    if (!aspPrograms[NiGPUProgram::PROGRAM_PIXEL])
        return RC_PIXEL_PROGRAM_FAILED;

    for (std::uint32_t uiSlot = 0; uiSlot < PROGRAM_TYPE_COUNT; ++uiSlot)
    {
        NiGPUProgram* pkProgram = aspPrograms[uiSlot];
        std::uint32_t uiType = uiSlot;
        if (!pkShader->SetPassProgram(uiPass, pkProgram, uiType))
            return RC_SHADER_REFUSED;
        // The shader may rewrite the type; an unknown answer keeps the list of the program at hand.
        const NiTObjectSet<NiMaterialResource>& kUniforms = akUniforms[uiType < PROGRAM_TYPE_COUNT ? uiType : uiSlot];
        // The map is fetched with the type as SetPassProgram left it, which may differ from the
        // slot.
        NiShaderConstantMap* pkMap = pkShader->GetPassConstantMap(uiPass, uiType);
        if (!pkMap)
            return RC_BINDING_FAILED;
        for (std::uint32_t ui = 0; ui < kUniforms.GetSize(); ++ui)
        {
            NiMaterialResource* pkResource = kUniforms.GetAt(ui);
            if (pkResource && !BindResource(pkShader, pkMap, pkResource, kVertexDescriptor, kPixelDescriptor,
                                            kObjectOffsets, uiPass, pkProgram->GetProgramType()))
            {
                return RC_BINDING_FAILED;
            }
        }
    }
    return RC_SUCCESS;
}

// Chooses the kind of constant-map entry by the source of the resource. The map's add calls answer
// 0 on success, hence the comparisons with 0, while AssignPassSampler already answers a bool.
bool NiFragmentMaterial::BindResource(NiShader* pkShader, NiShaderConstantMap* pkMap, NiMaterialResource* pkResource,
                                      const NiMaterialDescriptor&, const NiMaterialDescriptor&,
                                      const NiRenderPassDescriptor::ObjectOffsets& kObjectOffsets, std::uint32_t uiPass,
                                      std::uint32_t uiProgramType)
{
    if (!pkShader || !pkMap || !pkResource)
        return false;

    const std::uint32_t uiCount = pkResource->GetCount();
    // Packs an array count into the upper 16 bits and the extra value into the lower ones. A count
    // of 4 with extra 2 gives 4 * 65536 + 2 = 262146; a count of 1 is left out, giving just 2. An
    // extra value of 65536 or more would spill into the count.
    const std::uint32_t uiPackedExtra = (uiCount > 1 ? uiCount << 16 : 0) + pkResource->GetExtra();
    // Has to match the name FragmentTypeNameOf gives for textures, as AddTextureSampler takes its
    // type from there.
    const bool bSampler = pkResource->GetType() == "sampler";
    const char* pcSemantic = pkResource->GetSemantic().GetString();
    const char* pcVariable = pkResource->GetVariable().GetString();

    switch (pkResource->GetSource())
    {
    case NiMaterialResource::SOURCE_OBJECT:
    {
        // The offset of the pass's objects of this very kind for this program type: a pass of a split plan may
        // hold lights of several kinds, each starting at its own index.
        const std::uint32_t uiOffset =
            NiRenderPassDescriptor::FindObjectOffset(kObjectOffsets, uiProgramType, pkResource->GetObjectKind());
        // The extra value is the index within the pass and the offset moves it to the object's
        // place in the whole list: index 1 with offset 2 binds object 3.
        return pkMap->AddObjectEntry(pcSemantic, 0, pcVariable, pkResource->GetExtra() + uiOffset,
                                     pkResource->GetObjectKind()) == 0;
    }
    case NiMaterialResource::SOURCE_PREDEFINED:
        if (bSampler)
        {
            std::uint32_t uiStage = 0xFFFFFFFFu;
            // Samplers pass the plain extra value, which AddTextureSampler set to the texture
            // index, and not the packed one with the count.
            return pkShader->AssignPassSampler(uiPass, uiStage, pcSemantic, pcVariable, pkResource->GetExtra());
        }
        return pkMap->AddPredefinedEntry(pcSemantic, uiPackedExtra, 0, pcVariable) == 0;
    case NiMaterialResource::SOURCE_GLOBAL:
    {
        if (bSampler)
            return false;
        const std::uint32_t uiType = AttributeTypeFromTypeName(pkResource->GetType().GetString());
        const std::uint32_t uiSize = NiShaderAttributeDescription::GetValueSize(uiType);
        const NiInternedString& kName = pkResource->GetVariable();
        // The registration keeps the storage alive while the entry is added; the map takes its own.
        const bool bRegistered = NiShaderRegistry::AddGlobalShaderConstant(kName, uiType, uiSize, nullptr);
        // The storage is read back whether or not the registration was accepted. After a refusal
        // because the name is already in use, the entry is fed from the existing constant.
        std::uint32_t uiStoredSize = 0;
        const void* pvStorage = nullptr;
        NiShaderRegistry::GetGlobalShaderConstant(kName, uiStoredSize, pvStorage);
        const bool bAdded = pkMap->AddGlobalEntry(pcVariable, uiType, uiPackedExtra, 0, 0, pcVariable, uiSize, uiSize,
                                                  pvStorage, false) == 0;
        // Only a registration made here is released: releasing after a refused one would drop a reference
        // that belongs to another user of the name.
        if (bRegistered)
            NiShaderRegistry::ReleaseGlobalShaderConstant(kName);
        return bAdded;
    }
    case NiMaterialResource::SOURCE_ATTRIBUTE:
    {
        if (bSampler)
            return false;
        const std::uint32_t uiType = AttributeTypeFromTypeName(pkResource->GetType().GetString());
        const std::uint32_t uiSize = NiShaderAttributeDescription::GetValueSize(uiType);
        // Built like the global entry, but with null for the storage and nothing put in the
        // registry.
        return pkMap->AddAttributeEntry(pcVariable, uiType, uiPackedExtra, 0, 0, pcVariable, uiSize, uiSize, nullptr,
                                        false) == 0;
    }
    // A static that ends up in a program's uniform list makes the whole pass fail with
    // RC_BINDING_FAILED.
    default:
        // Statics are literals in the program text and never bound.
        return false;
    }
}

// Index 2 gives "UVSet2". The longest result has 5 letters and 10 digits, which fits the buffer.
void NiFragmentMaterial::GetUVSetName(NiInternedString& kName, std::uint32_t uiIndex) const
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "UVSet%u", uiIndex);
    kName = acName;
}

// Index 0 leaves the name bare and others are appended: "Base" gives "Base", then "Base1". This
// differs from AddObjectUniform, where index 1 is the bare one. The semantic stays without the
// number; the index travels as the extra value to BindResource. Variables longer than 255
// characters are cut.
NiMaterialResource* NiFragmentMaterial::AddTextureSampler(ProgramContext& kContext, const char* pcName,
                                                          std::uint32_t uiIndex)
{
    if (!kContext.m_spUniforms || !pcName)
        return nullptr;
    char acVariable[256];
    if (uiIndex != 0)
        std::snprintf(acVariable, sizeof(acVariable), "%s%u", pcName, uiIndex);
    else
        std::snprintf(acVariable, sizeof(acVariable), "%s", pcName);
    NiInternedString kType;
    TypeNameFromAttributeType(kType, NiShaderAttributeDescription::ATTRIB_TYPE_TEXTURE);
    return kContext.m_spUniforms->AddOutputResource(kType, pcName, NiInternedString(), acVariable, 1,
                                                    NiMaterialResource::SOURCE_PREDEFINED, 0, uiIndex);
}

NiMaterialResource* NiFragmentMaterial::AddPredefinedUniform(NiMaterialNode* pkNode, std::uint32_t uiID,
                                                             std::uint32_t uiArgument, std::uint32_t uiCount,
                                                             std::uint32_t uiExtra)
{
    if (!pkNode)
        return nullptr;
    NiInternedString kName;
    NiShaderConstantLookup::GetPredefinedName(uiID, kName);
    NiInternedString kType;
    TypeNameFromAttributeType(kType, NiShaderConstantLookup::GetPredefinedType(uiID, uiArgument));
    char acVariable[NiShaderConstantLookup::NAME_BUFFER_SIZE + 8];
    // A constant without a name yields the bare variable "g_" instead of passing null to the
    // format. The 8 extra bytes of the buffer leave room for the prefix.
    std::snprintf(acVariable, sizeof(acVariable), "g_%s", kName.Exists() ? kName.GetString() : "");
    return pkNode->AddOutputResource(kType, kName, NiInternedString(), acVariable, uiCount,
                                     NiMaterialResource::SOURCE_PREDEFINED, 0, uiExtra);
}

// The kind and index stored here are what BindResource uses to find the pass offset and the final
// object index. With prefix "Point" and a constant named "Pos", index 1 gives "g_PointPos", index
// 2 "g_PointPos2" and index 0 "g_PointPos0".
NiMaterialResource* NiFragmentMaterial::AddObjectUniform(NiMaterialNode* pkNode, std::uint32_t uiID,
                                                         std::uint32_t uiKind, std::uint32_t uiIndex,
                                                         const char* pcPrefix, std::uint32_t uiCount)
{
    NiInternedString kName;
    if (!pkNode || !NiShaderConstantLookup::GetObjectName(uiID, kName))
        return nullptr;
    std::uint32_t uiRegisters = 0;
    std::uint32_t uiFloats = 0;
    NiInternedString kType;
    TypeNameFromAttributeType(kType, NiShaderConstantLookup::GetObjectType(uiID, uiRegisters, uiFloats));
    if (!pcPrefix)
        pcPrefix = "";
    // Holds prefix and name at full buffer size each; the 16 bytes on top cover "g_", up to 10
    // digits and the terminator.
    char acVariable[2 * NiShaderConstantLookup::NAME_BUFFER_SIZE + 16];
    if (uiIndex == 1)
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%s", pcPrefix, kName.GetString());
    else
        std::snprintf(acVariable, sizeof(acVariable), "g_%s%s%u", pcPrefix, kName.GetString(), uiIndex);
    return pkNode->AddOutputResource(kType, kName, NiInternedString(), acVariable, uiCount,
                                     NiMaterialResource::SOURCE_OBJECT, uiKind, uiIndex);
}

// The name is used as given, without the "g_" of the other helpers, because BindResource uses the
// variable itself as the key of global and attribute entries.
NiMaterialResource* NiFragmentMaterial::AddNamedUniform(NiMaterialNode* pkNode, const char* pcName,
                                                        std::uint32_t uiAttributeType, std::uint32_t uiCount,
                                                        NiMaterialResource::Source eSource) const
{
    if (!pkNode)
        return nullptr;
    NiInternedString kType;
    TypeNameFromAttributeType(kType, uiAttributeType);
    return pkNode->AddOutputResource(kType, pcName, NiInternedString(), pcName, uiCount, eSource, 0, 0);
}

NiMaterialResource* NiFragmentMaterial::AddGlobalUniform(NiMaterialNode* pkNode, const char* pcName,
                                                         std::uint32_t uiAttributeType, std::uint32_t uiCount)
{
    return AddNamedUniform(pkNode, pcName, uiAttributeType, uiCount, NiMaterialResource::SOURCE_GLOBAL);
}

NiMaterialResource* NiFragmentMaterial::AddAttributeUniform(NiMaterialNode* pkNode, const char* pcName,
                                                            std::uint32_t uiAttributeType, std::uint32_t uiCount)
{
    return AddNamedUniform(pkNode, pcName, uiAttributeType, uiCount, NiMaterialResource::SOURCE_ATTRIBUTE);
}

// Libraries are asked in the order they were added, so an earlier one hides a fragment of the same
// name in a later one.
NiMaterialFragmentNode* NiFragmentMaterial::FindFragment(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    const NiInternedString kName(pcName);
    for (std::uint32_t ui = 0; ui < m_kLibraries.GetSize(); ++ui)
    {
        NiMaterialFragmentLibrary* pkLibrary = m_kLibraries.GetAt(ui);
        if (!pkLibrary)
            continue;
        if (NiMaterialFragmentNode* pkFragment = pkLibrary->FindFragment(kName, true))
            return pkFragment;
    }
    return nullptr;
}

// With program version 3 and two libraries of versions 1 and 4, the result is 3 * 65536 + 5 =
// 196613. Changing a library version therefore changes the result for both program types. An
// unknown program type gives only the library sum.
std::uint32_t NiFragmentMaterial::GetProgramVersion(std::uint32_t uiProgramType) const
{
    std::uint32_t uiVersion = 0;
    if (uiProgramType == NiGPUProgram::PROGRAM_VERTEX)
        uiVersion = static_cast<std::uint32_t>(m_usVertexVersion) << 16;
    else if (uiProgramType == NiGPUProgram::PROGRAM_PIXEL)
        uiVersion = static_cast<std::uint32_t>(m_usPixelVersion) << 16;
    for (std::uint32_t ui = 0; ui < m_kLibraries.GetSize(); ++ui)
    {
        if (const NiMaterialFragmentLibrary* pkLibrary = m_kLibraries.GetAt(ui))
            uiVersion += pkLibrary->GetVersion();
    }
    return uiVersion;
}

// Order of registration is order of use. A fallback added after a descriptor has failed does not
// help that descriptor, since GenerateShader stops at the failure list.
std::uint16_t NiFragmentMaterial::AddFallback(ShaderFallbackFunc pfnFallback)
{
    return m_kFallbacks.Add(pfnFallback);
}

// Looks at the last group of passes only. With largest first indices 5, 4, 1, 3 and the third pass
// starting a group, it reads 3, then 1, stops there and returns 3; the 5 is never seen. A null
// array or a count of 0 gives 0.
std::uint32_t NiFragmentMaterial::GetMaximumFirstIndex(std::uint32_t uiObjectKind,
                                                       const NiRenderPassDescriptor* pkPasses,
                                                       std::uint32_t uiPassCount)
{
    std::uint32_t uiMaximum = 0;
    // Counting from uiPassCount down to 1 and indexing with ui - 1 keeps the unsigned counter from
    // wrapping below zero.
    for (std::uint32_t ui = uiPassCount; pkPasses && ui > 0; --ui)
    {
        const NiRenderPassDescriptor& kPass = pkPasses[ui - 1];
        const std::uint32_t uiLargest = kPass.GetLargestFirstIndex(uiObjectKind);
        if (uiLargest > uiMaximum)
            uiMaximum = uiLargest;
        if (kPass.m_bFirstPassOfGroup)
            break;
    }
    return uiMaximum;
}

// Each hash bucket has one list per program type, side by side: bucket 5 uses list 10 for vertex
// and list 11 for pixel programs. GeneratePassPrograms does not consult these lists; a generator
// has to ask before it compiles and add its own failures.
bool NiFragmentMaterial::IsFailedProgramDescriptor(const NiMaterialDescriptor& kDescriptor,
                                                   std::uint32_t uiProgramType) const
{
    if (uiProgramType >= PROGRAM_TYPE_COUNT)
        return false;
    return FragmentDescriptorListContains(
        m_akFailedProgramDescriptors[(HashProgramDescriptor(kDescriptor) % HASH_BUCKETS) * PROGRAM_TYPE_COUNT +
                                     uiProgramType],
        kDescriptor);
}

void NiFragmentMaterial::AddFailedProgramDescriptor(const NiMaterialDescriptor& kDescriptor,
                                                    std::uint32_t uiProgramType)
{
    // The range test comes first because the type is part of the array index below. Descriptors
    // already listed are not added twice.
    if (uiProgramType >= PROGRAM_TYPE_COUNT || IsFailedProgramDescriptor(kDescriptor, uiProgramType))
        return;
    m_akFailedProgramDescriptors[(HashProgramDescriptor(kDescriptor) % HASH_BUCKETS) * PROGRAM_TYPE_COUNT +
                                 uiProgramType]
        .Add(kDescriptor);
}

std::uint32_t NiFragmentMaterial::GetCachedShaderCount() const
{
    std::uint32_t uiCount = 0;
    for (const NiTObjectSet<NiShader>& kBucket : m_akShaderCache)
        uiCount += kBucket.GetSize();
    return uiCount;
}

bool NiFragmentMaterial::IsFailedDescriptor(const NiMaterialDescriptor& kDescriptor) const
{
    return FragmentDescriptorListContains(m_akFailedDescriptors[HashShaderDescriptor(kDescriptor) % HASH_BUCKETS],
                                          kDescriptor);
}

// Shader pointers handed out earlier are no longer kept alive by the cache after this, so whoever
// still needs one must hold a reference of its own.
void NiFragmentMaterial::ClearShaderCache()
{
    for (NiTObjectSet<NiShader>& kBucket : m_akShaderCache)
        kBucket.RemoveAll();
}

NiShader* NiFragmentMaterial::FindCachedShader(const NiMaterialDescriptor& kDescriptor) const
{
    const NiTObjectSet<NiShader>& kBucket = m_akShaderCache[HashShaderDescriptor(kDescriptor) % HASH_BUCKETS];
    for (std::uint32_t ui = 0; ui < kBucket.GetSize(); ++ui)
    {
        NiShader* pkShader = kBucket.GetAt(ui);
        const NiMaterialDescriptor* pkKept = FragmentShaderDescriptorOf(pkShader);
        if (pkKept && *pkKept == kDescriptor)
            return pkShader;
    }
    return nullptr;
}

// Nothing in this class removes entries again, so a failure lasts as long as the material, even
// across ReleaseCachedShaders and SetProgramCache.
void NiFragmentMaterial::AddFailedDescriptor(const NiMaterialDescriptor& kDescriptor)
{
    if (!IsFailedDescriptor(kDescriptor))
        m_akFailedDescriptors[HashShaderDescriptor(kDescriptor) % HASH_BUCKETS].Add(kDescriptor);
}
