/*
 * Stands in for a real renderer by writing down calls instead of drawing. An operation first
 * passes its name and its arguments, already turned into text, to Record; then it stores a value,
 * looks up a prepared answer or returns a stored object. Answers are found by the operation's
 * name, so the text given to SetAnswer must match the literal used in the method exactly. Queries
 * are logged as well as commands, which is why the call list is mutable. The lock and batch hooks
 * also run the base class version after logging, while the final draw operations end at the log.
 */
#include "NiRecordingRenderer.h"

#include "Ni2DBuffer.h"
#include "NiColor.h"
#include "NiDepthStencilBuffer.h"
#include "NiPixelRect.h"
#include "NiRenderTargetGroup.h"
#include "NiSafeFormat.h"
#include "NiVector3.h"
#include "NiViewFrustum.h"
#include "NiViewportRect.h"

namespace
{
std::string RecordingUInt(std::uint64_t uiValue)
{
    return std::to_string(uiValue);
}

// Takes the signed rectangle edges and the texture format preferences, so those preferences appear
// in the log as numbers and not as names.
std::string RecordingInt(std::int64_t iValue)
{
    return std::to_string(iValue);
}

// %g keeps six significant digits and drops trailing zeros: 1.0f becomes "1" and 0.00001f becomes
// "1e-05". Two floats that differ only beyond the sixth digit therefore look equal in the log.
std::string RecordingFloat(float fValue)
{
    char acBuffer[64];
    NiSafeFormat(acBuffer, sizeof(acBuffer), "%g", static_cast<double>(fValue));
    return acBuffer;
}

std::string RecordingBool(bool bValue)
{
    return bValue ? "true" : "false";
}

// The quotes keep a null pointer apart from a string that happens to spell null: the first is
// logged as null, the second as "null" with its quotes.
std::string RecordingQuotedText(const char* pcText)
{
    return pcText ? std::string("\"") + pcText + "\"" : std::string("null");
}

std::string RecordingVector(const NiVector3& kValue)
{
    return "(" + RecordingFloat(kValue.x) + "," + RecordingFloat(kValue.y) + "," + RecordingFloat(kValue.z) + ")";
}

// Edges are printed in the order left, right, top, bottom, so a rectangle from 0 to 1 on both axes
// with its top at 1 reads "(L=0,R=1,T=1,B=0)".
std::string RecordingViewport(const NiViewportRect* pkRect)
{
    if (!pkRect)
        return "null";
    return "(L=" + RecordingFloat(pkRect->m_fLeft) + ",R=" + RecordingFloat(pkRect->m_fRight) +
           ",T=" + RecordingFloat(pkRect->m_fTop) + ",B=" + RecordingFloat(pkRect->m_fBottom) + ")";
}

// Same layout as RecordingViewport, but with whole numbers. A null rectangle is a legal argument
// and is logged as null instead of being read.
std::string RecordingPixelRect(const NiPixelRect* pkRect)
{
    if (!pkRect)
        return "null";
    return "(L=" + RecordingInt(pkRect->m_iLeft) + ",R=" + RecordingInt(pkRect->m_iRight) +
           ",T=" + RecordingInt(pkRect->m_iTop) + ",B=" + RecordingInt(pkRect->m_iBottom) + ")";
}

std::string RecordingColor(const NiColorA& kColor)
{
    return "(" + RecordingFloat(kColor.r) + "," + RecordingFloat(kColor.g) + "," + RecordingFloat(kColor.b) + "," +
           RecordingFloat(kColor.a) + ")";
}
} // namespace

NiRecordingRenderer::NiRecordingRenderer() = default;

NiRecordingRenderer::~NiRecordingRenderer() = default;

// The argument is only printed, not dereferenced, so a test may pass any pointer value here.
// Expected log texts are best built with this same function, because the look of %p differs
// between platforms.
std::string NiRecordingRenderer::FormatPointer(const void* pvPointer)
{
    // Handled apart because what %p prints for a null pointer is up to the implementation.
    if (!pvPointer)
        return "null";
    // Room to spare: a 64-bit address needs 16 hex digits, plus a possible 0x prefix and the
    // terminator, which makes 19 characters.
    char acBuffer[32];
    NiSafeFormat(acBuffer, sizeof(acBuffer), "%p", pvPointer);
    return acBuffer;
}

