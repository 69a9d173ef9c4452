// What an NSBShader offers the engine: its description, the choice of an implementation for the hardware and
// the creation of the renderer shader.
#include "NSBShader.h"

#include "NiBinaryShader.h"
#include "NiD3DShaderDeclaration.h"
#include "NiD3DShaderDescription.h"
#include "NiDX9Renderer.h"
#include "NiShaderAttributeDescription.h"
#include "NiShaderRegistry.h"

#include <algorithm>
#include <win32crt.h>

namespace
{
// Never null: it starts at the default and the setter turns null back into the default, so
// GetD3DShader calls it unchecked.
NSBShader::CreateNiBinaryShader s_pfnCreate = &NSBShader::DefaultCreateNiBinaryShader;

const char* NameOf(const char* pcName)
{
    return pcName ? pcName : "";
}
} // namespace

void NSBShader::SetCreateNiBinaryShaderCallback(CreateNiBinaryShader pfnCallback)
{
    s_pfnCreate = pfnCallback ? pfnCallback : &DefaultCreateNiBinaryShader;
}

// Returning null makes GetD3DShader fall back to a plain NiBinaryShader, so without a callback
// every implementation gets that class, whatever its class name.
NiBinaryShader* NSBShader::DefaultCreateNiBinaryShader(const char*)
{
    return nullptr;
}

// Built on the first call and kept, so later changes to the shader's versions, attributes or
// implementations don't show in it. NSBShaderLib::InsertShader already calls this, so the shader
// must be fully loaded before it is inserted.
NiD3DShaderDescription* NSBShader::GetShaderDesc()
{
    if (m_spDescription)
        return m_spDescription;
    m_spDescription = new NiD3DShaderDescription;
    NiD3DShaderDescription* pkDesc = m_spDescription;
    pkDesc->SetName(GetName());
    pkDesc->SetDescription(GetDescription());
    pkDesc->AddPixelShaderVersion(m_uiMinPSVersion);
    pkDesc->AddPixelShaderVersion(m_uiMaxPSVersion);
    pkDesc->AddVertexShaderVersion(m_uiMinVSVersion);
    pkDesc->AddVertexShaderVersion(m_uiMaxVSVersion);
    pkDesc->AddUserVersion(m_uiMinUserVersion);
    pkDesc->AddUserVersion(m_uiMaxUserVersion);
    pkDesc->AddPlatformFlags(m_uiPlatformFlags);
    // The table itself keeps the position of this walk, as GetNextAttribute takes no argument;
    // starting another walk over the same table inside the loop would disturb it.
    for (NSBAttributeDesc* pkAttrib = m_kAttributes.GetFirstAttribute(); pkAttrib;
         pkAttrib = m_kAttributes.GetNextAttribute())
    {
        NiRefPtr<NiShaderAttributeDescription> spEngine = pkAttrib->ToShaderAttributeDesc();
        pkDesc->AddAttributeDescription(spEngine);
    }
    pkDesc->SetImplementationCount(GetImplementationCount());
    // The index is the slot number, so an empty slot leaves a gap and the later descriptions keep
    // their numbers. The loop ends after slot 65534 at the latest.
    for (std::uint32_t ui = 0; ui < m_kImplementations.size() && ui < 0xFFFF; ++ui)
    {
        NSBImplementation* pkImpl = m_kImplementations[ui].get();
        if (!pkImpl)
            continue;
        // An implementation without requirements is described by the default values of
        // NSBRequirements.
        const NSBRequirements kNone;
        const NSBRequirements& kReq = pkImpl->HasRequirements() ? *pkImpl->GetRequirements() : kNone;
        // The shader-wide bone and tangent settings are those of slot 0; if that slot is empty,
        // the description keeps its own defaults.
        if (ui == 0)
        {
            pkDesc->SetBonesPerPartition(kReq.m_uiBonesPerPartition);
            pkDesc->SetBinormalTangentMethod(kReq.m_uiBinormalTangentMethod);
            pkDesc->SetBinormalTangentUVSource(std::uint16_t(kReq.m_uiBinormalTangentUVSource));
        }
        NiRefPtr<NiShaderDescription> spImpl = new NiShaderDescription;
        spImpl->SetName(pkImpl->GetName());
        spImpl->SetDescription(pkImpl->GetDescription());
        spImpl->AddPixelShaderVersion(kReq.m_uiPSVersion);
        spImpl->AddVertexShaderVersion(kReq.m_uiVSVersion);
        spImpl->AddUserVersion(kReq.m_uiUserVersion);
        spImpl->AddPlatformFlags(kReq.m_uiPlatformFlags);
        spImpl->SetBonesPerPartition(kReq.m_uiBonesPerPartition);
        spImpl->SetBinormalTangentMethod(kReq.m_uiBinormalTangentMethod);
        spImpl->SetBinormalTangentUVSource(std::uint16_t(kReq.m_uiBinormalTangentUVSource));
        spImpl->SetSoftwareVPFallback(kReq.m_bSoftwareVPFallback);
        spImpl->SetSoftwareVPRequired(kReq.m_bSoftwareVPRequired);
        pkDesc->SetImplementationDescription(ui, spImpl);
    }
    return pkDesc;
}

