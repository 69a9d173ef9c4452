/*
 * Files shader programs by name and picks the creator that builds a new one. Creators are
 * registered by file extension in a static map whose lifetime is separate from the factory's. A
 * create call first looks for a program already filed under the name, then finds the creator by
 * extension, lets it build the program and files the result. The HLSL creator in turn calls
 * ResolveProgramFile, which searches the program directories. CreateProgramFactory must run before
 * programs are created or directories added, since without a factory those calls return null or do
 * nothing.
 */
#include "NiD3DShaderProgramFactory.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include <d3d9.h>
#include <win32crt.h>

#include "NiD3DPixelShader.h"
#include "NiD3DShaderProgramCreator.h"
#include "NiD3DVertexShader.h"
#include "NiDX9Renderer.h"
#include "NiEngineAlloc.h"
#include "NiEngineFile.h"
#include "NiShaderRegistry.h"
#include "NiStrCopyN.h"

NiD3DShaderProgramFactory* NiD3DShaderProgramFactory::ms_pkFactory = nullptr;
// Made by the first registration if it does not exist yet, so creators can register before the
// factory is created.
NiTStringMap<NiD3DShaderProgramCreator*>* NiD3DShaderProgramFactory::ms_pkCreators = nullptr;
NiDX9Renderer* NiD3DShaderProgramFactory::ms_pkRenderer = nullptr;
// SetRenderer keeps a reference on this device, while it stores the renderer and the state cache
// as plain pointers.
IDirect3DDevice9* NiD3DShaderProgramFactory::ms_pkDevice = nullptr;
NiDX9DeviceStateCache* NiD3DShaderProgramFactory::ms_pkDeviceState = nullptr;

namespace
{
// The lower-case extension of a file name (the whole name without a dot); false when it does not fit.
bool ExtensionKey(const char* pcFileName, char (&acKey)[NiD3DShaderProgramFactory::MAX_EXTENSION_LENGTH + 1])
{
    // The last dot counts: Water.VSO gives vso. A name without a dot is taken whole, which lets
    // RegisterProgramCreator pass a bare extension such as hlsl through the same function.
    const char* pcDot = std::strrchr(pcFileName, '.');
    const char* pcExtension = pcDot ? pcDot + 1 : pcFileName;
    const size_t stLength = std::strlen(pcExtension);
    if (stLength > NiD3DShaderProgramFactory::MAX_EXTENSION_LENGTH)
        return false;
    // The bound includes stLength, so the terminating zero is copied too. The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF.
    for (size_t st = 0; st <= stLength; ++st)
        acKey[st] = static_cast<char>(std::tolower(static_cast<unsigned char>(pcExtension[st])));
    return true;
}

bool FileExists(const char* pcPath)
{
    return pcPath && *pcPath && NiEngineFile::Exists(pcPath);
}

// Copies the path into the caller's buffer; false when it does not fit whole.
bool CopyPath(const char* pcPath, char* pcBuffer, std::uint32_t uiBufferSize)
{
    const size_t stLength = std::strlen(pcPath);
    // Equal is already too long, as the terminator needs a byte: a buffer of 8 takes a path of up
    // to 7 characters.
    if (stLength >= uiBufferSize)
        return false;
    std::memcpy(pcBuffer, pcPath, stLength + 1);
    return true;
}
} // namespace

// Both tables get the same bucket count; vertex and pixel programs are filed apart, so one name
// can stand for one of each.
NiD3DShaderProgramFactory::NiD3DShaderProgramFactory()
    : m_kVertexPrograms(PROGRAM_HASH_SIZE), m_kPixelPrograms(PROGRAM_HASH_SIZE)
{
}

NiD3DShaderProgramFactory::~NiD3DShaderProgramFactory()
{
    m_kVertexPrograms.RemoveAll();
    m_kPixelPrograms.RemoveAll();
    // The next pointer is saved before its node goes. The path came from NiEngineAlloc and the
    // node from new, so each is given back in its own way.
    while (m_pkDirectories)
    {
        Directory* pkNext = m_pkDirectories->pkNext;
        NiEngineFree(m_pkDirectories->pcPath);
        delete m_pkDirectories;
        m_pkDirectories = pkNext;
    }
    // DestroyProgramFactory has already cleared the pointer when it drops the last reference. The
    // test covers a factory destroyed by another route, and leaves the pointer alone if it names a
    // different factory.
    if (ms_pkFactory == this)
        ms_pkFactory = nullptr;
}

