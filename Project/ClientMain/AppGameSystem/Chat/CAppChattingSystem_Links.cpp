// The chat's markup: item tags written from an item record and read back from other players' lines (every count
// and number checked, the text never used as a format), emoticon and item tags put into the input, clicks on
// name and item tags, the upgrade and fusion notices, and the chat log written as plain text.
#include "CAppChattingSystem.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppPetRecord.h"
#include "CAppStringTable.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIFocusManager.h"
#include "windows.h"

namespace
{
// Item kinds: 48 is no item; upgrades belong to kinds 0-9 and 36, sockets to 0-6, 8 and 29.
constexpr std::int32_t NO_ITEM_KIND = 48;
// The pet section of a pet item's tag: the pet's name from its record, "#" for none.
constexpr const char* NO_PET_NAME = "#";
// The pet's name in its record: UTF-16 units from byte 0, the last one the terminator.
constexpr std::uint32_t PET_NAME_UNITS = 27;
// A pet of form 2 gets six more fields from EncodeItemLink, and DecodePetSection demands them for
// exactly this form, so both sides must test the same value.
constexpr std::int32_t COMBAT_PET_FORM = 2;
// The pet section's fields: name, form, condition, term end; a combat pet adds level, experience, grade and the
// three trait grades.
constexpr std::size_t PET_FIELDS = 4;
// The four common fields plus level, experience, grade and three trait grades. DecodePetSection
// wants exactly this many, so a field added to the writer alone would make it refuse every combat
// pet's tag.
constexpr std::size_t COMBAT_PET_FIELDS = 10;

// Asked only while decoding: the "u" section of a kind outside this set is still range-checked,
// but its level is not stored.
bool UpgradableKind(std::int32_t iKind)
{
    return (iKind >= 0 && iKind <= 9) || iKind == 36;
}

// Asked only while decoding. When it is false the "s" section is skipped after its counts were
// checked, before its triples are parsed.
bool SocketKind(std::int32_t iKind)
{
    return (iKind >= 0 && iKind <= 6) || iKind == 8 || iKind == 29;
}

// The item's name from the tables, or null when the tables do not know it.
const char* LinkItemName(std::int32_t iKind, std::int32_t iIndex)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The index is bounded before it is narrowed to 16 bits; without that 65536 would wrap to 0
    // and give the name of another item.
    if (!pkTables || iKind < 0 || iKind >= NO_ITEM_KIND || iIndex < 0 || iIndex > 0xFFFF)
        return nullptr;
    const char* pcName = pkTables->GetItemName(iKind, static_cast<std::uint16_t>(iIndex));
    return pcName && *pcName ? pcName : nullptr;
}

// Empty pieces are kept, so "a||b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element, which lets DecodeItemLink read the first section
// without a check.
std::vector<std::string> SplitOn(const std::string& kText, char cSeparator)
{
    std::vector<std::string> kPieces;
    std::size_t uiStart = 0;
    for (std::size_t uiAt = kText.find(cSeparator); uiAt != std::string::npos; uiAt = kText.find(cSeparator, uiStart))
    {
        kPieces.push_back(kText.substr(uiStart, uiAt - uiStart));
        uiStart = uiAt + 1;
    }
    kPieces.push_back(kText.substr(uiStart));
    return kPieces;
}

// A whole decimal number within the bounds.
bool ParseInt(const std::string& kText, long long llMin, long long llMax, long long& llOut)
{
    // Twenty characters hold the longest value of the type, its minimum with the minus sign, so a
    // longer text is refused before it is converted.
    if (kText.empty() || kText.size() > 20)
        return false;
    char* pcEnd = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise make a good number fail.
    errno = 0;
    const long long llValue = std::strtoll(kText.c_str(), &pcEnd, 10);
    // The end pointer must stand on the terminator, which refuses both "12x" and a text without
    // digits, where it stays at the start. The caller's variable is written only after all checks
    // pass.
    if (errno != 0 || !pcEnd || *pcEnd != '\0' || llValue < llMin || llValue > llMax)
        return false;
    llOut = llValue;
    return true;
}

