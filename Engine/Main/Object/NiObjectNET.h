// NiObjectNET: an engine object with a name, a chain of time controllers and named extra data.
//
// Scene objects, render-state properties and textures derive from it. It owns its first controller (each
// controller owns the next one) and one reference to each extra datum. Extra data are kept in an array sorted
// by the address of their interned name, so names are unique per object and lookups are binary searches; an
// unnamed datum gets a name made from its class name and its index ("NiStringED000"). Old scene files chain
// extra data by links; loading converts the chain into the array.
//
// Failures are results: adding null or a duplicate name, and lookups outside the array, answer false or null.
// Main thread, like the scene it belongs to.
#pragma once

#include "NiInternedString.h"
#include "NiObject.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiExtraData;
class NiTimeController;

class NiObjectNET : public NiObject
{
    NiDeclareTypeRecord(NiObjectNET, NiObject)

public:
    NiObjectNET();
    ~NiObjectNET() override;

    NiObjectNET(const NiObjectNET&) = delete;
    NiObjectNET& operator=(const NiObjectNET&) = delete;

    // --- Name ---
    const NiInternedString& GetName() const { return m_kName; }
    void SetName(const NiInternedString& kName) { m_kName = kName; }

    // --- Controllers ---
    NiTimeController* GetControllers() const;
    // Replaces the head of the chain; the old chain is not otherwise touched.
    void SetControllers(NiTimeController* pkControl);
    // The controller becomes the head, followed by the previous chain; null is ignored.
    void PrependController(NiTimeController* pkControl);
    // Unlinks the controller from the chain and clears its next reference; nothing when it is not in the chain.
    void RemoveController(NiTimeController* pkControl);
    // The first controller of that class or a class derived from it, else null.
    NiTimeController* GetController(const NiTypeRecord& kType) const;

    // --- Extra data ---
    // Names an unnamed datum first; false for null or when a datum of that name is present (not kept then).
    bool AddExtraData(NiExtraData* pkExtra);
    // False for a null name or datum, or a datum already named otherwise; else named and added as above.
    bool AddExtraData(const NiInternedString& kName, NiExtraData* pkExtra);
    NiExtraData* FindExtraData(const NiInternedString& kName) const;
    bool RemoveExtraData(const NiInternedString& kName);
    bool RemoveExtraDataAt(std::uint16_t usIndex);
    void RemoveAllExtraData();
    // Sizes the storage for n entries, keeping the present ones; false for 0 or fewer than the count.
    bool SetExtraDataSize(std::uint16_t usSize);
    std::uint16_t GetExtraDataSize() const { return m_usExtraDataSize; }
    std::uint16_t GetExtraDataAllocatedSize() const { return m_usMaxExtraDataSize; }
    NiExtraData* GetExtraDataAt(std::uint16_t usIndex) const;

    // --- NiObject operations ---
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void AfterResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void FinishClone(NiCloningProcess& kCloning) override;

protected:
    // The NiObjectNET part of a clone: NiObject's part, the name by the process's copy type, clones of the
    // cloneable extra data and of the controller chain.
    void CopyMembers(NiObjectNET* pkClone, NiCloningProcess& kCloning);

private:
    bool InsertExtraData(NiExtraData* pkExtra);
    bool FindExtraDataIndex(const char* pcName, std::uint16_t& usIndex) const;
    // The first controller of the chain that answers IsSaved, or null.
    NiTimeController* FirstSavedController() const;

    NiInternedString m_kName;
    NiRefPtr<NiTimeController> m_spControllers;
    NiExtraData** m_ppkExtra;
    std::uint16_t m_usExtraDataSize;
    std::uint16_t m_usMaxExtraDataSize;
};
