/*
 * Keeps the compiled HLSL programs of one material, program type and shader target in a table by
 * name, and mirrors that table in a binary file. The constructor derives the file name and the
 * list of usable targets; the working directory then completes the file path, and a changed path
 * empties the table. Load turns file records back into registered programs, FindProgram answers
 * from the table, and GenerateProgram compiles a program and stores it. The file gets one record
 * at a time through AppendEntry or is rewritten whole by Save. A record whose version stamp
 * differs from the cache's is skipped on loading, and the file is then rewritten without it.
 */
#include "NiDX9GPUProgramCache.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <d3dx9core.h>
#include <win32crt.h>
#include <winbase.h>

#include "NiD3DHLSLPixelShader.h"
#include "NiD3DHLSLVertexShader.h"
#include "NiD3DShaderProgramCreatorHLSL.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DShaderTools.h"
#include "NiEngineFile.h"
#include "NiEngineFileSystem.h"
#include "NiMaterialResource.h"
#include "NiPathUtil.h"

namespace
{
// The 23 characters and the NUL fill the array exactly, so sizeof is the number of bytes Save
// writes and Load reads back.
constexpr char s_acHeader[24] = "NiGPUProgram Cache File";

// A string record: u32 count including the NUL, then the bytes (a null or empty string is a count of 0).
bool WriteCacheString(NiByteStream& kFile, const char* pcText)
{
    // "DX9" is stored as the count 4 and the bytes D, X, 9, NUL, while null and "" both become a
    // lone count of 0 and cannot be told apart when read.
    const std::uint32_t uiCount = (pcText && *pcText) ? static_cast<std::uint32_t>(std::strlen(pcText) + 1) : 0;
    if (!kFile.WriteValue(uiCount))
        return false;
    return uiCount == 0 || kFile.Write(pcText, uiCount) == uiCount;
}

// Reads a string record into a buffer of uiCapacity + 1 bytes; a count beyond the capacity or the bytes left
// fails. The text is terminated after the bytes read.
bool ReadCacheString(NiByteStream& kFile, char* pcBuffer, std::uint32_t uiCapacity)
{
    std::uint32_t uiCount = 0;
    // The count includes the NUL, so the longest text accepted has uiCapacity - 1 characters.
    if (!kFile.ReadValue(uiCount) || uiCount > uiCapacity)
        return false;
    const std::uint64_t uiRemaining = kFile.GetRemainingBytes();
    // A stream that cannot tell its remaining size passes here; the length check on the read below
    // then catches a short one.
    if (uiRemaining != NiByteStream::UNKNOWN_REMAINING && uiCount > uiRemaining)
        return false;
    if (uiCount && kFile.Read(pcBuffer, uiCount) != uiCount)
        return false;
    // With a count equal to the capacity this writes the extra last byte of the buffer, which is
    // why callers declare their arrays one larger than the capacity they pass. A count of 0 gives
    // an empty text.
    pcBuffer[uiCount] = '\0';
    return true;
}

// A stream of unknown size counts as having nothing left, which ends the record loop in Load
// instead of letting it run on without a known end.
bool HasBytesLeft(NiByteStream& kFile)
{
    const std::uint64_t uiRemaining = kFile.GetRemainingBytes();
    return uiRemaining != 0 && uiRemaining != NiByteStream::UNKNOWN_REMAINING;
}

// The folder part of a path, created when missing.
bool EnsureFolderOf(const char* pcPath)
{
    std::string kFolder(pcPath);
    for (char& c : kFolder)
    {
        // Both separators occur in the paths built here, so they are made the same before the last
        // one is searched.
        if (c == '\\')
            c = '/';
    }
    const size_t stSlash = kFolder.find_last_of('/');
    // A bare file name or a file directly under the root has no folder to create, which counts as
    // success.
    if (stSlash == std::string::npos || stSlash == 0)
        return true;
    kFolder.resize(stSlash);
    return NiDirectoryExists(kFolder.c_str()) || NiCreateDirectoryRecursive(kFolder.c_str());
}
} // namespace