// Lengths up to what "%.2f" writes for the type's largest value, so a tag written here always reads back.
bool ParseFloat(const std::string& kText, float& fOut)
{
    if (kText.empty() || kText.size() > 64)
        return false;
    char* pcEnd = nullptr;
    const float fValue = std::strtof(kText.c_str(), &pcEnd);
    // A value that differs from itself is NaN, and that is refused. Infinity passes here, unlike
    // in ParseDouble.
    if (!pcEnd || *pcEnd != '\0' || fValue != fValue)
        return false;
    fOut = fValue;
    return true;
}

bool ParseDouble(const std::string& kText, double& dOut)
{
    // The largest double written with "%.2f" has 309 digits before the point, 313 characters with
    // sign, point and decimals, so 400 leaves room for it.
    if (kText.empty() || kText.size() > 400)
        return false;
    char* pcEnd = nullptr;
    const double dValue = std::strtod(kText.c_str(), &pcEnd);
    if (!pcEnd || *pcEnd != '\0' || !std::isfinite(dValue))
        return false;
    dOut = dValue;
    return true;
}

// The number of bytes written is the size of the argument's type, so callers cast to the field's
// exact width first: a long long passed as it is would write eight bytes and run over the next
// field. The copy by memcpy also works at offsets that are not aligned for the type.
template <class T> void PutPetField(std::uint8_t* pucRecord, std::uint32_t uiOffset, const T& tValue)
{
    std::memcpy(pucRecord + uiOffset, &tValue, sizeof tValue);
}

// The pet's name in the record as the system code page's text; "#" when it is empty or holds a character the
// tag's grammar uses (a renamed pet's name is the player's own text).
std::string PetNameField(const std::uint8_t* pucRecord)
{
    std::uint16_t ausName[PET_NAME_UNITS] = {};
    std::memcpy(ausName, pucRecord, sizeof ausName);
    // The record's last unit is forced to zero because the conversion below is given -1 as length
    // and reads until it finds a terminator.
    ausName[PET_NAME_UNITS - 1] = 0;
    char acName[PET_NAME_UNITS * 4] = {};
    if (ausName[0] == 0 || WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(ausName), -1, acName,
                                               static_cast<int>(sizeof acName), nullptr, nullptr) <= 0)
        return NO_PET_NAME;
    const std::string kName = acName;
    // A comma would split the name into two fields, a bar would start a new section and an angle
    // bracket would open or end a tag. A name equal to "#" could not be told from no name.
    if (kName.empty() || kName == NO_PET_NAME || kName.find_first_of(",|<>") != std::string::npos)
        return NO_PET_NAME;
    return kName;
}

// A tag's pet name into the record; false when it does not fit the record's units.
bool PutPetName(const std::string& kName, std::uint8_t* pucRecord)
{
    std::uint16_t ausName[PET_NAME_UNITS] = {};
    if (kName != NO_PET_NAME)
    {
        std::uint16_t ausWide[PET_NAME_UNITS * 4] = {};
        // The wide buffer is larger than the record's name, so a name somewhat too long still
        // converts and is then refused by its count instead of being cut.
        const int iUnits = MultiByteToWideChar(CP_ACP, 0, kName.c_str(), -1, reinterpret_cast<LPWSTR>(ausWide),
                                               static_cast<int>(sizeof ausWide / sizeof ausWide[0]));
        // The count includes the terminator.
        if (iUnits <= 1 || static_cast<std::uint32_t>(iUnits) > PET_NAME_UNITS)
            return false;
        std::memcpy(ausName, ausWide, static_cast<std::size_t>(iUnits) * sizeof(std::uint16_t));
    }
    std::memcpy(pucRecord, ausName, sizeof ausName);
    return true;
}

// The fields of a section ("a,b,c," gives a, b, c: the writer ends every field with a comma).
std::vector<std::string> Fields(const std::string& kSection)
{
    std::vector<std::string> kFields = SplitOn(kSection, ',');
    // Only the one empty piece after the closing comma is dropped. An empty field in the middle,
    // as in "a,,b,", stays and is left to the number checks to refuse.
    if (!kFields.empty() && kFields.back().empty())
        kFields.pop_back();
    return kFields;
}

