// The two file forms of NiKfmDefinition::LoadFromFile.
#include "NiKfmDefinition.h"

#include "NiEngineFile.h"
#include "NiPathUtil.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// LoadFromFile compares a header up to and including its final blank, so the version digits must
// start straight after that blank.
constexpr const char* KFM_CURRENT_HEADER = ";Korvinth KFM File Version ";
constexpr const char* KFM_LEGACY_HEADER = ";Dorvaleth Version ";
constexpr std::uint32_t KFM_FIRST_BINARY = 0x01020000;
constexpr std::uint32_t KFM_LAST_BINARY = 0x02020000;

constexpr std::uint32_t KfmVersion(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0, std::uint32_t d = 0)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Dotted decimal parts, one byte each, most significant first; false for anything else.
bool KfmParseVersion(const std::string& kText, std::uint32_t& uiVersion)
{
    uiVersion = 0;
    std::uint32_t uiParts = 0;
    std::size_t uiAt = 0;
    while (true)
    {
        std::size_t uiEnd = uiAt;
        std::uint32_t uiValue = 0;
        // At most four digits are taken for one part, which keeps uiValue from overflowing while
        // still letting 256 and above show up in the range check below.
        while (uiEnd < kText.size() && kText[uiEnd] >= '0' && kText[uiEnd] <= '9' && uiEnd - uiAt < 4)
            uiValue = uiValue * 10 + std::uint32_t(kText[uiEnd++] - '0');
        // An empty part ("1..2", or a trailing dot), a value over 255 or a fifth part is rejected
        // here. The part count must be checked before the shift below, which is valid only for
        // parts 0 to 3.
        if (uiEnd == uiAt || uiValue > 255 || uiParts == 4)
            return false;
        uiVersion |= uiValue << (24 - 8 * uiParts);
        ++uiParts;
        if (uiEnd == kText.size())
            return true;
        if (kText[uiEnd] != '.')
            return false;
        uiAt = uiEnd + 1;
    }
}

// --- Text form -------------------------------------------------------------------------------------------------

// The '#' separated fields of one line.
struct KfmFields
{
    std::vector<std::string> m_kFields;
    // Index of the next unread field. Next, Name and Keyword move it forward; PeekKeyword does
    // not.
    std::size_t m_uiNext = 0;

    // Splits without dropping anything: "a##b" gives "a", "" and "b", and an empty line gives one
    // empty field. There is therefore at least one field, and the first Next on a line succeeds.
    explicit KfmFields(const char* pcLine)
    {
        std::string kField;
        for (const char* pc = pcLine;; ++pc)
        {
            if (*pc == '#' || *pc == '\0')
            {
                m_kFields.push_back(kField);
                kField.clear();
                if (*pc == '\0')
                    break;
            }
            else
                kField.push_back(*pc);
        }
    }

    bool Next(std::string& kField)
    {
        if (m_uiNext >= m_kFields.size())
            return false;
        kField = m_kFields[m_uiNext++];
        return true;
    }
    // A name field; "NULL" is the empty name.
    bool Name(std::string& kName)
    {
        // False means that the line has run out of fields; an empty field is a valid, empty name.
        if (!Next(kName))
            return false;
        if (kName == "NULL")
            kName.clear();
        return true;
    }
    // A field "KEYWORD value": the value.
    bool Keyword(const char* pcKeyword, std::string& kValue)
    {
        // The field is consumed even when the keyword does not match, so an optional field has to
        // be tested with PeekKeyword first.
        std::string kField;
        if (!Next(kField))
            return false;
        const std::size_t uiLen = std::strlen(pcKeyword);
        // The blank after the keyword is required, so that a longer word starting with the same
        // letters does not match. "INDEX 3" gives "3", while "INDEXES 3" fails.
        if (kField.compare(0, uiLen, pcKeyword) != 0 || kField.size() <= uiLen || kField[uiLen] != ' ')
            return false;
        kValue = kField.substr(uiLen + 1);
        return true;
    }
    // Makes the same test as Keyword but leaves the field unread, for fields that a line may omit.
    bool PeekKeyword(const char* pcKeyword) const
    {
        if (m_uiNext >= m_kFields.size())
            return false;
        const std::string& kField = m_kFields[m_uiNext];
        const std::size_t uiLen = std::strlen(pcKeyword);
        return kField.compare(0, uiLen, pcKeyword) == 0 && kField.size() > uiLen && kField[uiLen] == ' ';
    }
};

