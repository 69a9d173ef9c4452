/*
 * Turns an image name or pixels in memory into a texture, and moves such textures in and out of
 * scene files. A name is normalised and then resolved into m_kPlatformFileName, which the
 * transcoder opens and the stream's palette uses as its key. Loading runs in stages:
 * ReadFromStream reads the fields and queues a link count, ResolveLinks takes that count and
 * fetches pixel or persistent data, and AfterResolveLinks hands the texture to the renderer. The
 * search-path list and the result buffer are shared by the whole process.
 */
#include "NiSourceTexture.h"

#include "NiDebugLines.h"
#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "NiHeapObject.h"
#include "NiImageTranscoder.h"
#include "NiObjectStream.h"
#include "NiPathParts.h"
#include "NiPathUtil.h"
#include "NiPersistentSrcTextureRendererData.h"
#include "NiPixelData.h"
#include "NiRenderer.h"
#include "NiSafeFormat.h"
#include "NiSearchPath.h"
#include "NiTArray.h"

#include <cstring>

namespace
{
// One texture search path, an owned normalised copy; the list runs newest first.
struct TextureSearchPath : public NiHeapObject
{
    // Filled through the cutting copy, so it holds at most 259 characters and the terminator.
    char acPath[NiSourceTexture::MAX_PATH_LENGTH] = {};
    TextureSearchPath* pkNext = nullptr;
};

// Head of the list and owner of its entries: AddSearchPath allocates them, RemoveSearchPath and
// ClearSearchPaths delete them.
TextureSearchPath* g_pkSearchPaths = nullptr;
// ResolveFileNameToBuffer returns a pointer into this array, so a result holds only until the next
// call.
char g_acResolvedBuffer[NiSourceTexture::MAX_PATH_LENGTH];

// The function-local static is built on first use, so code running during static initialisation
// still gets a constructed lock.
NiEngineLock& TextureCreationLock()
{
    static NiEngineLock s_kLock;
    return s_kLock;
}

// Copies at most size - 1 characters and always terminates.
void CopyTexturePathCut(char* pcDest, std::size_t uiSize, const char* pcSource)
{
    // With a size of 260, a source of 300 characters is cut to 259 plus the terminator. The size
    // must not be zero, since size - 1 would wrap around.
    std::size_t uiLength = std::strlen(pcSource);
    if (uiLength >= uiSize)
        uiLength = uiSize - 1;
    std::memcpy(pcDest, pcSource, uiLength);
    pcDest[uiLength] = '\0';
}

// The name's drive (when bReplaceDrive) and folder replaced by those of the search path; false when the
// result does not fit.
bool ComposeUnderTextureSearchPath(const char* pcName, const char* pcSearchPath, bool bReplaceDrive, char* pcOut,
                                   std::size_t uiOutSize)
{
    NiPathParts kName(pcName);
    const NiPathParts kPath(pcSearchPath);
    if (bReplaceDrive)
        kName.SetDrive(kPath.GetDrive());
    kName.SetDirectory(kPath.GetDirectory());
    return kName.Compose(pcOut, uiOutSize);
}

// Scene-file versions of the fields.
constexpr std::uint32_t SRCTEX_VERSION_LINK_ALWAYS = 0x0A000104;       // 10.0.1.4
constexpr std::uint32_t SRCTEX_VERSION_LOAD_DIRECT = 0x0A010067;       // 10.1.0.103
constexpr std::uint32_t SRCTEX_VERSION_PERSISTENT = 0x14020004;        // 20.2.0.4
constexpr std::uint32_t SRCTEX_VERSION_FIXED_STRING_NAME = 0x14010001; // 20.1.0.1
constexpr std::uint32_t SRCTEX_VERSION_BUMP_LAYOUT_FIX = 0x0303000C;   // 3.3.0.12
constexpr std::uint32_t SRCTEX_VERSION_PALETTE4_FIX_LAST = 0x05000000; // 5.0.0.0
} // namespace

NiSourceTexture::NiSourceTexture() : m_bStatic(true), m_bLoadDirect(false), m_bSrcRendererDataIsPersistent(false) {}

NiSourceTexture::~NiSourceTexture() = default;