// Appends to the text without clearing it, so a tag can be built piece by piece. The format must
// be one of the code's own literals, with names and other data passed as arguments, and a
// std::string must be handed over by c_str().
void AppendFormatted(std::string& kOut, const char* pcFormat, ...)
{
    // Room for any double written with "%.2f".
    char acPiece[512];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    std::vsnprintf(acPiece, sizeof acPiece, pcFormat, kArgs);
    va_end(kArgs);
    kOut += acPiece;
}

// The pet section into the pet item's record (other kinds: read and checked only). Every number is range-checked
// and the name must fit the record; the skills, which the tag does not carry, are empty.
bool DecodePetSection(const std::string& kBody, std::int32_t iKind, CAppIconItemInfo& kInfo)
{
    const std::vector<std::string> kFields = Fields(kBody);
    long long llForm = 0;
    long long llCondition = 0;
    long long llTerm = 0;
    // The order of the tests matters: the minimum count guards the reads of fields 1 to 3, and the
    // exact count comes last because it depends on the form just parsed.
    // "Rex,2,100,0,5,12.50,1,2,3,4," has form 2 and ten fields and passes; with form 1 the same
    // text is refused.
    if (kFields.size() < PET_FIELDS || !ParseInt(kFields[1], INT_MIN, INT_MAX, llForm) ||
        !ParseInt(kFields[2], INT_MIN, INT_MAX, llCondition) || !ParseInt(kFields[3], INT_MIN, INT_MAX, llTerm) ||
        kFields.size() != (llForm == COMBAT_PET_FORM ? COMBAT_PET_FIELDS : PET_FIELDS))
        return false;
    // The record is built in a local buffer, so the item's own pet data is not touched until every
    // field has passed.
    std::uint8_t aucPet[CAppPetRecord::SIZE] = {};
    if (!PutPetName(kFields[0], aucPet))
        return false;
    PutPetField(aucPet, CAppPetRecord::FORM, static_cast<std::int32_t>(llForm));
    PutPetField(aucPet, CAppPetRecord::CONDITION, static_cast<std::int32_t>(llCondition));
    // The writer prints this unsigned time as a signed number, so 0xFFFFFFFF travels as -1. The
    // two casts restore the same bits.
    PutPetField(aucPet, CAppPetRecord::TERM_END, static_cast<std::uint32_t>(static_cast<std::int32_t>(llTerm)));
    // Filling with 0xFF bytes gives each 16-bit skill slot the value 0xFFFF.
    std::memset(aucPet + CAppPetRecord::SKILL_SLOTS, 0xFF, CAppPetRecord::SKILL_SLOT_CNT * sizeof(std::uint16_t));
    if (llForm == COMBAT_PET_FORM)
    {
        long long llLevel = 0;
        double dExperience = 0.0;
        long long allGrades[4] = {};
        if (!ParseInt(kFields[4], 0, UCHAR_MAX, llLevel) || !ParseDouble(kFields[5], dExperience))
            return false;
        // Fields 6 to 9 are the grade and then the three trait grades; for the example "1,2,3,4"
        // grade becomes 1 and the traits 2, 3 and 4.
        for (std::size_t k = 0; k < 4; ++k)
            if (!ParseInt(kFields[6 + k], INT_MIN, INT_MAX, allGrades[k]))
                return false;
        aucPet[CAppPetRecord::LEVEL] = static_cast<std::uint8_t>(llLevel);
        PutPetField(aucPet, CAppPetRecord::EXPERIENCE, dExperience);
        PutPetField(aucPet, CAppPetRecord::GRADE, static_cast<std::int32_t>(allGrades[0]));
        for (std::uint32_t k = 0; k < 3; ++k)
            PutPetField(aucPet, CAppPetRecord::TRAIT_GRADES + 4 * k, static_cast<std::int32_t>(allGrades[1 + k]));
    }
    if (iKind == item_tbl_pet)
        std::memcpy(kInfo.m_kDetail.m_aucData, aucPet, sizeof aucPet);
    return true;
}
} // namespace

