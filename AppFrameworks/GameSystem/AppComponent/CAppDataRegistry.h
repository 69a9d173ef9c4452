// The data registries: names ("DID_...") to permanent data ids (CAppDataIDRegistry), data ids to the items that
// exist (CAppDataNameMap, which owns them), the item factory (CAppDataFactory) and the front end every other
// part of the game calls (CAppDataRegistry).
//
// Start-up creates CAppDataIDRegistry, CAppDataNameMap, CAppDataRegistry in that order; shut-down destroys the
// name map first (deleting every item still registered), then the id registry, then the front end. The factory
// is stateless (CAppDataFactory::Get). Failure is a null or false result. Main thread (or under the global lock).
#pragma once

#include "AppSingletonBase.h"
#include "CAppDataItem.h"
#include "CAppNameIndexTable.h"
#include "NiTMap.h"

#include <cstdint>

class CAppDataIDRegistry : public AppSingletonBase<CAppDataIDRegistry>
{
public:
    CAppDataIDRegistry();
    ~CAppDataIDRegistry() override;
    static CAppDataIDRegistry* GetInstance();

    // -1 for a name never registered.
    int32_t Find(const char* pcName) const;
    // The existing id, or the next one after registering the name; -1 for a null name or a full table.
    int32_t FindOrAdd(const char* pcName);
    // Null when no name has the id.
    const char* GetName(int32_t iID) const;

private:
    CAppNameIndexTable m_kNames;
};

class CAppDataNameMap : public AppSingletonBase<CAppDataNameMap>
{
public:
    // Ids are dense from 0, so more buckets than names keeps the chains short.
    static constexpr uint32_t HASH_SIZE = 1031;

    CAppDataNameMap();
    ~CAppDataNameMap() override;
    static CAppDataNameMap* GetInstance();

    CAppDataItem* Find(const char* pcName) const;
    CAppDataItem* FindByID(int32_t iID) const;
    // False when the id already maps to an item.
    bool Add(int32_t iID, CAppDataItem* pkItem);
    // Removes the entry under the item's id (the item itself is left alone); false for a null pointer or item,
    // or when there was no entry.
    bool Remove(CAppDataItem** ppkItem);
    // Deletes every item, then empties the map.
    void DeleteAll();
    uint32_t GetCount() const { return m_kMap.GetCount(); }

private:
    NiTMap<int32_t, CAppDataItem*> m_kMap;
};

class CAppDataFactory
{
public:
    static CAppDataFactory& Get();

    // Registers the name (it keeps its id even when nothing is built), then builds the kind with that id; null
    // for eULONG, eSTRINGLIST, eSTRUCT and values outside the table.
    CAppDataItem* Create(const char* pcName, nsDataType eType) const;
    // An unnamed item (id -1); also null for eSTRUCTLIST and eEVENT.
    CAppDataItem* Create(nsDataType eType) const;

private:
    static CAppDataItem* Build(nsDataType eType, int32_t iID);
};

class CAppDataRegistry : public AppSingletonBase<CAppDataRegistry>
{
public:
    CAppDataRegistry();
    ~CAppDataRegistry() override;
    static CAppDataRegistry* GetInstance();

    // The item of the name, created when there is none. A name that holds an item of another kind answers null
    // and logs one line to "UIError.txt": the caller would otherwise write one kind's fields into another.
    CAppDataItem* GetOrCreate(const char* pcName, nsDataType eType);
    CAppDataItem* Find(const char* pcName) const;
    // Deletes a registered item and clears the caller's pointer -> true. An item that is not registered under its
    // id is left alone -> true. Null pointer or item -> false.
    bool Remove(CAppDataItem** ppkItem);
    // Deletes the item registered under the name when it is pkItem, which is compared and never read: an owner
    // whose items the registries may already have deleted at shut-down removes them safely. False otherwise.
    bool RemoveNamed(const char* pcName, const CAppDataItem* pkItem);
    // Attaches the observer to the item of the name; false when no item has the name.
    bool AddObserver(const char* pcName, CAppDataObserver* pkObserver);
    // GetOrCreate when no item of the name exists.
    void Register(const char* pcName, nsDataType eType);
};

// Start-up and shut-down of the three registries in their orders.
void CreateDataRegistries();
void DestroyDataRegistries();