// Fills the array with the given target followed by the lower ones of its kind, and returns how
// many were written. The name is matched without regard to case, and null or an unknown name gives
// 0. The longest result is the 7 entries for ps_3_0, so the array of 8 is enough; a longer list
// needs a larger array here, in the constructor and in the member.
std::uint32_t NiDX9GPUProgramCache::GetCompatibleTargets(const char* pcTarget, const char* (&apcTargets)[8])
{
    // Both lists run from the highest target to the lowest; Append relies on that order, since it
    // copies everything from the matching index to the end.
    static const char* const s_apcVertex[] = {"vs_3_0", "vs_2_a", "vs_2_0", "vs_1_1"};
    static const char* const s_apcPixel[] = {"ps_3_0", "ps_2_a", "ps_2_0", "ps_1_4", "ps_1_3", "ps_1_2", "ps_1_1"};
    if (!pcTarget)
        return 0;
    std::uint32_t uiCount = 0;
    auto Append = [&](const char* const* ppcList, std::uint32_t uiSize, std::uint32_t uiFrom)
    {
        for (std::uint32_t ui = uiFrom; ui < uiSize; ++ui)
            apcTargets[uiCount++] = ppcList[ui];
    };
    // ps_2_b is not in the list because it does not take programs built for ps_2_a. It yields
    // itself and the list from index 2 on: ps_2_b, ps_2_0, ps_1_4, ps_1_3, ps_1_2, ps_1_1, six in
    // all.
    if (_stricmp(pcTarget, "ps_2_b") == 0)
    {
        apcTargets[uiCount++] = "ps_2_b";
        Append(s_apcPixel, 7, 2);
        return uiCount;
    }
    for (std::uint32_t ui = 0; ui < 4; ++ui)
    {
        if (_stricmp(pcTarget, s_apcVertex[ui]) == 0)
        {
            // For vs_2_0 the index is 2, so vs_2_0 and vs_1_1 are copied and the count is 2.
            Append(s_apcVertex, 4, ui);
            return uiCount;
        }
    }
    for (std::uint32_t ui = 0; ui < 7; ++ui)
    {
        if (_stricmp(pcTarget, s_apcPixel[ui]) == 0)
        {
            Append(s_apcPixel, 7, ui);
            return uiCount;
        }
    }
    return 0;
}

NiDX9GPUProgramCache::NiDX9GPUProgramCache(std::uint32_t uiVersionStamp, const char* pcWorkingDirectory,
                                           std::uint32_t uiProgramType, const char* pcShaderTarget,
                                           const char* pcMaterialName, bool bAppendOnGenerate, bool bWriteSources,
                                           bool bLocked, bool bLoadNow)
    : m_kEntries(HASH_SIZE), m_kShaderTarget(pcShaderTarget), m_uiVersionStamp(uiVersionStamp),
      m_uiProgramType(uiProgramType), m_kMaterialName(pcMaterialName), m_bAppendOnGenerate(bAppendOnGenerate),
      m_bWriteSources(bWriteSources), m_bLocked(bLocked)
{
    char acFileName[MAX_PATH_LENGTH];
    std::snprintf(acFileName, sizeof(acFileName), "%s_%s_%s.cache", pcMaterialName ? pcMaterialName : "",
                  pcShaderTarget ? pcShaderTarget : "", "DX9");
    // The file name must be set before the working directory, because UpdateFilePath leaves the
    // path null without one. Material "Stone" with target "ps_3_0" gives "Stone_ps_3_0_DX9.cache".
    m_kFileName = acFileName;
    const char* apcTargets[8] = {};
    m_uiTargetCount = GetCompatibleTargets(pcShaderTarget, apcTargets);
    for (std::uint32_t ui = 0; ui < m_uiTargetCount; ++ui)
        m_akTargets[ui] = apcTargets[ui];
    if (pcWorkingDirectory && *pcWorkingDirectory)
    {
        SetWorkingDirectory(NiInternedString(pcWorkingDirectory));
        if (bLoadNow)
            Load();
    }
}