// Calling this again keeps the present map and its entries.
void NiD3DShaderProgramFactory::CreateCreatorRegistry()
{
    if (!ms_pkCreators)
        ms_pkCreators = new NiTStringMap<NiD3DShaderProgramCreator*>(CREATOR_HASH_SIZE);
}

// Deletes the map without an explicit delete of the creators in it. The pointer is reset, so
// lookups find nothing and a later registration starts a new map.
void NiD3DShaderProgramFactory::DestroyCreatorRegistry()
{
    delete ms_pkCreators;
    ms_pkCreators = nullptr;
}

bool NiD3DShaderProgramFactory::RegisterProgramCreator(const char* pcExtension, NiD3DShaderProgramCreator* pkCreator)
{
    // The extension must come without its dot: vso is accepted and .vso is refused.
    if (!pcExtension || std::strchr(pcExtension, '.'))
        return false;
    // The key is folded to lower case here and again on lookup, so VSO and vso meet in one entry.
    char acKey[MAX_EXTENSION_LENGTH + 1];
    if (!ExtensionKey(pcExtension, acKey))
        return false;
    CreateCreatorRegistry();
    ms_pkCreators->SetAt(acKey, pkCreator);
    return true;
}

void NiD3DShaderProgramFactory::UnregisterProgramCreator(NiD3DShaderProgramCreator* pkCreator)
{
    if (!ms_pkCreators)
        return;
    // Collect first: removing while walking would lose the position.
    for (;;)
    {
        const char* pcFound = nullptr;
        auto kPos = ms_pkCreators->GetFirstPos();
        while (kPos)
        {
            const char* pcKey = nullptr;
            NiD3DShaderProgramCreator* pkValue = nullptr;
            ms_pkCreators->GetNext(kPos, pcKey, pkValue);
            if (pkValue == pkCreator)
            {
                pcFound = pcKey;
                break;
            }
        }
        if (!pcFound)
            return;
        ms_pkCreators->RemoveAt(pcFound);
    }
}

// Chooses a creator by the extension alone; the file need not exist, and an extension that is too
// long or not registered gives null.
NiD3DShaderProgramCreator* NiD3DShaderProgramFactory::FindProgramCreator(const char* pcFileName)
{
    if (!ms_pkCreators || !pcFileName || !*pcFileName)
        return nullptr;
    char acKey[MAX_EXTENSION_LENGTH + 1];
    if (!ExtensionKey(pcFileName, acKey))
        return nullptr;
    NiD3DShaderProgramCreator* pkCreator = nullptr;
    return ms_pkCreators->GetAt(acKey, pkCreator) ? pkCreator : nullptr;
}

bool NiD3DShaderProgramFactory::CreateProgramFactory()
{
    if (!ms_pkFactory)
    {
        // The factory holds one reference on itself through this call, which DestroyProgramFactory
        // gives back. Further calls return true and add no reference.
        ms_pkFactory = new NiD3DShaderProgramFactory;
        ms_pkFactory->AddRef();
    }
    return ms_pkFactory != nullptr;
}

void NiD3DShaderProgramFactory::DestroyProgramFactory()
{
    // The static pointer is cleared before the release, so a static method called while the
    // factory is being destroyed finds none and does not touch the half-destroyed tables.
    NiD3DShaderProgramFactory* pkFactory = ms_pkFactory;
    ms_pkFactory = nullptr;
    if (pkFactory)
        pkFactory->Release();
}

void NiD3DShaderProgramFactory::SetRenderer(NiDX9Renderer* pkRenderer)
{
    // The new device gets its reference before the old one loses its own. If both are the same
    // device, the opposite order could drop its last reference and leave a dead pointer. A null
    // renderer clears all three pointers and gives up the device.
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    if (pkDevice)
        pkDevice->AddRef();
    if (ms_pkDevice)
        ms_pkDevice->Release();
    ms_pkDevice = pkDevice;
    ms_pkRenderer = pkRenderer;
    ms_pkDeviceState = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
}

bool NiD3DShaderProgramFactory::NormaliseDirectory(const char* pcDirectory, char (&acPath)[MAX_PATH_LENGTH])
{
    // The length test leaves room for the terminator, which is what makes the strcpy below fit.
    if (!pcDirectory || !*pcDirectory || std::strlen(pcDirectory) >= MAX_PATH_LENGTH)
        return false;
    std::strcpy(acPath, pcDirectory);
    // Slashes become backslashes, so Shaders/Water and Shaders\Water compare as one directory. A
    // trailing separator is kept, and ResolveProgramFile copes with both forms.
    for (char* pc = acPath; *pc; ++pc)
    {
        if (*pc == '/')
            *pc = '\\';
    }
    return true;
}

