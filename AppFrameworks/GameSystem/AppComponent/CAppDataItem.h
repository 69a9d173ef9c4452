// CAppDataItem and CAppDataObserver: typed data items shared between game code, the UI and the developer panel,
// and the observers that are told when an item changes. Binding is notify-only: game code writes an item
// through its setter (which notifies with event 0) or writes fields and calls Notify; observers read the value
// in OnNotify. Nothing polls.
//
// Ownership: an item owns its observer list (made on the first attach, deleted with the last removal) but not the
// observers; an observer owns its subject list but not the items. The two destructors keep the links consistent:
// a destroyed item detaches itself from its observers (OnDetach), a destroyed observer removes itself from its
// items (RemoveObserver).
//
// The value setters are declared here, on the base, and do nothing on kinds that have no such value; each kind
// overrides the ones it holds. Main thread only (or under the global lock); no locks taken.
#pragma once

#include "NiTArray.h"

#include <cstdint>

class CAppDataObserver;

// The kind of an item, fixed at construction. The enumerator names are also the kind names of UI layout files.
enum nsDataType : int32_t
{
    eINT = 0,
    eUINT = 1,
    eBOOL = 2,
    eFLOAT = 3,
    eDOUBLE = 4,
    eULONG = 5,
    eNICOLOR = 6,
    eSTRING = 7,
    eSTRINGLIST = 8,
    ePOINTER = 9,
    eSTRUCT = 10,
    eSTRUCTLIST = 11,
    eEVENT = 12,
    eNIPOINT2 = 13,
    eNIPOINT3 = 14,
    eICON = 15,
    eICONLIST = 16,
    eTREENODEDATA = 17,
    eTREEDATA = 18,
    eDATATYPE_COUNT = 19
};

// The kind named by a layout file's text, matched without regard to case; -1 when no name matches.
int32_t GetDataTypeFromName(const char* pcName);
// The name of a kind; "eNoData" for a value outside the table.
const char* GetDataTypeName(int32_t iType);

class CAppDataItem
{
public:
    CAppDataItem(nsDataType eType, int32_t iID);
    virtual ~CAppDataItem();
    CAppDataItem(const CAppDataItem&) = delete;
    CAppDataItem& operator=(const CAppDataItem&) = delete;

    // Advances what the item counts down (icons' timers); the base does nothing.
    virtual void Update(float fTime, float fFrameTime);
    // A hook passed on by containers; the base does nothing.
    virtual void Refresh();

    nsDataType GetDataType() const { return m_eType; }
    bool IsDataType(nsDataType eType) const { return m_eType == eType; }
    int32_t GetID() const { return m_iID; }
    void SetID(int32_t iID) { m_iID = iID; }

    // Calls OnNotify on every observer attached when the call starts, once per attachment, in attach order.
    // Observers detached during the broadcast are skipped; observers attached during it are not called. The last
    // observer is called once the broadcast is done with the item, so it may delete the item.
    void Notify(int32_t iEvent, uint32_t uiIndex, void* pvExtra);
    // Attaches (the observer's OnAttach records the item); a second attach lists the observer twice.
    void AddObserver(CAppDataObserver* pkObserver);
    // Removes the first entry of the observer without telling it; deletes the list when it empties.
    void RemoveObserver(CAppDataObserver* pkObserver);
    // Null when there is no list or the index is past the observers.
    CAppDataObserver* GetObserver(uint32_t uiIndex) const;
    bool HasObserverList() const { return m_pkObservers != nullptr; }

    // Value setters of the kinds; a kind without such a value ignores them.
    // Numeric items (eINT, eUINT, eFLOAT): the 32-bit word (float bits for eFLOAT); default-colour flag 1.
    virtual void SetIntValue(uint32_t uiValue);
    // Numeric items: the word and the item's colour; default-colour flag 0.
    virtual void SetColoredValue(uint32_t uiValue, float fR, float fG, float fB, float fA);
    // Numeric items: minimum, maximum and step as 32-bit words of the value's type; no notification.
    virtual void SetRange(uint32_t uiMin, uint32_t uiMax, uint32_t uiStep);
    // Numeric items: the range words; all 0 without a range (and for other kinds).
    virtual void GetRange(uint32_t& uiMin, uint32_t& uiMax, uint32_t& uiStep) const;
    // eSTRING: the text (default-colour flag 1), or the text and its colour (flag 0).
    virtual void SetText(const char* pcText);
    virtual void SetColoredText(const char* pcText, float fR, float fG, float fB, float fA);
    // eBOOL.
    virtual void SetBoolValue(bool bValue);
    // eNICOLOR (red, green, blue) and eNIPOINT3 (x, y, z).
    virtual void SetPoint3Value(float fX, float fY, float fZ);
    // eNIPOINT2.
    virtual void SetPoint2Value(float fX, float fY);
    virtual void GetPoint2Range(float& fMinX, float& fMinY, float& fMaxX, float& fMaxY, float& fStepX,
                                float& fStepY) const;
    virtual void GetPoint3Range(float& fMinX, float& fMinY, float& fMinZ, float& fMaxX, float& fMaxY, float& fMaxZ,
                                float& fStepX, float& fStepY, float& fStepZ) const;

private:
    using ObserverList = NiTArray<CAppDataObserver*>;
    void ReleaseListIfEmpty();
    // Notify for a list of any length but one.
    void NotifyList(int32_t iEvent, uint32_t uiIndex, void* pvExtra);
    // Compacts the list after removals and releases it when it has emptied.
    void CloseHoles();

    ObserverList* m_pkObservers;
    nsDataType m_eType;
    int32_t m_iID;
    // Broadcasts running on this item; while above 0, removals leave holes that the outermost broadcast closes.
    uint16_t m_usNotifyDepth;
    bool m_bHoles;
};

class CAppDataObserver
{
public:
    CAppDataObserver();
    virtual ~CAppDataObserver();
    CAppDataObserver(const CAppDataObserver&) = delete;
    CAppDataObserver& operator=(const CAppDataObserver&) = delete;

    virtual void OnNotify(int32_t iEvent, uint32_t uiIndex, void* pvExtra) = 0;
    // Appends the item to the subjects.
    virtual void OnAttach(CAppDataItem* pkItem);
    // Removes the first occurrence of the item from the subjects (the others keep their order).
    virtual void OnDetach(CAppDataItem* pkItem);

    // Null past the subjects.
    CAppDataItem* GetSubject(uint32_t uiIndex) const;
    uint32_t GetSubjectCount() const { return m_kSubjects.GetSize(); }

private:
    NiTArray<CAppDataItem*> m_kSubjects;
};

// An observer that hands every notification of its items to its owner's OnNotify (): the managers that recompute
// everything derived from their settings items on any change.
template <class TOwner> class CAppOwnerObserver : public CAppDataObserver
{
public:
    explicit CAppOwnerObserver(TOwner* pkOwner) : m_pkOwner(pkOwner) {}
    void OnNotify(int32_t, uint32_t, void*) override { m_pkOwner->OnNotify(); }

private:
    TOwner* m_pkOwner;
};
