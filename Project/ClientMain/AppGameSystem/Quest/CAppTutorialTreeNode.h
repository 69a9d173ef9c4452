// CAppTutorialTreeNode: one node of a help tab's tree: a name and its documents in file order. The entries are
// owned by the tutorial system's code map, not by the node. Main thread only.
#pragma once

#include <string>
#include <vector>

class CAppTutorialEntry;

class CAppTutorialTreeNode
{
public:
    explicit CAppTutorialTreeNode(const std::string& kName) : m_kName(kName) {}

    void AddEntry(CAppTutorialEntry* pkEntry) { m_kEntries.push_back(pkEntry); }
    const std::string& GetName() const { return m_kName; }
    const std::vector<CAppTutorialEntry*>& GetEntries() const { return m_kEntries; }

private:
    std::string m_kName;
    std::vector<CAppTutorialEntry*> m_kEntries;
};