void NiD3DShaderProgramFactory::AddProgramDirectory(const char* pcDirectory)
{
    char acPath[MAX_PATH_LENGTH];
    if (!ms_pkFactory || !NormaliseDirectory(pcDirectory, acPath))
        return;
    // The comparison ignores case, and a directory already in the list keeps its old place.
    for (Directory* pk = ms_pkFactory->m_pkDirectories; pk; pk = pk->pkNext)
    {
        if (_stricmp(pk->pcPath, acPath) == 0)
            return;
    }
    const size_t stSize = std::strlen(acPath) + 1;
    char* pcCopy = static_cast<char*>(NiEngineAlloc(stSize));
    if (!pcCopy)
        return;
    std::memcpy(pcCopy, acPath, stSize);
    // New entries go to the front, so the directory added last is searched first. After adding A
    // and then B, a file present in both is taken from B.
    ms_pkFactory->m_pkDirectories = new Directory{pcCopy, ms_pkFactory->m_pkDirectories};
    ++ms_pkFactory->m_uiDirectoryCount;
}

void NiD3DShaderProgramFactory::RemoveProgramDirectory(const char* pcDirectory)
{
    char acPath[MAX_PATH_LENGTH];
    if (!ms_pkFactory || !NormaliseDirectory(pcDirectory, acPath))
        return;
    // The walk holds the address of the link and not the node, so unlinking the first entry needs
    // no special case. Stopping at the first match is enough, because AddProgramDirectory refuses
    // duplicates.
    for (Directory** ppk = &ms_pkFactory->m_pkDirectories; *ppk; ppk = &(*ppk)->pkNext)
    {
        if (_stricmp((*ppk)->pcPath, acPath) == 0)
        {
            Directory* pkGone = *ppk;
            *ppk = pkGone->pkNext;
            NiEngineFree(pkGone->pcPath);
            delete pkGone;
            --ms_pkFactory->m_uiDirectoryCount;
            return;
        }
    }
}

void NiD3DShaderProgramFactory::RemoveAllProgramDirectories()
{
    // The argument is the path of the very node that is about to be freed. This works because
    // RemoveProgramDirectory copies it into a local array before it frees anything. The loop ends
    // when the list is empty.
    while (ms_pkFactory && ms_pkFactory->m_pkDirectories)
        RemoveProgramDirectory(ms_pkFactory->m_pkDirectories->pcPath);
}

// The position is the current list node itself, so removing that directory during a walk leaves
// the position pointing to freed memory.
const char* NiD3DShaderProgramFactory::GetFirstProgramDirectory(void*& pvPosition)
{
    pvPosition = ms_pkFactory ? ms_pkFactory->m_pkDirectories : nullptr;
    return pvPosition ? static_cast<Directory*>(pvPosition)->pcPath : nullptr;
}

const char* NiD3DShaderProgramFactory::GetNextProgramDirectory(void*& pvPosition)
{
    // At the end of the list the position becomes null, and further calls keep returning null.
    if (pvPosition)
        pvPosition = static_cast<Directory*>(pvPosition)->pkNext;
    return pvPosition ? static_cast<Directory*>(pvPosition)->pcPath : nullptr;
}

