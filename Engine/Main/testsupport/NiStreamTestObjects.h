// Streamable classes for the scene stream tests; SceneBytes (SceneFileWriter.h) writes their files by hand.
//   StreamTestNode:      name, value, a list of children (links), one optional link, a float array
//   StreamTestSkippable: may be skipped by a reader that lacks it; one u32
//   StreamTestGroupData: carves its u32 array from the object group when loaded with one
#pragma once

#include "NiObject.h"
#include "NiObjectGroup.h"
#include "NiObjectStream.h"
#include "NiRefPtr.h"
#include "SceneFileWriter.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// An allocator whose resize leaves new floats uninitialised: a loaded array is read over them at once.
template <class T> struct StreamTestNoInitAllocator : std::allocator<T>
{
    // Containers rebind their allocator. Where std::allocator has a rebind of its own, inheriting
    // it would lead back to std::allocator and lose the construct overloads below.
    template <class U> struct rebind
    {
        using other = StreamTestNoInitAllocator<U>;
    };
    // Declaring the converting constructor suppresses the implicit default one, which a
    // default-constructed vector needs.
    StreamTestNoInitAllocator() = default;
    template <class U> StreamTestNoInitAllocator(const StreamTestNoInitAllocator<U>&) {}
    // This is the form resize uses for new elements. U without parentheses default-initialises,
    // which leaves a float indeterminate; U() would set it to zero.
    template <class U> void construct(U* pkPlace) { ::new (static_cast<void*>(pkPlace)) U; }
    template <class U, class... A> void construct(U* pkPlace, A&&... kArgs)
    {
        ::new (static_cast<void*>(pkPlace)) U(std::forward<A>(kArgs)...);
    }
};
using StreamTestFloats = std::vector<float, StreamTestNoInitAllocator<float>>;

// Loading takes two steps: ReadFromStream reads the values and link ids, then ResolveLinks turns
// the ids into objects. Saving registers names and linked objects first, then writes. The read,
// resolve and write methods must keep the same order: children first, then the single link.
class StreamTestNode : public NiObject
{
    NiDeclareTypeRecord(StreamTestNode, NiObject)

public:
    static NiObject* Create() { return new StreamTestNode; }

    void ReadFromStream(NiObjectStream& kStream) override
    {
        NiObject::ReadFromStream(kStream);
        kStream.ReadFixedString(m_kName);
        kStream.ReadValue(m_iValue);
        kStream.ReadLinkIdList();
        kStream.ReadLinkId();
        // Starts at zero so that the value is defined even if the read does not fill it.
        std::uint32_t uiCount = 0;
        kStream.ReadValue(uiCount);
        // The product is taken in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32
        // bits and pass. Checking before the resize keeps a corrupt count from causing a huge
        // allocation; on failure the array stays as it was.
        if (kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        {
            m_kFloats.resize(uiCount);
            kStream.ReadArray(m_kFloats.data(), uiCount);
        }
    }

    void ResolveLinks(NiObjectStream& kStream) override
    {
        NiObject::ResolveLinks(kStream);
        // Links are taken in the order in which their ids were read, so the child list has to be
        // consumed before m_spLink.
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        m_kChildren.clear();
        for (std::uint32_t i = 0; i < uiCount; i++)
            m_kChildren.emplace_back(kStream.GetNextLinkedObject());
        m_spLink = kStream.GetNextLinkedObject();
    }

    bool RegisterWithStream(NiObjectStream& kStream) override
    {
        // A false from the base ends the walk before the name and links. Nothing else in this
        // method stops the recursion when links form a cycle.
        if (!NiObject::RegisterWithStream(kStream))
            return false;
        kStream.RegisterFixedString(m_kName);
        for (auto& spChild : m_kChildren)
        {
            if (spChild)
                spChild->RegisterWithStream(kStream);
        }
        if (m_spLink)
            m_spLink->RegisterWithStream(kStream);
        return true;
    }

    void WriteToStream(NiObjectStream& kStream) override
    {
        NiObject::WriteToStream(kStream);
        kStream.WriteFixedString(m_kName);
        kStream.WriteValue(m_iValue);
        // Null children are counted and written too, so positions survive a round trip. Two
        // children and three floats give: name, value, 2, two ids, the single link id, 3, three
        // floats.
        kStream.WriteValue(static_cast<std::uint32_t>(m_kChildren.size()));
        for (auto& spChild : m_kChildren)
            kStream.WriteLinkId(spChild);
        kStream.WriteLinkId(m_spLink);
        kStream.WriteValue(static_cast<std::uint32_t>(m_kFloats.size()));
        kStream.WriteArray(m_kFloats.data(), static_cast<std::uint32_t>(m_kFloats.size()));
    }

    // Compares the members and, recursively, the linked objects.
    bool EqualsObject(const NiObject* pkObject) const override
    {
        // The cast below checks nothing, so the base comparison has to turn away null and other
        // types first.
        if (!NiObject::EqualsObject(pkObject))
            return false;
        auto* pkOther = static_cast<const StreamTestNode*>(pkObject);
        // Equal child counts let the loop below index both lists. Floats compare by value, so a
        // NaN makes a node unequal even to itself.
        if (m_kName != pkOther->m_kName || m_iValue != pkOther->m_iValue || m_kFloats != pkOther->m_kFloats ||
            m_kChildren.size() != pkOther->m_kChildren.size())
            return false;
        for (std::size_t i = 0; i < m_kChildren.size(); i++)
        {
            if (!LinksEqual(m_kChildren[i], pkOther->m_kChildren[i]))
                return false;
        }
        return LinksEqual(m_spLink, pkOther->m_spLink);
    }

    NiInternedString m_kName;
    std::int32_t m_iValue = 0;
    std::vector<NiRefPtr<NiObject>> m_kChildren;
    NiRefPtr<NiObject> m_spLink;
    StreamTestFloats m_kFloats;

private:
    static bool LinksEqual(const NiObject* pkA, const NiObject* pkB)
    {
        // Two null links are equal; one null link is not equal to an object.
        if (!pkA || !pkB)
            return pkA == pkB;
        // The same object on both sides is equal without descending into it.
        return pkA == pkB || pkA->EqualsObject(pkB);
    }
};

class StreamTestSkippable : public NiObject
{
    NiDeclareTypeRecord(StreamTestSkippable, NiObject)

public:
    static NiObject* Create() { return new StreamTestSkippable; }