// Builds the tag as a head and optional sections, leaving out those whose value is zero: kind 3,
// index 120 and level 5 give "<i|3,120||u:5>". The double bar comes from the head ending with one
// and each section starting with one, and DecodeItemLink skips the empty section between them. For
// no item the output stays as it was, which InsertItemLink uses as its test.
void CAppChattingSystem::EncodeItemLink(const CAppIconItemInfo* pkInfo, std::string& kOut)
{
    // An item's record names its kind by m_iID and its index in the kind's table by the first word.
    if (!pkInfo || pkInfo->m_iID < 0 || pkInfo->m_iID >= NO_ITEM_KIND)
        return;
    const std::int32_t iKind = pkInfo->m_iID;
    AppendFormatted(kOut, "<i|%d,%d|", iKind, pkInfo->m_ausWords[0]);
    if (const auto cLevel = static_cast<std::int8_t>(pkInfo->m_aucInfo[0]); cLevel != 0)
        AppendFormatted(kOut, "|u:%d", cLevel);
    if (pkInfo->m_iSocketCount != 0)
    {
        // The stored socket count goes first, then a triple of code, character and value for each
        // socket in use. Code 0xFFFF marks an empty socket and is not written, so there can be
        // fewer triples than the count says.
        AppendFormatted(kOut, "|s:%d,", pkInfo->m_iSocketCount);
        for (const CAppIconSocket& kSocket : pkInfo->m_akSockets)
            if (kSocket.m_usCode != 0xFFFF)
                AppendFormatted(kOut, "%d,%c,%.2f,", kSocket.m_usCode, static_cast<char>(kSocket.m_usValue),
                                static_cast<double>(std::bit_cast<float>(kSocket.m_uiValue)));
    }
    if (pkInfo->m_ucAttribute != 0)
    {
        // Only the first extra word is written; the decoder copies it to each option it reads. The
        // loop is bounded by the array size as well as by the attribute byte, which may hold more
        // than the array does.
        AppendFormatted(kOut, "|f:%d,%d,", pkInfo->m_ucAttribute, pkInfo->m_aiOptionExtra[0]);
        for (std::uint32_t i = 0; i < pkInfo->m_ucAttribute && i < CAppIconItemInfo::OPTION_COUNT; ++i)
            AppendFormatted(kOut, "%d,%d,%.2f,", pkInfo->m_aiOptionValue2[i], pkInfo->m_aiOptionValue3[i],
                            static_cast<double>(std::bit_cast<float>(pkInfo->m_auiOptionValue4[i])));
    }
    // The section has no body, its presence is the whole message: whatever nonzero value the flag
    // had, it reads back as 1.
    if (pkInfo->m_ucInfoFlag != 0)
        kOut += "|b:";
    if (iKind == item_tbl_pet)
    {
        // A pet item's record carries the pet record the pet system keeps (its icon copies it).
        const std::uint8_t* pucPet = pkInfo->m_kDetail.m_aucData;
        const CAppPetRecord kPet = CAppPetRecord::Read(pucPet);
        AppendFormatted(kOut, "|p:%s,%d,%d,%d,", PetNameField(pucPet).c_str(), kPet.m_iForm, kPet.m_iCondition,
                        static_cast<std::int32_t>(kPet.m_uiTermEnd));
        // A NaN or infinite experience is sent as 0.00, because ParseDouble would refuse it and
        // with it the whole tag on the receiving side.
        if (kPet.m_iForm == COMBAT_PET_FORM)
            AppendFormatted(kOut, "%d,%.2f,%d,%d,%d,%d,", kPet.m_ucLevel,
                            std::isfinite(kPet.m_dExperience) ? kPet.m_dExperience : 0.0, kPet.m_iGrade,
                            kPet.m_aiTraitGrades[0], kPet.m_aiTraitGrades[1], kPet.m_aiTraitGrades[2]);
    }
    if (pkInfo->m_iValue != 0)
        AppendFormatted(kOut, "|d:%d", pkInfo->m_iValue);
    kOut += ">";
}