// A number field: blanks around the number and nothing else. kParse reads from the first non-blank, sets the end.
template <class TParse> bool KfmParseNumber(const std::string& kText, TParse&& kParse)
{
    const char* pcText = kText.c_str();
    while (*pcText == ' ')
        ++pcText;
    if (!*pcText)
        return false;
    char* pcEnd = nullptr;
    // The C conversion functions set errno on a range error but do not clear it on success, so an
    // old value would make a good number fail below.
    errno = 0;
    if (!kParse(pcText, &pcEnd))
        return false;
    while (*pcEnd == ' ')
        ++pcEnd;
    // Text without digits fails here too: the conversion then leaves the end at the first
    // character, which is neither a blank nor the terminator.
    return *pcEnd == '\0' && errno == 0;
}

// Accepts signed and unsigned 32-bit notation alike: "-1" and "4294967295" both give 0xFFFFFFFF.
// On failure uiValue may already have been overwritten, as with "12x", so callers must not use it.
bool KfmParseInteger(const std::string& kText, std::uint32_t& uiValue)
{
    return KfmParseNumber(kText,
                       [&](const char* pcText, char** ppcEnd)
                       {
                           const long long llValue = std::strtoll(pcText, ppcEnd, 10);
                           // The wider type lets values outside 32 bits be seen and refused
                           // instead of being wrapped by the cast.
                           if (llValue < -2147483648LL || llValue > 4294967295LL)
                               return false;
                           uiValue = static_cast<std::uint32_t>(llValue);
                           return true;
                       });
}

bool KfmParseReal(const std::string& kText, float& fValue)
{
    return KfmParseNumber(kText,
                       [&](const char* pcText, char** ppcEnd)
                       {
                           fValue = std::strtof(pcText, ppcEnd);
                           return true;
                       });
}

// Reads a field such as "EVENTCODE 12" as 12. It fails when the field is missing, has another
// keyword or holds something that is not an integer.
bool KfmKeywordInteger(KfmFields& kFields, const char* pcKeyword, std::uint32_t& uiValue)
{
    std::string kValue;
    return kFields.Keyword(pcKeyword, kValue) && KfmParseInteger(kValue, uiValue);
}

// A folder and a file joined as text, cut to 259 characters.
std::string KfmJoinCut(const std::string& kFolder, const std::string& kFile)
{
    // Without this an unnamed file would turn into the bare folder name and no longer count as
    // empty.
    if (kFile.empty())
        return std::string();
    // No separator is inserted, so the folder text has to end with one: "Anims\" and "run.kf" give
    // "Anims\run.kf".
    std::string kJoined = kFolder + kFile;
    // 259 characters and a terminator fill 260 bytes, the size of the path buffer in LoadFromFile.
    if (kJoined.size() > 259)
        kJoined.resize(259);
    return kJoined;
}

// --- Binary form -----------------------------------------------------------------------------------------------

class KfmBinaryReader
{
public:
    // The stream is borrowed and must outlive the reader. After a false result the stream position
    // is not restored, so the load has to be abandoned rather than retried.
    explicit KfmBinaryReader(NiByteStream& kFile) : m_kFile(kFile) {}

    bool U8(std::uint8_t& ucValue) { return m_kFile.Read(&ucValue, 1, 1) == 1; }
    bool U32(std::uint32_t& uiValue) { return m_kFile.ReadValue(uiValue); }
    bool F32(float& fValue) { return m_kFile.ReadValue(fValue); }
    // A u32 length and that many characters; lengths of 0 or less are empty. Longer than the reader keeps, or
    // longer than the bytes left: false.
    bool String(std::string& kText)
    {
        std::uint32_t uiLength = 0;
        if (!U32(uiLength))
            return false;
        kText.clear();
        // Read as signed, so a stored length of 0xFFFFFFFF is -1 and gives an empty string with no
        // characters to skip.
        if (static_cast<std::int32_t>(uiLength) <= 0)
            return true;
        // Checked before the buffer is resized, so a damaged length cannot cause a large
        // allocation.
        if (uiLength > NiKfmDefinition::MAX_STRING || !Holds(uiLength))
            return false;
        kText.resize(uiLength);
        if (m_kFile.Read(kText.data(), uiLength, 1) != uiLength)
            return false;
        // The text ends at an embedded terminator, as a C string would.
        kText.resize(std::strlen(kText.c_str()));
        return true;
    }
    // Whether a count of records of at least uiMinBytes each fits in the bytes left.
    bool Holds(std::uint64_t uiBytes)
    {
        // When the stream cannot tell how much is left the test passes, and a wrong count is then
        // found by the first read that comes up short.
        const std::uint64_t uiLeft = m_kFile.GetRemainingBytes();
        return uiLeft == NiByteStream::UNKNOWN_REMAINING || uiBytes <= uiLeft;
    }
    bool Count(std::uint32_t& uiCount, std::uint32_t uiMinBytes)
    {
        // The product is formed in 64 bits: 0x20000000 records of 8 bytes would wrap to 0 in 32
        // bits and pass. uiMinBytes has to be a true lower bound for a record, or valid files
        // would be refused.
        return U32(uiCount) && Holds(std::uint64_t(uiCount) * uiMinBytes);
    }

private:
    NiByteStream& m_kFile;
};