// Frees the entries without writing the file, so a program that was neither appended nor saved is
// gone with the cache.
NiDX9GPUProgramCache::~NiDX9GPUProgramCache()
{
    Clear();
}

// The returned array belongs to the cache and holds uiCount valid names, 0 for an unknown target.
const NiInternedString* NiDX9GPUProgramCache::GetTargets(std::uint32_t& uiCount) const
{
    uiCount = m_uiTargetCount;
    return m_akTargets;
}

NiInternedString NiDX9GPUProgramCache::GetLanguage() const
{
    return NiInternedString("hlsl");
}

NiInternedString NiDX9GPUProgramCache::GetPlatform() const
{
    return NiInternedString("DX9");
}

// Stores the directory as an absolute path and rebuilds the file path from it. Null or empty
// detaches the cache from its file but keeps the entries in memory. On a false return the earlier
// directory and path stay as they were.
bool NiDX9GPUProgramCache::SetWorkingDirectory(const NiInternedString& kPath)
{
    if (!kPath.Exists() || !*static_cast<const char*>(kPath))
    {
        m_kWorkingDirectory = nullptr;
        UpdateFilePath();
        return true;
    }
    char acPath[MAX_PATH_LENGTH];
    if (NiPathUtil::IsRelative(kPath))
    {
        if (NiPathUtil::ConvertToAbsolute(acPath, sizeof(acPath), kPath, nullptr) == 0)
            return false;
    }
    else
    {
        if (std::strlen(kPath) >= sizeof(acPath))
            return false;
        std::strcpy(acPath, kPath);
    }
    // Setting the same directory again changes nothing, so the entries and the loaded state
    // survive.
    if (!m_kWorkingDirectory.Exists() || std::strcmp(m_kWorkingDirectory, acPath) != 0)
    {
        m_kWorkingDirectory = acPath;
        UpdateFilePath();
    }
    return true;
}

void NiDX9GPUProgramCache::UpdateFilePath()
{
    if (!m_kWorkingDirectory.Exists() || !m_kFileName.Exists())
    {
        m_kFilePath = nullptr;
        m_bLoaded = false;
        return;
    }
    char acPath[MAX_PATH_LENGTH];
    const char* pcDirectory = m_kWorkingDirectory;
    const size_t stLength = std::strlen(pcDirectory);
    // A separator is added only when the directory does not end in one: "C:/Cache" and "C:/Cache/"
    // lead to the same file path.
    const bool bSeparator = stLength && (pcDirectory[stLength - 1] == '/' || pcDirectory[stLength - 1] == '\\');
    const int iLength = std::snprintf(acPath, sizeof(acPath), bSeparator ? "%s%s" : "%s/%s", pcDirectory,
                                      static_cast<const char*>(m_kFileName));
    // snprintf returns the length the full text would need, so a value at or above the buffer size
    // means the path was cut; no path is kept then, rather than one that names another file.
    if (iLength <= 0 || iLength >= int(sizeof(acPath)))
    {
        m_kFilePath = nullptr;
        m_bLoaded = false;
        return;
    }
    if (!m_kFilePath.Exists() || std::strcmp(m_kFilePath, acPath) != 0)
    {
        m_kFilePath = acPath;
        // The entries belong to the former path, so they are dropped, and Clear also resets
        // m_bLoaded so that the next Load reads the new file. This applies to the first path too:
        // programs generated before a directory was set are lost here.
        Clear();
    }
}

// The table holds plain pointers that the cache owns, so each entry is deleted before the table is
// emptied. The file is not touched.
bool NiDX9GPUProgramCache::Clear()
{
    auto kPos = m_kEntries.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        Entry* pkEntry = nullptr;
        m_kEntries.GetNext(kPos, pcKey, pkEntry);
        delete pkEntry;
    }
    m_kEntries.RemoveAll();
    m_bLoaded = false;
    return true;
}