// Takes the tag's content without "<i|" and ">", for example "3,120||u:5". A bad section makes the
// call return false with the record already reset and partly filled, so callers may use the record
// only after true.
bool CAppChattingSystem::DecodeItemLink(const char* pcContent, CAppIconItemInfo& kInfo)
{
    if (!pcContent)
        return false;
    const std::vector<std::string> kSections = SplitOn(pcContent, '|');
    const std::vector<std::string> kHead = SplitOn(kSections[0], ',');
    long long llKind = 0;
    long long llIndex = 0;
    if (kHead.size() != 2 || !ParseInt(kHead[0], 0, NO_ITEM_KIND, llKind) || !ParseInt(kHead[1], 0, 0xFFFF, llIndex) ||
        llKind == NO_ITEM_KIND)
        return false;
    // The record an inventory icon of the item has: item information (ship parts 1, else 0), kind, index and the
    // item's class; the sections then overwrite it.
    kInfo.Reset();
    const auto iKind = static_cast<std::int32_t>(llKind);
    const auto usIndex = static_cast<std::uint16_t>(llIndex);
    // Relies on the ship part kinds being contiguous in the enumeration from body to flag.
    kInfo.m_iKind = iKind >= item_tbl_ship_body && iKind <= item_tbl_ship_flag ? 1 : 0;
    kInfo.m_iID = iKind;
    kInfo.m_ausWords[0] = usIndex;
    if (const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer())
        if (const CAppTableRecordHead* pkRecord = pkTables->GetItemRecord(iKind, usIndex))
        {
            // Only a consumable's record is read as a consume record to get its type; the other
            // kinds pass -1. A negative class number leaves the value that Reset gave.
            const std::int32_t iConsume =
                iKind == item_tbl_consume ? reinterpret_cast<const CAppConsumeItemRecord*>(pkRecord)->m_iType : -1;
            if (const std::int32_t iClass = GetItemClassNumber(iKind, iConsume); iClass >= 0)
                kInfo.m_iValue = iClass;
        }
    // Sections may come in any order. One unknown letter refuses the whole tag, so a new kind of
    // section must be added here together with the writer.
    for (std::size_t i = 1; i < kSections.size(); ++i)
    {
        const std::string& kSection = kSections[i];
        if (kSection.empty())
            continue;
        // The size is tested first so that reading the second character stays inside the section.
        // "b:" with nothing behind it is valid and gives an empty body.
        if (kSection.size() < 2 || kSection[1] != ':')
            return false;
        const std::string kBody = kSection.substr(2);
        long long llValue = 0;
        switch (kSection[0])
        {
        case 'u':
            if (!ParseInt(kBody, SCHAR_MIN, SCHAR_MAX, llValue))
                return false;
            // The level goes through a signed byte, so -1 is stored as 0xFF, the form from which
            // EncodeItemLink reads it back.
            if (UpgradableKind(iKind))
                kInfo.m_aucInfo[0] = static_cast<std::uint8_t>(static_cast<std::int8_t>(llValue));
            break;
        case 's':
        {
            const std::vector<std::string> kFields = Fields(kBody);
            // After the count the fields must form whole triples, no more than the record has
            // sockets. "2,17,A,1.50,18,B,2.00," has 7 fields, so (7 - 1) / 3 = 2 sockets; one
            // field more or less is refused. This bound keeps the index k below inside the array.
            if (kFields.empty() || !ParseInt(kFields[0], 0, CAppIconItemInfo::SOCKET_COUNT, llValue) ||
                (kFields.size() - 1) % 3 != 0 || (kFields.size() - 1) / 3 > CAppIconItemInfo::SOCKET_COUNT)
                return false;
            if (!SocketKind(iKind))
                break;
            kInfo.m_iSocketCount = static_cast<std::int32_t>(llValue);
            for (std::size_t k = 0; 1 + 3 * k < kFields.size(); ++k)
            {
                long long llCode = 0;
                float fValue = 0.0f;
                const std::string& kChar = kFields[2 + 3 * k];
                // The code stops at 0xFFFE because 0xFFFF stands for an empty socket, and the
                // middle field must be exactly one character.
                if (!ParseInt(kFields[1 + 3 * k], 0, 0xFFFE, llCode) || kChar.size() != 1 ||
                    !ParseFloat(kFields[3 + 3 * k], fValue))
                    return false;
                kInfo.m_akSockets[k].m_usCode = static_cast<std::uint16_t>(llCode);
                kInfo.m_akSockets[k].m_usValue = static_cast<std::uint8_t>(kChar[0]);
                // The float's bits are stored in an integer field, the reverse of the bit_cast in
                // EncodeItemLink.
                kInfo.m_akSockets[k].m_uiValue = std::bit_cast<std::uint32_t>(fValue);
            }
            break;
        }
        case 'f':
        {
            const std::vector<std::string> kFields = Fields(kBody);
            long long llWord = 0;
            // Two leading fields, the option count and the shared word, then triples.
            // "2,5,1,0,10.00,3,0,2.50," has 8 fields, so (8 - 2) / 3 = 2 options, and both get the
            // word 5.
            if (kFields.size() < 2 || !ParseInt(kFields[0], 0, CAppIconItemInfo::OPTION_COUNT, llValue) ||
                !ParseInt(kFields[1], INT_MIN, INT_MAX, llWord) || (kFields.size() - 2) % 3 != 0 ||
                (kFields.size() - 2) / 3 > CAppIconItemInfo::OPTION_COUNT)
                return false;
            kInfo.m_ucAttribute = static_cast<std::uint8_t>(llValue);
            for (std::size_t k = 0; 2 + 3 * k < kFields.size(); ++k)
            {
                long long llA = 0;
                long long llB = 0;
                float fValue = 0.0f;
                if (!ParseInt(kFields[2 + 3 * k], INT_MIN, INT_MAX, llA) ||
                    !ParseInt(kFields[3 + 3 * k], INT_MIN, INT_MAX, llB) || !ParseFloat(kFields[4 + 3 * k], fValue))
                    return false;
                kInfo.m_aiOptionValue2[k] = static_cast<std::int32_t>(llA);
                kInfo.m_aiOptionValue3[k] = static_cast<std::int32_t>(llB);
                kInfo.m_auiOptionValue4[k] = std::bit_cast<std::uint32_t>(fValue);
                kInfo.m_aiOptionExtra[k] = static_cast<std::int32_t>(llWord);
                kInfo.m_aiOption[k][0] = kInfo.m_aiOption[k][1] = 0;
            }
            break;
        }
        case 'b':
            kInfo.m_ucInfoFlag = 1;
            break;
        case 'p':
            if (!DecodePetSection(kBody, iKind, kInfo))
                return false;
            break;
        case 'd':
            if (!ParseInt(kBody, INT_MIN, INT_MAX, llValue))
                return false;
            // Replaces the class number taken from the tables above, so the sender's value wins
            // when the tag carries one.
            kInfo.m_iValue = static_cast<std::int32_t>(llValue);
            break;
        default:
            return false;
        }
    }
    return true;
}

