/*
 * Holds localized messages by key and hands out their texts, plain or with parameters filled in.
 * Load reads a file and LoadFromMemory turns its lines into slots of m_kEntries, with m_kIndex
 * leading from key to slot. The game's lookups go through Find and Remembered, which notes a
 * missing key in a set shared by the program. FindKeyOfText goes the other way, scanning the slots
 * in an order that LegacyOrder builds on demand. GetInstance does not load anything, so Load has
 * to be called before lookups can find a key.
 */
#include "CAppStringTable.h"
#include "CAppStringTableMissingKeys.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <windows.h>

#include "AppTextUtil.h"
#include "CAppStringParamList.h"
#include "CAppTokenizer.h"
#include "NiEngineFile.h"

namespace
{
// The bucket an entry had in the engine's 37-bucket text map (hash * 33 + signed byte, modulo 37).
uint32_t LegacyBucketOf(const char* pcKey)
{
    uint32_t uiHash = 0;
    // The cast to signed char fixes the sign of bytes above 127, which for plain char depends on
    // the compiler. "A" is 65, bucket 28; "AB" is 65 * 33 + 66 = 2211, also bucket 28.
    for (const char* pc = pcKey; *pc; pc++)
        uiHash = uiHash * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*pc)));
    return uiHash % CAppStringTable::LEGACY_BUCKETS;
}
} // namespace

CAppStringTable* CAppStringTable::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppStringTable;
    return ms_pkInstance;
}

CAppStringTable::CAppStringTable()
    : m_pkDefaultEntry(std::make_unique<CAppStringEntry>("DEFAULT_KEYWORD", "DEFAULT_KEYWORD", CAppStringEntry::eChat)),
      m_kScratch(uint32_t(256))
{
}

namespace
{
// Never destroyed: a string table may outlive the program's static objects (one destroyed at exit).
std::set<std::string>& MissingKeys()
{
    static std::set<std::string>* const s_pkKeys = new std::set<std::string>;
    return *s_pkKeys;
}

// The game's lookups remember a key the table lacks.
template <class SLOT> SLOT* Remembered(SLOT* pkSlot, const char* pcKey)
{
    // Null and empty keys are not noted. Find itself notes nothing, so the duplicate check of the
    // loader and GetParamList leave no trace here.
    if (!pkSlot && pcKey && *pcKey)
        MissingKeys().emplace(pcKey);
    return pkSlot;
}
} // namespace

const std::set<std::string>& GetMissingStringKeys()
{
    return MissingKeys();
}

CAppStringTable::~CAppStringTable()
{
    MissingKeys().clear();
}

CAppStringTable::Slot* CAppStringTable::Find(const char* pcKey)
{
    if (!pcKey)
        return nullptr;
    const auto kFound = m_kIndex.find(std::string_view(pcKey));
    return kFound == m_kIndex.end() ? nullptr : &m_kEntries[kFound->second];
}

const CAppStringTable::Slot* CAppStringTable::Find(const char* pcKey) const
{
    return const_cast<CAppStringTable*>(this)->Find(pcKey);
}

bool CAppStringTable::Load(const char* pcPath)
{
    if (!pcPath || !NiEngineFile::Exists(pcPath))
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE);
    if (!pkFile)
        return false;
    bool bResult = false;
    if (pkFile->IsOpen())
    {
        const uint32_t uiSize = pkFile->GetFileSize();
        std::vector<uint8_t> kData(uiSize);
        // An empty file skips the read and still goes to the parser, which decides the result.
        if (uiSize == 0 || pkFile->Read(kData.data(), uiSize) == uiSize)
            bResult = LoadFromMemory(kData.data(), uiSize);
    }
    delete pkFile;
    return bResult;
}

