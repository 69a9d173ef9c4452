// CAppLootingSystem: what dead monsters dropped for the local player and the loot window "UID_ITEMLOOTINGFORM".
// The server announces each entry (money or an item) with its owner and party; entries the player may receive are
// kept on the corpse's drop list once the corpse is dead. Opening a corpse fills "DID_LOOTINGLIST" ({icon, text}
// rows) and "DID_LOOTINGMOBNAME"; a row is taken with PickUp, or every entry one after another (take all, every
// 0.5 s). An emptied corpse is left (the leave request) and its window closes 0.3 s later; opening another corpse
// while one is open closes the first and opens the new one 0.3 s later; the window closes when the player walks
// more than 500 units away.
//
// A corpse holding drops shows the drop model "Mon_itemdrop00.nif" of the effect folder on its node (loaded at
// construction, scaled 2.5 on land and 5.5 at sea); it goes with the last entry or the corpse.
//
// The drop lists are kept here by object id until the objects carry their own. Requests go through the installed
// sender (none: nothing is sent), refusals through the message function. An AppSingletonBase singleton, main
// thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppCorpseDropList.h"
#include "CAppDropEntry.h"
#include "CAppLootTimer.h"
#include "NiRefPtr.h"

class CAppDataItem;
class NiAVObject;
class CAppObjectBase;
class CAppStructListData;

class CAppLootingSystem : public AppSingletonBase<CAppLootingSystem>
{
public:
    static constexpr float TAKE_ALL_INTERVAL = 0.5f;
    static constexpr float REOPEN_DELAY = 0.3f;
    static constexpr float CLOSE_DELAY = 0.3f;
    static constexpr float CLOSE_DISTANCE = 500.0f;
    static constexpr std::uint32_t TAKE_REQUEST_KIND = 7;
    // The icon-set type of the loot rows' icons.
    static constexpr std::int32_t LOOT_ICON_SET_TYPE = 32;
    // The drop model shown on a corpse holding drops, and its scale on land and at sea.
    static constexpr const char* DROP_MODEL_FILE = "Mon_itemdrop00.nif";
    static constexpr float LAND_DROP_SCALE = 2.5f;
    static constexpr float SEA_DROP_SCALE = 5.5f;