// Builds the lines anew from the stored calls each time, so the result is a snapshot that later
// calls and ClearLog leave alone.
std::vector<std::string> NiRecordingRenderer::GetLog() const
{
    std::vector<std::string> kLines;
    kLines.reserve(m_kCalls.size());
    for (const Call& kCall : m_kCalls)
    {
        // The separator goes before every argument but the first. A call "SetMipmapSkipLevel" with
        // the argument "2" becomes "SetMipmapSkipLevel(2)", and one without arguments keeps its
        // empty brackets, as in "Do_BeginFrame()".
        std::string kLine = kCall.m_kName + "(";
        for (std::size_t i = 0; i < kCall.m_kArgs.size(); i++)
            kLine += (i ? ", " : "") + kCall.m_kArgs[i];
        kLines.push_back(kLine + ")");
    }
    return kLines;
}

// Returns copies, so the result stays valid after more calls are recorded or the log is cleared.
// The whole name must match, with case; an unknown name gives an empty vector, and pcName must not
// be null.
std::vector<NiRecordingRenderer::Call> NiRecordingRenderer::GetCalls(const char* pcName) const
{
    std::vector<Call> kFound;
    for (const Call& kCall : m_kCalls)
    {
        if (kCall.m_kName == pcName)
            kFound.push_back(kCall);
    }
    return kFound;
}

// Counts by the same exact match as GetCalls, without copying the entries.
std::uint32_t NiRecordingRenderer::CountCalls(const char* pcName) const
{
    std::uint32_t uiCount = 0;
    for (const Call& kCall : m_kCalls)
        uiCount += kCall.m_kName == pcName ? 1 : 0;
    return uiCount;
}

// Replaces an earlier answer for the same name and stays in force until set again; ClearLog does
// not reset it. An int literal converts equally well to bool and to std::uint32_t, so callers must
// write true, false or a suffixed number such as 8u to choose an overload.
void NiRecordingRenderer::SetAnswer(const char* pcName, bool bAnswer)
{
    m_kBoolAnswers[pcName] = bAnswer;
}

// Kept in a map of its own: a number set for an operation that looks up a bool is not seen by that
// operation, and the reverse holds too.
void NiRecordingRenderer::SetAnswer(const char* pcName, std::uint32_t uiAnswer)
{
    m_kUIntAnswers[pcName] = uiAnswer;
}

// This and the next three setters prepare the test, so they add nothing to the log.
void NiRecordingRenderer::SetDefaultRenderTargetGroup(NiRenderTargetGroup* pkGroup)
{
    m_spDefaultGroup = pkGroup;
}

// Sets only the starting point: a successful Do_BeginUsingRenderTargetGroup or
// Do_EndUsingRenderTargetGroup overwrites it.
void NiRecordingRenderer::SetCurrentRenderTargetGroup(NiRenderTargetGroup* pkGroup)
{
    m_spCurrentGroup = pkGroup;
}

void NiRecordingRenderer::SetDefaultDepthStencilBuffer(NiDepthStencilBuffer* pkBuffer)
{
    m_spDefaultDepthStencil = pkBuffer;
}

void NiRecordingRenderer::SetDefaultBackBuffer(Ni2DBuffer* pkBuffer)
{
    m_spDefaultBackBuffer = pkBuffer;
}

// Const so that the const queries can log themselves too. The argument texts are taken by value
// and moved into the entry, which spares a second copy.
void NiRecordingRenderer::Record(const char* pcName, std::vector<std::string> kArgs) const
{
    m_kCalls.push_back(Call{pcName, std::move(kArgs)});
}

// An operation the test has said nothing about succeeds. The lookup uses find because operator[]
// would insert an entry and cannot be called on a const map.
bool NiRecordingRenderer::BoolAnswer(const char* pcName) const
{
    auto kIter = m_kBoolAnswers.find(pcName);
    return kIter == m_kBoolAnswers.end() ? true : kIter->second;
}

// The fallback comes from the caller, so an operation can have its own default, as
// GetMaxBuffersPerRenderTargetGroup does with 4.
std::uint32_t NiRecordingRenderer::UIntAnswer(const char* pcName, std::uint32_t uiDefault) const
{
    auto kIter = m_kUIntAnswers.find(pcName);
    return kIter == m_kUIntAnswers.end() ? uiDefault : kIter->second;
}

// The returned pointer belongs to the stored string: it is good until SetDriverInfo changes the
// text or the renderer is destroyed.
const char* NiRecordingRenderer::GetDriverInfo() const
{
    Record("GetDriverInfo");
    return m_kDriverInfo.c_str();
}