bool CAppStringTable::LoadFromMemory(const void* pvData, uint32_t uiSize)
{
    if (!pvData && uiSize)
        return false;
    // A zero-filled, aligned copy one character longer than the data, so the text is always terminated.
    const size_t uiChars = size_t(uiSize) / 2 + 2;
    std::unique_ptr<WCHAR[]> pwcText(new (std::nothrow) WCHAR[uiChars]());
    if (!pwcText)
        return false;
    // An odd last byte is copied too: 7 bytes get 5 units, the fourth half filled and the fifth
    // zero. The test keeps a null pvData, allowed with size 0, away from memcpy.
    if (uiSize)
        std::memcpy(pwcText.get(), pvData, uiSize);
    std::unique_ptr<char[]> pcText(ConvertBomTextToMultiByte(pwcText.get()));
    pwcText.reset();
    if (!pcText)
        return false;

    CAppTokenizer kLines(pcText.get());
    pcText.reset();
    const char* pcLine = nullptr;
    uint32_t uiLineLength = 0;
    std::string kLine;
    while (kLines.NextTokenView("\r\n", pcLine, uiLineLength))
    {
        // The view comes with a length, so it is copied to get the terminated string that the
        // column tokenizer and the message box need.
        kLine.assign(pcLine, uiLineLength);
        CAppTokenizer kColumns(kLine.c_str());
        NiRefString akColumn[5];
        for (NiRefString& kColumn : akColumn)
            kColumn = kColumns.NextToken("\t");

        // Tested before the type, since the end line need not carry a valid type name.
        if (akColumn[0].Equals("__END"))
            break;
        const int32_t iType = CAppStringEntry::OutputTypeFromName(akColumn[1].GetText());
        // Entries from earlier lines stay in the table when the load fails here.
        if (iType < 0)
        {
            MessageBoxA(nullptr, kLine.c_str(), "ERROR", MB_OK);
            return false;
        }
        const char* pcKey = akColumn[2].GetText();
        if (Find(pcKey))
            continue; // the first line of a key wins, with its parameters

        Slot& kSlot = m_kEntries.emplace_back();
        kSlot.m_kKey = pcKey;
        kSlot.m_pkEntry = std::make_unique<CAppStringEntry>(pcKey, akColumn[3].GetText(), iType);
        kSlot.m_uiBucket = LegacyBucketOf(pcKey);
        // Without definitions m_pkParams stays null, and the two format methods test for that.
        if (!akColumn[4].IsEmpty())
        {
            kSlot.m_pkParams = std::make_unique<CAppStringParamList>();
            kSlot.m_pkParams->Parse(akColumn[4].GetText());
        }
        // The index key is a view into the slot's own string, not into the column, which is gone
        // after this pass. It stays valid because a deque does not move its elements when it grows
        // at the end; in a vector, short strings would move with their slots.
        m_kIndex.emplace(std::string_view(kSlot.m_kKey), static_cast<uint32_t>(m_kEntries.size() - 1));
        m_kLegacyOrder.clear();
    }
    return true;
}

// Gives the display text, so after FormatEntryArgs this is the last formatted text of the key. For
// a missing key the caller's own pointer comes back.
const char* CAppStringTable::GetString(const char* pcKey)
{
    const Slot* pkSlot = Remembered(Find(pcKey), pcKey);
    return pkSlot ? pkSlot->m_pkEntry->GetDisplayText() : pcKey;
}

CAppStringEntry* CAppStringTable::GetEntry(const char* pcKey)
{
    if (Slot* pkSlot = Remembered(Find(pcKey), pcKey))
        return pkSlot->m_pkEntry.get();
    // Compares addresses, not contents: the assignment is skipped when the caller passes the
    // default entry's own display text.
    if (m_pkDefaultEntry->GetDisplayText() != pcKey)
        m_pkDefaultEntry->SetDisplayText(pcKey);
    return m_pkDefaultEntry.get();
}

const char* CAppStringTable::FormatStringArgs(const char* pcKey, const CAppMessageArg* pkArgs, size_t uiCount)
{
    const Slot* pkSlot = Remembered(Find(pcKey), pcKey);
    // A known key without parameter definitions gives back the key as well, not its text.
    if (!pkSlot || !pkSlot->m_pkParams)
        return pcKey;
    m_kScratch = pkSlot->m_pkEntry->GetDisplayText();
    if (m_kScratch.Equals(pcKey))
        return pcKey;
    pkSlot->m_pkParams->FormatArgs(m_kScratch, m_kScratch.GetText(), pkArgs, uiCount);
    return m_kScratch.GetText();
}