// Takes ownership of the entry. An entry already stored under that name is deleted and replaced,
// which releases its reference to the old program.
void NiDX9GPUProgramCache::InsertEntry(Entry* pkEntry)
{
    Entry* pkOld = nullptr;
    const char* pcKey = pkEntry->kName;
    if (m_kEntries.GetAt(pcKey, pkOld))
        delete pkOld;
    m_kEntries.SetAt(pcKey, pkEntry);
}

// Looks only in the table; it neither loads the file nor compiles. On a hit the entry's resources
// are added to whatever the caller's set already holds, and on a miss the set is left alone. The
// returned pointer carries no reference of its own, as the entry keeps the program.
NiGPUProgram* NiDX9GPUProgramCache::FindProgram(const char* pcName, NiTObjectSet<NiMaterialResource>& kUniforms)
{
    if (!pcName)
        return nullptr;
    const NiInternedString kName(pcName);
    Entry* pkEntry = nullptr;
    if (!m_kEntries.GetAt(static_cast<const char*>(kName), pkEntry) || !pkEntry)
        return nullptr;
    for (std::uint32_t ui = 0; ui < pkEntry->kResources.GetSize(); ++ui)
        kUniforms.Add(pkEntry->kResources.GetAt(ui));
    return pkEntry->spProgram;
}

// Reduces the set to the resources whose variable name equals, case included, one of the program's
// variables. A resource without a variable name is removed, and a null program empties the set.
bool NiDX9GPUProgramCache::KeepUsedResources(NiD3DShaderProgram* pkProgram,
                                             NiTObjectSet<NiMaterialResource>& kResources)
{
    // These references keep the resources alive while the set is emptied and refilled.
    std::vector<NiRefPtr<NiMaterialResource>> kKept;
    const std::uint32_t uiVariables = pkProgram ? pkProgram->GetVariableCount() : 0;
    // Resources past this limit are dropped, which keeps the records within the count that
    // ReadEntry accepts.
    const std::uint32_t uiCount = std::min<std::uint32_t>(kResources.GetSize(), MAX_RESOURCES);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        NiMaterialResource* pkResource = kResources.GetAt(ui);
        const char* pcVariable = pkResource ? static_cast<const char*>(pkResource->GetVariable()) : nullptr;
        bool bUsed = false;
        for (std::uint32_t uiVar = 0; pcVariable && uiVar < uiVariables && !bUsed; ++uiVar)
        {
            const char* pcName = pkProgram->GetVariableName(uiVar);
            bUsed = pcName && std::strcmp(pcName, pcVariable) == 0;
        }
        if (bUsed)
            kKept.emplace_back(pkResource);
    }
    kResources.RemoveAll();
    for (const NiRefPtr<NiMaterialResource>& spResource : kKept)
        kResources.Add(spResource);
    return true;
}

