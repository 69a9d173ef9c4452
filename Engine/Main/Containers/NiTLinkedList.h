// NiTLinkedList: the engine's doubly linked list of pointers or NiRefPtrs.
//
// Nodes (next, previous, element) come from the engine heap (NiTList) or the shared node pool (NiTPointerList).
// A position is a node pointer; GetNext hands out the element at a position and moves it on. An NiRefPtr element
// gains a reference when added; removing it hands the list's reference to the caller, RemoveAll releases it.
// Searching compares elements by identity. Not thread-safe.
#pragma once

#include "NiHeapObject.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <utility>

template <class T> struct NiTListNode : public NiHeapObject
{
    NiTListNode* m_pkNext = nullptr;
    NiTListNode* m_pkPrev = nullptr;
    T m_element{};
};

// How an element is passed to the searching operations: an NiRefPtr list is searched with a plain pointer, so
// that looking for an object takes no reference to it.
template <class T> struct NiTListSearchArg
{
    using Type = const T&;
};
template <class U> struct NiTListSearchArg<NiRefPtr<U>>
{
    using Type = U*;
};

template <class T> class NiTLinkedList
{
public:
    using Node = NiTListNode<T>;
    using Pos = Node*;
    using SearchArg = typename NiTListSearchArg<T>::Type;

    virtual ~NiTLinkedList() = default;

    NiTLinkedList(const NiTLinkedList&) = delete;
    NiTLinkedList& operator=(const NiTLinkedList&) = delete;

    std::uint32_t GetCount() const { return m_uiCount; }
    bool IsEmpty() const { return m_uiCount == 0; }

    // Both return the new count; nothing is added (and the count is returned unchanged) without memory.
    std::uint32_t AddHead(const T& kElement);
    std::uint32_t AddTail(const T& kElement);

    Pos GetHeadPos() const { return m_pkHead; }
    Pos GetTailPos() const { return m_pkTail; }

    // The element at the position; the position moves to the next node (null after the tail).
    const T& GetNext(Pos& kPos) const
    {
        Node* pkNode = kPos;
        kPos = pkNode->m_pkNext;
        return pkNode->m_element;
    }

    // The first node, from the head, holding this very element, or null.
    Pos FindPos(SearchArg kElement) const;

    // Unlinks the node at the position and returns its element; the position moves to the following node.
    T RemovePos(Pos& kPos);

    // Removes the first node holding the element and returns it; an element not in the list is returned as
    // given and nothing changes.
    T Remove(SearchArg kElement);

    T RemoveHead();
    T RemoveTail();

    void RemoveAll();

protected:
    NiTLinkedList() = default;

    // A node with an empty element, or null without memory.
    virtual Node* NewNode() = 0;
    // Empties the element (an NiRefPtr releases it) and frees the node.
    virtual void DeleteNode(Node* pkNode) = 0;

    Node* m_pkHead = nullptr;
    Node* m_pkTail = nullptr;
    std::uint32_t m_uiCount = 0;
};

template <class T> std::uint32_t NiTLinkedList<T>::AddHead(const T& kElement)
{
    Node* pkNode = NewNode();
    if (!pkNode)
        return m_uiCount;
    pkNode->m_element = kElement;
    pkNode->m_pkPrev = nullptr;
    pkNode->m_pkNext = m_pkHead;
    if (m_pkHead)
        m_pkHead->m_pkPrev = pkNode;
    else
        m_pkTail = pkNode;
    m_pkHead = pkNode;
    return ++m_uiCount;
}

template <class T> std::uint32_t NiTLinkedList<T>::AddTail(const T& kElement)
{
    Node* pkNode = NewNode();
    if (!pkNode)
        return m_uiCount;
    pkNode->m_element = kElement;
    pkNode->m_pkNext = nullptr;
    pkNode->m_pkPrev = m_pkTail;
    if (m_pkTail)
        m_pkTail->m_pkNext = pkNode;
    else
        m_pkHead = pkNode;
    m_pkTail = pkNode;
    return ++m_uiCount;
}

template <class T> typename NiTLinkedList<T>::Pos NiTLinkedList<T>::FindPos(SearchArg kElement) const
{
    for (Node* pkNode = m_pkHead; pkNode; pkNode = pkNode->m_pkNext)
    {
        if (pkNode->m_element == kElement)
            return pkNode;
    }
    return nullptr;
}

template <class T> T NiTLinkedList<T>::RemovePos(Pos& kPos)
{
    Node* pkNode = kPos;
    if (pkNode == m_pkHead)
    {
        kPos = pkNode->m_pkNext;
        m_pkHead = pkNode->m_pkNext;
        if (m_pkHead)
            m_pkHead->m_pkPrev = nullptr;
        else
            m_pkTail = nullptr;
    }
    else if (pkNode == m_pkTail)
    {
        kPos = nullptr;
        m_pkTail = pkNode->m_pkPrev;
        m_pkTail->m_pkNext = nullptr;
    }
    else
    {
        kPos = pkNode->m_pkNext;
        pkNode->m_pkPrev->m_pkNext = pkNode->m_pkNext;
        pkNode->m_pkNext->m_pkPrev = pkNode->m_pkPrev;
    }
    T kElement = std::exchange(pkNode->m_element, T());
    DeleteNode(pkNode);
    m_uiCount--;
    return kElement;
}

template <class T> T NiTLinkedList<T>::Remove(SearchArg kElement)
{
    Pos kPos = FindPos(kElement);
    if (!kPos)
        return T(kElement);
    return RemovePos(kPos);
}

template <class T> T NiTLinkedList<T>::RemoveHead()
{
    Pos kPos = m_pkHead;
    return kPos ? RemovePos(kPos) : T();
}

template <class T> T NiTLinkedList<T>::RemoveTail()
{
    Pos kPos = m_pkTail;
    return kPos ? RemovePos(kPos) : T();
}

template <class T> void NiTLinkedList<T>::RemoveAll()
{
    Node* pkNode = m_pkHead;
    while (pkNode)
    {
        Node* pkNext = pkNode->m_pkNext;
        DeleteNode(pkNode);
        pkNode = pkNext;
    }
    m_pkHead = nullptr;
    m_pkTail = nullptr;
    m_uiCount = 0;
}
