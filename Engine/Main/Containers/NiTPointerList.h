// NiTPointerList: the linked list whose nodes come from the process-wide node pool (see NiTLinkedList).
#pragma once

#include "NiTLinkedList.h"
#include "NiTNodePool.h"

#include <new>

template <class T> class NiTPointerList : public NiTLinkedList<T>
{
public:
    using Node = typename NiTLinkedList<T>::Node;
    static_assert(NiTNodePoolFits<Node>, "a pooled list node must fit the pool's three-word node");

    NiTPointerList() = default;
    ~NiTPointerList() override { this->RemoveAll(); }

protected:
    Node* NewNode() override
    {
        void* pvNode = NiTNodePool::Allocate();
        return pvNode ? ::new (pvNode) Node : nullptr;
    }

    void DeleteNode(Node* pkNode) override
    {
        pkNode->~Node();
        NiTNodePool::Free(pkNode);
    }
};
