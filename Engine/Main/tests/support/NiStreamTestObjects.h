// Streamable classes for the scene stream tests, and a small builder of scene file bytes for any version and
// byte order (the stream's own writer only produces 20.2.0.7).
//   StreamTestNode:      name, value, a list of children (links), one optional link, a float array
//   StreamTestSkippable: may be skipped by a reader that lacks it; one u32
//   StreamTestGroupData: carves its u32 array from the object group when loaded with one
#pragma once

#include "NiObject.h"
#include "NiObjectGroup.h"
#include "NiObjectStream.h"
#include "NiRefPtr.h"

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
    // Containers rebind their allocator to the types they allocate. Before C++20 the rebind
    // inherited from std::allocator would lead back to std::allocator and lose the construct
    // overloads below.
    template <class U> struct rebind
    {
        using other = StreamTestNoInitAllocator<U>;
    };
    // Declaring the converting constructor suppresses the implicit default one, so it is asked for
    // here.
    StreamTestNoInitAllocator() = default;
    // Conversion between element types is required of an allocator; there is no state to carry
    // over.
    template <class U> StreamTestNoInitAllocator(const StreamTestNoInitAllocator<U>&) {}
    // Without parentheses after U this is default-initialisation, which leaves a float
    // indeterminate; U() would set it to zero. A vector's resize(n) comes through here for its new
    // elements.
    template <class U> void construct(U* pkPlace) { ::new (static_cast<void*>(pkPlace)) U; }
    // Takes construction from arguments, such as copying an element; a call without arguments
    // prefers the overload above.
    template <class U, class... A> void construct(U* pkPlace, A&&... kArgs)
    {
        ::new (static_cast<void*>(pkPlace)) U(std::forward<A>(kArgs)...);
    }
};
using StreamTestFloats = std::vector<float, StreamTestNoInitAllocator<float>>;

// Loading takes two passes: ReadFromStream reads values and link ids, then ResolveLinks collects
// the objects for those ids. The field order is shared by ReadFromStream, WriteToStream and
// SceneBytes::Node, so a change to one must be made in the others.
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
        // Only ids are read here, the children first and then the single link; ResolveLinks must
        // ask for them in this same order.
        kStream.ReadLinkIdList();
        kStream.ReadLinkId();
        std::uint32_t uiCount = 0;
        kStream.ReadValue(uiCount);
        // The count comes from the file, so it is checked against the input before memory is
        // allocated for it. The product is 64-bit because 0x40000000 * 4 would wrap to 0 in 32
        // bits.
        if (kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        {
            m_kFloats.resize(uiCount);
            kStream.ReadArray(m_kFloats.data(), uiCount);
        }
    }

    void ResolveLinks(NiObjectStream& kStream) override
    {
        NiObject::ResolveLinks(kStream);
        // This count belongs to the list read by ReadLinkIdList; taking fewer or more objects
        // would shift m_spLink to the wrong one.
        const std::uint32_t uiCount = kStream.GetNextLinkCount();
        m_kChildren.clear();
        for (std::uint32_t i = 0; i < uiCount; i++)
            m_kChildren.emplace_back(kStream.GetNextLinkedObject());
        m_spLink = kStream.GetNextLinkedObject();
    }

    bool RegisterWithStream(NiObjectStream& kStream) override
    {
        // A false from the base ends the walk here, before the name and the linked objects are
        // registered.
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
        kStream.WriteValue(static_cast<std::uint32_t>(m_kChildren.size()));
        // Null children are written too, because the count before them includes them and the
        // reader expects that many ids.
        for (auto& spChild : m_kChildren)
            kStream.WriteLinkId(spChild);
        kStream.WriteLinkId(m_spLink);
        kStream.WriteValue(static_cast<std::uint32_t>(m_kFloats.size()));
        kStream.WriteArray(m_kFloats.data(), static_cast<std::uint32_t>(m_kFloats.size()));
    }

    // Compares the members and, recursively, the linked objects.
    bool EqualsObject(const NiObject* pkObject) const override
    {
        if (!NiObject::EqualsObject(pkObject))
            return false;
        auto* pkOther = static_cast<const StreamTestNode*>(pkObject);
        // Equal child counts are established here, so the loop below can index both lists. Floats
        // are compared exactly, and a NaN makes two nodes unequal.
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
    // Entries may be null and keep their place in the list.
    std::vector<NiRefPtr<NiObject>> m_kChildren;
    NiRefPtr<NiObject> m_spLink;
    StreamTestFloats m_kFloats;

private:
    // Null equals only null. The same object on both sides is equal at once; otherwise the
    // contents decide.
    static bool LinksEqual(const NiObject* pkA, const NiObject* pkB)
    {
        if (!pkA || !pkB)
            return pkA == pkB;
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
        return NiObject::EqualsObject(pkObject) &&
               m_uiData == static_cast<const StreamTestSkippable*>(pkObject)->m_uiData;
    }
    // Lets a reader that has no such class pass over the block instead of failing on it.
    bool CanSkipOnLoad() const override { return true; }

    std::uint32_t m_uiData = 0;
};