// A model or animation file name as stored: separators normalised, the leading separators of older files
// dropped, prefixed with the default folder.
std::string KfmStoredFileName(std::string kName, std::uint32_t uiVersion, const std::string& kDefaultFolder)
{
    if (kName.empty())
        return kName;
    // Normalising comes first because the tests below look only for backslashes. It works in place
    // on the C string, so the length is then taken again from the terminator.
    NiPathUtil::NormalizeSeparators(kName.data());
    kName.resize(std::strlen(kName.c_str()));
    if (uiVersion < KFM_LAST_BINARY)
    {
        if (kName.size() >= 2 && kName[0] == '\\' && kName[1] == '\\')
        {
            // Two leading backslashes followed by a later one look like a network path and are
            // kept, as in "\\host\share\a.nif". Without a later one they are dropped: "\\a.nif"
            // becomes "a.nif".
            if (kName.find('\\', 2) == std::string::npos)
                kName.erase(0, 2);
        }
        else if (!kName.empty() && kName[0] == '\\')
            kName.erase(0, 1);
    }
    return KfmJoinCut(kDefaultFolder, kName);
}

struct KfmFileCloser
{
    // Run by the unique_ptr in LoadFromFile, so that each return after a successful Create
    // releases the file.
    void operator()(NiEngineFile* pkFile) const { delete pkFile; }
};
} // namespace