std::uint32_t NiRecordingRenderer::GetFlags() const
{
    Record("GetFlags");
    return UIntAnswer("GetFlags");
}

void NiRecordingRenderer::SetDepthClear(float fZClear)
{
    Record("SetDepthClear", {RecordingFloat(fZClear)});
    m_fDepthClear = fZClear;
}

// Reading the value back adds a log entry of its own, so a test that compares the whole log should
// fetch it before calling getters like this one.
float NiRecordingRenderer::GetDepthClear() const
{
    Record("GetDepthClear");
    return m_fDepthClear;
}

void NiRecordingRenderer::SetBackgroundColor(const NiColorA& kColor)
{
    Record("SetBackgroundColor", {RecordingColor(kColor)});
    m_kBackground = kColor;
}

// Shares its log name with the overload above and always logs four components, so the log does not
// tell which overload was called: (0.5, 0, 0) is recorded as "(0.5,0,0,1)".
void NiRecordingRenderer::SetBackgroundColor(const NiColor& kColor)
{
    // A colour without alpha is taken as opaque, since the stored background has an alpha
    // component.
    const NiColorA kWithAlpha(kColor.r, kColor.g, kColor.b, 1.0f);
    Record("SetBackgroundColor", {RecordingColor(kWithAlpha)});
    m_kBackground = kWithAlpha;
}

void NiRecordingRenderer::GetBackgroundColor(NiColorA& kColor) const
{
    Record("GetBackgroundColor");
    kColor = m_kBackground;
}

void NiRecordingRenderer::SetStencilClear(std::uint32_t uiClear)
{
    Record("SetStencilClear", {RecordingUInt(uiClear)});
    m_uiStencilClear = uiClear;
}

std::uint32_t NiRecordingRenderer::GetStencilClear() const
{
    Record("GetStencilClear");
    return m_uiStencilClear;
}

// The verdict comes from the test alone; the group itself is not inspected.
bool NiRecordingRenderer::ValidateRenderTargetGroup(NiRenderTargetGroup* pkTarget)
{
    Record("ValidateRenderTargetGroup", {FormatPointer(pkTarget)});
    return BoolAnswer("ValidateRenderTargetGroup");
}

bool NiRecordingRenderer::IsDepthBufferCompatible(Ni2DBuffer* pkBuffer, NiDepthStencilBuffer* pkDSBuffer)
{
    Record("IsDepthBufferCompatible", {FormatPointer(pkBuffer), FormatPointer(pkDSBuffer)});
    return BoolAnswer("IsDepthBufferCompatible");
}

// Hands out a plain pointer. The renderer's own reference keeps the group alive, so a caller that
// needs it after the answer is replaced must hold a reference itself.
NiRenderTargetGroup* NiRecordingRenderer::GetDefaultRenderTargetGroup() const
{
    Record("GetDefaultRenderTargetGroup");
    return m_spDefaultGroup;
}

// Null when no group is in use, which is also the state after a successful
// Do_EndUsingRenderTargetGroup.
NiRenderTargetGroup* NiRecordingRenderer::GetCurrentRenderTargetGroup() const
{
    Record("GetCurrentRenderTargetGroup");
    return m_spCurrentGroup;
}

NiDepthStencilBuffer* NiRecordingRenderer::GetDefaultDepthStencilBuffer() const
{
    Record("GetDefaultDepthStencilBuffer");
    return m_spDefaultDepthStencil;
}

Ni2DBuffer* NiRecordingRenderer::GetDefaultBackBuffer()
{
    Record("GetDefaultBackBuffer");
    return m_spDefaultBackBuffer;
}

// No search takes place: the preferences are logged and the format the test supplied is returned
// whatever they say, or null if none was supplied. The format is held as a plain pointer, so it
// must outlive its use here.
const NiTexelFormat* NiRecordingRenderer::FindClosestPixelFormat(const NiTexture::FormatPrefs& kPrefs) const
{
    Record("FindClosestPixelFormat", {RecordingInt(kPrefs.m_ePixelLayout), RecordingInt(kPrefs.m_eAlphaFormat),
                                      RecordingInt(kPrefs.m_eMipMapped)});
    return m_pkPixelFormat;
}