NiSourceTexture* NiSourceTexture::Create(const char* pcFileName, const FormatPrefs& kPrefs, bool bLoadDirect,
                                         bool bUsesPersistentData)
{
    auto* pkTexture = new NiSourceTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    pkTexture->m_bLoadDirect = bLoadDirect;
    pkTexture->m_bSrcRendererDataIsPersistent = bUsesPersistentData;
    pkTexture->m_kFileName = pcFileName;
    // Normalising comes before resolving, so that the existence checks and the stored platform
    // name both use the normalised form.
    NormaliseFileName(pkTexture->m_kFileName);
    ResolvePlatformFileName(pkTexture->m_kFileName, pkTexture->m_kPlatformFileName);
    // Preferences, flags and both names must be set by now, because the renderer receives the
    // object in this call.
    if (!pkTexture->PrepareForRenderer())
    {
        // Nobody holds the new texture unless the renderer kept a reference while failing.
        if (pkTexture->GetRefCount() == 0)
            delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

NiSourceTexture* NiSourceTexture::CreateFromPixelData(NiPixelData* pkPixelData, const FormatPrefs& kPrefs)
{
    auto* pkTexture = new NiSourceTexture;
    pkTexture->m_kFormatPrefs = kPrefs;
    // No file name is set, so ReadPixelDataFromFile does nothing for this texture. Once these
    // pixels are dropped they cannot be read back from a file.
    pkTexture->m_spSrcPixelData = pkPixelData;
    if (!pkTexture->PrepareForRenderer())
    {
        if (pkTexture->GetRefCount() == 0)
            delete pkTexture;
        return nullptr;
    }
    return pkTexture;
}

std::uint32_t NiSourceTexture::GetWidth() const
{
    // The first source present answers: renderer data, then persistent data, then source pixels. A
    // texture with renderer data therefore keeps its size after DropPixelData. Zero means that
    // none of the three is held.
    if (const RendererData* pkData = GetRendererData())
        return pkData->GetWidth();
    if (m_spPersistentSrcRendererData)
        return m_spPersistentSrcRendererData->GetWidth(0);
    if (m_spSrcPixelData)
        return m_spSrcPixelData->LevelWidth(0);
    return 0;
}

std::uint32_t NiSourceTexture::GetHeight() const
{
    // The order must stay the same as in GetWidth, or width and height could come from different
    // sources.
    if (const RendererData* pkData = GetRendererData())
        return pkData->GetHeight();
    if (m_spPersistentSrcRendererData)
        return m_spPersistentSrcRendererData->GetHeight(0);
    if (m_spSrcPixelData)
        return m_spSrcPixelData->LevelHeight(0);
    return 0;
}

NiPixelData* NiSourceTexture::GetSourcePixelData() const
{
    return m_spSrcPixelData;
}

void NiSourceTexture::SetSourcePixelData(NiPixelData* pkData)
{
    m_spSrcPixelData = pkData;
}

NiPersistentSrcTextureRendererData* NiSourceTexture::GetPersistentSourceRendererData() const
{
    return m_spPersistentSrcRendererData;
}

void NiSourceTexture::SetPersistentSourceRendererData(NiPersistentSrcTextureRendererData* pkData)
{
    m_spPersistentSrcRendererData = pkData;
}

void NiSourceTexture::ReadPixelDataFromFile()
{
    // Data already held, of either kind, is not overwritten; reading the file again needs
    // DropPixelData first.
    if (!m_kFileName.Exists() || m_spSrcPixelData || m_spPersistentSrcRendererData)
        return;
    NiImageTranscoder* pkTranscoder = NiImageTranscoder::GetImageTranscoder();
    if (!pkTranscoder || !m_kPlatformFileName.Exists())
        return;
    m_spSrcPixelData = pkTranscoder->LoadImage(m_kPlatformFileName, nullptr);
}

void NiSourceTexture::DropPixelData()
{
    // Gives up only this texture's reference, so pixels that someone else also holds stay alive.
    m_spSrcPixelData = nullptr;
}

bool NiSourceTexture::PrepareForRenderer()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Having no renderer counts as success, so Create still returns a texture, only without
    // renderer data made here.
    if (!pkRenderer)
        return true;
    return pkRenderer->CreateSourceTextureRendererData(this);
}

// --- File names and search paths ----------------------------------------------------------------------------

void NiSourceTexture::NormaliseFileName(NiInternedString& kName)
{
    if (!kName.Exists())
        return;
    char acBuffer[MAX_PATH_LENGTH];
    CopyTexturePathCut(acBuffer, sizeof(acBuffer), kName);
    NiPathUtil::NormalizeSeparators(acBuffer);
    // The interned name is assigned only when normalising or cutting changed the text.
    if (std::strcmp(acBuffer, kName) != 0)
        kName = acBuffer;
}

void NiSourceTexture::AddSearchPath(const char* pcPath)
{
    if (!pcPath)
        return;
    auto* pkEntry = new TextureSearchPath;
    CopyTexturePathCut(pkEntry->acPath, sizeof(pkEntry->acPath), pcPath);
    NiPathUtil::NormalizeSeparators(pkEntry->acPath);
    // Pushing at the front is what makes the newest path win. Duplicates are not checked: a path
    // added twice needs two removals.
    pkEntry->pkNext = g_pkSearchPaths;
    g_pkSearchPaths = pkEntry;
}

void NiSourceTexture::RemoveSearchPath(const char* pcPath)
{
    if (!pcPath)
        return;
    char acPath[MAX_PATH_LENGTH];
    // Cut and normalised as in AddSearchPath. Without this, a path added with forward slashes
    // would not be found again by the same text.
    CopyTexturePathCut(acPath, sizeof(acPath), pcPath);
    NiPathUtil::NormalizeSeparators(acPath);
    // ppkLink is the address of the link that leads to the current entry, first the head and then
    // each pkNext, so removing the first entry needs no special case.
    TextureSearchPath** ppkLink = &g_pkSearchPaths;
    while (*ppkLink)
    {
        TextureSearchPath* pkEntry = *ppkLink;
        if (std::strcmp(pkEntry->acPath, acPath) == 0)
        {
            *ppkLink = pkEntry->pkNext;
            delete pkEntry;
            return;
        }
        ppkLink = &pkEntry->pkNext;
    }
}

void NiSourceTexture::ClearSearchPaths()
{
    while (g_pkSearchPaths)
    {
        TextureSearchPath* pkEntry = g_pkSearchPaths;
        // The head moves on before the delete, because pkNext lives inside the entry being freed.
        g_pkSearchPaths = pkEntry->pkNext;
        delete pkEntry;
    }
}

void NiSourceTexture::ResolvePlatformFileName(const char* pcName, NiInternedString& kResolved)
{
    if (!pcName)
    {
        kResolved = nullptr;
        return;
    }
    if (NiEngineFile::Exists(pcName))
    {
        kResolved = pcName;
        return;
    }
    char acCandidate[MAX_PATH_LENGTH];
    for (const TextureSearchPath* pkPath = g_pkSearchPaths; pkPath; pkPath = pkPath->pkNext)
    {
        // A composed path that does not fit counts as a miss, and the search goes on with the
        // next, older path.
        if (ComposeUnderTextureSearchPath(pcName, pkPath->acPath, true, acCandidate, sizeof(acCandidate)) &&
            NiEngineFile::Exists(acCandidate))
        {
            kResolved = acCandidate;
            return;
        }
    }
    // Keeping the unresolved name instead of null lets ShareThroughPalette go on to try the
    // stream's own search paths and the twin extensions.
    kResolved = pcName;
}

const char* NiSourceTexture::ResolveFileNameToBuffer(const char* pcName)
{
    g_acResolvedBuffer[0] = '\0';
    if (!pcName)
        return g_acResolvedBuffer;
    // The length test keeps an existing name from being returned cut: 259 characters fit, 260 do
    // not and fall through to the search paths.
    if (NiEngineFile::Exists(pcName) && std::strlen(pcName) < sizeof(g_acResolvedBuffer))
    {
        CopyTexturePathCut(g_acResolvedBuffer, sizeof(g_acResolvedBuffer), pcName);
        return g_acResolvedBuffer;
    }
    char acCandidate[MAX_PATH_LENGTH];
    for (const TextureSearchPath* pkPath = g_pkSearchPaths; pkPath; pkPath = pkPath->pkNext)
    {
        if (ComposeUnderTextureSearchPath(pcName, pkPath->acPath, false, acCandidate, sizeof(acCandidate)) &&
            NiEngineFile::Exists(acCandidate))
        {
            // Both arrays have MAX_PATH_LENGTH characters, so this copy cuts nothing.
            CopyTexturePathCut(g_acResolvedBuffer, sizeof(g_acResolvedBuffer), acCandidate);
            return g_acResolvedBuffer;
        }
    }
    if (std::strlen(pcName) < sizeof(g_acResolvedBuffer))
        CopyTexturePathCut(g_acResolvedBuffer, sizeof(g_acResolvedBuffer), pcName);
    return g_acResolvedBuffer;
}

void NiSourceTexture::LockTextureCreation()
{
    // Create and CreateFromPixelData do not take this lock themselves. The caller holds it around
    // them and must pair each call with UnlockTextureCreation.
    TextureCreationLock().Lock();
}

void NiSourceTexture::UnlockTextureCreation()
{
    TextureCreationLock().Unlock();
}

// --- Scene files ---------------------------------------------------------------------------------------------

void NiSourceTexture::ReadFromStream(NiObjectStream& kStream)
{
    NiTexture::ReadFromStream(kStream);
    const std::uint32_t uiVersion = kStream.GetFileVersion();

    bool bExternal = false;
    kStream.ReadBool(bExternal);
    if (uiVersion < SRCTEX_VERSION_LINK_ALWAYS)
    {
        if (bExternal)
        {
            char* pcName = kStream.ReadCString();
            m_kFileName = pcName;
            // The interned name keeps its own text, so the buffer handed over by the stream can be
            // freed.
            NiEngineFree(pcName);
            m_spSrcPixelData = nullptr;
            m_spPersistentSrcRendererData = nullptr;
            // Even an empty count is queued. ResolveLinks takes one count for this object, and
            // without it would take the one meant for another.
            kStream.QueueLinkCount(0);
        }
        else
        {
            m_kFileName = nullptr;
            bool bHasPixelData = false;
            kStream.ReadBool(bHasPixelData);
            if (bHasPixelData)
                kStream.ReadLinkId();
            kStream.QueueLinkCount(bHasPixelData ? 1 : 0);
        }
    }
    else
    {
        if (uiVersion < SRCTEX_VERSION_FIXED_STRING_NAME)
        {
            char* pcName = kStream.ReadCString();
            m_kFileName = pcName;
            NiEngineFree(pcName);
        }
        else
        {
            kStream.ReadFixedString(m_kFileName);
        }
        // In this layout the link id is present for external textures too, so the count is 1 in
        // either case.
        kStream.ReadLinkId();
        kStream.QueueLinkCount(1);
    }

    // Must come before ShareThroughPalette, which returns at once when there is no platform name.
    if (m_kFileName.Exists())
        ResolvePlatformFileName(m_kFileName, m_kPlatformFileName);
    ShareThroughPalette(kStream, bExternal);

    // Runs even when a shared texture has just replaced this object: the fields are still in the
    // stream and must be consumed for the next object to be read correctly.
    ReadPreferenceFields(kStream, true);
}

void NiSourceTexture::ReadPreferenceFields(NiObjectStream& kStream, bool bFlagsAfterStatic)
{
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    std::uint32_t uiLayout = PL_DEFAULT;
    std::uint32_t uiMipmap = MM_DEFAULT;
    std::uint32_t uiAlpha = AF_DEFAULT;
    kStream.ReadValue(uiLayout);
    kStream.ReadValue(uiMipmap);
    kStream.ReadValue(uiAlpha);
    if (uiVersion < SRCTEX_VERSION_BUMP_LAYOUT_FIX && uiLayout == PL_BUMP)
        uiLayout = PL_DEFAULT;
    else if (uiVersion >= SRCTEX_VERSION_BUMP_LAYOUT_FIX && uiVersion <= SRCTEX_VERSION_PALETTE4_FIX_LAST &&
             uiLayout == PL_PALETTE_4)
        uiLayout = PL_DEFAULT;
    m_kFormatPrefs.m_ePixelLayout = static_cast<std::int32_t>(uiLayout);
    m_kFormatPrefs.m_eMipMapped = static_cast<std::int32_t>(uiMipmap);
    m_kFormatPrefs.m_eAlphaFormat = static_cast<std::int32_t>(uiAlpha);

    kStream.ReadBool(m_bStatic);
    if (!bFlagsAfterStatic)
        return;
    if (uiVersion >= SRCTEX_VERSION_LOAD_DIRECT)
        kStream.ReadBool(m_bLoadDirect);
    if (uiVersion >= SRCTEX_VERSION_PERSISTENT)
        kStream.ReadBool(m_bSrcRendererDataIsPersistent);
}

void NiSourceTexture::ShareThroughPalette(NiObjectStream& kStream, bool bExternal)
{
    if (!m_kPlatformFileName.Exists())
        return;

    // An internal texture brings its pixels with the scene, so it is looked up by its name alone
    // and the stream's search paths are not walked.
    if (!bExternal)
    {
        NiTexture* pkShared = kStream.GetTexture(m_kPlatformFileName, this);
        if (pkShared)
            kStream.ReplaceCurrentObject(pkShared);
        else
            kStream.SetTexture(m_kPlatformFileName, this);
        return;
    }

    NiSearchPath* pkSearchPath = kStream.GetSearchPath();
    if (!pkSearchPath)
        return;
    char acCandidate[MAX_PATH_LENGTH];

    // A texture the stream already holds under one of the candidate names is shared.
    pkSearchPath->SetFilePath(m_kPlatformFileName);
    pkSearchPath->Reset();
    while (pkSearchPath->GetNextSearchPath(acCandidate, sizeof(acCandidate)))
    {
        NiTexture* pkShared = kStream.GetTexture(acCandidate, this);
        if (pkShared)
        {
            m_kPlatformFileName = acCandidate;
            kStream.ReplaceCurrentObject(pkShared);
            return;
        }
    }

    // Else the first candidate that exists; a missing one may exist as a ".dds", ".bmp" or ".tga" twin.
    static const char* const s_apcTwinExtensions[] = {".dds", ".bmp", ".tga"};
    // The first pass has used up the candidates, so the walk restarts. Because sharing gets a full
    // pass of its own, a texture already loaded under a later candidate is preferred to a file on
    // disk under an earlier one.
    pkSearchPath->Reset();
    while (pkSearchPath->GetNextSearchPath(acCandidate, sizeof(acCandidate)))
    {
        if (NiEngineFile::Exists(acCandidate))
        {
            m_kPlatformFileName = acCandidate;
            kStream.SetTexture(acCandidate, this);
            return;
        }
        for (const char* pcExtension : s_apcTwinExtensions)
        {
            // The parts are taken afresh from the candidate for each extension, so Oak.png is
            // tried as Oak.dds, Oak.bmp and Oak.tga in the same folder.
            NiPathParts kParts(acCandidate);
            kParts.SetExtension(pcExtension);
            char acTwin[MAX_PATH_LENGTH];
            if (kParts.Compose(acTwin, sizeof(acTwin)) && NiEngineFile::Exists(acTwin))
            {
                m_kPlatformFileName = acTwin;
                kStream.SetTexture(acTwin, this);
                break;
            }
        }
    }
}

void NiSourceTexture::ResolveLinks(NiObjectStream& kStream)
{
    NiTexture::ResolveLinks(kStream);
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    if (uiCount != 1)
    {
        // Old files name no image object for external textures.
        if (uiCount != 0)
            kStream.SetMalformed();
        return;
    }
    // The flag read in ReadFromStream decides which type the single link is fetched as. The other
    // pointer is cleared, so at most one kind of data is held after this step.
    if (kStream.GetFileVersion() >= SRCTEX_VERSION_PERSISTENT && m_bSrcRendererDataIsPersistent)
    {
        m_spPersistentSrcRendererData = kStream.GetNextLinkedObjectAs<NiPersistentSrcTextureRendererData>();
        m_spSrcPixelData = nullptr;
    }
    else
    {
        m_spSrcPixelData = kStream.GetNextLinkedObjectAs<NiPixelData>();
        m_spPersistentSrcRendererData = nullptr;
    }
}

void NiSourceTexture::AfterResolveLinks(NiObjectStream& kStream)
{
    NiTexture::AfterResolveLinks(kStream);
    // Has to wait until the links are resolved, since linked pixels are not set before that. The
    // result is ignored: a texture the renderer cannot prepare does not stop the scene from
    // loading.
    PrepareForRenderer();
}

bool NiSourceTexture::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiTexture::RegisterWithStream(kStream))
        return false;
    kStream.RegisterFixedString(m_kFileName);
    if (m_spPersistentSrcRendererData)
        m_spPersistentSrcRendererData->RegisterWithStream(kStream);
    else if (m_spSrcPixelData)
        m_spSrcPixelData->RegisterWithStream(kStream);
    return true;
}

