// CAppTutorialTab: one tab of the game help window: a name and its tree nodes in the order they first appeared.
// Owns its nodes; owned by the tutorial system's tab map. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CAppTutorialTreeNode.h"

class CAppTutorialTab
{
public:
    explicit CAppTutorialTab(const std::string& kName) : m_kName(kName) {}

    // The node of a name; a new one is appended when absent and bCreate is set (else null).
    CAppTutorialTreeNode* FindOrAddNode(const std::string& kName, bool bCreate = true)
    {
        for (const std::unique_ptr<CAppTutorialTreeNode>& pkNode : m_kNodes)
            if (pkNode->GetName() == kName)
                return pkNode.get();
        if (!bCreate)
            return nullptr;
        m_kNodes.push_back(std::make_unique<CAppTutorialTreeNode>(kName));
        return m_kNodes.back().get();
    }
    const std::string& GetName() const { return m_kName; }
    const std::vector<std::unique_ptr<CAppTutorialTreeNode>>& GetNodes() const { return m_kNodes; }

private:
    std::string m_kName;
    std::vector<std::unique_ptr<CAppTutorialTreeNode>> m_kNodes;
};