// Compiles the text under the entry point "Main", trims the uniforms to those the program uses and
// stores both as an entry. A locked cache or a null argument returns null with the uniforms
// unchanged, while a failed compile returns null with the set emptied. The table holds the
// reference that keeps the returned program alive.
NiGPUProgram* NiDX9GPUProgramCache::GenerateProgram(const char* pcName, const char* pcProgramText,
                                                    NiTObjectSet<NiMaterialResource>& kUniforms)
{
    if (m_bLocked || !pcName || !pcProgramText)
        return nullptr;
    const bool bVertex = m_uiProgramType == NiGPUProgram::PROGRAM_VERTEX;
    char acSourcePath[MAX_PATH_LENGTH];
    // The path also serves as the program's name for the factory, so it is built even when no
    // source is written. Directory "C:/Cache", material "Stone" and name "7" give
    // "C:/Cache\Stone\7-V.hlsl" for a vertex program.
    std::snprintf(acSourcePath, sizeof(acSourcePath), bVertex ? "%s\\%s\\%s-V.%s" : "%s\\%s\\%s-P.%s",
                  m_kWorkingDirectory.Exists() ? static_cast<const char*>(m_kWorkingDirectory) : "",
                  m_kMaterialName.Exists() ? static_cast<const char*>(m_kMaterialName) : "", pcName, "hlsl");
    // The #line path uses forward slashes: a backslash would be an escape in the directive's string.
    std::string kLinePath(acSourcePath);
    for (char& c : kLinePath)
    {
        if (c == '\\')
            c = '/';
    }
    std::string kText = "#line 2 \"" + kLinePath + "\"\n" + pcProgramText;
    const std::uint32_t uiLength = static_cast<std::uint32_t>(kText.size());

    // Counts attempts, including those that fail to compile.
    ++m_uiCompileCount;
    NiD3DShaderProgram* pkProgram = nullptr;
    if (bVertex)
        pkProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
            kText.c_str(), uiLength, acSourcePath, acSourcePath, "Main", m_kShaderTarget, nullptr, 0, false, 1);
    else
        pkProgram = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(kText.c_str(), uiLength, acSourcePath,
                                                                            acSourcePath, "Main", m_kShaderTarget, 1);
    // Written before the result is checked, so the source of a program that failed to compile is
    // on disk as well. A failed write does not affect the result.
    if (m_bWriteSources)
        WriteSourceFile(acSourcePath, kText.c_str());
    if (!pkProgram)
    {
        kUniforms.RemoveAll();
        return nullptr;
    }
    // Must come before the copy into the entry, so that the stored resources and the ones handed
    // back to the caller are the same.
    KeepUsedResources(pkProgram, kUniforms);
    Entry* pkEntry = new Entry;
    pkEntry->kName = pcName;
    pkEntry->spProgram = pkProgram;
    for (std::uint32_t ui = 0; ui < kUniforms.GetSize(); ++ui)
        pkEntry->kResources.Add(kUniforms.GetAt(ui));
    // A failed append is ignored; the program is still usable from memory.
    if (m_bAppendOnGenerate)
        AppendEntry(*pkEntry);
    InsertEntry(pkEntry);
    return pkProgram;
}

bool NiDX9GPUProgramCache::EnsureWorkingDirectory()
{
    if (!m_kWorkingDirectory.Exists())
        return false;
    return NiDirectoryExists(m_kWorkingDirectory) || NiCreateDirectoryRecursive(m_kWorkingDirectory);
}

bool NiDX9GPUProgramCache::WriteSourceFile(const char* pcPath, const char* pcText)
{
    if (!EnsureWorkingDirectory() || !EnsureFolderOf(pcPath))
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY);
    if (!pkFile)
        return false;
    const std::uint32_t uiLength = static_cast<std::uint32_t>(std::strlen(pcText));
    // Success needs every byte written and the flush to succeed; the file object is deleted in
    // either case.
    const bool bWritten = pkFile->IsOpen() && pkFile->Write(pcText, uiLength) == uiLength && pkFile->Flush();
    delete pkFile;
    return bWritten;
}

// Writes one record: stamp, name, class name, code size, code, resource count, then five strings
// and four numbers for each resource. ReadEntry takes the fields in this same order, so the two
// must change together, along with FILE_VERSION. The chain stops at the first failed write.
bool NiDX9GPUProgramCache::WriteEntry(NiByteStream& kFile, const Entry& kEntry)
{
    NiD3DShaderProgram* pkProgram = kEntry.spProgram;
    if (!pkProgram)
        return false;
    const std::uint32_t uiCodeSize = pkProgram->GetCodeSize();
    const std::uint32_t uiResources = kEntry.kResources.GetSize();
    bool bOk = kFile.WriteValue(m_uiVersionStamp) && WriteCacheString(kFile, kEntry.kName) &&
               WriteCacheString(kFile, pkProgram->GetTypeRecord()->GetName()) && kFile.WriteValue(uiCodeSize) &&
               (uiCodeSize == 0 || kFile.Write(pkProgram->GetCode(), uiCodeSize) == uiCodeSize) &&
               kFile.WriteValue(uiResources);
    for (std::uint32_t ui = 0; bOk && ui < uiResources; ++ui)
    {
        const NiMaterialResource* pkResource = kEntry.kResources.GetAt(ui);
        // Stored in a 32-bit variable because WriteValue gets its size from the type, and
        // ReadEntry reads 32 bits back.
        const std::uint32_t uiSource = pkResource->GetSource();
        bOk = WriteCacheString(kFile, pkResource->GetType()) && WriteCacheString(kFile, pkResource->GetSemantic()) &&
              WriteCacheString(kFile, pkResource->GetLabel()) && WriteCacheString(kFile, pkResource->GetVariable()) &&
              WriteCacheString(kFile, pkResource->GetDefaultValue()) && kFile.WriteValue(pkResource->GetCount()) &&
              kFile.WriteValue(uiSource) && kFile.WriteValue(pkResource->GetExtra()) &&
              kFile.WriteValue(pkResource->GetObjectKind());
    }
    return bOk;
}

