// NiExtraData: a small named value attached to a named object (NiObjectNET), which owns it by reference and
// finds it by name. The base holds only the name; each derived class holds one kind of value.
//
// All extra data stream, clone, compare and describe themselves through the NiObject operations. Old scene
// files (before 5.0.0.11) chain extra data through a link to the next datum instead of naming them; while such
// a file loads, the next datum is kept here without a reference until the owning named object takes the chain
// apart (NiObjectNET::AfterResolveLinks). Main thread, like the scene it belongs to.
#pragma once

#include "NiInternedString.h"
#include "NiObject.h"

class NiExtraData : public NiObject
{
    NiDeclareTypeRecord(NiExtraData, NiObject)

public:
    NiExtraData();
    explicit NiExtraData(const NiInternedString& kName);
    ~NiExtraData() override;

    const NiInternedString& GetName() const { return m_kName; }
    void SetName(const NiInternedString& kName) { m_kName = kName; }

    // A named object saves only the data that answer true, and clones only those that answer true.
    virtual bool IsStreamable() const;
    virtual bool IsCloneable() const;

    // A plain NiExtraData is its own clone.
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    // Same class and same name handle.
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The next datum of an old-file chain (no reference held), valid only while that file loads; taking it
    // clears it.
    NiExtraData* TakeLegacyNext();
    bool HasLegacyNext() const { return m_pkLegacyNext != nullptr; }

protected:
    // The NiExtraData part of a clone: NiObject's part, then the shared name.
    void CopyMembers(NiExtraData* pkClone, NiCloningProcess& kCloning);

private:
    NiInternedString m_kName;
    NiExtraData* m_pkLegacyNext;
};
