/*
 * Reads text-key events from TinyXML elements into owned objects and writes them back. ReadAniInfo
 * makes a binding, ReadTextKeys gives it one list per named text key, and ReadXml fills a list
 * with its events; the two WriteXml methods go down the same levels when saving. Names of kinds
 * become small indices through the tables below, so the order of a table is part of the data's
 * meaning. Bindings and lists hold raw pointers that they delete themselves, so whatever is handed
 * to SetList must come from new and belong to no one else.
 */
#include "AppTextKeyXml.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

namespace AppTextKeyXml
{
namespace
{
// The position times 1000 is the weapon type, so entries can't be reordered: "RIFLE" at index 6 is
// 6000. GetWeaponTypeName repeats the table's length as its upper limit.
const char* const s_apcWeaponNames[] = {"HAND",    "DAGGER", "SWORD",  "TSWORD", "CARIAD",
                                        "TPISTOL", "RIFLE",  "DSWORD", "RAPIER"};
// These three tables follow the numbering of the event's enums and shake values. WriteXml checks
// against fixed upper limits (2, 2 and 3), which have to change together with the tables.
const char* const s_apcEventTypes[] = {"Effect", "Sound", "Shake"};
const char* const s_apcTargetTypes[] = {"Self", "Other", "Area"};
const char* const s_apcShakeTypes[] = {"Width", "Vertical", "Zoom", "Random"};

// The array reference makes the compiler reject any destination that isn't exactly NAME_LENGTH
// long. A null name leaves an empty string.
void CopyName(char (&acOut)[NAME_LENGTH], const char* pcName)
{
    acOut[0] = '\0';
    if (!pcName)
        return;
    // Names past the field are cut.
    const std::size_t stLength = strnlen(pcName, NAME_LENGTH - 1);
    // At most 259 characters are copied, which leaves index 259 for the terminator: a name of 300
    // characters keeps its first 259.
    std::memcpy(acOut, pcName, stLength);
    acOut[stLength] = '\0';
}

// The index of the text in the table, or the fallback.
template <std::size_t N> int32_t IndexOf(const char* const (&apcTable)[N], const char* pcText, int32_t iFallback)
{
    // The comparison is exact, including case. A null text matches nothing and ends in the
    // fallback.
    for (std::size_t i = 0; i < N; i++)
        if (pcText && std::strcmp(apcTable[i], pcText) == 0)
            return int32_t(i);
    return iFallback;
}

// Names compare as stored: cut to NAME_LENGTH - 1.
bool SameName(const char* pcStored, const char* pcName)
{
    // Limiting the comparison to 259 characters lets an overlong name still find the event that
    // was stored under its cut form. A null name counts as empty.
    return std::strncmp(pcStored, pcName ? pcName : "", NAME_LENGTH - 1) == 0;
}

// Values are saved with three decimals, so 0.12345 comes back from a saved file as 0.123.
void SetFloatAttribute(TiXmlElement& kElement, const char* pcName, float fValue)
{
    // The longest float in this format has a sign, 39 digits, a point and three decimals, 44
    // characters in all, so nothing is cut.
    char acText[64];
    std::snprintf(acText, sizeof(acText), "%0.3f", double(fValue));
    kElement.SetAttribute(pcName, acText);
}
} // namespace

const char* GetWeaponTypeName(int32_t iWeaponType)
{
    // Only exact multiples of 1000 from 0 to 8000 pass: 3000 gives index 3, while 1500 is refused
    // instead of being rounded down to 1000.
    if (iWeaponType < 0 || iWeaponType % 1000 != 0 || iWeaponType / 1000 >= 9)
        return nullptr;
    return s_apcWeaponNames[iWeaponType / 1000];
}

int32_t FindWeaponType(const char* pcName)
{
    const int32_t iIndex = IndexOf(s_apcWeaponNames, pcName, -1);
    return iIndex < 0 ? -1 : iIndex * 1000;
}

CAppTextKeyEventList::CAppTextKeyEventList(const char* pcName)
{
    CopyName(m_acName, pcName);
}

// Time, impact, frequency and shake type take no part in the match, so events that differ only in
// those count as equal here.
int32_t CAppTextKeyEventList::FindEvent(int32_t iEventType, const char* pcEffect, const char* pcDummy,
                                        int32_t iTargetType) const
{
    for (std::size_t i = 0; i < m_kEvents.size(); i++)
    {
        const CAppTextKeyEvent& kEvent = *m_kEvents[i];
        if (kEvent.m_iEventType == iEventType && kEvent.m_iTargetType == iTargetType &&
            SameName(kEvent.m_acEffectName, pcEffect) && SameName(kEvent.m_acDummyName, pcDummy))
            return int32_t(i);
    }
    return -1;
}

bool CAppTextKeyEventList::AddEvent(int32_t iEventType, const char* pcEffect, const char* pcDummy, int32_t iTargetType)
{
    if (FindEvent(iEventType, pcEffect, pcDummy, iTargetType) >= 0)
        return false;
    // The shake type, time, impact and frequency keep their defaults; a caller that needs others
    // sets them through GetEvent.
    auto* pkEvent = new CAppTextKeyEvent;
    pkEvent->m_iEventType = iEventType;
    CopyName(pkEvent->m_acEffectName, pcEffect);
    CopyName(pkEvent->m_acDummyName, pcDummy);
    pkEvent->m_iTargetType = iTargetType;
    m_kEvents.push_back(pkEvent);
    return true;
}

bool CAppTextKeyEventList::RemoveEvent(int32_t iEventType, const char* pcEffect, const char* pcDummy,
                                       int32_t iTargetType)
{
    const int32_t iIndex = FindEvent(iEventType, pcEffect, pcDummy, iTargetType);
    if (iIndex < 0)
        return false;
    // The vector holds plain pointers, so erasing alone would leak the event. Later events move
    // down by one, which makes indices taken earlier from FindEvent stale.
    delete m_kEvents[std::size_t(iIndex)];
    m_kEvents.erase(m_kEvents.begin() + iIndex);
    return true;
}

void CAppTextKeyEventList::Clear()
{
    for (CAppTextKeyEvent* pkEvent : m_kEvents)
        delete pkEvent;
    m_kEvents.clear();
}

CAppTextKeyEventList* CAppTextKeyEventList::Clone() const
{
    auto* pkCopy = new CAppTextKeyEventList(m_acName);
    for (const CAppTextKeyEvent* pkEvent : m_kEvents)
        pkCopy->AddEvent(pkEvent->m_iEventType, pkEvent->m_acEffectName, pkEvent->m_acDummyName,
                         pkEvent->m_iTargetType);
    return pkCopy;
}

// Adds to the events already held, so reading the same element twice doubles them. Unlike AddEvent
// it doesn't look for equal events, so a file may hold several that differ only in time.
void CAppTextKeyEventList::ReadXml(const TiXmlElement* pkTextKey)
{
    if (!pkTextKey)
        return;
    for (const TiXmlElement* pkChild = pkTextKey->FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        if (std::strcmp(pkChild->Value(), "Event") != 0)
            continue;
        auto* pkEvent = new CAppTextKeyEvent;
        // Attributes are matched by name, so their order in the file doesn't matter, and one that
        // is absent leaves the event's default.
        for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
        {
            const char* pcName = pkAttribute->Name();
            const char* pcValue = pkAttribute->Value();
            // An unknown text hands back the value the event already has, which is the default
            // EFFECT.
            if (std::strcmp(pcName, "EffectType") == 0)
                pkEvent->m_iEventType = IndexOf(s_apcEventTypes, pcValue, pkEvent->m_iEventType);
            else if (std::strcmp(pcName, "TargetType") == 0)
                pkEvent->m_iTargetType = IndexOf(s_apcTargetTypes, pcValue, pkEvent->m_iTargetType);
            else if (std::strcmp(pcName, "EffectName") == 0)
                CopyName(pkEvent->m_acEffectName, pcValue);
            else if (std::strcmp(pcName, "DummyName") == 0)
                CopyName(pkEvent->m_acDummyName, pcValue);
            else if (std::strcmp(pcName, "ShakeType") == 0)
                pkEvent->m_iShakeType = IndexOf(s_apcShakeTypes, pcValue, CAppTextKeyEvent::NO_SHAKE);
            else if (std::strcmp(pcName, "Time") == 0)
                pkEvent->m_fTime = float(std::atof(pcValue));
            else if (std::strcmp(pcName, "Impact") == 0)
                pkEvent->m_fImpact = float(std::atof(pcValue));
            else if (std::strcmp(pcName, "Frequency") == 0)
                pkEvent->m_fFrequency = float(std::atof(pcValue));
        }
        m_kEvents.push_back(pkEvent);
    }
}

void CAppTextKeyEventList::WriteXml(TiXmlNode* pkParent) const
{
    if (!pkParent)
        return;
    TiXmlElement kTextKey("TextKey");
    kTextKey.SetAttribute("name", m_acName);
    for (const CAppTextKeyEvent* pkEvent : m_kEvents)
    {
        // TinyXML's InsertEndChild stores a copy of the element it is given, so these can live on
        // the stack. For the same reason an element must be complete before it is inserted: later
        // changes wouldn't reach the parent.
        TiXmlElement kEvent("Event");
        if (pkEvent->m_iEventType >= 0 && pkEvent->m_iEventType <= 2)
            kEvent.SetAttribute("EffectType", s_apcEventTypes[pkEvent->m_iEventType]);
        kEvent.SetAttribute("EffectName", pkEvent->m_acEffectName);
        kEvent.SetAttribute("DummyName", pkEvent->m_acDummyName);
        if (pkEvent->m_iTargetType >= 0 && pkEvent->m_iTargetType <= 2)
            kEvent.SetAttribute("TargetType", s_apcTargetTypes[pkEvent->m_iTargetType]);
        // NO_SHAKE (5) lies outside the table, so the attribute is left out, and reading the
        // element again restores NO_SHAKE by default.
        if (pkEvent->m_iShakeType >= 0 && pkEvent->m_iShakeType <= 3)
            kEvent.SetAttribute("ShakeType", s_apcShakeTypes[pkEvent->m_iShakeType]);
        SetFloatAttribute(kEvent, "Time", pkEvent->m_fTime);
        SetFloatAttribute(kEvent, "Impact", pkEvent->m_fImpact);
        SetFloatAttribute(kEvent, "Frequency", pkEvent->m_fFrequency);
        kTextKey.InsertEndChild(kEvent);
    }
    pkParent->InsertEndChild(kTextKey);
}

CAppTextKeyEventBinding::CAppTextKeyEventBinding(int32_t iSequenceId, int32_t iWeaponType)
    : m_iSequenceId(iSequenceId), m_iWeaponType(iWeaponType)
{
}

void CAppTextKeyEventBinding::Set(int32_t iSequenceId, int32_t iWeaponType)
{
    m_iSequenceId = iSequenceId;
    m_iWeaponType = iWeaponType;
}

CAppTextKeyEventList* CAppTextKeyEventBinding::GetList(const char* pcName) const
{
    CAppTextKeyEventList* pkList = nullptr;
    return pcName && m_kLists.GetAt(pcName, pkList) ? pkList : nullptr;
}

// Ownership passes to the binding, including the duty to delete the list.
void CAppTextKeyEventBinding::SetList(CAppTextKeyEventList* pkList)
{
    if (!pkList)
        return;
    CAppTextKeyEventList* pkHeld = GetList(pkList->GetName());
    // Setting the held list again has to stop here, since the replacement below would delete the
    // very list being stored.
    if (pkHeld == pkList)
        return;
    if (pkHeld)
    {
        m_kLists.RemoveAt(pkList->GetName());
        delete pkHeld;
    }
    m_kLists.SetAt(pkList->GetName(), pkList);
}

bool CAppTextKeyEventBinding::RemoveList(const char* pcName)
{
    CAppTextKeyEventList* pkHeld = GetList(pcName);
    if (!pkHeld)
        return false;
    // The entry is removed before the list is deleted because pcName may be the list's own
    // GetName() pointer, which dies with it.
    m_kLists.RemoveAt(pcName);
    delete pkHeld;
    return true;
}

std::vector<CAppTextKeyEventList*> CAppTextKeyEventBinding::GetLists() const
{
    std::vector<CAppTextKeyEventList*> kLists;
    for (auto kPos = m_kLists.GetFirstPos(); kPos;)
    {
        const char* pcName = nullptr;
        CAppTextKeyEventList* pkList = nullptr;
        m_kLists.GetNext(kPos, pcName, pkList);
        kLists.push_back(pkList);
    }
    return kLists;
}

void CAppTextKeyEventBinding::RemoveAll()
{
    // The pointers are collected first, since emptying the map loses them and doesn't delete the
    // lists.
    const std::vector<CAppTextKeyEventList*> kLists = GetLists();
    m_kLists.RemoveAll();
    for (CAppTextKeyEventList* pkList : kLists)
        delete pkList;
}

// Merges into the other binding: lists of the same name are replaced and its remaining lists stay.
// The sequence id and weapon type are overwritten.
void CAppTextKeyEventBinding::CopyListsTo(CAppTextKeyEventBinding& kOther) const
{
    if (&kOther == this)
        return;
    kOther.Set(m_iSequenceId, m_iWeaponType);
    for (const CAppTextKeyEventList* pkList : GetLists())
        kOther.SetList(pkList->Clone());
}

CAppTextKeyEventBinding* CAppTextKeyEventBinding::Clone() const
{
    auto* pkCopy = new CAppTextKeyEventBinding(m_iSequenceId, m_iWeaponType);
    CopyListsTo(*pkCopy);
    return pkCopy;
}

void CAppTextKeyEventBinding::ReadTextKeys(const TiXmlElement* pkAniInfo)
{
    if (!pkAniInfo)
        return;
    for (const TiXmlElement* pkChild = pkAniInfo->FirstChildElement(); pkChild; pkChild = pkChild->NextSiblingElement())
    {
        if (std::strcmp(pkChild->Value(), "TextKey") != 0)
            continue;
        const TiXmlAttribute* pkFirst = pkChild->FirstAttribute();
        // Ends the whole read, not just this element; lists read before it stay in the binding.
        if (!pkFirst || std::strcmp(pkFirst->Name(), "name") != 0)
            return;
        auto* pkList = new CAppTextKeyEventList(pkFirst->Value());
        pkList->ReadXml(pkChild);
        // When two elements carry the same name, the later one replaces the earlier.
        SetList(pkList);
    }
}

void CAppTextKeyEventBinding::WriteXml(TiXmlNode* pkParent) const
{
    if (!pkParent)
        return;
    TiXmlElement kAniInfo("AniInfo");
    kAniInfo.SetAttribute("AniID", m_iSequenceId);
    const char* pcWeapon = GetWeaponTypeName(m_iWeaponType);
    kAniInfo.SetAttribute("WeaponType", pcWeapon ? pcWeapon : "");
    for (const CAppTextKeyEventList* pkList : GetLists())
        pkList->WriteXml(&kAniInfo);
    pkParent->InsertEndChild(kAniInfo);
}

CAppTextKeyEventBinding* ReadAniInfo(const TiXmlElement* pkAniInfo)
{
    if (!pkAniInfo)
        return nullptr;
    const char* pcId = pkAniInfo->Attribute("AniID");
    // A missing id gives -1, as does a missing or unknown weapon name; "RIFLE" gives 6000.
    auto* pkBinding =
        new CAppTextKeyEventBinding(pcId ? std::atoi(pcId) : -1, FindWeaponType(pkAniInfo->Attribute("WeaponType")));
    pkBinding->ReadTextKeys(pkAniInfo);
    return pkBinding;
}
} // namespace AppTextKeyXml