// The caps are reset first, so a null renderer yields the defaults of HardwareCaps rather than
// values left from an earlier call.
void NSBShader::GetHardwareCaps(NiDX9Renderer* pkRenderer, HardwareCaps& kCaps)
{
    kCaps = HardwareCaps();
    if (pkRenderer)
    {
        const NiDX9ShaderVersionInfo& kInfo = pkRenderer->GetShaderVersionInfo();
        kCaps.m_uiMaxPS = kInfo.uiPixelSupported;
        kCaps.m_uiMinPS = kInfo.uiPixelLowest;
        kCaps.m_uiPS = kInfo.uiPixelCurrent;
        kCaps.m_uiMaxVS = kInfo.uiVertexSupported;
        kCaps.m_uiMinVS = kInfo.uiVertexLowest;
        kCaps.m_uiVS = kInfo.uiVertexCurrent;
        // The user versions come from the general-purpose array: slot 0 is the maximum, slot 1 the
        // minimum, slot 2 the current one.
        kCaps.m_uiMaxUser = kInfo.auiOther[0];
        kCaps.m_uiMinUser = kInfo.auiOther[1];
        kCaps.m_uiUser = kInfo.auiOther[2];
        kCaps.m_uiPlatform = kInfo.uiValue;
        // A mixed device can switch to software vertex processing, so it counts as well as a pure
        // software one.
        kCaps.m_bSoftwareVPAvailable =
            pkRenderer->IsSoftwareVertexProcessing() || pkRenderer->IsMixedVertexProcessing();
    }
    // The current version is what FindBestImplementation selects up to, so it must not exceed what
    // is supported: a current 0xFFFF0300 with a maximum of 0xFFFF0200 becomes 0xFFFF0200.
    kCaps.m_uiPS = std::min(kCaps.m_uiPS, kCaps.m_uiMaxPS);
    kCaps.m_uiVS = std::min(kCaps.m_uiVS, kCaps.m_uiMaxVS);
    kCaps.m_uiUser = std::min(kCaps.m_uiUser, kCaps.m_uiMaxUser);
}

namespace
{
struct Versions
{
    std::uint32_t m_uiPS, m_uiVS, m_uiUser;
};

Versions VersionsOf(const NSBRequirements& kReq)
{
    return {kReq.m_uiPSVersion ? kReq.m_uiPSVersion : 0xFFFF0000u,
            kReq.m_uiVSVersion ? kReq.m_uiVSVersion : 0xFFFE0000u,
            kReq.m_uiUserVersion ? kReq.m_uiUserVersion : 0xFFFE0000u};
}
} // namespace

// Gives 0 for unusable, 1 for usable and 2 when all three versions equal the current ones; the
// callers here only test for 0. It also has a side effect: it switches on software vertex
// processing in the implementation where that is needed.
std::uint32_t NSBShader::IsImplementationValid(NSBImplementation* pkImpl, const HardwareCaps& kCaps)
{
    if (!pkImpl)
        return 0;
    const NSBRequirements kNone;
    const NSBRequirements& kReq = pkImpl->HasRequirements() ? *pkImpl->GetRequirements() : kNone;
    Versions kV = VersionsOf(kReq);
    // No flags means any platform; otherwise one shared bit is enough, so 0x6 passes on a platform
    // value of 0x2.
    if (kReq.m_uiPlatformFlags != 0 && (kReq.m_uiPlatformFlags & kCaps.m_uiPlatform) == 0)
        return 0;
    // Pixel shaders have no software path, so a version above the maximum rules the implementation
    // out at once.
    if (kCaps.m_uiMaxPS < kV.m_uiPS)
        return 0;
    // With software processing required, the hardware's maximum vertex version isn't consulted;
    // the minimum still is, further down.
    if (kReq.m_bSoftwareVPRequired)
    {
        if (!kCaps.m_bSoftwareVPAvailable)
            return 0;
        pkImpl->SetSoftwareVP(true);
    }
    else if (kCaps.m_uiMaxVS < kV.m_uiVS)
    {
        // A vertex version beyond the hardware passes only if the implementation allows the
        // fallback and the device offers software processing.
        if (!kReq.m_bSoftwareVPFallback || !kCaps.m_bSoftwareVPAvailable)
            return 0;
        pkImpl->SetSoftwareVP(true);
    }
    // The vertex version has no upper test here, since the branches above have settled it,
    // possibly in favour of software.
    if (kV.m_uiPS < kCaps.m_uiMinPS || kV.m_uiVS < kCaps.m_uiMinVS || kV.m_uiUser > kCaps.m_uiMaxUser ||
        kV.m_uiUser < kCaps.m_uiMinUser)
        return 0;
    return (kV.m_uiPS == kCaps.m_uiPS && kV.m_uiVS == kCaps.m_uiVS && kV.m_uiUser == kCaps.m_uiUser) ? 2 : 1;
}