// The header line picks the reader and the version; the rest of the stream then goes to
// ReadTextForm or ReadBinaryForm. A header or version that is refused returns before any member of
// the definition has changed.
NiKfmResult NiKfmDefinition::LoadFromFile(const char* pcPath)
{
    if (!pcPath)
        return KFM_FILE_ERROR;
    char acPath[260];
    std::strncpy(acPath, pcPath, sizeof(acPath) - 1);
    // strncpy writes no terminator when the source fills the buffer, so a path of 260 characters
    // or more is cut to 259 and ended here.
    acPath[sizeof(acPath) - 1] = '\0';
    NiPathUtil::NormalizeSeparators(acPath);

    std::unique_ptr<NiEngineFile, KfmFileCloser> spFile(
        NiEngineFile::Create(acPath, NiEngineFile::READ_ONLY, NiEngineFile::DEFAULT_BUFFER_SIZE));
    if (!spFile || !spFile->IsOpen())
        return KFM_FILE_ERROR;

    char acLine[MAX_LINE + 1];
    // Both forms start with this text line, and reading it leaves the stream at the first record
    // or, for binary files, at the first data byte.
    spFile->ReadLine(acLine, sizeof(acLine));
    const std::size_t uiCurrentLen = std::strlen(KFM_CURRENT_HEADER);
    const std::size_t uiLegacyLen = std::strlen(KFM_LEGACY_HEADER);
    bool bLegacy = false;
    bool bBinary = false;
    std::string kVersion;
    if (std::strncmp(acLine, KFM_CURRENT_HEADER, uiCurrentLen) == 0)
    {
        kVersion = acLine + uiCurrentLen;
        if (!kVersion.empty() && kVersion.back() == 'b')
        {
            bBinary = true;
            kVersion.pop_back();
        }
    }
    else if (std::strncmp(acLine, KFM_LEGACY_HEADER, uiLegacyLen) == 0)
    {
        bLegacy = true;
        // Only three characters count as the version here, such as "2.1", and whatever follows
        // them is ignored. strnlen keeps the copy inside a shorter line.
        kVersion.assign(acLine + uiLegacyLen, strnlen(acLine + uiLegacyLen, 3));
    }
    else
        return KFM_BAD_VERSION;

    std::uint32_t uiVersion = 0;
    if (!KfmParseVersion(kVersion, uiVersion))
        return KFM_BAD_VERSION;
    bool bText = bLegacy;
    if (bLegacy)
    {
        // The older tool numbers its versions separately, from 1.1 to 5.0, and its files are read
        // as text whatever the number. They must not be compared with the binary bounds.
        if (uiVersion < KfmVersion(1, 1) || uiVersion > KfmVersion(5, 0))
            return KFM_BAD_VERSION;
    }
    else if (uiVersion < KFM_FIRST_BINARY)
        bText = true;
    else if (uiVersion > KFM_LAST_BINARY)
        return KFM_BAD_VERSION;

    // The folder keeps its final separator, so "Data\Hero\hero.kfm" gives "Data\Hero\". A path
    // without a separator has a null base folder.
    const char* pcLastSeparator = std::strrchr(acPath, '\\');
    if (pcLastSeparator)
        m_kBaseFolder = std::string(acPath, std::size_t(pcLastSeparator + 1 - acPath)).c_str();
    else
        m_kBaseFolder = nullptr;
    // The cached absolute model path depends on the base folder and the model file, which both
    // change in a load.
    m_kFullModelPath = nullptr;

    if (bText)
        return ReadTextForm(*spFile, uiVersion, bLegacy);
    if (!bBinary)
        return KFM_PARSE_ERROR;
    if (uiVersion >= KfmVersion(1, 2, 6, 0))
    {
        std::uint8_t ucLittleEndian = 0;
        if (spFile->Read(&ucLittleEndian, 1, 1) != 1)
            return KFM_PARSE_ERROR;
        // A flag byte of 1 turns swapping off and any other value turns it on. This has to happen
        // before ReadBinaryForm reads its first multi-byte value. Earlier versions have no flag
        // byte.
        spFile->SetEndianSwap(ucLittleEndian != 1);
    }
    return ReadBinaryForm(*spFile, uiVersion);
}

