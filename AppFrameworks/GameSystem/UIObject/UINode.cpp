/*
 * Keeps child controls in the order they were added and searches them by UID through the whole
 * tree below.
 */
#include "UINode.h"

UINode::UINode(const char* pcUID) : UIObjectBase(pcUID) {}

UINode::~UINode() = default;

UIObjectBase* UINode::AddChild(UIObjectBase* pkChild)
{
    if (pkChild)
        m_kChildren.emplace_back(pkChild);
    return pkChild;
}

UIObjectBase* UINode::FindChildByUID(const char* pcUID) const
{
    if (pcUID == nullptr)
        return nullptr;
    for (const std::unique_ptr<UIObjectBase>& spChild : m_kChildren)
    {
        if (spChild->GetUID() == pcUID)
            return spChild.get();
        // Only nodes have children to search. A child's whole subtree comes before its next
        // sibling, which decides between duplicate UIDs.
        if (const UINode* pkNode = NiCastTo<UINode>(spChild.get()))
        {
            if (UIObjectBase* pkFound = pkNode->FindChildByUID(pcUID))
                return pkFound;
        }
    }
    return nullptr;
}