// Replaces tags in place from left to right: "<n|Bob|12>hi" has its bracket ends at 0 and 9, the
// content "Bob|12" gives "Bob:", and the result is "Bob:hi". Any other tag letter leaves the
// replacement empty, which is how emoticons disappear.
std::string CAppChattingSystem::PlainText(const std::string& kText)
{
    std::string kOut = kText;
    std::size_t uiScan = 0;
    for (std::size_t uiAt = kOut.find('<'); uiAt != std::string::npos; uiAt = kOut.find('<', uiScan))
    {
        // A tag is "<", one letter and "|". Any other "<" is the player's own text and is stepped
        // over, and the size test keeps the look ahead inside the string.
        if (uiAt + 2 >= kOut.size() || kOut[uiAt + 2] != '|')
        {
            uiScan = uiAt + 1;
            continue;
        }
        const std::size_t uiEnd = kOut.find('>', uiScan);
        if (uiEnd == std::string::npos || uiEnd < uiAt)
            break; // an unterminated tag: the rest is written as it stands
        const std::string kContent = kOut.substr(uiAt + 3, uiEnd - uiAt - 3);
        std::string kShown;
        if (kOut[uiAt + 1] == 'n')
            kShown = kContent.substr(0, kContent.find('|')) + ":";
        else if (kOut[uiAt + 1] == 'i')
        {
            const std::vector<std::string> kHead = SplitOn(kContent.substr(0, kContent.find('|')), ',');
            long long llKind = -1;
            long long llIndex = -1;
            // The && chain parses both numbers before the name is looked up. Kind 48 passes the
            // parse but LinkItemName refuses it, and an item without a name is written as "[]".
            const char* pcName = kHead.size() == 2 && ParseInt(kHead[0], 0, NO_ITEM_KIND, llKind) &&
                                         ParseInt(kHead[1], 0, 0xFFFF, llIndex)
                                     ? LinkItemName(static_cast<std::int32_t>(llKind), static_cast<std::int32_t>(llIndex))
                                     : nullptr;
            kShown = "[" + std::string(pcName ? pcName : "") + "]";
        }
        kOut.replace(uiAt, uiEnd - uiAt + 1, kShown);
        // The scan goes on behind the inserted text, so a "<" inside an item's name is not taken
        // for another tag.
        uiScan = uiAt + kShown.size();
    }
    return kOut;
}

