// NiTypeRecord: the engine's own run-time type information.
//
// Every engine class that takes part in kind-of tests and checked casts owns one static, constant-initialised
// record naming the class and pointing at its base class's record. Records are compared by address; they live
// for the whole process and are ready before any code runs (constant initialisation, no start-up order).
// NiIsKindOf and NiCastTo walk the chain from the object's own record (its GetTypeRecord) towards the root.
// Thread-safe: records are immutable.
#pragma once

class NiTypeRecord
{
public:
    constexpr NiTypeRecord(const char* pcName, const NiTypeRecord* pkBaseRecord)
        : m_pcName(pcName), m_pkBaseRecord(pkBaseRecord)
    {
    }

    NiTypeRecord(const NiTypeRecord&) = delete;
    NiTypeRecord& operator=(const NiTypeRecord&) = delete;

    constexpr const char* GetName() const { return m_pcName; }
    constexpr const NiTypeRecord* GetBaseRecord() const { return m_pkBaseRecord; }

    // True when this record is pkRecord or one of its bases is.
    constexpr bool IsKindOf(const NiTypeRecord* pkRecord) const
    {
        for (const NiTypeRecord* pkWalk = this; pkWalk; pkWalk = pkWalk->m_pkBaseRecord)
        {
            if (pkWalk == pkRecord)
                return true;
        }
        return false;
    }

private:
    const char* m_pcName;
    const NiTypeRecord* m_pkBaseRecord;
};

// Kind-of test: false for a null object, else whether the object's record chain contains kRecord.
template <class T> inline bool NiIsKindOf(const NiTypeRecord& kRecord, const T* pkObject)
{
    return pkObject && pkObject->GetTypeRecord()->IsKindOf(&kRecord);
}

// Exact-class test: the object's own record is kRecord.
template <class T> inline bool NiIsExactKindOf(const NiTypeRecord& kRecord, const T* pkObject)
{
    return pkObject && pkObject->GetTypeRecord() == &kRecord;
}

// Checked cast by record: the object when it is of that kind, else null.
template <class T> inline T* NiCastTo(const NiTypeRecord& kRecord, T* pkObject)
{
    return NiIsKindOf(kRecord, pkObject) ? pkObject : nullptr;
}

// Checked cast to a class: NiCastTo<NiNode>(pkObject) gives an NiNode* or null.
template <class TTo, class TFrom> inline TTo* NiCastTo(TFrom* pkObject)
{
    return NiIsKindOf(TTo::ms_kTypeRecord, pkObject) ? static_cast<TTo*>(pkObject) : nullptr;
}

template <class TTo, class TFrom> inline const TTo* NiCastTo(const TFrom* pkObject)
{
    return NiIsKindOf(TTo::ms_kTypeRecord, pkObject) ? static_cast<const TTo*>(pkObject) : nullptr;
}

// Declares a class's record and its getter inside the class body. The record of a root class (one with no base
// record) introduces the virtual getter; every derived class overrides it.
#define NiDeclareRootTypeRecord(classname)                                                                             \
public:                                                                                                                \
    static constexpr NiTypeRecord ms_kTypeRecord{#classname, nullptr};                                                 \
    virtual const NiTypeRecord* GetTypeRecord() const                                                                  \
    {                                                                                                                  \
        return &ms_kTypeRecord;                                                                                        \
    }

#define NiDeclareTypeRecord(classname, baseclass)                                                                      \
public:                                                                                                                \
    static constexpr NiTypeRecord ms_kTypeRecord{#classname, &baseclass::ms_kTypeRecord};                              \
    const NiTypeRecord* GetTypeRecord() const override                                                                 \
    {                                                                                                                  \
        return &ms_kTypeRecord;                                                                                        \
    }
