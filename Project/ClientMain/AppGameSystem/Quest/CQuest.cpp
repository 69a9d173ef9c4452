/*
 * Turns the XML of one quest into a CQuest and back, and moves the quest's texts to and from the
 * string data file. Load and LoadFromMemory both end in ParseText, which resets the object and
 * then fills it attribute by attribute through the small readers below, returning false at the
 * first value it refuses. A failed load can therefore leave a partly filled object, which callers
 * should discard. The XML has to be loaded before LoadTexts or WriteTexts runs, because the
 * section name is m_kCode and the number of mission texts is the size of m_kWorks. Save writes the
 * XML first and touches the string data file after that has succeeded.
 */
#include "CQuest.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <tinyxml.h>

#include "CAppQuestStringData.h"
#include "NiEngineFile.h"
#include "XmlNesting.h"

namespace
{
const char* const LOAD_ERROR = "CQuest::Load";
const char* const LOOT_ERROR = "CQuest::Load m_LootDesc.InsertLoot err";

// A missing attribute reads as "", the same as an empty one, so the result can be assigned to a
// std::string without a null check. The pointer belongs to the element and lasts as long as its
// attribute does.
const char* Text(const TiXmlElement* pkElement, const char* pcName)
{
    const char* pcValue = pkElement->Attribute(pcName);
    return pcValue ? pcValue : "";
}

// Decimal text as atoi reads it (a missing or empty attribute is 0), clamped to 32 bits instead of overflowing.
long long Number(const TiXmlElement* pkElement, const char* pcName)
{
    const char* pcValue = pkElement->Attribute(pcName);
    if (pcValue == nullptr)
        return 0;
    errno = 0;
    const long long llValue = std::strtoll(pcValue, nullptr, 10);
    return llValue;
}

// The clamp to 32 bits happens here: "3000000000" gives 2147483647 instead of wrapping to a
// negative number. A missing attribute gives 0 and replaces whatever default the field had.
std::int32_t Int(const TiXmlElement* pkElement, const char* pcName)
{
    const long long llValue = Number(pkElement, pcName);
    return llValue > INT32_MAX ? INT32_MAX : llValue < INT32_MIN ? INT32_MIN : std::int32_t(llValue);
}

// An unsigned field: false when the value does not fit (it would wrap).
template <class T> bool Unsigned(const TiXmlElement* pkElement, const char* pcName, T& tOut)
{
    const long long llValue = Number(pkElement, pcName);
    // The inner cast brings the promoted ~ result back to T, giving its largest value: 255 for an
    // 8-bit field, 65535 for a 16-bit one. So "255" fits a std::uint8_t while "256" and "-1" are
    // refused, and tOut keeps its old value on refusal.
    if (llValue < 0 || llValue > (long long)(T(~T(0))))
        return false;
    tOut = T(llValue);
    return true;
}

// Any nonzero number becomes 1, so "2" and "-1" both set the flag; missing, empty or non-numeric
// text gives 0.
std::uint8_t Flag(const TiXmlElement* pkElement, const char* pcName)
{
    return Int(pkElement, pcName) != 0 ? 1 : 0;
}

// "WorkPos": a map name and two coordinates separated by blanks. False for a map name that is too long.
bool ReadWorkPos(const char* pcText, CQuestWorkDef& kWork)
{
    const char* pc = pcText;
    while (*pc == ' ' || *pc == '\t' || *pc == '\r' || *pc == '\n')
        ++pc;
    const char* pcName = pc;
    while (*pc && *pc != ' ' && *pc != '\t' && *pc != '\r' && *pc != '\n')
        ++pc;
    if (pc == pcName)
        return true; // blank: as if absent
    // A name of exactly 255 characters still passes. The limit also bounds the name's share of the
    // fixed buffer in which WriteQuestFile rebuilds this text.
    if (std::size_t(pc - pcName) > CQuest::MAX_MAP_NAME)
        return false;
    kWork.m_kPosMap.assign(pcName, pc);
    char* pcEnd = nullptr;
    // strtof skips the blanks itself and leaves pcEnd behind the number it read. For "map01 10.5
    // 20", X becomes 10.5 and pcEnd stands at " 20", from which Y is read.
    kWork.m_fPosX = std::strtof(pc, &pcEnd);
    // pcEnd equal to pc means that no number followed the name. Both coordinates are then 0 and
    // the position is still accepted.
    kWork.m_fPosY = pcEnd != pc ? std::strtof(pcEnd, nullptr) : 0.0f;
    return true;
}

// LinkEndChild takes ownership of the new element, so the returned pointer must not be deleted; it
// lives until its document is destroyed.
TiXmlElement* AddElement(TiXmlNode* pkParent, const char* pcName)
{
    return pkParent->LinkEndChild(new TiXmlElement(pcName))->ToElement();
}

// Success needs an open file, a complete write and a successful flush; a short write counts as
// failure. A null path fails without creating a file.
bool WriteFile(const char* pcPath, const std::string& kText)
{
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY) : nullptr);
    if (!pkFile || !pkFile->IsOpen())
        return false;
    return pkFile->Write(kText.data(), std::uint32_t(kText.size())) == kText.size() && pkFile->Flush();
}