UIEditBox* CAppChattingSystem::LinkTarget() const
{
    // The shown speaker box takes the tag, else the chat input.
    if (m_pkSpeakerBox && m_pkSpeakerBox->IsShown() && m_pkSpeakerBox->GetEditBox())
        return m_pkSpeakerBox->GetEditBox();
    return m_pkInput;
}

bool CAppChattingSystem::InsertEmoticon(std::int32_t iNumber)
{
    // The chat input must exist even when the speaker box takes the emoticon, since its text
    // colour is used for the new text below.
    UIEditBox* pkTarget = m_pkInput ? LinkTarget() : nullptr;
    if (!pkTarget)
        return false;
    const std::string kText = std::string(pkTarget->GetText()) + "<e|" + std::to_string(iNumber) + ">";
    // Measures the displayed text before the emoticon is added: with a maximum of 50, a text
    // showing 49 still takes one and a text showing 50 does not. A maximum of 0 or less means no
    // limit.
    if (pkTarget->GetMaxLength() > 0 && static_cast<std::int32_t>(std::strlen(pkTarget->GetDisplayText())) >=
                                            pkTarget->GetMaxLength())
        return false;
    pkTarget->SetText(kText.c_str(), 0, m_pkInput->GetTextColor());
    UIFocusManager::GetInstance()->SetFocus(pkTarget);
    return true;
}

bool CAppChattingSystem::InsertItemLink(const CAppIconItemInfo* pkInfo)
{
    if (!pkInfo || pkInfo->m_iID == -1 || !m_pkInput || !m_pkInput->IsFocusEnable() || m_pkInput->IsReadOnly())
        return false;
    UIEditBox* pkTarget = LinkTarget();
    std::string kTag;
    EncodeItemLink(pkInfo, kTag);
    if (kTag.empty())
        return false;
    const char* pcName = LinkItemName(pkInfo->m_iID, pkInfo->m_ausWords[0]);
    const std::string kShownName = std::string("[") + (pcName ? pcName : "") + "]";
    // The tag counts by the name it shows, not by its raw length: 50 displayed bytes plus
    // "[Sword]" make 57, which fits a maximum of 57 or more.
    const std::int32_t iShown = static_cast<std::int32_t>(std::strlen(pkTarget->GetDisplayText()) + kShownName.size());
    // A full box refuses the tag silently.
    if (pkTarget->GetMaxLength() > 0 && pkTarget->GetMaxLength() < iShown)
        return false;
    pkTarget->SetText((std::string(pkTarget->GetText()) + kTag).c_str(), 0, pkTarget->GetTextColor());
    UIFocusManager::GetInstance()->SetFocus(pkTarget);
    return true;
}

bool CAppChattingSystem::ShowItemLinkInfo(const char* pcContent)
{
    CAppIconItemInfo kInfo;
    // The tag may come from another player, so it must decode fully and name an item the tables
    // know before a window opens.
    if (!m_pkWorld || !DecodeItemLink(pcContent, kInfo) || !LinkItemName(kInfo.m_iID, kInfo.m_ausWords[0]))
        return false;
    m_pkWorld->ShowItemInfo(kInfo);
    return true;
}