    // The requests of the loot window (the client installs the network's).
    class Sender
    {
    public:
        virtual ~Sender() = default;
        // (12, 170): {7, the entry's second value, the entry id}.
        virtual bool SendTake(std::uint32_t uiKind, std::uint32_t uiSecondValue, std::uint32_t uiEntryID) = 0;
        // (12, 161): the corpse is left.
        virtual bool SendLeave(std::uint32_t uiObjectID, std::uint32_t uiSecondID) = 0;
        // (29, 10): the offered catch (its code and number) taken or let go.
        virtual bool SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber) { return false; }
    };
    using MessageFunction = void (*)(const char* pcKey);

    static CAppLootingSystem* GetInstance();
    CAppLootingSystem();
    ~CAppLootingSystem() override;

    // Not owned; null sends nothing.
    static void SetSender(Sender* pkSender);
    static void SetMessageFunction(MessageFunction pfnMessage);

    // The local player's party id (-1 none), kept here until the party system gives it.
    void SetPartyID(std::int32_t iPartyID) { m_iPartyID = iPartyID; }
    std::int32_t GetPartyID() const { return m_iPartyID; }
    bool MayReceive(const CAppDropEntry& kEntry) const;
    bool MayTake(const CAppDropEntry& kEntry) const;

    // The entry waits for its object; ApplyPendingDrops moves what the player may receive to the corpse.
    void AddPendingDrop(const CAppDropEntry& kEntry);
    void ApplyPendingDrops(std::uint32_t uiObjectID);
    std::size_t GetPendingCount(std::uint32_t uiObjectID) const;
    // Null when the object holds no drops.
    CAppCorpseDropList* GetDropList(std::uint32_t uiObjectID);

    // A dead object holding drops (or opened by the server) that the player's party, or the player as the owner
    // the drops were given to, may open.
    bool IsLootableByMe(const CAppObjectBase* pkObject);
    bool IsLootedObject(std::int32_t iObjectID) const { return m_iLootedObject == iObjectID; }
    std::int32_t GetLootedObject() const { return m_iLootedObject; }
    const std::vector<std::uint32_t>& GetShownEntries() const { return m_kShownEntries; }

    void StartTakeAll();
    // False when the form is missing or already shows this object, or the object is no dead monster or guard.
    bool OpenLooting(std::uint32_t uiObjectID);
    // A money row ("def004" icon 1 and "<amount> GELT") or an item row (the item's icon set and name from the item
    // tables); false for anything else, or an item the tables do not know. Rows the player may not take are red,
    // except the names of graded items, which take their grade's colour.
    bool AddLootRow(const CAppDropEntry& kEntry, std::int32_t iRow, bool bMayTake);
    // The text colour of a loot row's item of grades 1-3 (RGBA); false, and the colour left, for other grades.
    static bool GetGradeTextColour(std::int32_t iGrade, float (&afColour)[4]);
    // The category code of a loot row's icon information by item kind (consumables by their use type); iDefault
    // for kinds without one.
    static std::int32_t GetIconCategory(std::int32_t iKind, std::int32_t iUseType, std::int32_t iDefault);
    bool RemoveLootRow(std::uint32_t uiEntryID);
    void PickUp(std::int32_t iRow);
    // The take answer: the entry leaves the corpse and its row; an emptied corpse is left.
    void OnItemPicked(std::uint32_t uiEntryID, std::int32_t iObjectID);
    void TakeNext(std::uint32_t uiObjectID);
    bool HideLootForm();
    // While a catch is on offer (the fishing system says so) the window closes by letting it go.
    bool CloseLooting();
    // The fishing catch: the window shows one row, the item of the code with its icon set at the icon index and its
    // name (no row for a code the tables do not know). A click on that row takes it while the bag has a free slot
    // (else "INVENFULL_COMMON_MSG1"). CloseFishingCatch hides it (false when it was not shown) and, unless quiet,
    // lets the catch go. Nothing is sent while the own player fishes (the fishing state word 1).
    bool ShowFishingCatch(const char* pcCode, std::uint16_t usIconIndex);
    bool CloseFishingCatch(bool bQuietly);
    bool CloseIfFar();
    // The three timers: take all, reopen, close.
    void Update(float fFrameTime);
    // The entry leaves the first dead object holding it, and its row the window.
    void RemoveEntryEverywhere(std::uint32_t uiEntryID);
    // The object holding an entry of the id, on its drop list or waiting for it; false when none does.
    bool FindEntryHolder(std::uint32_t uiEntryID, std::uint32_t& uiObjectID) const;
    // An object leaves the world: its window closes when it is looted, and its drop list and waiting entries go.
    void ForgetObject(std::uint32_t uiObjectID);
    // The window closes and every pending and held drop goes (the world is left).
    void ClearAll();

    // Loads the two drop models from the file (the constructor loads the effect folder's); false, and none shown,
    // when it does not load.
    bool LoadDropModels(const char* pcFile);
    // The drop model shown on the object's node; null when none is.
    NiAVObject* GetShownDropModel(std::uint32_t uiObjectID) const;

private:
    bool SendFishingLoot(bool bTake);
    // Shows the drop model on the object while its drop list holds entries, and takes it off otherwise.
    void RefreshDropModel(std::uint32_t uiObjectID);
    void HideDropModel(std::uint32_t uiObjectID);

    CAppStructListData* m_pkLootList = nullptr;
    CAppDataItem* m_pkCorpseName = nullptr;
    std::vector<std::uint32_t> m_kShownEntries;
    std::map<std::uint32_t, std::deque<CAppDropEntry>> m_kPending;
    std::map<std::uint32_t, CAppCorpseDropList> m_kDropLists;
    std::int32_t m_iLootedObject = -1;
    CAppLootTimer m_kTakeAllTimer{TAKE_ALL_INTERVAL};
    CAppLootTimer m_kReopenTimer{REOPEN_DELAY};
    CAppLootTimer m_kCloseTimer{CLOSE_DELAY};
    bool m_bTakeAll = false;
    std::int32_t m_iPartyID = -1;
    NiRefPtr<NiAVObject> m_spLandDrop;
    NiRefPtr<NiAVObject> m_spSeaDrop;
    std::map<std::uint32_t, NiRefPtr<NiAVObject>> m_kShownDrops;
};