bool NiDX9GPUProgramCache::AppendEntry(const Entry& kEntry)
{
    // A missing file is not created here: only Save writes the header, and Load would reject a
    // file that begins with a bare record.
    if (!m_kFilePath.Exists() || !NiEngineFile::Exists(m_kFilePath))
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(m_kFilePath, NiEngineFile::APPEND_ONLY);
    if (!pkFile)
        return false;
    const bool bOk = pkFile->IsOpen() && WriteEntry(*pkFile, kEntry) && pkFile->Flush();
    delete pkFile;
    return bOk;
}

// Rewrites the file from the table: header text, byte order, version, platform, language and
// target, then the records. What is not in the table at this moment is no longer in the file
// afterwards.
bool NiDX9GPUProgramCache::Save()
{
    if (!EnsureWorkingDirectory() || !m_kFilePath.Exists())
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(m_kFilePath, NiEngineFile::WRITE_ONLY);
    if (!pkFile)
        return false;
    const std::uint8_t ucByteOrder = 1;
    bool bOk = pkFile->IsOpen() && NiD3DShaderTools::WriteData(*pkFile, s_acHeader, sizeof(s_acHeader)) ==
                                       sizeof(s_acHeader);
    bOk = bOk && pkFile->WriteValue(ucByteOrder) && pkFile->WriteValue(FILE_VERSION) &&
          WriteCacheString(*pkFile, "DX9") && WriteCacheString(*pkFile, "hlsl") &&
          WriteCacheString(*pkFile, m_kShaderTarget);
    auto kPos = m_kEntries.GetFirstPos();
    while (bOk && kPos)
    {
        const char* pcKey = nullptr;
        Entry* pkEntry = nullptr;
        m_kEntries.GetNext(kPos, pcKey, pkEntry);
        // Entries without a program are passed over, since WriteEntry answers false for them and
        // that would end the whole save.
        if (pkEntry->spProgram)
            bOk = WriteEntry(*pkFile, *pkEntry);
    }
    bOk = bOk && pkFile->Flush();
    delete pkFile;
    return bOk;
}