// The requested depths are logged but not matched against the answer, so a test has to supply a
// format that suits the request it expects.
const NiTexelFormat* NiRecordingRenderer::FindClosestDepthStencilFormat(const NiTexelFormat* pkFrontBufferFormat,
                                                                        std::uint32_t uiDepthBPP,
                                                                        std::uint32_t uiStencilBPP) const
{
    Record("FindClosestDepthStencilFormat",
           {FormatPointer(pkFrontBufferFormat), RecordingUInt(uiDepthBPP), RecordingUInt(uiStencilBPP)});
    return m_pkDepthStencilFormat;
}

std::uint32_t NiRecordingRenderer::GetMaxBuffersPerRenderTargetGroup() const
{
    Record("GetMaxBuffersPerRenderTargetGroup");
    return UIntAnswer("GetMaxBuffersPerRenderTargetGroup", 4);
}

bool NiRecordingRenderer::GetIndependentBufferBitDepths() const
{
    Record("GetIndependentBufferBitDepths");
    return BoolAnswer("GetIndependentBufferBitDepths");
}

void NiRecordingRenderer::UseLegacyPipelineAsDefaultMaterial()
{
    Record("UseLegacyPipelineAsDefaultMaterial");
}

// The texture is neither read nor changed, and an answer of true does not mean that anything was
// prepared for it.
bool NiRecordingRenderer::PrecacheTexture(NiTexture* pkTexture, std::uint32_t uiArg1, std::uint32_t uiArg2)
{
    Record("PrecacheTexture", {FormatPointer(pkTexture), RecordingUInt(uiArg1), RecordingUInt(uiArg2)});
    return BoolAnswer("PrecacheTexture");
}

// The level is stored before the answer is looked up, so GetMipmapSkipLevel returns the new level
// even when this call is set to answer false.
bool NiRecordingRenderer::SetMipmapSkipLevel(std::uint32_t uiSkip)
{
    Record("SetMipmapSkipLevel", {RecordingUInt(uiSkip)});
    m_uiMipmapSkip = uiSkip;
    return BoolAnswer("SetMipmapSkipLevel");
}

std::uint32_t NiRecordingRenderer::GetMipmapSkipLevel() const
{
    Record("GetMipmapSkipLevel");
    return m_uiMipmapSkip;
}

bool NiRecordingRenderer::PrecacheGeometry(NiGeometry* pkGeometry, std::uint32_t uiBonesPerPartition,
                                           std::uint32_t uiBonesPerVertex)
{
    Record("PrecacheGeometry",
           {FormatPointer(pkGeometry), RecordingUInt(uiBonesPerPartition), RecordingUInt(uiBonesPerVertex)});
    return BoolAnswer("PrecacheGeometry");
}

// Like the other purge operations, this releases nothing; it only leaves proof that the caller
// asked. Data attached to the object beforehand is still there afterwards.
void NiRecordingRenderer::PurgeGeometryData(NiGeometryData* pkData)
{
    Record("PurgeGeometryData", {FormatPointer(pkData)});
}

void NiRecordingRenderer::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    Record("PurgeMaterial", {FormatPointer(pkMaterial)});
}

void NiRecordingRenderer::PurgeEffect(NiDynamicEffect* pkEffect)
{
    Record("PurgeEffect", {FormatPointer(pkEffect)});
}

void NiRecordingRenderer::PurgeScreenTextureRendererData(NiScreenTexture* pkScreenTexture)
{
    Record("PurgeScreenTextureRendererData", {FormatPointer(pkScreenTexture)});
}

void NiRecordingRenderer::PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition)
{
    Record("PurgeSkinPartitionRendererData", {FormatPointer(pkPartition)});
}

void NiRecordingRenderer::PurgeSkinInstance(NiSkinInstance* pkSkinInstance)
{
    Record("PurgeSkinInstance", {FormatPointer(pkSkinInstance)});
}

bool NiRecordingRenderer::PurgeTexture(NiTexture* pkTexture)
{
    Record("PurgeTexture", {FormatPointer(pkTexture)});
    return BoolAnswer("PurgeTexture");
}

// The flag is logged as true or false and has no influence on the answer.
bool NiRecordingRenderer::PurgeAllTextures(bool bPurgeLocked)
{
    Record("PurgeAllTextures", {RecordingBool(bPurgeLocked)});
    return BoolAnswer("PurgeAllTextures");
}

