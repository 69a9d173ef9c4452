/*
 * Keeps a script of events (sounds, effects, actions) tied to the text keys of an actor's
 * animations. A table maps a sequence id to a sequence, a sequence maps a key name to a list, and
 * a list holds the key's time and its events. Tables come from XML text or from the keys of a
 * loaded actor, and can be merged, cloned, matched to an actor again and written back as XML.
 * RegisterAllCallBackTextKey must run on a sequence before its key counts and early keys mean
 * anything; it also asks the actor manager for the callbacks. The table map at the end owns tables
 * by number, with one optional default.
 */
#include "CAppSequenceEvent.h"

#include "AppActorNames.h"
#include "NiActorManager.h"
#include "NiControllerSequence.h"
#include "NiEngineFile.h"
#include "NiTextKeyExtraData.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <tinyxml.h>

namespace
{
// The position of a name is the number stored in the event, so "effect" is type 1 and "other" is
// target 1. The sizes 3 and 2 are repeated in Write, Describe and LoadFromXml, and Describe has
// its own arrays in the same order; change them together.
const char* const TYPE_FILE_NAMES[] = {"sound", "effect", "action"};
const char* const TARGET_FILE_NAMES[] = {"self", "other"};

// Exact, case-sensitive match. The -1 for an unknown name makes LoadFromXml drop the event.
int32_t IndexOf(const char* const* ppcNames, int32_t iCount, const char* pcName)
{
    for (int32_t i = 0; i < iCount; i++)
    {
        if (std::strcmp(ppcNames[i], pcName) == 0)
            return i;
    }
    return -1;
}

// TinyXML answers null for an absent attribute, so absent and empty count as the same here.
bool IsSet(const char* pcText)
{
    return pcText && pcText[0];
}

// The animation sequence's time of its key of that name, if it has one.
bool FindAnimationKeyTime(const NiControllerSequence* pkSequence, const char* pcName, float& fTime)
{
    // The first key of that name wins. fTime is written only on success, so a caller can preset it
    // with a fallback, as LoadFromXml does with the time from the script.
    const NiTextKeyExtraData* pkKeys = pkSequence ? pkSequence->GetTextKeys() : nullptr;
    if (!pkKeys)
        return false;
    for (uint32_t i = 0; i < pkKeys->GetNumKeys(); i++)
    {
        const NiTextKey& kKey = pkKeys->GetKeys()[i];
        if (kKey.m_kText.Exists() && std::strcmp(kKey.m_kText.GetString(), pcName) == 0)
        {
            fTime = kKey.m_fTime;
            return true;
        }
    }
    return false;
}

// A sequence event with one empty list per text key of the animation sequence; null without keys.
std::unique_ptr<CAppSequenceEvent> FromAnimation(int32_t iId, const NiControllerSequence* pkSequence)
{
    // A null sequence ends up as null keys, so the name read further down always has a sequence
    // behind it.
    const NiTextKeyExtraData* pkKeys = pkSequence ? pkSequence->GetTextKeys() : nullptr;
    if (!pkKeys || pkKeys->GetNumKeys() == 0)
        return nullptr;
    auto spEvent = std::make_unique<CAppSequenceEvent>(iId, pkSequence->GetName().GetString());
    for (uint32_t i = 0; i < pkKeys->GetNumKeys(); i++)
    {
        const NiTextKey& kKey = pkKeys->GetKeys()[i];
        // Unnamed keys are skipped. If a name occurs twice, AddTextKey refuses the second:
        // "shot01" at 0.2 and at 0.5 leaves one list at 0.2.
        if (kKey.m_kText.Exists())
            spEvent->AddTextKey(kKey.m_kText.GetString(),
                                std::make_unique<CAppTextKeyEventList>(kKey.m_kText.GetString(), kKey.m_fTime));
    }
    return spEvent;
}

// The folder part of a path, up to and including its last separator; empty without one.
std::string FolderOf(const std::string& kPath)
{
    // Both separators count, the last of either kind decides: "a\b/c.xml" gives "a\b/".
    const size_t uiAt = kPath.find_last_of("\\/");
    return uiAt == std::string::npos ? std::string() : kPath.substr(0, uiAt + 1);
}

bool WriteFile(const char* pcPath, const std::string& kText)
{
    std::unique_ptr<NiEngineFile> spFile(NiEngineFile::Create(pcPath, NiEngineFile::WRITE_ONLY));
    if (!spFile || !spFile->IsOpen())
        return false;
    // A short write counts as a failure, and so does a failed flush, because Save replaces the old
    // script only after this function reports success.
    const uint32_t uiSize = static_cast<uint32_t>(kText.size());
    if (spFile->Write(kText.data(), uiSize) != uiSize)
        return false;
    return spFile->Flush();
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------

bool ReadEngineFile(const char* pcPath, std::string& kData)
{
    // Appends to kData without clearing it, so pass an empty string to get just the file. An empty
    // file is a success that adds nothing.
    if (!pcPath || !NiEngineFile::Exists(pcPath))
        return false;
    std::unique_ptr<NiEngineFile> spFile(NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY));
    if (!spFile || !spFile->IsOpen())
        return false;
    char acBuffer[4096];
    for (;;)
    {
        const uint32_t uiRead = spFile->Read(acBuffer, sizeof(acBuffer));
        if (uiRead == 0)
            break;
        // Only the bytes really read are added, since the last block is usually shorter than the
        // buffer.
        kData.append(acBuffer, uiRead);
    }
    return true;
}

// Number of events alive in the whole process. Being atomic keeps it exact when threads create and
// destroy events at once; the relaxed order means it must not be used to synchronise other data.
std::atomic<int32_t> CAppTextKeyEvent::ms_iLiveCount{0};

CAppTextKeyEvent::CAppTextKeyEvent(int32_t iType, int32_t iTarget, int32_t iDummy, const char* pcId)
    : m_iType(iType), m_iTarget(iTarget), m_iDummy(iDummy), m_kId(pcId)
{
    ms_iLiveCount.fetch_add(1, std::memory_order_relaxed);
}

CAppTextKeyEvent::~CAppTextKeyEvent()
{
    ms_iLiveCount.fetch_sub(1, std::memory_order_relaxed);
}

// Two dummies have a spelling of their own in the script; the others use the shared actor names.
// Write and Describe guard against a null result.
const char* CAppTextKeyEvent::DummyFileName(int32_t iDummy)
{
    if (iDummy == DUMMY_LFIRE)
        return "LFire";
    if (iDummy == DUMMY_RFIRE)
        return "RFire";
    return GetDummyName(iDummy);
}

// The reverse of DummyFileName. Both special spellings must stay equal in the two methods, or a
// saved dummy would not load back as the same one. Callers treat a negative result as unknown.
int32_t CAppTextKeyEvent::ParseDummy(const char* pcName)
{
    if (!pcName)
        return -1;
    if (std::strcmp(pcName, "LFire") == 0)
        return DUMMY_LFIRE;
    if (std::strcmp(pcName, "RFire") == 0)
        return DUMMY_RFIRE;
    return FindDummyIndex(pcName);
}

// Values outside the known ranges become empty attributes instead of indexing past the name
// arrays. LoadFromXml skips an event with an empty attribute, so such an event does not survive
// saving and loading.
void CAppTextKeyEvent::Write(TiXmlElement& kElement) const
{
    const bool bTypeKnown = m_iType >= 0 && m_iType < 3;
    const bool bTargetKnown = m_iTarget >= 0 && m_iTarget < 2;
    const char* pcDummy = DummyFileName(m_iDummy);
    kElement.SetAttribute("type", bTypeKnown ? TYPE_FILE_NAMES[m_iType] : "");
    kElement.SetAttribute("target", bTargetKnown ? TARGET_FILE_NAMES[m_iTarget] : "");
    kElement.SetAttribute("dummy", pcDummy ? pcDummy : "");
    kElement.SetAttribute("id", m_kId.Exists() ? m_kId.GetString() : "");
}

// Readable one-line form, not the file format: type 1, target 0, the RFire dummy and id "12" give
// "Effect : [Self][RFire][12]".
std::string CAppTextKeyEvent::Describe() const
{
    static const char* const TYPES[] = {"Sound", "Effect", "Action"};
    static const char* const TARGETS[] = {"Self", "Other"};
    const char* pcType = m_iType >= 0 && m_iType < 3 ? TYPES[m_iType] : "NoEvent";
    const char* pcTarget = m_iTarget >= 0 && m_iTarget < 2 ? TARGETS[m_iTarget] : "NoTarget";
    const char* pcDummy = DummyFileName(m_iDummy);
    std::string kText = pcType;
    kText += " : [";
    kText += pcTarget;
    kText += "][";
    kText += pcDummy ? pcDummy : "";
    kText += "][";
    kText += m_kId.Exists() ? m_kId.GetString() : "";
    kText += "]";
    return kText;
}

// ---------------------------------------------------------------------------------------------------------------

CAppTextKeyEventList::CAppTextKeyEventList(const char* pcName, float fTime) : m_kName(pcName), m_fTime(fTime) {}

CAppTextKeyEvent* CAppTextKeyEventList::GetEvent(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetEventCount() ? m_kEvents[static_cast<size_t>(iIndex)].Get() : nullptr;
}

// Values are stored unchecked; Write and Describe cope with numbers out of range.
void CAppTextKeyEventList::AddEvent(int32_t iType, int32_t iTarget, int32_t iDummy, const char* pcId)
{
    m_kEvents.emplace_back(new CAppTextKeyEvent(iType, iTarget, iDummy, pcId));
}

// Later events move down by one, so a loop that removes several should run from the highest index
// to the lowest. An index out of range is ignored.
void CAppTextKeyEventList::RemoveEvent(int32_t iIndex)
{
    if (iIndex >= 0 && iIndex < GetEventCount())
        m_kEvents.erase(m_kEvents.begin() + iIndex);
}

// The vector copy copies the pointers, so list and clone share the same event objects. Adding or
// removing on one side leaves the other alone, but a change inside an event would show in both.
std::unique_ptr<CAppTextKeyEventList> CAppTextKeyEventList::Clone() const
{
    auto spClone = std::make_unique<CAppTextKeyEventList>(nullptr, m_fTime);
    spClone->m_kName = m_kName;
    spClone->m_kEvents = m_kEvents;
    return spClone;
}

// ---------------------------------------------------------------------------------------------------------------

CAppSequenceEvent::CAppSequenceEvent(int32_t iSequenceId, const char* pcSequenceName)
    : m_iSequenceId(iSequenceId), m_kName(pcSequenceName)
{
}

// The first list under a name stays. A refused list is destroyed on return, because the parameter
// owns it. pcName should equal the list's own name: lookups use the map key, while SaveToString
// and ApplyTextKeys write the list's name.
bool CAppSequenceEvent::AddTextKey(const char* pcName, std::unique_ptr<CAppTextKeyEventList> spList)
{
    if (!pcName || !spList)
        return false;
    return m_kTextKeys.try_emplace(pcName, std::move(spList)).second;
}

bool CAppSequenceEvent::RemoveTextKey(const char* pcName)
{
    if (!pcName)
        return false;
    // The null test has to come first, as a string_view cannot be built from null. Erasing
    // destroys the list, so pointers obtained from FindTextKey for this key end here.
    auto kAt = m_kTextKeys.find(std::string_view(pcName));
    if (kAt == m_kTextKeys.end())
        return false;
    m_kTextKeys.erase(kAt);
    return true;
}

CAppTextKeyEventList* CAppSequenceEvent::FindTextKey(const char* pcName) const
{
    if (!pcName)
        return nullptr;
    auto kAt = m_kTextKeys.find(std::string_view(pcName));
    return kAt == m_kTextKeys.end() ? nullptr : kAt->second.get();
}

// The early keys are collected by RegisterAllCallBackTextKey or copied by Clone; before that there
// are none and every index gives null.
const char* CAppSequenceEvent::GetEarlyKey(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < GetEarlyKeyCount() ? m_kEarlyKeys[static_cast<size_t>(iIndex)].GetString() : nullptr;
}

// Takes the key name without its last two characters and compares it whole: "impact01" is cut to
// "impact" and matches, while "impact1" is cut to "impac" and does not.
bool CAppSequenceEvent::IsImpactKey(const std::string& kPrefix)
{
    return kPrefix == "impact" || kPrefix == "r_impact" || kPrefix == "l_impact";
}

bool CAppSequenceEvent::IsDashKey(const std::string& kPrefix)
{
    return kPrefix == "dash";
}

bool CAppSequenceEvent::IsShotKey(const std::string& kPrefix)
{
    return kPrefix == "shot";
}

void CAppSequenceEvent::RegisterAllCallBackTextKey(NiActorManager* pkActor)
{
    // Starting from zero lets the method run again after keys were added or removed without
    // counting them twice. With a null actor the counts and early keys are still worked out, only
    // the registration is left out.
    m_iImpactCount = m_iDashCount = m_iShotCount = 0;
    m_kEarlyKeys.clear();
    for (const auto& [kName, spList] : m_kTextKeys)
    {
        if (kName.size() >= 2)
        {
            // The two characters cut off are not examined, so any two-character ending counts. A
            // name shorter than two would make the subtraction wrap around, hence the length test;
            // such a key is reported but still goes through the steps below.
            const std::string kPrefix = kName.substr(0, kName.size() - 2);
            if (IsImpactKey(kPrefix))
                m_iImpactCount++;
            else if (IsDashKey(kPrefix))
                m_iDashCount++;
            else if (IsShotKey(kPrefix))
                m_iShotCount++;
        }
        else
            OutputDebugStringA("void CAppSequenceEvent::RegisterAllCallBackTextKey(NiActorManager* pkAM) : "
                               "if(uiLength < LENGTHGAP)!!\n");
        // Keys this early are listed for GetEarlyKey instead of being registered, so the actor
        // manager is not asked to report them. "start" is registered whatever its time. An early
        // "shot01" is still in the shot count, which was raised above.
        if (spList->GetTime() <= EARLY_KEY_TIME && kName != "start")
        {
            m_kEarlyKeys.emplace_back(kName.c_str());
            continue;
        }
        if (pkActor)
            pkActor->RegisterEventForKey(ACT_EVT_TEXT_KEY, m_iSequenceId, kName.c_str());
    }
    if (!pkActor)
        return;
    // These three are registered for the sequence itself, even when it has no text keys.
    pkActor->RegisterEvent(ACT_EVT_STARTED, m_iSequenceId);
    pkActor->RegisterEvent(ACT_EVT_END_KEY, m_iSequenceId);
    pkActor->RegisterEvent(ACT_EVT_STOPPED, m_iSequenceId);
}

// Copies the counts and early keys too, so the clone can answer for them without registering
// again. Lists are cloned one by one, yet their events stay shared, as in the list's Clone.
std::unique_ptr<CAppSequenceEvent> CAppSequenceEvent::Clone() const
{
    auto spClone = std::make_unique<CAppSequenceEvent>(m_iSequenceId, nullptr);
    spClone->m_kName = m_kName;
    spClone->m_kEarlyKeys = m_kEarlyKeys;
    spClone->m_iImpactCount = m_iImpactCount;
    spClone->m_iDashCount = m_iDashCount;
    spClone->m_iShotCount = m_iShotCount;
    spClone->m_iReserved = m_iReserved;
    for (const auto& [kName, spList] : m_kTextKeys)
        spClone->m_kTextKeys.emplace(kName, spList->Clone());
    return spClone;
}

// ---------------------------------------------------------------------------------------------------------------

std::unique_ptr<CAppSequenceEventTable> CAppSequenceEventTable::LoadFromXml(const TiXmlDocument& kDocument,
                                                                            const char* pcPath, NiActorManager* pkActor)
{
    // The structure is checked strictly: one unexpected node, or a sequence name that gives no id,
    // rejects the whole script with null. Single events are handled leniently and merely skipped
    // when incomplete or unknown.
    auto spTable = std::make_unique<CAppSequenceEventTable>();
    for (const TiXmlNode* pkNode = kDocument.FirstChild(); pkNode; pkNode = pkNode->NextSibling())
    {
        if (pkNode->Type() == TiXmlNode::TINYXML_COMMENT || pkNode->Type() == TiXmlNode::TINYXML_DECLARATION)
            continue;
        const TiXmlElement* pkSequence = pkNode->ToElement();
        if (!pkSequence || std::strcmp(pkSequence->Value(), "sequence") != 0)
            return nullptr;
        // Attributes are taken by position: "name" must come first, both here and on a key, and a
        // key's second attribute is its time whatever it is called. SaveToString sets them in this
        // order.
        const TiXmlAttribute* pkName = pkSequence->FirstAttribute();
        int32_t iId = 0;
        if (!pkName || std::strcmp(pkName->Name(), "name") != 0 || !ParseAnimationId(pkName->Value(), iId))
            return nullptr;
        // Without an actor, or without this animation on it, the times in the script are used as
        // they are.
        const NiControllerSequence* pkAnimation = pkActor ? pkActor->FindSequence(iId) : nullptr;
        auto spEvent = std::make_unique<CAppSequenceEvent>(iId, pkName->Value());
        for (const TiXmlNode* pkKeyNode = pkSequence->FirstChild(); pkKeyNode; pkKeyNode = pkKeyNode->NextSibling())
        {
            if (pkKeyNode->Type() == TiXmlNode::TINYXML_COMMENT)
                continue;
            const TiXmlElement* pkKey = pkKeyNode->ToElement();
            if (!pkKey || std::strcmp(pkKey->Value(), "TextKey") != 0)
                return nullptr;
            const TiXmlAttribute* pkKeyName = pkKey->FirstAttribute();
            if (!pkKeyName || std::strcmp(pkKeyName->Name(), "name") != 0)
                return nullptr;
            const TiXmlAttribute* pkTime = pkKeyName->Next();
            float fTime = pkTime ? static_cast<float>(std::atof(pkTime->Value())) : 0.0f;
            // Keys are ordered by time: a time that is not a number counts as 0.
            if (!std::isfinite(fTime))
                fTime = 0.0f;
            // The loaded animation overrules the script: a key written with 0.5 but found at 0.62
            // in the animation gets 0.62. If it is not found, fTime keeps the script's value, so
            // the result needs no test.
            FindAnimationKeyTime(pkAnimation, pkKeyName->Value(), fTime);
            auto spList = std::make_unique<CAppTextKeyEventList>(pkKeyName->Value(), fTime);
            // Child elements of any name are read as events; comments between them are passed
            // over.
            for (const TiXmlElement* pkEvent = pkKey->FirstChildElement(); pkEvent;
                 pkEvent = pkEvent->NextSiblingElement())
            {
                const char* pcType = pkEvent->Attribute("type");
                const char* pcTarget = pkEvent->Attribute("target");
                const char* pcDummy = pkEvent->Attribute("dummy");
                const char* pcId = pkEvent->Attribute("id");
                if (!IsSet(pcType) || !IsSet(pcTarget) || !IsSet(pcDummy) || !IsSet(pcId))
                    continue;
                const int32_t iType = IndexOf(TYPE_FILE_NAMES, 3, pcType);
                const int32_t iTarget = IndexOf(TARGET_FILE_NAMES, 2, pcTarget);
                const int32_t iDummy = CAppTextKeyEvent::ParseDummy(pcDummy);
                if (iType < 0 || iTarget < 0 || iDummy < 0)
                    continue;
                spList->AddEvent(iType, iTarget, iDummy, pcId);
            }
            // A repeated key name is dropped with its events, and so is a repeated sequence id
            // below: the first one in the script stays.
            spEvent->AddTextKey(pkKeyName->Value(), std::move(spList));
        }
        spTable->AddSequence(iId, std::move(spEvent));
    }
    // Remembered so that Save(nullptr), which Synchronize uses, writes back to the same place.
    spTable->SetFilePath(pcPath);
    return spTable;
}

std::unique_ptr<CAppSequenceEventTable> CAppSequenceEventTable::LoadFromMemory(const char* pcData, size_t uiSize,
                                                                               const char* pcPath,
                                                                               NiActorManager* pkActor)
{
    if (!pcData)
        return nullptr;
    // The parser needs text that ends in a zero, which the caller's buffer need not have. The
    // legacy encoding keeps the bytes from being read as UTF-8, matching the euc-kr declaration
    // SaveToString writes. Empty text is a parse error and gives null.
    const std::string kText(pcData, uiSize);
    TiXmlDocument kDocument;
    kDocument.Parse(kText.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (kDocument.Error())
        return nullptr;
    return LoadFromXml(kDocument, pcPath, pkActor);
}

std::unique_ptr<CAppSequenceEventTable> CAppSequenceEventTable::LoadFromFile(const char* pcPath,
                                                                             NiActorManager* pkActor)
{
    std::string kData;
    if (!ReadEngineFile(pcPath, kData))
        return nullptr;
    return LoadFromMemory(kData.data(), kData.size(), pcPath, pkActor);
}

// Fills gaps only: AddSequence refuses an id the table already has, so scripted events are not
// overwritten. Animations without text keys get no entry.
void CAppSequenceEventTable::CreateFromActor(NiActorManager* pkActor)
{
    if (!pkActor)
        return;
    for (int32_t iId : pkActor->GetMappedIds())
    {
        if (auto spEvent = FromAnimation(iId, pkActor->FindSequence(iId)))
            AddSequence(iId, std::move(spEvent));
    }
}

bool CAppSequenceEventTable::MergeMissing(CAppSequenceEventTable& kTarget, CAppSequenceEventTable& kSource)
{
    // Checked before anything moves, so a false result leaves both tables unchanged.
    for (const auto& [iId, spEvent] : kTarget.m_kSequences)
    {
        if (!spEvent)
            return false;
    }
    for (auto kAt = kSource.m_kSequences.begin(); kAt != kSource.m_kSequences.end();)
    {
        // Ownership passes from source to target, and the emptied entry is erased so that the
        // source keeps no null sequence. Ids the target already has stay in the source. Erase
        // returns the next position, which is why the loop header does not advance.
        if (kAt->second && !kTarget.m_kSequences.count(kAt->first))
        {
            const NiInternedString& kName = kAt->second->GetName();
            kTarget.m_kMergedNames.insert(kTarget.m_kMergedNames.begin(), kName.Exists() ? kName.GetString() : "");
            kTarget.m_kSequences.emplace(kAt->first, std::move(kAt->second));
            kAt = kSource.m_kSequences.erase(kAt);
        }
        else
            ++kAt;
    }
    return true;
}

// The file path is copied as well, so saving the clone without a path writes to the file of the
// original table.
std::unique_ptr<CAppSequenceEventTable> CAppSequenceEventTable::Clone() const
{
    auto spClone = std::make_unique<CAppSequenceEventTable>();
    spClone->m_kMergedNames = m_kMergedNames;
    spClone->m_kFilePath = m_kFilePath;
    for (const auto& [iId, spEvent] : m_kSequences)
        spClone->m_kSequences.emplace(iId, spEvent->Clone());
    return spClone;
}

// Adds sequences for newly mapped animations, then drops those whose animation the actor lacks.
// Saving comes last so that the file reflects both steps; it happens only if a mapped id was
// missing from the table.
void CAppSequenceEventTable::Synchronize(NiActorManager* pkActor)
{
    if (!pkActor)
        return;
    bool bChanged = false;
    for (int32_t iId : pkActor->GetMappedIds())
    {
        if (m_kSequences.count(iId))
            continue;
        bChanged = true;
        if (auto spEvent = FromAnimation(iId, pkActor->FindSequence(iId)))
            AddSequence(iId, std::move(spEvent));
    }
    for (auto kAt = m_kSequences.begin(); kAt != m_kSequences.end();)
    {
        if (!pkActor->FindSequence(kAt->first))
            kAt = m_kSequences.erase(kAt);
        else
            ++kAt;
    }
    if (bChanged)
        Save(nullptr);
}

std::string CAppSequenceEventTable::SaveToString() const
{
    TiXmlDocument kDocument;
    // LinkEndChild hands ownership to the parent node, so none of the nodes created here is
    // deleted by hand.
    kDocument.LinkEndChild(new TiXmlDeclaration("1.0", "euc-kr", ""));
    for (const auto& [iId, spEvent] : m_kSequences)
    {
        // A sequence whose name the reader cannot turn into an id is left out: the whole file would fail to load.
        const NiInternedString& kName = spEvent->GetName();
        int32_t iParsed = 0;
        if (!kName.Exists() || !ParseAnimationId(kName.GetString(), iParsed))
            continue;
        auto* pkSequence = new TiXmlElement("sequence");
        pkSequence->SetAttribute("name", kName.GetString());
        // Keys by time; keys of one time by name, so that each is written.
        std::vector<const CAppTextKeyEventList*> kKeys;
        for (const auto& [kKeyName, spList] : spEvent->GetTextKeys())
            kKeys.push_back(spList.get());
        std::stable_sort(kKeys.begin(), kKeys.end(),
                         [](const CAppTextKeyEventList* pkA, const CAppTextKeyEventList* pkB)
                         { return pkA->GetTime() < pkB->GetTime(); });
        for (const CAppTextKeyEventList* pkList : kKeys)
        {
            auto* pkKey = new TiXmlElement("TextKey");
            pkKey->SetAttribute("name", pkList->GetName().Exists() ? pkList->GetName().GetString() : "");
            char acTime[32];
            // Six significant digits: 0.5 is written as "0.5" and 1.2345678 as "1.23457", so a
            // time may come back slightly rounded.
            std::snprintf(acTime, sizeof(acTime), "%g", static_cast<double>(pkList->GetTime()));
            pkKey->SetAttribute("time", acTime);
            for (int32_t i = 0; i < pkList->GetEventCount(); i++)
            {
                auto* pkEvent = new TiXmlElement("Event");
                pkList->GetEvent(i)->Write(*pkEvent);
                pkKey->LinkEndChild(pkEvent);
            }
            pkSequence->LinkEndChild(pkKey);
        }
        kDocument.LinkEndChild(pkSequence);
    }
    TiXmlPrinter kPrinter;
    kDocument.Accept(&kPrinter);
    return kPrinter.Str();
}

// A given path replaces the remembered one even if writing then fails. Null saves to the
// remembered path, and without one the result is false.
bool CAppSequenceEventTable::Save(const char* pcPath)
{
    if (pcPath)
        m_kFilePath = pcPath;
    if (!m_kFilePath.Exists())
        return false;
    const std::string kPath = m_kFilePath.GetString();
    const std::string kText = SaveToString();
    // The text goes to a temporary file beside the script, which then replaces it: a failed write leaves the old
    // script as it was.
    const std::string kTemporary = kPath + ".tmp";
    bool bWritten = WriteFile(kTemporary.c_str(), kText);
    if (!bWritten)
    {
        // The first failure may mean that the folder is missing, so it is created and the write
        // tried once more. Only the last level is created: for "a\b\c.xml", "a" must exist
        // already. The result is ignored because the second write decides.
        const std::string kFolder = FolderOf(kPath);
        if (!kFolder.empty())
            CreateDirectoryA(kFolder.c_str(), nullptr);
        bWritten = WriteFile(kTemporary.c_str(), kText);
    }
    // The temporary file lies in the same folder, so the move is a rename on one volume. Without
    // the replace flag it would fail whenever an old script exists.
    if (bWritten && MoveFileExA(kTemporary.c_str(), kPath.c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(kTemporary.c_str());
    return false;
}

// Carries the table's key names and times back into the actor's animations. A sequence without
// keys in the table leaves its animation untouched.
void CAppSequenceEventTable::ApplyTextKeys(NiActorManager* pkActor) const
{
    if (!pkActor)
        return;
    for (const auto& [iId, spEvent] : m_kSequences)
    {
        NiControllerSequence* pkSequence = pkActor->FindSequence(iId);
        if (!pkSequence || spEvent->GetTextKeys().empty())
            continue;
        std::vector<NiTextKey> kKeys;
        for (const auto& [kName, spList] : spEvent->GetTextKeys())
            kKeys.push_back(NiTextKey{spList->GetTime(), spList->GetName()});
        // The map yields keys by name, but an animation's text keys run in time order: "impact01"
        // at 0.8 and "start" at 0 have to change places.
        std::stable_sort(kKeys.begin(), kKeys.end(),
                         [](const NiTextKey& kA, const NiTextKey& kB) { return kA.m_fTime < kB.m_fTime; });
        NiRefPtr<NiTextKeyExtraData> spData = pkSequence->GetTextKeys();
        if (!spData)
        {
            spData = new NiTextKeyExtraData;
            pkSequence->SetTextKeys(spData);
        }
        spData->SetKeys(kKeys.data(), static_cast<uint32_t>(kKeys.size()));
    }
}

// The table keeps ownership; the pointer ends when Synchronize drops the sequence or the table is
// destroyed.
CAppSequenceEvent* CAppSequenceEventTable::FindSequence(int32_t iSequenceId) const
{
    auto kAt = m_kSequences.find(iSequenceId);
    return kAt == m_kSequences.end() ? nullptr : kAt->second.get();
}

CAppTextKeyEventList* CAppSequenceEventTable::FindTextKey(int32_t iSequenceId, const char* pcName) const
{
    const CAppSequenceEvent* pkEvent = FindSequence(iSequenceId);
    return pkEvent ? pkEvent->FindTextKey(pcName) : nullptr;
}

// The first sequence under an id stays, and a refused one is destroyed on return. Null is refused
// because Clone, SaveToString and ApplyTextKeys use entries without testing them.
bool CAppSequenceEventTable::AddSequence(int32_t iSequenceId, std::unique_ptr<CAppSequenceEvent> spSequence)
{
    if (!spSequence)
        return false;
    return m_kSequences.try_emplace(iSequenceId, std::move(spSequence)).second;
}

// ---------------------------------------------------------------------------------------------------------------

CAppSequenceEventTableMap::~CAppSequenceEventTableMap() = default;

// The default answers only for a number that has no table, and may itself be null.
CAppSequenceEventTable* CAppSequenceEventTableMap::Find(uint32_t uiKey, bool bUseDefault) const
{
    auto kAt = m_kTables.find(uiKey);
    if (kAt != m_kTables.end())
        return kAt->second.get();
    return bUseDefault ? m_spDefault.get() : nullptr;
}

// The pointer is taken by reference so that a refused table stays with the caller; after success
// the caller's pointer is null.
bool CAppSequenceEventTableMap::Add(uint32_t uiKey, std::unique_ptr<CAppSequenceEventTable>& spTable)
{
    if (!spTable || m_kTables.count(uiKey))
        return false;
    m_kTables.emplace(uiKey, std::move(spTable));
    return true;
}

// Destroys the previous default, so pointers to it from Find end here. Null leaves the map without
// a default.
void CAppSequenceEventTableMap::SetDefault(std::unique_ptr<CAppSequenceEventTable> spTable)
{
    m_spDefault = std::move(spTable);
}

// Destroys the numbered tables only; the default stays and keeps answering Find.
void CAppSequenceEventTableMap::Clear()
{
    m_kTables.clear();
}