class StreamTestGroupData : public NiObject
{
    NiDeclareTypeRecord(StreamTestGroupData, NiObject)

public:
    static NiObject* Create() { return new StreamTestGroupData; }
    // The array goes back the way it came: to the group if one supplied it, otherwise through
    // delete[]. When Take failed, m_puiValues is null, so nothing is given back and delete[] does
    // nothing.
    ~StreamTestGroupData() override
    {
        if (m_pkGroup && m_puiValues)
            NiObjectGroup::GiveBack(m_pkGroup);
        else
            delete[] m_puiValues;
    }

    void ReadFromStream(NiObjectStream& kStream) override
    {
        NiObject::ReadFromStream(kStream);
        kStream.ReadValue(m_uiCount);
        // On a count the input cannot hold, the count is reset to zero so that it never promises
        // values that were not read.
        if (!kStream.CheckInputHolds(std::uint64_t(m_uiCount) * 4))
        {
            m_uiCount = 0;
            return;
        }
        // The group has to be set before this point and left alone afterwards, since the
        // destructor uses m_pkGroup to decide how to release the array.
        if (m_pkGroup)
            m_puiValues = static_cast<std::uint32_t*>(m_pkGroup->Take(m_uiCount * 4));
        else
            m_puiValues = new std::uint32_t[m_uiCount];
        // Only Take can lead here, as a plain new throws on failure.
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
    // Follows the count read from the file: 3 values give 12 bytes.
    std::uint32_t GetBlockAllocSize() const override { return m_uiCount * 4; }

    NiObjectGroup* m_pkGroup = nullptr;
    std::uint32_t m_uiCount = 0;
    // Points into the group's memory when m_pkGroup is set, otherwise to an array owned by this
    // object.
    std::uint32_t* m_puiValues = nullptr;
};

// Scene file bytes written by hand, for versions and byte orders the stream's writer does not produce.
class SceneBytes
{
public:
    SceneBytes(std::uint32_t uiVersion, bool bBigEndian) : m_uiVersion(uiVersion), m_bBig(bBigEndian) {}

    // Header up to and including the object count (always little-endian), then the file's byte order applies.
    void Header(std::uint32_t uiObjectCount, std::uint32_t uiUserVersion = 0,
                const char* pcLine = "Korvinth File Format, Version x\n")
    {
        m_kBytes.insert(m_kBytes.end(), pcLine, pcLine + std::strlen(pcLine));
        // The byte order is switched to little-endian for the header fields and restored at the
        // end, so U32 can be used for both parts.
        const bool bBig = m_bBig;
        m_bBig = false;
        U32(m_uiVersion);
        if (m_uiVersion >= 0x14000003)
            U8(bBig ? 0 : 1);
        if (m_uiVersion >= 0x0A000108)
            U32(uiUserVersion);
        U32(uiObjectCount);
        m_bBig = bBig;
    }
    void U8(std::uint8_t ucValue) { m_kBytes.push_back(ucValue); }
    void U16(std::uint16_t usValue) { Put(&usValue, 2); }
    void U32(std::uint32_t uiValue) { Put(&uiValue, 4); }
    void F32(float fValue) { Put(&fValue, 4); }
    // A 32-bit length and then the characters without a terminator: "Wood" takes 4 + 4 bytes.
    void Text(const char* pcText)
    {
        U32(static_cast<std::uint32_t>(std::strlen(pcText)));
        m_kBytes.insert(m_kBytes.end(), pcText, pcText + std::strlen(pcText));
    }
    // A StreamTestNode block: group index (when the version carries one), name, value, children, link, floats.
    void Node(const char* pcName, std::int32_t iValue, const std::vector<std::uint32_t>& kChildren,
              std::uint32_t uiLink, std::uint32_t uiNameIndex = 0)
    {
        if (m_uiVersion >= 0x05000006 && m_uiVersion <= 0x0A010071)
            U32(0);
        if (m_uiVersion >= 0x14010001)
            U32(uiNameIndex);
        else
            Text(pcName);
        U32(static_cast<std::uint32_t>(iValue));
        U32(static_cast<std::uint32_t>(kChildren.size()));
        for (std::uint32_t uiChild : kChildren)
            U32(uiChild);
        U32(uiLink);
        // The float array is fixed at one element, 2.5.
        U32(1);
        F32(2.5f);
    }

    std::vector<std::uint8_t> m_kBytes;

private:
    // Reverses the bytes for big-endian output, taking the host to be little-endian: 0x14000003 is
    // stored as 03 00 00 14, or as 14 00 00 03 when m_bBig is set.
    void Put(const void* pvValue, std::size_t uiSize)
    {
        const std::uint8_t* puc = static_cast<const std::uint8_t*>(pvValue);
        for (std::size_t i = 0; i < uiSize; i++)
            m_kBytes.push_back(m_bBig ? puc[uiSize - 1 - i] : puc[i]);
    }

    std::uint32_t m_uiVersion;
    bool m_bBig;
};