NiPixelData* NiRecordingRenderer::TakeScreenShot(const NiPixelRect* pkScreenRect, const NiRenderTargetGroup* pkTarget)
{
    // No pixels exist to copy: the recording renderer answers as a failed copy does.
    Record("TakeScreenShot", {RecordingPixelRect(pkScreenRect), FormatPointer(pkTarget)});
    return nullptr;
}

// No pixels move, so the destination keeps its content even when the answer is true. A null source
// rectangle is logged as null.
bool NiRecordingRenderer::FastCopy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                                   std::uint32_t uiDestX, std::uint32_t uiDestY)
{
    Record("FastCopy", {FormatPointer(pkSrc), FormatPointer(pkDest), RecordingPixelRect(pkSrcRect),
                        RecordingUInt(uiDestX), RecordingUInt(uiDestY)});
    return BoolAnswer("FastCopy");
}

// Logs two rectangles where FastCopy logs one and a position, so the argument order is source,
// destination, source rectangle, destination rectangle, filter.
bool NiRecordingRenderer::Copy(const Ni2DBuffer* pkSrc, Ni2DBuffer* pkDest, const NiPixelRect* pkSrcRect,
                               const NiPixelRect* pkDestRect, std::uint32_t uiFilter)
{
    Record("Copy", {FormatPointer(pkSrc), FormatPointer(pkDest), RecordingPixelRect(pkSrcRect),
                    RecordingPixelRect(pkDestRect), RecordingUInt(uiFilter)});
    return BoolAnswer("Copy");
}

bool NiRecordingRenderer::GetCullModeSwap() const
{
    Record("GetCullModeSwap");
    return m_bCullModeSwap;
}

bool NiRecordingRenderer::SetCullModeSwap(bool bSwap)
{
    Record("SetCullModeSwap", {RecordingBool(bSwap)});
    m_bCullModeSwap = bSwap;
    return true;
}

float NiRecordingRenderer::GetFogLimit() const
{
    Record("GetFogLimit");
    return m_fFogLimit;
}

// The log keeps the value as passed while the stored one is corrected: after SetFogLimit(0) the
// log reads "SetFogLimit(0)" but GetFogLimit returns 0.00001.
void NiRecordingRenderer::SetFogLimit(float fLimit)
{
    Record("SetFogLimit", {RecordingFloat(fLimit)});
    // Keeps the limit above zero for zero and negative input, using the same small value the
    // member starts with.
    m_fFogLimit = fLimit <= 0.0f ? 0.00001f : fLimit;
}

// An answer of true attaches no renderer data to the texture. The same goes for the other texture
// and cube map operations below; only the depth-stencil one can attach something.
bool NiRecordingRenderer::CreateSourceTextureRendererData(NiSourceTexture* pkTexture)
{
    Record("CreateSourceTextureRendererData", {FormatPointer(pkTexture)});
    return BoolAnswer("CreateSourceTextureRendererData");
}

bool NiRecordingRenderer::CreateRenderedTextureRendererData(NiRenderedTexture* pkTexture)
{
    Record("CreateRenderedTextureRendererData", {FormatPointer(pkTexture)});
    return BoolAnswer("CreateRenderedTextureRendererData");
}

bool NiRecordingRenderer::CreateSourceCubeMapRendererData(NiSourceCubeMap* pkCubeMap)
{
    Record("CreateSourceCubeMapRendererData", {FormatPointer(pkCubeMap)});
    return BoolAnswer("CreateSourceCubeMapRendererData");
}

bool NiRecordingRenderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap* pkCubeMap)
{
    Record("CreateRenderedCubeMapRendererData", {FormatPointer(pkCubeMap)});
    return BoolAnswer("CreateRenderedCubeMapRendererData");
}

bool NiRecordingRenderer::CreateDynamicTextureRendererData(NiDynamicTexture* pkTexture)
{
    Record("CreateDynamicTextureRendererData", {FormatPointer(pkTexture)});
    return BoolAnswer("CreateDynamicTextureRendererData");
}

void NiRecordingRenderer::CreatePaletteRendererData(NiPalette* pkPalette)
{
    Record("CreatePaletteRendererData", {FormatPointer(pkPalette)});
}