// Writes the newest layout without version tests. The order of the fields must match the last
// branches of ReadFromStream and ReadPreferenceFields: external flag, name, one link, three
// preferences, three flags.
void NiSourceTexture::WriteToStream(NiObjectStream& kStream)
{
    NiTexture::WriteToStream(kStream);
    const bool bExternal = !m_spPersistentSrcRendererData && !m_spSrcPixelData;
    kStream.WriteBool(bExternal);
    kStream.WriteFixedString(m_kFileName);
    if (m_bSrcRendererDataIsPersistent)
        kStream.WriteLinkId(m_spPersistentSrcRendererData);
    else
        kStream.WriteLinkId(m_spSrcPixelData);
    kStream.WriteValue(static_cast<std::uint32_t>(m_kFormatPrefs.m_ePixelLayout));
    kStream.WriteValue(static_cast<std::uint32_t>(m_kFormatPrefs.m_eMipMapped));
    kStream.WriteValue(static_cast<std::uint32_t>(m_kFormatPrefs.m_eAlphaFormat));
    kStream.WriteBool(m_bStatic);
    kStream.WriteBool(m_bLoadDirect);
    kStream.WriteBool(m_bSrcRendererDataIsPersistent);
}

bool NiSourceTexture::EqualsSourceTexture(const NiSourceTexture* pkOther) const
{
    // Compares the name as stored and not the resolved one, so two textures can be equal although
    // their files were found in different folders.
    if (!pkOther || m_kFileName != pkOther->m_kFileName)
        return false;
    const NiPixelData* pkPixels = m_spSrcPixelData;
    const NiPixelData* pkOtherPixels = pkOther->m_spSrcPixelData;
    // The first test leaves only the cases where both pointers are null or both are set, so
    // EqualsObject runs on two real objects.
    if ((pkPixels == nullptr) != (pkOtherPixels == nullptr) || (pkPixels && !pkPixels->EqualsObject(pkOtherPixels)))
        return false;
    const NiPersistentSrcTextureRendererData* pkPersistent = m_spPersistentSrcRendererData;
    const NiPersistentSrcTextureRendererData* pkOtherPersistent = pkOther->m_spPersistentSrcRendererData;
    if ((pkPersistent == nullptr) != (pkOtherPersistent == nullptr) ||
        (pkPersistent && !pkPersistent->EqualsObject(pkOtherPersistent)))
        return false;
    return m_kFormatPrefs == pkOther->m_kFormatPrefs && m_bStatic == pkOther->m_bStatic &&
           m_bLoadDirect == pkOther->m_bLoadDirect &&
           m_bSrcRendererDataIsPersistent == pkOther->m_bSrcRendererDataIsPersistent;
}

bool NiSourceTexture::EqualsObject(const NiObject* pkObject) const
{
    if (!NiTexture::EqualsObject(pkObject))
        return false;
    // If the cast gives null, the null test at the start of EqualsSourceTexture turns it into
    // false.
    return EqualsSourceTexture(NiCastTo<NiSourceTexture>(pkObject));
}

void NiSourceTexture::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTexture::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiSourceTexture"));
}