// Reads one record and leaves the stream at the start of the next. False means the data cannot be
// followed any further and makes Load fail; true covers a stored record as well as one that was
// skipped or dropped. bStale reports a differing version stamp.
bool NiDX9GPUProgramCache::ReadEntry(NiByteStream& kFile, bool& bStale)
{
    bStale = false;
    std::uint32_t uiStamp = 0;
    char acName[MAX_STRING + 1];
    char acClass[MAX_CLASS_NAME + 1];
    std::uint32_t uiCodeSize = 0;
    if (!kFile.ReadValue(uiStamp) || !ReadCacheString(kFile, acName, MAX_STRING) ||
        !ReadCacheString(kFile, acClass, MAX_CLASS_NAME) || !kFile.ReadValue(uiCodeSize))
        return false;
    const std::uint64_t uiRemaining = kFile.GetRemainingBytes();
    // The size is compared with the bytes left before memory is requested, so a damaged count
    // cannot cause a huge allocation.
    if (uiRemaining == NiByteStream::UNKNOWN_REMAINING || uiCodeSize > uiRemaining)
        return false;

    const NiInternedString kName(acName);
    Entry* pkExisting = nullptr;
    // A name already in the table is not read again: a program generated before loading wins over
    // the file's, and of two records with the same name the first is kept.
    const bool bSkip = uiStamp != m_uiVersionStamp ||
                       (acName[0] && m_kEntries.GetAt(static_cast<const char*>(kName), pkExisting));
    bStale = uiStamp != m_uiVersionStamp;

    ID3DXBuffer* pkCode = nullptr;
    // Records carry no total length, so a skipped one must still be walked through field by field
    // to find the next; its code is jumped over and its resources are read and discarded.
    if (bSkip)
        kFile.Skip(static_cast<std::int32_t>(uiCodeSize));
    else
    {
        // Code of size 0 still gets a one-byte buffer, so pkCode is set whenever the record is not
        // skipped.
        if (FAILED(D3DXCreateBuffer(uiCodeSize ? uiCodeSize : 1, &pkCode)) || !pkCode)
            return false;
        if (kFile.Read(pkCode->GetBufferPointer(), uiCodeSize) != uiCodeSize)
        {
            pkCode->Release();
            return false;
        }
    }

    std::uint32_t uiResources = 0;
    // From here on each failure path has to release the code buffer, which is null for a skipped
    // record.
    if (!kFile.ReadValue(uiResources) || uiResources > MAX_RESOURCES)
    {
        if (pkCode)
            pkCode->Release();
        return false;
    }
    Entry* pkEntry = bSkip ? nullptr : new Entry;
    bool bOk = true;
    for (std::uint32_t ui = 0; bOk && ui < uiResources; ++ui)
    {
        char aacStrings[5][MAX_STRING + 1];
        std::uint32_t auiValues[4] = {};
        // After a failed read the remaining reads do nothing, because bOk is tested first.
        for (auto& acString : aacStrings)
            bOk = bOk && ReadCacheString(kFile, acString, MAX_STRING);
        for (std::uint32_t& uiValue : auiValues)
            bOk = bOk && kFile.ReadValue(uiValue);
        if (!bOk || !pkEntry)
            continue;
        NiRefPtr<NiMaterialResource> spResource = new NiMaterialResource;
        // An empty text is turned back into a null string, the form in which an unset field was
        // written.
        spResource->SetType(NiInternedString(aacStrings[0][0] ? aacStrings[0] : nullptr));
        spResource->SetSemantic(NiInternedString(aacStrings[1][0] ? aacStrings[1] : nullptr));
        spResource->SetLabel(NiInternedString(aacStrings[2][0] ? aacStrings[2] : nullptr));
        spResource->SetVariable(NiInternedString(aacStrings[3][0] ? aacStrings[3] : nullptr));
        spResource->SetDefaultValue(NiInternedString(aacStrings[4][0] ? aacStrings[4] : nullptr));
        spResource->SetCount(auiValues[0]);
        spResource->SetSource(static_cast<NiMaterialResource::Source>(auiValues[1]));
        spResource->SetExtra(auiValues[2]);
        spResource->SetObjectKind(auiValues[3]);
        pkEntry->kResources.Add(spResource);
    }
    if (!bOk)
    {
        if (pkCode)
            pkCode->Release();
        delete pkEntry;
        return false;
    }
    // The record is fully consumed by now, and neither a buffer nor an entry was made for it.
    if (bSkip)
        return true;

    // Only the two HLSL program classes are known.
    const bool bVertexClass = std::strcmp(acClass, NiD3DHLSLVertexShader::ms_kTypeRecord.GetName()) == 0;
    const bool bPixelClass = std::strcmp(acClass, NiD3DHLSLPixelShader::ms_kTypeRecord.GetName()) == 0;
    // Without an HLSL creator no program is made, so the entry is dropped below and loading goes
    // on; an unknown class name, by contrast, fails the load.
    NiD3DShaderProgramCreatorHLSL* pkCreator =
        NiD3DShaderProgramFactory::FindProgramCreator("hlsl")
            ? NiD3DShaderProgramFactory::FindProgramCreator("hlsl")->AsHLSLCreator()
            : nullptr;
    if (!bVertexClass && !bPixelClass)
    {
        pkCode->Release();
        delete pkEntry;
        return false;
    }
    NiD3DShaderProgram* pkProgram = nullptr;
    if (pkCreator && bVertexClass)
    {
        NiD3DVertexShader* pkVertex = pkCreator->CreateVertexShaderFromCompiled(
            pkCode, uiCodeSize, acName, "Main", m_kShaderTarget, nullptr, 0, false, 0);
        NiD3DShaderProgramFactory::RegisterVertexShader(pkVertex);
        pkProgram = pkVertex;
    }
    else if (pkCreator)
    {
        NiD3DPixelShader* pkPixel =
            pkCreator->CreatePixelShaderFromCompiled(pkCode, uiCodeSize, acName, "Main", m_kShaderTarget, 0);
        NiD3DShaderProgramFactory::RegisterPixelShader(pkPixel);
        pkProgram = pkPixel;
    }
    // Gives up this function's own reference to the buffer, whether or not a program came out of
    // it.
    pkCode->Release();
    if (!pkProgram)
    {
        // A program that cannot be made again is dropped; the next generation compiles it.
        delete pkEntry;
        return true;
    }
    pkEntry->kName = kName;
    pkEntry->spProgram = pkProgram;
    InsertEntry(pkEntry);
    return true;
}