// The format passed in is logged only; the attached data is built from the format given to
// SetDepthStencilDataAnswer, together with the caller's multisample value.
bool NiRecordingRenderer::CreateDepthStencilRendererData(NiDepthStencilBuffer* pkDSBuffer,
                                                         const NiTexelFormat* pkFormat, std::uint32_t uiMultisample)
{
    Record("CreateDepthStencilRendererData",
           {FormatPointer(pkDSBuffer), FormatPointer(pkFormat), RecordingUInt(uiMultisample)});
    const bool bAnswer = BoolAnswer("CreateDepthStencilRendererData");
    // Three conditions must hold before data is attached: the call is set to succeed, there is a
    // buffer, and the test has supplied a data format. Without the last one the call can still
    // answer true and leave the buffer as it was.
    if (bAnswer && pkDSBuffer && m_pkDepthStencilDataFormat)
        pkDSBuffer->SetRendererData(new Ni2DBuffer::RendererData(m_pkDepthStencilDataFormat, uiMultisample));
    return bAnswer;
}

// There is no texture memory to lend, so callers get the result of a failed lock. The pitch is set
// to 0 as well, which keeps them from reading an uninitialised value.
void* NiRecordingRenderer::LockDynamicTexture(NiDynamicTexture* pkTexture, std::int32_t& iPitch)
{
    Record("LockDynamicTexture", {FormatPointer(pkTexture)});
    iPitch = 0;
    return nullptr;
}

// Answers independently of LockDynamicTexture, with no check that a lock came first.
bool NiRecordingRenderer::UnLockDynamicTexture(NiDynamicTexture* pkTexture)
{
    Record("UnLockDynamicTexture", {FormatPointer(pkTexture)});
    return BoolAnswer("UnLockDynamicTexture");
}

// Callers have to cope with null here, since no shader is ever built from the descriptor.
NiShader* NiRecordingRenderer::CreateShaderInstanceDescriptor(const NiMaterialDescriptor* pkDescriptor)
{
    Record("CreateShaderInstanceDescriptor", {FormatPointer(pkDescriptor)});
    return nullptr;
}

// The directory is logged in quotes or as null, so a test can tell a missing directory from a
// given one.
void NiRecordingRenderer::SetGPUProgramCaches(NiFragmentMaterial* pkMaterial, bool bOption1, bool bOption2,
                                              bool bOption3, bool bOption4, const char* pcWorkingDirectory)
{
    Record("SetGPUProgramCaches",
           {FormatPointer(pkMaterial), RecordingBool(bOption1), RecordingBool(bOption2), RecordingBool(bOption3),
            RecordingBool(bOption4), RecordingQuotedText(pcWorkingDirectory)});
}

// The depth is read before the base hook runs, so the log shows the lock's state on entry to the
// hook.
void NiRecordingRenderer::OnRendererLocked()
{
    Record("OnRendererLocked", {RecordingUInt(GetRendererLock().GetLockDepth())});
    NiRenderer::OnRendererLocked();
}

// Logs the depth in the same way as OnRendererLocked, which lets a test pair the two entries when
// locks are nested.
void NiRecordingRenderer::OnRendererUnlocked()
{
    Record("OnRendererUnlocked", {RecordingUInt(GetRendererLock().GetLockDepth())});
    NiRenderer::OnRendererUnlocked();
}

// Setting this to answer false lets a test play a frame that fails to start. The three frame
// operations have separate answers and do not check each other's order.
bool NiRecordingRenderer::Do_BeginFrame()
{
    Record("Do_BeginFrame");
    return BoolAnswer("Do_BeginFrame");
}

bool NiRecordingRenderer::Do_EndFrame()
{
    Record("Do_EndFrame");
    return BoolAnswer("Do_EndFrame");
}

bool NiRecordingRenderer::Do_DisplayFrame()
{
    Record("Do_DisplayFrame");
    return BoolAnswer("Do_DisplayFrame");
}

// The flags are logged as one decimal number, so combined bits appear as their sum: bits 1 and 4
// together read 5.
void NiRecordingRenderer::Do_ClearBuffer(const NiViewportRect* pkRect, std::uint32_t uiClearFlags)
{
    Record("Do_ClearBuffer", {RecordingViewport(pkRect), RecordingUInt(uiClearFlags)});
}