// Handles one record per line, chosen by its first field. Two things carry over between lines: the
// default folders, which prefix only the names read after them, and the last ANIMATION id, which
// is the source of the TRANSITION lines below it. An unknown first field is an error.
NiKfmResult NiKfmDefinition::ReadTextForm(NiByteStream& kFile, std::uint32_t uiVersion, bool bLegacy)
{
    // Files of the older tool below 2.0 have no step list and no pair count; exactly one pair of
    // key names follows the duration there.
    const bool bChainFields = !bLegacy || uiVersion >= KfmVersion(2, 0);
    std::string kNifFolder, kKfFolder;
    bool bHaveSource = false;
    std::uint32_t uiSource = 0;
    char acLine[MAX_LINE + 1];

    while (kFile.ReadLine(acLine, sizeof(acLine)) > 0)
    {
        KfmFields kFields(acLine);
        std::string kKind;
        kFields.Next(kKind);
        if (kKind.empty() || kKind[0] == ';')
            continue;
        if (kKind == "END_KFM_FILE")
            break;

        if (kKind == "DEFAULTPATHS")
        {
            std::string kFlag;
            std::uint32_t uiFlag = 0;
            if (!kFields.Next(kFlag) || !KfmParseInteger(kFlag, uiFlag))
                return KFM_PARSE_ERROR;
            // Only a flag of 1 is followed by the two path lines, and in the older tool's files
            // only from 2.1. In the other cases the next line is an ordinary record and must not
            // be consumed here.
            if (uiFlag != 1 || (bLegacy && uiVersion < KfmVersion(2, 1)))
                continue;
            // The order is fixed: the model folder line comes first, then the animation folder
            // line.
            const char* apcKeys[2] = {"DEFAULTNIFPATH", "DEFAULTKFPATH"};
            std::string* apkFolders[2] = {&kNifFolder, &kKfFolder};
            for (int i = 0; i < 2; i++)
            {
                if (kFile.ReadLine(acLine, sizeof(acLine)) == 0)
                    return KFM_PARSE_ERROR;
                KfmFields kPath(acLine);
                std::string kKey;
                if (!kPath.Next(kKey) || kKey != apcKeys[i] || !kPath.Name(*apkFolders[i]))
                    return KFM_PARSE_ERROR;
            }
        }
        else if (kKind == "MODEL")
        {
            std::string kModel, kRoot;
            if (!kFields.Name(kModel) || !kFields.Name(kRoot))
                return KFM_PARSE_ERROR;
            SetModelFile(KfmJoinCut(kNifFolder, kModel).c_str());
            SetModelRootName(kRoot.c_str());
        }
        else if (kKind == "ANIMATION")
        {
            std::uint32_t uiId = 0, uiIndex = 0;
            std::string kIgnored, kAnimFile;
            // The field between the id and the file name is read only to step over it.
            if (!KfmKeywordInteger(kFields, "EVENTCODE", uiId) || !kFields.Next(kIgnored) || !kFields.Name(kAnimFile) ||
                !KfmKeywordInteger(kFields, "INDEX", uiIndex))
                return KFM_PARSE_ERROR;
            SetSequence(uiId, KfmJoinCut(kKfFolder, kAnimFile).c_str(), uiIndex);
            bHaveSource = true;
            uiSource = uiId;
        }
        else if (kKind == "\tTRANSITION")
        {
            // For example, "EVENTCODE 5#TYPE BLEND#DURATION 0.25#INTERMEDIATEANIMS 0#TEXTKEYPAIRS
            // 1#end#start" makes a 0.25 second blend to sequence 5 with the single key pair "end"
            // to "start". The keyword that opens the line includes a leading tab.
            std::uint32_t uiDest = 0;
            std::string kType, kDuration;
            float fDuration = 0.0f;
            if (!KfmKeywordInteger(kFields, "EVENTCODE", uiDest) || !kFields.Keyword("TYPE", kType) ||
                !kFields.Keyword("DURATION", kDuration) || !KfmParseReal(kDuration, fDuration))
                return KFM_PARSE_ERROR;
            std::uint32_t uiKind;
            if (kType == "BLEND")
                uiKind = KFM_TRANS_BLEND;
            else if (kType == "MORPH")
                uiKind = KFM_TRANS_MORPH;
            else
                return KFM_PARSE_ERROR;
            // A transition line names only its destination, so an ANIMATION line has to come
            // before it.
            if (!bHaveSource)
                return KFM_NO_SEQUENCE;
            std::vector<std::uint32_t> kSteps;
            std::uint32_t uiPairs = 1;
            if (bChainFields)
            {
                std::uint32_t uiCount = 0;
                // Each step takes a field of its own, so a count above the number of fields on the
                // line cannot be right. A smaller count that is still too large fails in Next.
                if (!KfmKeywordInteger(kFields, "INTERMEDIATEANIMS", uiCount) || uiCount > kFields.m_kFields.size())
                    return KFM_PARSE_ERROR;
                for (std::uint32_t i = 0; i < uiCount; i++)
                {
                    std::string kStep;
                    std::uint32_t uiStep = 0;
                    if (!kFields.Next(kStep) || !KfmParseInteger(kStep, uiStep))
                        return KFM_PARSE_ERROR;
                    kSteps.push_back(uiStep);
                }
                // The pair count is optional. Without it uiPairs stays 1 and the next two fields
                // are that pair.
                if (kFields.PeekKeyword("TEXTKEYPAIRS") && !KfmKeywordInteger(kFields, "TEXTKEYPAIRS", uiPairs))
                    return KFM_PARSE_ERROR;
            }
            // Any intermediate step makes the record a chain, whatever TYPE says: "TYPE BLEND"
            // with "INTERMEDIATEANIMS 2#7#8" becomes a chain through 7 and 8. The record must
            // exist before steps and pairs are added to it.
            NiKfmResult eResult =
                SetTransition(uiSource, uiDest, kSteps.empty() ? uiKind : std::uint32_t(KFM_TRANS_CHAIN), fDuration);
            if (eResult != KFM_OK)
                return eResult;
            for (std::uint32_t uiStep : kSteps)
            {
                // The text form stores no stay time, so each step starts with -1.0, until its
                // "end" key. FinishChains may later change that to 0.
                if ((eResult = AddChainStep(uiSource, uiDest, uiStep, -1.0f)) != KFM_OK)
                    return eResult;
            }
            if (uiPairs > kFields.m_kFields.size())
                return KFM_PARSE_ERROR;
            for (std::uint32_t i = 0; i < uiPairs; i++)
            {
                std::string kFrom, kTo;
                if (!kFields.Name(kFrom) || !kFields.Name(kTo))
                    return KFM_PARSE_ERROR;
                // "NULL#NULL" stands for no key pair and adds nothing. A pair with only one name
                // is still added.
                if (kFrom.empty() && kTo.empty())
                    continue;
                if ((eResult = AddKeyPair(uiSource, uiDest, kFrom.c_str(), kTo.c_str())) != KFM_OK)
                    return eResult;
            }
        }
        else if (kKind == "LAYERGROUP")
        {
            // For example, "GROUPID 1#Upper#LAYERS 2#4#10#6#20" makes group 1 with sequence 4 at
            // priority 10 and sequence 6 at priority 20.
            std::uint32_t uiGroup = 0, uiCount = 0;
            std::string kName;
            if (!KfmKeywordInteger(kFields, "GROUPID", uiGroup) || !kFields.Name(kName) ||
                !KfmKeywordInteger(kFields, "LAYERS", uiCount) || uiCount > kFields.m_kFields.size())
                return KFM_PARSE_ERROR;
            SetLayerGroup(uiGroup, kName.c_str());
            for (std::uint32_t i = 0; i < uiCount; i++)
            {
                std::string kId, kPriority;
                // The text form gives only id and priority; weight 1, ease times 0 and sync id -2
                // come from the defaults of the struct.
                NiKfmLayerEntry kEntry;
                if (!kFields.Next(kId) || !KfmParseInteger(kId, kEntry.m_uiSequenceId) || !kFields.Next(kPriority) ||
                    !KfmParseInteger(kPriority, kEntry.m_uiPriority))
                    return KFM_PARSE_ERROR;
                AddLayerEntry(uiGroup, kEntry);
            }
        }
        else
            return KFM_PARSE_ERROR;
    }
    // Has to wait until the last line is read, because it looks at the transitions leading on from
    // each step, and those may stand further down in the file.
    FinishChains();
    return KFM_OK;
}

