#include "NiKeyframeManager.h"

#include "NiAVObject.h"
#include "NiEngineAlloc.h"
#include "NiObjectStream.h"
#include "NiPathUtil.h"

#include <cstring>

namespace
{
constexpr std::uint32_t ENTRY_LIST_VERSION = 0x04010002; // above: u8 flag, then a file reference or a link

// Files loaded for the manager being read now (one load nests in another when a referenced file holds a manager).
std::uint32_t s_uiFileNesting = 0;

// The path of a file named by a file being loaded: relative to that file's folder, with no ".." part and no
// drive; false for a memory load (no folder) or a name that would leave the folder.
bool ResolveNamedFile(const NiObjectStream& kStream, const char* pcName, char* pcPath, std::size_t uiPathSize)
{
    const char* pcFile = kStream.GetFilePath();
    if (!pcName || !pcName[0] || !pcFile || !pcFile[0] || !NiPathUtil::IsRelative(pcName) || std::strchr(pcName, ':'))
        return false;
    char acName[NiObjectStream::MAX_PATH_LENGTH];
    if (std::strlen(pcName) >= sizeof(acName))
        return false;
    std::strcpy(acName, pcName);
    NiPathUtil::NormalizeSeparators(acName);
    if (acName[0] == '\\')
        return false;
    for (const char* pcPart = acName; pcPart;)
    {
        if (std::strncmp(pcPart, "..", 2) == 0 && (pcPart[2] == '\\' || pcPart[2] == '\0'))
            return false;
        pcPart = std::strchr(pcPart, '\\');
        if (pcPart)
            pcPart++;
    }
    char acFolder[NiObjectStream::MAX_PATH_LENGTH];
    std::strncpy(acFolder, pcFile, sizeof(acFolder) - 1);
    acFolder[sizeof(acFolder) - 1] = '\0';
    NiPathUtil::NormalizeSeparators(acFolder);
    char* pcSlash = std::strrchr(acFolder, '\\');
    if (pcSlash)
        pcSlash[1] = '\0';
    else
        std::strcpy(acFolder, ".\\");
    return NiPathUtil::ConvertToAbsolute(pcPath, uiPathSize, acName, acFolder) > 0;
}
} // namespace

bool NiKeyframeManager::AddSequenceFromFile(const char* pcName, const char* pcPath, std::uint32_t uiIndex)
{
    if (s_uiFileNesting >= MAX_FILE_NESTING)
        return false;
    s_uiFileNesting++;
    NiRefPtr<NiSequence> spSequence = LegacySequenceFromFile(pcPath, uiIndex, pcName);
    s_uiFileNesting--;
    if (!spSequence)
        return false;
    FileSequence(spSequence);
    return true;
}

void NiKeyframeManager::FileSequence(NiSequence* pkSequence)
{
    if (!pkSequence)
        return;
    const char* pcName = pkSequence->GetName();
    m_kSequences[pcName ? pcName : ""] = pkSequence;
}

NiSequence* NiKeyframeManager::GetSequence(const char* pcName) const
{
    const auto kAt = m_kSequences.find(pcName ? pcName : "");
    return kAt == m_kSequences.end() ? nullptr : kAt->second.Get();
}

void NiKeyframeManager::Update(float) {}

bool NiKeyframeManager::HasRequiredTarget() const
{
    return NiIsKindOf(NiAVObject::ms_kTypeRecord, m_pkTarget);
}

NiObject* NiKeyframeManager::MakeCloneCopy(NiCloningProcess&)
{
    return this;
}

void NiKeyframeManager::ReadFromStream(NiObjectStream& kStream)
{
    NiTimeController::ReadFromStream(kStream);
    m_uiLinkedSequences = 0;
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // The oldest entry form (files up to 4.1.0.2) never loads: the stream reads no file that old.
    // An entry takes at least a flag and a link or a name length.
    if (kStream.GetFileVersion() <= ENTRY_LIST_VERSION || !kStream.CheckInputHolds(std::uint64_t(uiCount) * 5))
    {
        kStream.SetMalformed();
        return;
    }
    for (std::uint32_t i = 0; i < uiCount && !kStream.IsMalformed(); i++)
    {
        std::uint8_t ucFromFile = 0;
        kStream.ReadValue(ucFromFile);
        if (ucFromFile != 1)
        {
            kStream.ReadLinkId();
            m_uiLinkedSequences++;
            continue;
        }
        char* pcName = kStream.ReadCString();
        char* pcFile = kStream.ReadCString();
        std::uint32_t uiIndex = 0;
        kStream.ReadValue(uiIndex);
        char acPath[NiObjectStream::MAX_PATH_LENGTH];
        if (!kStream.IsMalformed() && ResolveNamedFile(kStream, pcFile, acPath, sizeof(acPath)))
            AddSequenceFromFile(pcName, acPath, uiIndex);
        NiEngineFree(pcName);
        NiEngineFree(pcFile);
    }
    kStream.QueueLinkCount(m_uiLinkedSequences);
}

void NiKeyframeManager::ResolveLinks(NiObjectStream& kStream)
{
    NiTimeController::ResolveLinks(kStream);
    const std::uint32_t uiCount = kStream.GetNextLinkCount();
    for (std::uint32_t i = 0; i < uiCount; i++)
        FileSequence(kStream.GetNextLinkedObjectAs<NiSequence>());
}

void NiKeyframeManager::WriteToStream(NiObjectStream& kStream)
{
    // The sequences are not saved; an empty entry list keeps the file readable.
    NiTimeController::WriteToStream(kStream);
    kStream.WriteValue(std::uint32_t(0));
}

void NiKeyframeManager::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiTimeController::VisitHeldLinks(kVisitor);
    for (const auto& kEntry : m_kSequences)
        kVisitor.Visit(kEntry.second);
}

void NiKeyframeManager::DropHeldLinks()
{
    NiTimeController::DropHeldLinks();
    m_kSequences.clear();
}