void WriteItems(TiXmlElement* pkParent, const CQuestList<CQuestItem, CQuest::MAX_ITEMS>& kItems)
{
    for (const CQuestItem& kItem : kItems)
    {
        TiXmlElement* pkItem = AddElement(pkParent, "Item");
        pkItem->SetAttribute("ItemTbl", kItem.m_iKind);
        pkItem->SetAttribute("ItemCode", kItem.m_kCode.c_str());
        pkItem->SetAttribute("Amount", kItem.m_usAmount);
        // Seal values belong to equipment (kinds 0-6 and 8) and accessories (29).
        const bool bSealable = (kItem.m_iKind >= 0 && kItem.m_iKind <= 6) || kItem.m_iKind == 8 || kItem.m_iKind == 29;
        // A maximum of 0 means no seal, so the minimum is dropped with it: kind 3 with values 2
        // and 0 writes neither attribute. ReadItems turns the absent pair back into zeros.
        if (bSealable && kItem.m_iSealMax != 0)
        {
            pkItem->SetAttribute("SealMin", kItem.m_iSealMin);
            pkItem->SetAttribute("SealMax", kItem.m_iSealMax);
        }
    }
}
} // namespace

// Load and WriteQuestFile both choose the form of "WorkValue" here, so a kind added to one case
// group changes reading and writing together. Kinds not listed, such as 6, 8 and NO_TYPE, carry no
// value.
int CQuestWorkDef::ValueForm(std::int32_t iType)
{
    switch (iType)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
        return 1;
    case 9:
    case 10:
    case 14:
    case 18:
        return 2;
    default:
        return 0;
    }
}

bool CQuest::Load(const char* pcPath, std::string& kError)
{
    std::unique_ptr<NiEngineFile> pkFile(pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY) : nullptr);
    std::string kData;
    if (pkFile && pkFile->IsOpen())
    {
        kData.resize(pkFile->GetFileSize());
        // A short read empties the buffer, so a truncated file takes the same error path as a
        // missing or empty one and never reaches the parser.
        if (pkFile->Read(kData.data(), std::uint32_t(kData.size())) != kData.size())
            kData.clear();
    }
    if (kData.empty())
    {
        kError = LOAD_ERROR;
        return false;
    }
    return ParseText(kData, kError);
}

// Appends to kList in file order and stops at the first bad entry, which makes the whole load
// fail. A seventh item is refused by Add; an "Amount" of 65536 or -1 is refused by Unsigned, while
// a missing one is 0.
bool CQuest::ReadItems(const TiXmlElement* pkParent, CQuestList<CQuestItem, MAX_ITEMS>& kList)
{
    // Every child element is an item, whatever its name.
    for (const TiXmlElement* pkItem = pkParent->FirstChildElement(); pkItem; pkItem = pkItem->NextSiblingElement())
    {
        CQuestItem kItem;
        kItem.m_iKind = Int(pkItem, "ItemTbl");
        kItem.m_kCode = Text(pkItem, "ItemCode");
        kItem.m_iSealMin = Int(pkItem, "SealMin");
        kItem.m_iSealMax = Int(pkItem, "SealMax");
        if (!Unsigned(pkItem, "Amount", kItem.m_usAmount) || !kList.Add(kItem))
            return false;
    }
    return true;
}

bool CQuest::LoadFromMemory(const char* pcData, std::size_t uiSize, std::string& kError)
{
    // Null data becomes an empty text whatever uiSize says, and the parser then refuses it. The
    // copy also supplies the terminating zero that the parser needs and raw bytes may lack.
    return ParseText(std::string(pcData ? pcData : "", pcData ? uiSize : 0), kError);
}