CAppStringEntry* CAppStringTable::FormatEntryArgs(const char* pcKey, const CAppMessageArg* pkArgs, size_t uiCount)
{
    CAppStringEntry* pkEntry = GetEntry(pcKey);
    if (pkEntry == m_pkDefaultEntry.get())
        return pkEntry;
    // Find cannot fail here: GetEntry has just returned an entry other than the default one, so
    // the key is in the table.
    const Slot* pkSlot = Find(pcKey);
    if (!pkSlot->m_pkParams)
        return nullptr;
    NiRefString kResult;
    // Starts from the format text, which keeps its markers; the display text loses them once a
    // result is stored in it.
    pkSlot->m_pkParams->FormatArgs(kResult, pkEntry->GetFormatText(), pkArgs, uiCount);
    pkEntry->SetDisplayText(kResult.GetText());
    return pkEntry;
}

const std::vector<uint32_t>& CAppStringTable::LegacyOrder()
{
    // Entries are added and never removed, so equal sizes mean the order is current.
    if (m_kLegacyOrder.size() != m_kEntries.size())
    {
        m_kLegacyOrder.resize(m_kEntries.size());
        for (uint32_t i = 0; i < m_kLegacyOrder.size(); i++)
            m_kLegacyOrder[i] = i;
        // Buckets in increasing index, each from its newest entry.
        std::sort(m_kLegacyOrder.begin(), m_kLegacyOrder.end(),
                  [this](uint32_t a, uint32_t b)
                  {
                      // The index breaks ties, so no two entries compare equal and the result does
                      // not depend on the sort being stable. If "A" is loaded before "AB", both in
                      // bucket 28, "AB" comes first.
                      if (m_kEntries[a].m_uiBucket != m_kEntries[b].m_uiBucket)
                          return m_kEntries[a].m_uiBucket < m_kEntries[b].m_uiBucket;
                      return a > b;
                  });
    }
    return m_kLegacyOrder;
}

// Compares with the display texts, so a formatted entry is found by its present text. When several
// keys show the same text, the first in legacy order wins.
const char* CAppStringTable::FindKeyOfText(const char* pcText)
{
    for (uint32_t uiIndex : LegacyOrder())
    {
        const char* pcDisplay = m_kEntries[uiIndex].m_pkEntry->GetDisplayText();
        if (pcDisplay == pcText || (pcDisplay && pcText && std::strcmp(pcDisplay, pcText) == 0))
            return m_kEntries[uiIndex].m_kKey.c_str();
    }
    return nullptr;
}

const CAppStringParamList* CAppStringTable::GetParamList(const char* pcKey) const
{
    const Slot* pkSlot = Find(pcKey);
    return pkSlot ? pkSlot->m_pkParams.get() : nullptr;
}

const char* CAppStringTable::GetKeyAt(uint32_t uiIndex) const
{
    return uiIndex < m_kEntries.size() ? m_kEntries[uiIndex].m_kKey.c_str() : nullptr;
}

CAppStringEntry* CAppStringTable::GetEntryAt(uint32_t uiIndex) const
{
    return uiIndex < m_kEntries.size() ? m_kEntries[uiIndex].m_pkEntry.get() : nullptr;
}

bool CAppStringTable::BuildFileImage(const char* pcText, std::vector<uint8_t>& kOut)
{
    kOut.assign({0xFF, 0xFE});
    if (!pcText || !*pcText)
        return true;
    const int iLength = static_cast<int>(std::strlen(pcText));
    // The first call asks for the number of units. The length is given without the terminator, so
    // no zero ends up in the image.
    const int iWide = MultiByteToWideChar(CP_ACP, 0, pcText, iLength, nullptr, 0);
    if (iWide <= 0)
        return false;
    std::vector<WCHAR> kWide(static_cast<size_t>(iWide));
    MultiByteToWideChar(CP_ACP, 0, pcText, iLength, kWide.data(), iWide);
    for (WCHAR wc : kWide)
    {
        // Low byte first: U+0041 is written as 41 00.
        kOut.push_back(static_cast<uint8_t>(wc & 0xFF));
        kOut.push_back(static_cast<uint8_t>(wc >> 8));
    }
    return true;
}