// Fills the table from the file once; later calls return true without reading until Clear resets
// the flag. If a record fails, the ones before it stay in the table and m_bLoaded stays false, so
// another call reads the file again and skips the names it already has.
bool NiDX9GPUProgramCache::Load()
{
    if (!EnsureWorkingDirectory() || !m_kFilePath.Exists())
        return false;
    if (m_bLoaded)
        return true;
    NiEngineFile* pkFile = NiEngineFile::Create(m_kFilePath, NiEngineFile::READ_ONLY);
    if (!pkFile)
        return false;
    if (!pkFile->IsOpen())
    {
        delete pkFile;
        return false;
    }
    char acHeader[sizeof(s_acHeader)] = {};
    std::uint8_t ucByteOrder = 0;
    std::uint32_t uiVersion = 0;
    // The last byte is checked before the comparison, because the bytes read need not contain a
    // terminator and _stricmp would run past the array.
    bool bOk = pkFile->Read(acHeader, sizeof(acHeader)) == sizeof(acHeader) &&
               acHeader[sizeof(acHeader) - 1] == '\0' && _stricmp(acHeader, s_acHeader) == 0 &&
               pkFile->ReadValue(ucByteOrder) && pkFile->ReadValue(uiVersion);
    if (bOk && uiVersion < FILE_VERSION)
    {
        // An older file is replaced by one with the current content.
        delete pkFile;
        // Save opens the same path for writing, so the file had to be closed first.
        Save();
        return false;
    }
    char acPlatform[MAX_STRING + 1];
    char acLanguage[MAX_STRING + 1];
    char acTarget[MAX_STRING + 1];
    // The platform, language and target must match this cache, otherwise no record is read.
    bOk = bOk && ReadCacheString(*pkFile, acPlatform, MAX_STRING) &&
          ReadCacheString(*pkFile, acLanguage, MAX_STRING) && ReadCacheString(*pkFile, acTarget, MAX_STRING) &&
          _stricmp(acPlatform, "DX9") == 0 && _stricmp(acLanguage, "hlsl") == 0 &&
          _stricmp(acTarget, m_kShaderTarget) == 0;
    bool bAnyStale = false;
    while (bOk && HasBytesLeft(*pkFile))
    {
        bool bStale = false;
        bOk = ReadEntry(*pkFile, bStale);
        bAnyStale = bAnyStale || bStale;
    }
    delete pkFile;
    if (!bOk)
        return false;
    m_bLoaded = true;
    // Stale records never entered the table, so saving it removes them from the file. With a
    // current stamp of 6, a record stamped 5 disappears here and its program is compiled anew when
    // it is next generated. The load counts as successful even if this save fails.
    if (bAnyStale)
        Save();
    return true;
}