// The data carries no field names, so position alone gives each value its meaning. A field that a
// version stores must be read even when it is not used, or everything after it would be misread.
NiKfmResult NiKfmDefinition::ReadBinaryForm(NiByteStream& kFile, std::uint32_t uiVersion)
{
    KfmBinaryReader kIn(kFile);
    std::string kNifFolder, kKfFolder;
    if (uiVersion < KfmVersion(1, 2, 3, 0))
    {
        std::uint8_t ucHasFolders = 0;
        if (!kIn.U8(ucHasFolders))
            return KFM_PARSE_ERROR;
        if (ucHasFolders && (!kIn.String(kNifFolder) || !kIn.String(kKfFolder)))
            return KFM_PARSE_ERROR;
    }
    std::string kModel, kRoot;
    if (!kIn.String(kModel) || !kIn.String(kRoot))
        return KFM_PARSE_ERROR;
    SetModelFile(KfmStoredFileName(kModel, uiVersion, kNifFolder).c_str());
    SetModelRootName(kRoot.c_str());
    if (uiVersion >= KfmVersion(1, 2, 2, 0))
    {
        // The two kinds come first, then the two durations. They go straight into the shared
        // records, so they apply to each transition that refers to those records.
        if (!kIn.U32(m_pkDefaultSync->m_uiKind) || !kIn.U32(m_pkDefaultPlain->m_uiKind) ||
            !kIn.F32(m_pkDefaultSync->m_fDuration) || !kIn.F32(m_pkDefaultPlain->m_fDuration))
            return KFM_PARSE_ERROR;
    }

    std::uint32_t uiSequences = 0;
    // The smallest sequence is 16 bytes: id, length of the file name, index and transition count,
    // 4 bytes each.
    if (!kIn.Count(uiSequences, 16))
        return KFM_PARSE_ERROR;
    for (std::uint32_t s = 0; s < uiSequences; s++)
    {
        std::uint32_t uiId = 0, uiIndex = 0, uiTransitions = 0;
        std::string kName, kAnimFile;
        if (!kIn.U32(uiId) || (uiVersion < KfmVersion(1, 2, 5, 0) && !kIn.String(kName)) || !kIn.String(kAnimFile) ||
            !kIn.U32(uiIndex))
            return KFM_PARSE_ERROR;
        SetSequence(uiId, KfmStoredFileName(kAnimFile, uiVersion, kKfFolder).c_str(), uiIndex);
        // 8 bytes is the minimum because a transition of a default kind consists of just its
        // destination and kind.
        if (!kIn.Count(uiTransitions, 8))
            return KFM_PARSE_ERROR;
        for (std::uint32_t t = 0; t < uiTransitions; t++)
        {
            std::uint32_t uiDest = 0, uiKind = 0;
            if (!kIn.U32(uiDest) || !kIn.U32(uiKind))
                return KFM_PARSE_ERROR;
            // These kinds take their settings from the shared records, so no duration, pairs or
            // steps follow in the file. Reading on would consume the next transition.
            if (uiKind == KFM_TRANS_DEFAULT_SYNC || uiKind == KFM_TRANS_DEFAULT_PLAIN)
            {
                SetTransition(uiId, uiDest, uiKind, 0.0f);
                continue;
            }
            float fDuration = 0.0f;
            std::uint32_t uiPairs = 0;
            if (!kIn.F32(fDuration))
                return KFM_PARSE_ERROR;
            SetTransition(uiId, uiDest, uiKind, fDuration);
            // A pair needs at least the two 4-byte lengths of its strings.
            if (!kIn.Count(uiPairs, 8))
                return KFM_PARSE_ERROR;
            NiKfmResult eResult;
            for (std::uint32_t p = 0; p < uiPairs; p++)
            {
                std::string kFrom, kTo;
                if (!kIn.String(kFrom) || !kIn.String(kTo))
                    return KFM_PARSE_ERROR;
                if ((eResult = AddKeyPair(uiId, uiDest, kFrom.c_str(), kTo.c_str())) != KFM_OK)
                    return eResult;
            }
            std::uint32_t uiSteps = 0;
            if (!kIn.Count(uiSteps, 8))
                return KFM_PARSE_ERROR;
            if (uiVersion < KfmVersion(1, 2, 4, 0) && uiSteps > 0)
            {
                std::uint32_t uiIgnoredId = 0, uiIgnored = 0;
                if (!kIn.U32(uiIgnoredId) || !kIn.U32(uiIgnored))
                    return KFM_PARSE_ERROR;
                --uiSteps;
            }
            for (std::uint32_t c = 0; c < uiSteps; c++)
            {
                std::uint32_t uiStep = 0;
                float fStay = 0.0f;
                if (!kIn.U32(uiStep) || !kIn.F32(fStay))
                    return KFM_PARSE_ERROR;
                // The stay time comes from the file here, so this form does not need FinishChains
                // at the end.
                if ((eResult = AddChainStep(uiId, uiDest, uiStep, fStay)) != KFM_OK)
                    return eResult;
            }
        }
    }

    std::uint32_t uiGroups = 0;
    // The smallest group is 12 bytes: id, length of the name and entry count.
    if (!kIn.Count(uiGroups, 12))
        return KFM_PARSE_ERROR;
    const std::uint32_t uiEntryBytes = uiVersion >= KfmVersion(1, 2, 1, 0) ? 24 : 20;
    for (std::uint32_t g = 0; g < uiGroups; g++)
    {
        std::uint32_t uiGroup = 0, uiEntries = 0;
        std::string kName;
        if (!kIn.U32(uiGroup) || !kIn.String(kName) || !kIn.Count(uiEntries, uiEntryBytes))
            return KFM_PARSE_ERROR;
        SetLayerGroup(uiGroup, kName.c_str());
        for (std::uint32_t e = 0; e < uiEntries; e++)
        {
            NiKfmLayerEntry kEntry;
            if (!kIn.U32(kEntry.m_uiSequenceId) || !kIn.U32(kEntry.m_uiPriority) || !kIn.F32(kEntry.m_fWeight) ||
                !kIn.F32(kEntry.m_fEaseIn) || !kIn.F32(kEntry.m_fEaseOut))
                return KFM_PARSE_ERROR;
            // Entries of older versions keep the default sync id of -2, meaning none.
            if (uiVersion >= KfmVersion(1, 2, 1, 0) && !kIn.U32(kEntry.m_uiSyncId))
                return KFM_PARSE_ERROR;
            AddLayerEntry(uiGroup, kEntry);
        }
    }
    return KFM_OK;
}