bool CQuest::ParseText(const std::string& kText, std::string& kError)
{
    *this = CQuest();
    // Set in advance so that every early return below reports it; the loot list replaces it with
    // its own text, and success clears it.
    kError = LOAD_ERROR;
    // Has to come before Parse: TinyXML descends into child elements by recursion, so a deeply
    // nested file could exhaust the stack before any check on the finished tree.
    if (!IsXmlNestingWithin(kText.c_str(), std::strlen(kText.c_str()), XML_MAX_DATA_DEPTH))
        return false;
    TiXmlDocument kDocument;
    // A tab size of 0 turns off TinyXML's row and column tracking, which is not needed because no
    // error position is reported.
    kDocument.SetTabSize(0);
    // The legacy encoding keeps the bytes as they are, without UTF-8 handling, which suits the
    // multi-byte text of these files.
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return false;
    const TiXmlElement* pkQuest = kDocument.FirstChildElement("Quest");
    if (pkQuest == nullptr)
        return false;
    const TiXmlElement* pkOccur = pkQuest->FirstChildElement("OccurTerm");
    const TiXmlElement* pkGive = pkQuest->FirstChildElement("GiveDesc");
    const TiXmlElement* pkReward = pkQuest->FirstChildElement("RewardDesc");
    const TiXmlElement* pkSelect = pkReward ? pkReward->FirstChildElement("SelectItems") : nullptr;
    const TiXmlElement* pkRun = pkQuest->FirstChildElement("RunTerm");
    const TiXmlElement* pkMission = pkQuest->FirstChildElement("Mission");
    // pkSelect is null when either "RewardDesc" or its "SelectItems" is missing, so this one test
    // covers pkReward too. "LootDesc" is optional and is looked up later.
    if (!pkOccur || !pkGive || !pkSelect || !pkRun || !pkMission)
        return false;

    m_kCode = Text(pkQuest, "QuestCode");
    // Read apart from Number because the serial uses the full unsigned 64-bit range, beyond what a
    // signed long long holds.
    if (const char* pcSerial = pkQuest->Attribute("ETSerial"))
        m_ulETSerial = std::strtoull(pcSerial, nullptr, 10);
    m_iSourceType = Int(pkQuest, "SourceType");
    m_kSourceObject = Text(pkQuest, "SourceObject");
    m_kSourceArea = Text(pkQuest, "SourceArea");
    m_ucMustPlay = Flag(pkQuest, "MustPlay");
    m_iRepeatableCount = Int(pkQuest, "RepeatableCount");
    // -1 and 0 are treated as the same count; the file gets 0 when such a quest is saved.
    if (m_iRepeatableCount == -1)
        m_iRepeatableCount = 0;
    m_kStartQuest = Text(pkQuest, "StartQuest");
    m_kLinkQuest = Text(pkQuest, "LinkQuest");
    m_ucTutorial = Flag(pkQuest, "Tutorial");

    CQuestOccurTerm& kOccur = m_kOccur;
    kOccur.m_iLvType = Int(pkOccur, "LvType");
    kOccur.m_iLvLimType = Int(pkOccur, "LvLimType");
    kOccur.m_iLvOptimizeType = Int(pkOccur, "LvOptimaizeType");
    kOccur.m_iCoolTimeMin = Int(pkOccur, "CoolTimeMin");
    // These three are 16-bit fields, so a level below 0 or above 65535 refuses the file instead of
    // wrapping.
    if (!Unsigned(pkOccur, "Lv", kOccur.m_usLv) || !Unsigned(pkOccur, "LvLim", kOccur.m_usLvLim) ||
        !Unsigned(pkOccur, "LvOptimaize", kOccur.m_usLvOptimize))
        return false;
    // A limit kind 0 with a limit of 0 means no limit; the same for the recommended level.
    if (kOccur.m_iLvLimType == 0 && kOccur.m_usLvLim == 0)
        kOccur.m_iLvLimType = 2;
    // Missing attributes read as 0 and 0, so this also restores the default kind 2 for a file
    // without them. Kind 0 with a level of 30 stays 0.
    if (kOccur.m_iLvOptimizeType == 0 && kOccur.m_usLvOptimize == 0)
        kOccur.m_iLvOptimizeType = 2;
    kOccur.m_kBeforeQuest = Text(pkOccur, "BeforeQuest");
    for (int i = 0; i < 5; ++i)
    {
        char acName[16];
        std::snprintf(acName, sizeof(acName), "Class%d", i);
        kOccur.m_aucClass[i] = Flag(pkOccur, acName);
        std::snprintf(acName, sizeof(acName), "SubClass%d", i);
        const char* pcSub = pkOccur->Attribute(acName);
        // Just the first character counts: "AB" is stored as 'A', and a missing or empty attribute
        // as '#', the same mark the field starts with.
        kOccur.m_acSubClass[i] = pcSub && pcSub[0] ? pcSub[0] : '#';
    }
    kOccur.m_ucMustParty = Flag(pkOccur, "MustParty");

    if (!ReadItems(pkGive, m_kGiveItems))
        return false;
    m_kSupplier = Text(pkReward, "Supplier");
    m_iRewardLvType = Int(pkReward, "LvType");
    m_iExp = Int(pkReward, "Exp");
    m_iMoney = Int(pkReward, "Money");
    if (!Unsigned(pkReward, "SelectableCount", m_ucSelectableCount) || !ReadItems(pkSelect, m_kSelectItems))
        return false;

    if (const TiXmlElement* pkLootDesc = pkQuest->FirstChildElement("LootDesc"))
        for (const TiXmlElement* pkLoot = pkLootDesc->FirstChildElement(); pkLoot;
             pkLoot = pkLoot->NextSiblingElement())
        {
            CQuestLoot kLoot;
            kLoot.m_kMonsterCode = Text(pkLoot, "MonsterCode");
            kLoot.m_kItemCode = Text(pkLoot, "ItemCode");
            // A bad rate keeps the general load error; the loot error below is reserved for a list
            // that is already full at six entries.
            if (!Unsigned(pkLoot, "Rate", kLoot.m_usRate))
                return false;
            if (!m_kLoots.Add(kLoot))
            {
                kError = LOOT_ERROR;
                return false;
            }
        }

    m_iLimTimeSec = Int(pkRun, "LimTimeSec");
    m_ucJoint = Flag(pkRun, "Joint");
    m_ucCopy = Flag(pkRun, "Copy");

    m_iOrderType = Int(pkMission, "OrderType");
    for (const TiXmlElement* pkWork = pkMission->FirstChildElement(); pkWork; pkWork = pkWork->NextSiblingElement())
    {
        CQuestWorkDef kWork;
        // The test keeps NO_TYPE for a work without the attribute. Int alone would return 0, which
        // is a real kind that takes a code text.
        if (pkWork->Attribute("WorkType"))
            kWork.m_iType = Int(pkWork, "WorkType");
        const int iForm = CQuestWorkDef::ValueForm(kWork.m_iType);
        if (iForm == 1)
            kWork.m_kValue = Text(pkWork, "WorkValue");
        else if (iForm == 2)
            kWork.m_iValue = Int(pkWork, "WorkValue");
        // A missing "Count" keeps the default of 1, whereas one that is present but empty reads as
        // 0.
        if (pkWork->Attribute("Count") && !Unsigned(pkWork, "Count", kWork.m_usCount))
            return false;
        if (!Unsigned(pkWork, "Priority", kWork.m_ucPriority))
            return false;
        // Without this attribute, or with a blank one, the map name stays "_NO_USE" and both
        // coordinates stay 0.
        if (const char* pcPos = pkWork->Attribute("WorkPos"); pcPos && !ReadWorkPos(pcPos, kWork))
            return false;
        if (!m_kWorks.Add(kWork))
            return false;
    }
    kError.clear();
    return true;
}