NSBImplementation* NSBShader::FindBestImplementation(NiDX9Renderer* pkRenderer)
{
    HardwareCaps kCaps;
    GetHardwareCaps(pkRenderer, kCaps);
    return FindBestImplementation(kCaps);
}

// The first match in slot order wins, not the highest version. With current pixel version
// 0xFFFF0300 and slots asking for 0xFFFF0101 and 0xFFFF0200, the first is returned if its other
// versions fit too, so the stored order is the order of preference.
NSBImplementation* NSBShader::FindBestImplementation(const HardwareCaps& kCaps)
{
    for (const auto& pkSlot : m_kImplementations)
    {
        NSBImplementation* pkImpl = pkSlot.get();
        // This call must come before the test below, which reads the software flag that it may
        // set.
        if (!pkImpl || IsImplementationValid(pkImpl, kCaps) == 0)
            continue;
        const NSBRequirements kNone;
        Versions kV = VersionsOf(pkImpl->HasRequirements() ? *pkImpl->GetRequirements() : kNone);
        // Stricter than IsImplementationValid, as the limit is the current version and not the
        // maximum. With current 0xFFFF0200 and maximum 0xFFFF0300, an implementation for
        // 0xFFFF0300 is valid when asked for by number but is passed over here. Only the vertex
        // version may exceed the current one, and then only in software.
        if (kCaps.m_uiMinPS <= kV.m_uiPS && kV.m_uiPS <= kCaps.m_uiPS && kCaps.m_uiMinVS <= kV.m_uiVS &&
            kCaps.m_uiMinUser <= kV.m_uiUser && kV.m_uiUser <= kCaps.m_uiUser &&
            (kV.m_uiVS <= kCaps.m_uiVS || (kCaps.m_bSoftwareVPAvailable && pkImpl->GetSoftwareVP())))
            return pkImpl;
    }
    NiShaderRegistry::ReportError(1, false, "* ERROR: Unable to find usable implementation for %s\n",
                                  NameOf(GetName()));
    return nullptr;
}

namespace
{
// Calls the function with the global attribute of every stage (of the non-empty passes below the pass count) whose
// texture transform comes from a global attribute; false when one of them names no global attribute.
template <class Function>
bool ForEachGlobalTransform(NSBImplementation& kImpl, NSBAttributeTable& kGlobals, Function kFunction)
{
    // A missing attribute is remembered but doesn't end the walk, so the stages after it are still
    // handled.
    bool bResult = true;
    std::uint32_t uiPasses = kImpl.GetPassCount();
    for (std::uint32_t uiPass = 0; uiPass < uiPasses; ++uiPass)
    {
        NSBPass* pkPass = kImpl.GetPass(uiPass, false);
        for (std::uint32_t ui = 0; pkPass && ui < pkPass->GetStageCount(); ++ui)
        {
            NSBTextureStage* pkStage = pkPass->GetStage(ui, false);
            // The top four bits are compared as one code, and the other 28 bits play no part in
            // the choice.
            if (!pkStage || (pkStage->GetTextureTransformFlags() & 0xF0000000u) != NSBTextureStage::TRANSFORM_GLOBAL)
                continue;
            NSBAttributeDesc* pkAttrib = kGlobals.GetAttributeByName(pkStage->GetGlobalName());
            if (pkAttrib)
                kFunction(*pkAttrib);
            else
                bResult = false;
        }
    }
    return bResult;
}
} // namespace