    void ReadFromStream(NiObjectStream& kStream) override
    {
        NiObject::ReadFromStream(kStream);
        kStream.ReadValue(m_uiData);
    }
    void WriteToStream(NiObjectStream& kStream) override
    {
        NiObject::WriteToStream(kStream);
        kStream.WriteValue(m_uiData);
    }
    bool EqualsObject(const NiObject* pkObject) const override
    {
        // The base comparison runs first, and its false keeps the cast from being reached.
        return NiObject::EqualsObject(pkObject) &&
               m_uiData == static_cast<const StreamTestSkippable*>(pkObject)->m_uiData;
    }
    bool CanSkipOnLoad() const override { return true; }

    std::uint32_t m_uiData = 0;
};

// The array has two possible owners: the object group when one was set before loading, otherwise
// this object through new[]. The group pointer must not change after loading, because the
// destructor uses it to choose how to release the array.
class StreamTestGroupData : public NiObject
{
    NiDeclareTypeRecord(StreamTestGroupData, NiObject)

public:
    static NiObject* Create() { return new StreamTestGroupData; }
    ~StreamTestGroupData() override
    {
        // The group gets something back only if an array was taken from it. With a group but no
        // array, the other branch deletes null, which does nothing.
        if (m_pkGroup && m_puiValues)
            NiObjectGroup::GiveBack(m_pkGroup);
        else
            delete[] m_puiValues;
    }

    void ReadFromStream(NiObjectStream& kStream) override
    {
        NiObject::ReadFromStream(kStream);
        kStream.ReadValue(m_uiCount);
        if (!kStream.CheckInputHolds(std::uint64_t(m_uiCount) * 4))
        {
            // The count is cleared along with the missing array, so GetBlockAllocSize and readers
            // of the array see an empty object.
            m_uiCount = 0;
            return;
        }
        if (m_pkGroup)
            m_puiValues = static_cast<std::uint32_t*>(m_pkGroup->Take(m_uiCount * 4));
        else
            m_puiValues = new std::uint32_t[m_uiCount];
        // Plain new throws on failure, so null here means that the group could not supply the
        // block. The stream is then marked malformed.
        if (!m_puiValues)
        {
            m_uiCount = 0;
            kStream.SetMalformed();
            return;
        }
        kStream.ReadArray(m_puiValues, m_uiCount);
    }

    NiObjectGroup* GetObjectGroup() const override { return m_pkGroup; }
    void SetObjectGroup(NiObjectGroup* pkGroup) override { m_pkGroup = pkGroup; }
    // Size in bytes, matching what ReadFromStream takes from the group: 5 values give 20. It is 0
    // until a count has been read.
    std::uint32_t GetBlockAllocSize() const override { return m_uiCount * 4; }

    NiObjectGroup* m_pkGroup = nullptr;
    std::uint32_t m_uiCount = 0;
    std::uint32_t* m_puiValues = nullptr;
};