bool NiD3DShaderProgramFactory::ResolveProgramFile(const char* pcFileName, char* pcBuffer, std::uint32_t uiBufferSize)
{
    if (!pcFileName || !pcBuffer || uiBufferSize == 0)
        return false;
    // A name that exists as given wins over the directories and needs no factory. If that path
    // does not fit the buffer the answer is false, with no search after it.
    if (FileExists(pcFileName))
        return CopyPath(pcFileName, pcBuffer, uiBufferSize);
    if (!ms_pkFactory)
    {
        NiShaderRegistry::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    char acDrive[_MAX_DRIVE];
    char acDirectory[_MAX_DIR];
    char acBase[_MAX_FNAME];
    char acExtension[_MAX_EXT];
    // Just the base name and extension are used in the search: fx\Water.vso is looked for as
    // Water.vso directly inside a program directory, and its fx part is dropped.
    _splitpath(pcFileName, acDrive, acDirectory, acBase, acExtension);
    for (Directory* pk = ms_pkFactory->m_pkDirectories; pk; pk = pk->pkNext)
    {
        const char* pcDirectory = pk->pcPath;
        if (!pcDirectory || !*pcDirectory)
        {
            NiShaderRegistry::ReportError(1, false, "Invalid or no shader program directory\n");
            continue;
        }
        // The last character decides whether a separator has to be added; the empty path was ruled
        // out above, so the index is not below 0.
        const char cLast = pcDirectory[std::strlen(pcDirectory) - 1];
        char acCandidate[MAX_PATH_LENGTH];
        const int iLength =
            (cLast == '/' || cLast == '\\')
                ? std::snprintf(acCandidate, sizeof(acCandidate), "%s%s%s", pcDirectory, acBase, acExtension)
                : std::snprintf(acCandidate, sizeof(acCandidate), "%s\\%s%s", pcDirectory, acBase, acExtension);
        // A candidate cut by the buffer is never looked for.
        if (iLength > 0 && iLength < int(sizeof(acCandidate)) && FileExists(acCandidate) &&
            CopyPath(acCandidate, pcBuffer, uiBufferSize))
            return true;
        // Reported for each directory that did not yield the file, even if a later one does, and
        // marked recoverable for that reason.
        NiShaderRegistry::ReportError(1, true, "Shader program file not found %s in directory %s\n", pcFileName,
                                      pcDirectory);
    }
    return false;
}

NiD3DVertexShader* NiD3DShaderProgramFactory::FindVertexShader(const char* pcProgramName)
{
    NiD3DVertexShader* pkProgram = nullptr;
    // A null name finds nothing, so the create methods build a new program when they are given
    // none.
    if (ms_pkFactory && pcProgramName)
        ms_pkFactory->m_kVertexPrograms.GetAt(pcProgramName, pkProgram);
    return pkProgram;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::FindPixelShader(const char* pcProgramName)
{
    NiD3DPixelShader* pkProgram = nullptr;
    if (ms_pkFactory && pcProgramName)
        ms_pkFactory->m_kPixelPrograms.GetAt(pcProgramName, pkProgram);
    return pkProgram;
}

void NiD3DShaderProgramFactory::RegisterVertexShader(NiD3DVertexShader* pkProgram)
{
    // The first program filed under a name stays; a later one with the same name is not filed.
    // Null programs are ignored, so the create methods can pass on a failed result unchecked.
    if (ms_pkFactory && pkProgram && pkProgram->GetName() && !FindVertexShader(pkProgram->GetName()))
        ms_pkFactory->m_kVertexPrograms.SetAt(pkProgram->GetName(), pkProgram);
}

void NiD3DShaderProgramFactory::RegisterPixelShader(NiD3DPixelShader* pkProgram)
{
    if (ms_pkFactory && pkProgram && pkProgram->GetName() && !FindPixelShader(pkProgram->GetName()))
        ms_pkFactory->m_kPixelPrograms.SetAt(pkProgram->GetName(), pkProgram);
}

void NiD3DShaderProgramFactory::RemoveVertexShader(NiD3DVertexShader* pkProgram)
{
    // The entry goes only if it is this very program. Another program with the same name that was
    // not filed must not remove the filed one.
    if (ms_pkFactory && pkProgram && pkProgram->GetName() && FindVertexShader(pkProgram->GetName()) == pkProgram)
        ms_pkFactory->m_kVertexPrograms.RemoveAt(pkProgram->GetName());
}

void NiD3DShaderProgramFactory::RemovePixelShader(NiD3DPixelShader* pkProgram)
{
    // Same identity test as for vertex programs, against the pixel table.
    if (ms_pkFactory && pkProgram && pkProgram->GetName() && FindPixelShader(pkProgram->GetName()) == pkProgram)
        ms_pkFactory->m_kPixelPrograms.RemoveAt(pkProgram->GetName());
}

NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcProgramName, const char* pcEntryPoint, const char* pcShaderTarget,
    IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage, bool bSoftwareVP, std::uint32_t uiErrorContext)
{
    if (!ms_pkFactory || !pcFileName || !*pcFileName)
        return nullptr;
    // The name alone decides: a filed program is returned even if file, entry point, target or
    // usage differ from this request. Two variants of one shader therefore need different program
    // names.
    if (NiD3DVertexShader* pkFiled = FindVertexShader(pcProgramName))
        return pkFiled;
    NiD3DShaderProgramCreator* pkCreator = FindProgramCreator(pcFileName);
    if (!pkCreator)
        return nullptr;
    NiD3DVertexShader* pkProgram = pkCreator->CreateVertexShaderFromFile(
        pcFileName, pcProgramName, pcEntryPoint, pcShaderTarget, pkDeclaration, uiUsage, bSoftwareVP, uiErrorContext);
    // Filing does not affect the result: a program without a name is still returned to the caller
    // but cannot be found later.
    RegisterVertexShader(pkProgram);
    return pkProgram;
}

NiD3DVertexShader* NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiSize, const char* pcFileName, const char* pcProgramName,
    const char* pcEntryPoint, const char* pcShaderTarget, IDirect3DVertexDeclaration9* pkDeclaration,
    std::uint32_t uiUsage, bool bSoftwareVP, std::uint32_t uiErrorContext)
{
    if (!ms_pkFactory || !pvBuffer || uiSize == 0)
        return nullptr;
    if (NiD3DVertexShader* pkFiled = FindVertexShader(pcProgramName))
        return pkFiled;
    // The file name serves just to choose the creator by extension. It is not opened or passed on,
    // so a name such as Water.hlsl is enough for source in memory.
    NiD3DShaderProgramCreator* pkCreator = FindProgramCreator(pcFileName);
    if (!pkCreator)
        return nullptr;
    NiD3DVertexShader* pkProgram =
        pkCreator->CreateVertexShaderFromBuffer(pvBuffer, uiSize, pcProgramName, pcEntryPoint, pcShaderTarget,
                                                pkDeclaration, uiUsage, bSoftwareVP, uiErrorContext);
    RegisterVertexShader(pkProgram);
    return pkProgram;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromFile(const char* pcFileName,
                                                                       const char* pcProgramName,
                                                                       const char* pcEntryPoint,
                                                                       const char* pcShaderTarget,
                                                                       std::uint32_t uiErrorContext)
{
    if (!ms_pkFactory || !pcFileName || !*pcFileName)
        return nullptr;
    // Looks in the pixel table, so a vertex program of the same name is not a match.
    if (NiD3DPixelShader* pkFiled = FindPixelShader(pcProgramName))
        return pkFiled;
    NiD3DShaderProgramCreator* pkCreator = FindProgramCreator(pcFileName);
    if (!pkCreator)
        return nullptr;
    NiD3DPixelShader* pkProgram =
        pkCreator->CreatePixelShaderFromFile(pcFileName, pcProgramName, pcEntryPoint, pcShaderTarget, uiErrorContext);
    RegisterPixelShader(pkProgram);
    return pkProgram;
}

NiD3DPixelShader* NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiSize, const char* pcFileName, const char* pcProgramName,
    const char* pcEntryPoint, const char* pcShaderTarget, std::uint32_t uiErrorContext)
{
    if (!ms_pkFactory || !pvBuffer || uiSize == 0)
        return nullptr;
    if (NiD3DPixelShader* pkFiled = FindPixelShader(pcProgramName))
        return pkFiled;
    // A null or empty file name gives no creator here, and the call returns null even though the
    // buffer is valid.
    NiD3DShaderProgramCreator* pkCreator = FindProgramCreator(pcFileName);
    if (!pkCreator)
        return nullptr;
    NiD3DPixelShader* pkProgram = pkCreator->CreatePixelShaderFromBuffer(pvBuffer, uiSize, pcProgramName, pcEntryPoint,
                                                                         pcShaderTarget, uiErrorContext);
    RegisterPixelShader(pkProgram);
    return pkProgram;
}

bool NiD3DShaderProgramFactory::RecreateVertexShader(NiD3DVertexShader* pkProgram)
{
    if (!ms_pkFactory || !pkProgram)
        return false;
    // A program that still has its device object counts as done, so calling this for a whole set
    // of programs rebuilds just those without a handle.
    if (pkProgram->GetShaderHandle())
        return true;
    // Goes back to the creator recorded in the program and not to the extension registry. A
    // program without a creator cannot be rebuilt and gives false.
    NiD3DShaderProgramCreator* pkCreator = pkProgram->GetCreator();
    return pkCreator && pkCreator->RecreateVertexShader(pkProgram);
}

bool NiD3DShaderProgramFactory::RecreatePixelShader(NiD3DPixelShader* pkProgram)
{
    if (!ms_pkFactory || !pkProgram)
        return false;
    // The handle must have been cleared beforehand, or the program is left as it is and reported
    // as rebuilt.
    if (pkProgram->GetShaderHandle())
        return true;
    NiD3DShaderProgramCreator* pkCreator = pkProgram->GetCreator();
    return pkCreator && pkCreator->RecreatePixelShader(pkProgram);
}
