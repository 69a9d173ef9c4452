// The text-key events of the skill effect files: for one animation and weapon kind (an "AniInfo" element), the
// events (an effect, a sound or a camera shake at a node of the actor or its target) of each text key ("TextKey"
// elements of "Event" elements). The skill controller attaches them to an actor's animations; the developer
// tools edit and save them. Kept in their own namespace beside the animation-set event classes.
//
// A binding owns its lists and a list its events. Names are cut to NAME_LENGTH - 1 characters. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "NiTStringMap.h"

class TiXmlElement;
class TiXmlNode;

namespace AppTextKeyXml
{
constexpr int32_t NAME_LENGTH = 260;

// The XML name of a weapon type (0, 1000, ... 8000), null for other values; the weapon type of a name (exact
// comparison), -1 for other names.
const char* GetWeaponTypeName(int32_t iWeaponType);
int32_t FindWeaponType(const char* pcName);

struct CAppTextKeyEvent
{
    enum : int32_t
    {
        EFFECT = 0,
        SOUND = 1,
        SHAKE = 2
    };
    enum : int32_t
    {
        SELF = 0,
        OTHER = 1,
        AREA = 2
    };
    static constexpr int32_t NO_SHAKE = 5;

    int32_t m_iEventType = EFFECT;
    char m_acEffectName[NAME_LENGTH] = {};
    char m_acDummyName[NAME_LENGTH] = {};
    int32_t m_iTargetType = SELF;
    int32_t m_iShakeType = NO_SHAKE;
    float m_fTime = 0.0f;
    float m_fImpact = 0.0f;
    float m_fFrequency = 0.0f;
};

class CAppTextKeyEventList
{
public:
    explicit CAppTextKeyEventList(const char* pcName);
    ~CAppTextKeyEventList() { Clear(); }
    CAppTextKeyEventList(const CAppTextKeyEventList&) = delete;
    CAppTextKeyEventList& operator=(const CAppTextKeyEventList&) = delete;

    // The index of the first event with these four values, -1 when none has them.
    int32_t FindEvent(int32_t iEventType, const char* pcEffect, const char* pcDummy, int32_t iTargetType) const;
    // False (nothing added) when an equal event is held.
    bool AddEvent(int32_t iEventType, const char* pcEffect, const char* pcDummy, int32_t iTargetType);
    bool RemoveEvent(int32_t iEventType, const char* pcEffect, const char* pcDummy, int32_t iTargetType);
    int32_t GetCount() const { return int32_t(m_kEvents.size()); }
    CAppTextKeyEvent* GetEvent(int32_t iIndex) const
    {
        return iIndex >= 0 && iIndex < GetCount() ? m_kEvents[std::size_t(iIndex)] : nullptr;
    }
    const char* GetName() const { return m_acName; }
    void Clear();
    // The same name and events, added again (their shake values back to the defaults); the caller owns it.
    CAppTextKeyEventList* Clone() const;
    // The "Event" children of a "TextKey" element, appended in order (unknown attributes and values ignored).
    void ReadXml(const TiXmlElement* pkTextKey);
    void WriteXml(TiXmlNode* pkParent) const;

private:
    char m_acName[NAME_LENGTH] = {};
    std::vector<CAppTextKeyEvent*> m_kEvents;
};

class CAppTextKeyEventBinding
{
public:
    static constexpr int32_t NO_WEAPON = 9;

    CAppTextKeyEventBinding() : CAppTextKeyEventBinding(-1, NO_WEAPON) {}
    CAppTextKeyEventBinding(int32_t iSequenceId, int32_t iWeaponType);
    ~CAppTextKeyEventBinding() { RemoveAll(); }
    CAppTextKeyEventBinding(const CAppTextKeyEventBinding&) = delete;
    CAppTextKeyEventBinding& operator=(const CAppTextKeyEventBinding&) = delete;

    void Set(int32_t iSequenceId, int32_t iWeaponType);
    int32_t GetSequenceId() const { return m_iSequenceId; }
    int32_t GetWeaponType() const { return m_iWeaponType; }
    CAppTextKeyEventList* GetList(const char* pcName) const;
    // Takes the list; one of the same name is deleted first.
    void SetList(CAppTextKeyEventList* pkList);
    bool RemoveList(const char* pcName);
    void RemoveAll();
    uint32_t GetListCount() const { return m_kLists.GetCount(); }
    // Every list in map order.
    std::vector<CAppTextKeyEventList*> GetLists() const;
    void CopyListsTo(CAppTextKeyEventBinding& kOther) const;
    CAppTextKeyEventBinding* Clone() const;
    // The "TextKey" children of an "AniInfo" element; reading stops at one whose first attribute is not "name".
    void ReadTextKeys(const TiXmlElement* pkAniInfo);
    // An "AniInfo" element with the lists, linked last under the parent.
    void WriteXml(TiXmlNode* pkParent) const;

private:
    NiTStringMap<CAppTextKeyEventList*> m_kLists;
    int32_t m_iSequenceId;
    int32_t m_iWeaponType;
};

// A binding of an "AniInfo" element: its "AniID" (decimal) and "WeaponType" (a name; another text gives -1), then
// its text keys. The caller owns it; null without an element.
CAppTextKeyEventBinding* ReadAniInfo(const TiXmlElement* pkAniInfo);
} // namespace AppTextKeyXml