bool CQuest::Save(const char* pcPath, const char* pcStringDataPath, std::string& kError) const
{
    // The order matters on failure: if the quest file cannot be written, the string data file is
    // left alone, but if the texts fail, the new quest file is already on disk.
    if (!WriteQuestFile(pcPath) || !WriteTexts(pcStringDataPath))
    {
        kError = "CQuest::Save";
        return false;
    }
    return true;
}

bool CQuest::WriteQuestFile(const char* pcPath) const
{
    TiXmlDocument kDocument;
    kDocument.LinkEndChild(new TiXmlDeclaration("1.0", "euc-kr", ""));
    TiXmlElement* pkQuest = AddElement(&kDocument, "Quest");
    pkQuest->SetAttribute("QuestCode", m_kCode.c_str());
    // Passed as text because TinyXML's integer overload takes an int, which would cut a 64-bit
    // serial.
    pkQuest->SetAttribute("ETSerial", std::to_string(m_ulETSerial).c_str());
    pkQuest->SetAttribute("SourceType", m_iSourceType);
    pkQuest->SetAttribute("SourceObject", m_kSourceObject.c_str());
    pkQuest->SetAttribute("SourceArea", m_kSourceArea.c_str());
    pkQuest->SetAttribute("MustPlay", m_ucMustPlay);
    pkQuest->SetAttribute("RepeatableCount", m_iRepeatableCount);
    pkQuest->SetAttribute("StartQuest", m_kStartQuest.c_str());
    pkQuest->SetAttribute("LinkQuest", m_kLinkQuest.c_str());
    pkQuest->SetAttribute("Tutorial", m_ucTutorial);

    TiXmlElement* pkOccur = AddElement(pkQuest, "OccurTerm");
    pkOccur->SetAttribute("LvType", m_kOccur.m_iLvType);
    pkOccur->SetAttribute("Lv", m_kOccur.m_usLv);
    pkOccur->SetAttribute("LvLimType", m_kOccur.m_iLvLimType);
    pkOccur->SetAttribute("LvLim", m_kOccur.m_usLvLim);
    pkOccur->SetAttribute("LvOptimaizeType", m_kOccur.m_iLvOptimizeType);
    pkOccur->SetAttribute("LvOptimaize", m_kOccur.m_usLvOptimize);
    pkOccur->SetAttribute("CoolTimeMin", m_kOccur.m_iCoolTimeMin);
    pkOccur->SetAttribute("BeforeQuest", m_kOccur.m_kBeforeQuest.c_str());
    for (int i = 0; i < 5; ++i)
    {
        char acName[16];
        std::snprintf(acName, sizeof(acName), "Class%d", i);
        pkOccur->SetAttribute(acName, m_kOccur.m_aucClass[i] ? 1 : 0);
        std::snprintf(acName, sizeof(acName), "SubClass%d", i);
        // SetAttribute needs a terminated string, so the single letter is given its own zero. An
        // unset '#' is written as it is and reads back the same.
        const char acLetter[2] = {m_kOccur.m_acSubClass[i], '\0'};
        pkOccur->SetAttribute(acName, acLetter);
    }
    pkOccur->SetAttribute("MustParty", m_kOccur.m_ucMustParty);

    WriteItems(AddElement(pkQuest, "GiveDesc"), m_kGiveItems);
    TiXmlElement* pkReward = AddElement(pkQuest, "RewardDesc");
    pkReward->SetAttribute("Supplier", m_kSupplier.c_str());
    pkReward->SetAttribute("LvType", m_iRewardLvType);
    pkReward->SetAttribute("Exp", m_iExp);
    pkReward->SetAttribute("Money", m_iMoney);
    pkReward->SetAttribute("SelectableCount", m_ucSelectableCount);
    WriteItems(AddElement(pkReward, "SelectItems"), m_kSelectItems);
    // Written even without loot; an empty "LootDesc" reads back as an empty list.
    TiXmlElement* pkLootDesc = AddElement(pkQuest, "LootDesc");
    for (const CQuestLoot& kLoot : m_kLoots)
    {
        TiXmlElement* pkLoot = AddElement(pkLootDesc, "Loot");
        pkLoot->SetAttribute("MonsterCode", kLoot.m_kMonsterCode.c_str());
        pkLoot->SetAttribute("Rate", kLoot.m_usRate);
        pkLoot->SetAttribute("ItemCode", kLoot.m_kItemCode.c_str());
    }
    TiXmlElement* pkRun = AddElement(pkQuest, "RunTerm");
    pkRun->SetAttribute("LimTimeSec", m_iLimTimeSec);
    pkRun->SetAttribute("Joint", m_ucJoint);
    pkRun->SetAttribute("Copy", m_ucCopy);
    TiXmlElement* pkMission = AddElement(pkQuest, "Mission");
    pkMission->SetAttribute("OrderType", m_iOrderType);
    for (const CQuestWorkDef& kWork : m_kWorks)
    {
        TiXmlElement* pkWork = AddElement(pkMission, "Work");
        pkWork->SetAttribute("WorkType", kWork.m_iType);
        const int iForm = CQuestWorkDef::ValueForm(kWork.m_iType);
        if (iForm == 1)
            pkWork->SetAttribute("WorkValue", kWork.m_kValue.c_str());
        else if (iForm == 2)
            pkWork->SetAttribute("WorkValue", kWork.m_iValue);
        pkWork->SetAttribute("Count", kWork.m_usCount);
        pkWork->SetAttribute("Priority", kWork.m_ucPriority);
        char acPos[CQuest::MAX_MAP_NAME + 64];
        // Coordinates are rounded to two decimals, so 1.234 reloads as 1.23. An unset position is
        // written as "_NO_USE 0.00 0.00", which ReadWorkPos turns back into the defaults.
        std::snprintf(acPos, sizeof(acPos), "%s %.2f %.2f", kWork.m_kPosMap.c_str(), double(kWork.m_fPosX),
                      double(kWork.m_fPosY));
        pkWork->SetAttribute("WorkPos", acPos);
    }

    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    return WriteFile(pcPath, kPrinter.Str());
}