bool CAppChattingSystem::OnNameLinkClicked(const char* pcContent)
{
    if (!pcContent || !*pcContent || !m_pkWorld)
        return false;
    const std::string kContent = pcContent;
    const std::size_t uiBar = kContent.find('|');
    const std::string kName = kContent.substr(0, uiBar);
    long long llID = 0;
    // The content is "name|id", so "Bob|12" gives Bob and 12. The test for a missing bar must
    // stand before the number is cut out: npos + 1 is 0, and the whole content would be parsed as
    // the id.
    if (kName.empty() || kName == m_pkWorld->GetAvatarName() || uiBar == std::string::npos ||
        !ParseInt(kContent.substr(uiBar + 1), INT_MIN, INT_MAX, llID))
        return false;
    m_pkWorld->OpenPlayerMenu(static_cast<std::int32_t>(llID), kName.c_str());
    return true;
}

bool CAppChattingSystem::PostItemNotice(std::int32_t iMode, const CAppIconItemInfo* pkInfo)
{
    if (!pkInfo || !m_pkWorld || !m_pkWorld->HasAvatar())
        return false;
    static const char* const s_aapcKeys[2][3] = {
        {"ITEM_UPGRADE_NOTICE_MSG3", "ITEM_UPGRADE_NOTICE_MSG4", "ITEM_UPGRADE_NOTICE_MSG5"},
        {"ITEM_FUSION_NOTICE_MSG1", "ITEM_FUSION_NOTICE_MSG2", "ITEM_FUSION_NOTICE_MSG3"}};
    if (iMode != 0 && iMode != 1)
        return false;
    // The upgrade level is a signed byte of the item information, the fusion level the attribute
    // byte.
    const std::int32_t iLevel =
        iMode == 0 ? static_cast<std::int8_t>(pkInfo->m_aucInfo[0]) : static_cast<std::int32_t>(pkInfo->m_ucAttribute);
    // This range keeps the key index within 0 to 2: level 9 in mode 1 gives index 1, the key
    // "ITEM_FUSION_NOTICE_MSG2".
    if (iLevel < 8 || iLevel > 10)
        return false;
    std::string kTag;
    EncodeItemLink(pkInfo, kTag);
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const std::string kName = m_pkWorld->GetAvatarName();
    const char* pcText =
        pkStrings ? pkStrings->FormatString(s_aapcKeys[iMode][iLevel - 8], kName.c_str(), kTag.c_str(), iLevel) : nullptr;
    // The notice leaves through the sender and is not added to the lists here. A missing string
    // table, text or sender gives false.
    return pcText && m_pkSender && m_pkSender->SendChat(REINFORCE, pcText);
}

bool CAppChattingSystem::SaveChatLog(std::string* pkPath)
{
    const std::string kFolder = std::string(g_pkAppPathManager ? g_pkAppPathManager->m_szProgramPath : "") +
                                "ChattingLog\\";
    // The result is not looked at because the folder usually exists already. If it could not be
    // made, opening the file below fails and the call returns false.
    CreateDirectoryA(kFolder.c_str(), nullptr);
    SYSTEMTIME kTime = {};
    GetLocalTime(&kTime);
    char acName[96];
    std::snprintf(acName, sizeof acName, "_[%d_%d_%d][%d_%d_%d_%d].txt", kTime.wYear, kTime.wMonth, kTime.wDay,
                  kTime.wHour, kTime.wMinute, kTime.wSecond, kTime.wMilliseconds);
    const std::string kPath = kFolder + AccountFilePart() + acName;
    // CREATE_ALWAYS empties an existing file of the same name; the milliseconds in the name keep
    // two saves apart.
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    bool bWritten = true;
    for (const Row& kRow : m_akRows[LIST_ALL])
    {
        // Rows are data: written as they stand, each ended with CR LF.
        const std::string kLine = PlainText(kRow.m_kText) + "\r\n";
        DWORD dwWritten = 0;
        // The write stands first in the chain and the old result last, so later rows are still
        // written after a failure while one failed or short write makes the final result false.
        bWritten = WriteFile(hFile, kLine.data(), static_cast<DWORD>(kLine.size()), &dwWritten, nullptr) &&
                   dwWritten == kLine.size() && bWritten;
    }
    CloseHandle(hFile);
    // The path is handed out even when a write failed, since the file then exists; it stays
    // untouched only when the file could not be opened.
    if (pkPath)
        *pkPath = kPath;
    if (bWritten)
        ShowMessage("CHATLOG_SAVE_MSG1");
    return bWritten;
}
