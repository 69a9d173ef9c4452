// NiTList: the linked list whose nodes come one by one from the engine heap (see NiTLinkedList).
#pragma once

#include "NiTLinkedList.h"

template <class T> class NiTList : public NiTLinkedList<T>
{
public:
    using Node = typename NiTLinkedList<T>::Node;

    NiTList() = default;
    ~NiTList() override { this->RemoveAll(); }

protected:
    Node* NewNode() override { return new Node; }
    void DeleteNode(Node* pkNode) override { delete pkNode; }
};