bool NSBShader::RegisterGlobalTextureVariables(NSBImplementation& kImpl)
{
    return ForEachGlobalTransform(kImpl, m_kGlobalAttributes,
                                  [](NSBAttributeDesc& kAttrib)
                                  {
                                      // A global transform is a 16-float matrix; any other attribute registers zeros.
                                      float afValue[16] = {};
                                      kAttrib.GetValue_Matrix4(afValue, sizeof(afValue));
                                      NiShaderRegistry::AddGlobalShaderConstant(kAttrib.GetName(), kAttrib.GetType(),
                                                                                sizeof(afValue), afValue);
                                  });
}

// Walks the same stages as RegisterGlobalTextureVariables, so the calls pair up: an attribute used
// by two stages is registered twice and released twice.
bool NSBShader::ReleaseGlobalTextureVariables(NSBImplementation& kImpl)
{
    return ForEachGlobalTransform(kImpl, m_kGlobalAttributes,
                                  [](NSBAttributeDesc& kAttrib)
                                  { NiShaderRegistry::ReleaseGlobalShaderConstant(kAttrib.GetName()); });
}

NiBinaryShader* NSBShader::GetD3DShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation)
{
    HardwareCaps kCaps;
    GetHardwareCaps(pkRenderer, kCaps);
    return GetD3DShader(pkRenderer, uiImplementation, kCaps);
}

// Chooses an implementation, creates and fills the shader object, sets it up between registering
// and releasing the global constants, and initializes it last. Null means that no implementation
// fits or that one of the later steps failed.
NiBinaryShader* NSBShader::GetD3DShader(NiDX9Renderer* pkRenderer, std::uint32_t uiImplementation,
                                        const HardwareCaps& kCaps)
{
    NSBImplementation* pkImpl = nullptr;
    // The requested number is a preference: one that is out of range, names an empty slot or
    // doesn't suit the hardware leads to the search for the best, just as 0xFFFFFFFF does.
    if (uiImplementation != 0xFFFFFFFFu && uiImplementation < m_kImplementations.size())
    {
        NSBImplementation* pkRequested = m_kImplementations[uiImplementation].get();
        if (pkRequested && IsImplementationValid(pkRequested, kCaps) != 0)
            pkImpl = pkRequested;
    }
    if (!pkImpl)
        pkImpl = FindBestImplementation(kCaps);
    if (!pkImpl)
        return nullptr;

    NiBinaryShaderPtr spShader = s_pfnCreate(pkImpl->GetClassName());
    if (!spShader)
        spShader = new NiBinaryShader;
    spShader->SetD3DRenderer(pkRenderer);
    spShader->SetName(GetName());
    spShader->SetImplementation(uiImplementation);
    spShader->SetShaderUserData(m_spUserData);
    spShader->SetImplementationUserData(pkImpl->GetUserDefinedDataSet());
    std::uint32_t uiPasses = pkImpl->GetPassCount();
    for (std::uint32_t ui = 0; ui < uiPasses; ++ui)
    {
        if (NSBPass* pkPass = pkImpl->GetPass(ui, false))
            spShader->SetPassUserData(ui, pkPass->GetUserDefinedDataSet());
    }

    // The globals must be registered before the set-up and stay so until the declaration is done.
    // The result is not used, so a stage naming an unknown attribute doesn't by itself stop the
    // creation.
    RegisterGlobalTextureVariables(*pkImpl);
    bool bOk = pkImpl->SetupNiBinaryShader(*spShader, GetShaderDesc());
    if (bOk && pkImpl->GetPackingDef())
    {
        // A packing definition is optional, but once named it must be found and yield a
        // declaration, or the whole creation fails.
        NSBPackingDef* pkDef = GetPackingDef(pkImpl->GetPackingDef(), false);
        NiD3DShaderDeclaration* pkDecl = pkDef ? pkDef->GetShaderDeclaration(pkRenderer) : nullptr;
        // Holds a reference while the declaration is handed to the shader, and drops it at the end
        // of the block.
        NiShaderDeclarationPtr spDecl = pkDecl;
        bOk = pkDecl != nullptr;
        if (bOk)
            spShader->SetShaderDecl(pkDecl);
    }
    // No return lies between the registration and this line, so the globals are released after a
    // failed set-up too.
    ReleaseGlobalTextureVariables(*pkImpl);
    // Initialize runs only if all earlier steps succeeded.
    if (!bOk || !spShader->Initialize())
    {
        // The set-up may already have stored this shader in the implementation, which would keep a
        // failed shader alive. The comparison spares an older shader that is still stored there.
        if (pkImpl->GetLastShader() == spShader)
            pkImpl->ReleaseLastShader();
        return nullptr;
    }
    // The implementation keeps a reference to its last shader, so the shader outlives the local pointer.
    return spShader;
}
