// CAppGameObjectBase: the root of everything an inventory cell, a quick slot, a skill list or an action list
// holds (items, skills, actions, ship slot data, links). It names itself, describes itself as an icon, tests
// whether an icon shows it, ticks its timers and keeps the links that stand for it elsewhere.
//
// The link list does not own its links: every link unregisters itself when deleted, and owners delete an
// object's links before the object. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NiTypeRecord.h"

class CAppIconData;
class CAppLinkObjectBase;

// The object kinds by which inventories, quick slots and skill lists tell their objects apart.
enum CAppGameObjectKind : int32_t
{
    GOK_NONE = -1,
    GOK_ITEM_EQUIP = 0,
    GOK_ITEM_ACCESSORY = 1,
    GOK_ITEM_ORNAMENT = 2,
    GOK_ITEM_CONSUME = 3,
    GOK_PASSIVE_SKILL = 4,
    GOK_ACTIVE_SKILL = 5,
    GOK_LOAD_SKILL = 6,
    GOK_SOCIAL_ACTION = 8,
    GOK_NORMAL_ACTION = 9,
    GOK_BONUS_SKILL = 10,
    GOK_ITEM_QUEST = 12,
    GOK_ITEM_SCROLL_QUEST = 13,
    GOK_ITEM_RANDOMBOX = 14,
    GOK_ITEM_RECIPE = 15,
    GOK_LINK_EQUIP = 17,
    GOK_LINK_CONSUME = 18,
    GOK_LINK_SKILL = 19,
    GOK_LINK_SOCIAL_ACTION = 22,
    GOK_LINK_NORMAL_ACTION = 23,
    GOK_LINK_BONUS_SKILL = 24,
    GOK_LINK_ACCESSORY = 26,
    GOK_ITEM_COMMERCE = 27,
    GOK_ITEM_PET = 28,
    GOK_LINK_PET = 29,
    // Skill books and pet skill stones: no caller switches on their kind, so they get one of their own.
    GOK_ITEM_TEACHING = 30
};

class CAppGameObjectBase
{
    NiDeclareRootTypeRecord(CAppGameObjectBase)
public:
    CAppGameObjectBase() = default;
    virtual ~CAppGameObjectBase();
    CAppGameObjectBase(const CAppGameObjectBase&) = delete;
    CAppGameObjectBase& operator=(const CAppGameObjectBase&) = delete;

    // The display name; may be null for actions.
    virtual const char* GetName() const = 0;
    // Whether the icon shows this object; false for a null icon.
    virtual bool MatchesIcon(const CAppIconData* pkIcon) const = 0;
    // A new icon describing the object (the caller owns it), or null when the object cannot show one.
    virtual CAppIconData* CreateIcon() = 0;
    virtual std::string GetDebugString() const;
    // Adding a link already in the list changes nothing; the result is the link's position.
    virtual int32_t AddLink(CAppLinkObjectBase* pkLink);
    // Removes the link (nothing when absent); the others keep their order without gaps.
    virtual void RemoveLink(CAppLinkObjectBase* pkLink);
    // OnLinkedObjectChanged(a, b, c) on every link, front to back.
    virtual void NotifyLinks(int32_t iA, int32_t iB, int32_t iC);
    // Per-frame tick; fDelta is the frame time in seconds.
    virtual void Update(float fTime, float fDelta);
    // A new link standing for this object (the caller owns it), or null for a class without one.
    virtual CAppLinkObjectBase* CreateLink();

    int32_t GetObjectKind() const { return m_iObjectKind; }
    void SetObjectKind(int32_t iKind) { m_iObjectKind = iKind; }
    bool IsObjectKind(int32_t iKind) const { return m_iObjectKind == iKind; }
    // CreateLink, registered in this object's link list when not null.
    CAppLinkObjectBase* CreateAndAddLink();
    // Update with the same values on every registered link, in list order.
    void UpdateLinks(float fTime, float fDelta);

    bool IsUsable() const { return m_ucUsable != 0; }
    void SetUsable(bool bUsable) { m_ucUsable = bUsable ? 1 : 0; }
    const std::vector<CAppLinkObjectBase*>& GetLinks() const { return m_kLinks; }

protected:
    int32_t m_iObjectKind = GOK_NONE;
    std::vector<CAppLinkObjectBase*> m_kLinks;
    uint8_t m_ucUsable = 1;
};

// Whether the first six characters of an eight-character icon name equal those of pcName (both may be shorter).
bool IconNamePrefixMatches(const CAppIconData* pkIcon, const char* pcName);