bool CQuest::WriteTexts(const char* pcStringDataPath) const
{
    // The file's other sections stay; a file that does not read is not overwritten.
    CAppQuestStringData kTable;
    if (!kTable.Load(pcStringDataPath))
        return false;
    const char* pcCode = m_kCode.c_str();
    kTable.Set(pcCode, "Title", m_kTitle);
    static const char* const s_apcMissions[MAX_WORKS] = {"Mission1", "Mission2", "Mission3"};
    // The list holds at most MAX_WORKS entries, so i stays inside the key table. Raising that
    // limit means adding key names here and in LoadTexts. Keys beyond the last work are not set.
    for (std::size_t i = 0; i < m_kWorks.Size(); ++i)
        kTable.Set(pcCode, s_apcMissions[i], m_kWorks[i].m_kText);
    kTable.Set(pcCode, "desc", m_kDesc);
    kTable.Set(pcCode, "preDlg", m_kPreDlg);
    kTable.Set(pcCode, "startDlg", m_kStartDlg);
    kTable.Set(pcCode, "runDlg", m_kRunDlg);
    kTable.Set(pcCode, "finishDlg", m_kFinishDlg);
    if (!kTable.Save(pcStringDataPath))
        return false;
    // Reached after a successful save; a failed one returns first and leaves the table that
    // LoadDialogs shares as it was.
    CAppQuestStringData::Reload(pcStringDataPath);
    return true;
}