// Yields six arguments in the log: four vectors, then the frustum, then the viewport. A test that
// looks for the frustum finds it at m_kArgs[4].
void NiRecordingRenderer::Do_SetCameraData(const NiVector3& kWorldLoc, const NiVector3& kWorldDir,
                                           const NiVector3& kWorldUp, const NiVector3& kWorldRight,
                                           const NiViewFrustum& kFrustum, const NiViewportRect& kPort)
{
    Record("Do_SetCameraData",
           {RecordingVector(kWorldLoc), RecordingVector(kWorldDir), RecordingVector(kWorldUp),
            RecordingVector(kWorldRight),
            "(L=" + RecordingFloat(kFrustum.m_fLeft) + ",R=" + RecordingFloat(kFrustum.m_fRight) +
                ",T=" + RecordingFloat(kFrustum.m_fTop) + ",B=" + RecordingFloat(kFrustum.m_fBottom) +
                ",N=" + RecordingFloat(kFrustum.m_fNear) + ",F=" + RecordingFloat(kFrustum.m_fFar) +
                ",O=" + RecordingBool(kFrustum.m_bOrtho) + ")",
            RecordingViewport(&kPort)});
}

// Unlike in Do_SetCameraData, the viewport is a pointer here and may be null, which is logged as
// null.
void NiRecordingRenderer::Do_SetScreenSpaceCameraData(const NiViewportRect* pkPort)
{
    Record("Do_SetScreenSpaceCameraData", {RecordingViewport(pkPort)});
}

// The current group changes only when the call succeeds, so after a refused call
// GetCurrentRenderTargetGroup still answers the earlier group.
bool NiRecordingRenderer::Do_BeginUsingRenderTargetGroup(NiRenderTargetGroup* pkTarget, std::uint32_t uiClearFlags)
{
    Record("Do_BeginUsingRenderTargetGroup", {FormatPointer(pkTarget), RecordingUInt(uiClearFlags)});
    const bool bAnswer = BoolAnswer("Do_BeginUsingRenderTargetGroup");
    if (bAnswer)
        m_spCurrentGroup = pkTarget;
    return bAnswer;
}

// Success leaves no current group: neither the default group nor one that was in use before comes
// back. On failure the group stays in use.
bool NiRecordingRenderer::Do_EndUsingRenderTargetGroup()
{
    Record("Do_EndUsingRenderTargetGroup");
    const bool bAnswer = BoolAnswer("Do_EndUsingRenderTargetGroup");
    if (bAnswer)
        m_spCurrentGroup = nullptr;
    return bAnswer;
}

// Logged before the base version runs, so anything the base calls on this renderer in turn appears
// after this entry. Logging later would reverse that order.
void NiRecordingRenderer::Do_BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects)
{
    Record("Do_BeginBatch", {FormatPointer(pkProperties), FormatPointer(pkEffects)});
    NiRenderer::Do_BeginBatch(pkProperties, pkEffects);
}

// The base call is needed to keep the batch state of the base class in step with Do_BeginBatch.
void NiRecordingRenderer::Do_EndBatch()
{
    Record("Do_EndBatch");
    NiRenderer::Do_EndBatch();
}

// What happens to the shape in a batch is left to the base class; this override only adds the
// entry in front.
void NiRecordingRenderer::Do_BatchRenderShape(NiTriShape* pkShape)
{
    Record("Do_BatchRenderShape", {FormatPointer(pkShape)});
    NiRenderer::Do_BatchRenderShape(pkShape);
}

void NiRecordingRenderer::Do_BatchRenderStrips(NiTriStrips* pkStrips)
{
    Record("Do_BatchRenderStrips", {FormatPointer(pkStrips)});
    NiRenderer::Do_BatchRenderStrips(pkStrips);
}

// The end of the line for a shape: no base call follows, so the entry is the only effect. The
// remaining draw operations below work the same way.
void NiRecordingRenderer::Do_RenderShape(NiTriShape* pkShape)
{
    Record("Do_RenderShape", {FormatPointer(pkShape)});
}

void NiRecordingRenderer::Do_RenderTristrips(NiTriStrips* pkStrips)
{
    Record("Do_RenderTristrips", {FormatPointer(pkStrips)});
}

void NiRecordingRenderer::Do_RenderPoints(NiParticles* pkParticles)
{
    Record("Do_RenderPoints", {FormatPointer(pkParticles)});
}

void NiRecordingRenderer::Do_RenderLines(NiLines* pkLines)
{
    Record("Do_RenderLines", {FormatPointer(pkLines)});
}

// The screen texture is logged by address alone, so a test that cares about its contents has to
// examine the object itself.
void NiRecordingRenderer::Do_RenderScreenTexture(NiScreenTexture* pkScreenTexture)
{
    Record("Do_RenderScreenTexture", {FormatPointer(pkScreenTexture)});
}