void CQuest::LoadTexts(const CAppQuestStringData& kTexts, bool bDialogs)
{
    static const char* const s_apcMissions[MAX_WORKS] = {"Mission1", "Mission2", "Mission3"};
    // Sized for the fullest case: title and desc, three missions and four dialogs make 9. A quest
    // with one work and no dialogs uses 3, and uiCount tells GetTexts how many are filled.
    CAppQuestStringData::KeyTarget akTargets[2 + MAX_WORKS + 4];
    std::size_t uiCount = 0;
    akTargets[uiCount++] = {"Title", &m_kTitle};
    // The targets point straight into the entries of m_kWorks, so that list must not change until
    // GetTexts has returned.
    for (std::size_t i = 0; i < m_kWorks.Size(); ++i)
        akTargets[uiCount++] = {s_apcMissions[i], &m_kWorks[i].m_kText};
    akTargets[uiCount++] = {"desc", &m_kDesc};
    if (bDialogs)
    {
        akTargets[uiCount++] = {"preDlg", &m_kPreDlg};
        akTargets[uiCount++] = {"startDlg", &m_kStartDlg};
        akTargets[uiCount++] = {"runDlg", &m_kRunDlg};
        akTargets[uiCount++] = {"finishDlg", &m_kFinishDlg};
    }
    kTexts.GetTexts(m_kCode.c_str(), akTargets, uiCount);
}

// Takes the section from the caller rather than from m_kCode, so it works on an object whose XML
// was not loaded. When no table is available it returns false and leaves the four dialogs
// unchanged.
bool CQuest::LoadDialogs(const char* pcSection, const char* pcStringDataPath)
{
    // Holding the shared pointer keeps this table alive until all four texts are copied, even if a
    // reload swaps in another one.
    const std::shared_ptr<const CAppQuestStringData> pkTexts = CAppQuestStringData::GetShared(pcStringDataPath);
    if (!pkTexts)
        return false;
    m_kPreDlg = pkTexts->Get(pcSection, "preDlg");
    m_kStartDlg = pkTexts->Get(pcSection, "startDlg");
    m_kRunDlg = pkTexts->Get(pcSection, "runDlg");
    m_kFinishDlg = pkTexts->Get(pcSection, "finishDlg");
    return true;
}
