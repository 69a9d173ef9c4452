// Tree items: the tree (CAppTreeData, kind eTREEDATA: owned nodes and the layout every node copies) and its
// nodes (CAppTreeNodeData, kind eTREENODEDATA: a header row shown as the node's line, child rows shown under it
// while expanded, the tree control's display line). Headers and rows are structs built from the node's copy of
// the tree's layout. The tree keeps its line count as nodes and rows are added, so a tree control asks for it
// without walking the nodes. Emptying a tree notifies (0, 0). Main thread.
#pragma once

#include "CAppStructData.h"

#include <cstdint>

class CAppTreeData;

class CAppTreeNodeData : public CAppDataItem
{
public:
    explicit CAppTreeNodeData(int32_t iID);
    ~CAppTreeNodeData() override;

    void Refresh() override;

    // Takes the layout (the child-row list owns it from then on), builds the header with id 0 and empties the
    // child rows. Used by the tree when it adds the node.
    void SetLayout(CAppStructLayout* pkLayout);

    // A new child row, or null when the node has no layout or is full.
    CAppStructData* AddRow();
    CAppStructData* GetHeader() const { return m_pkHeader; }
    CAppStructData* GetRow(uint32_t uiRow) const { return m_kRows.GetAt(uiRow); }
    uint16_t GetRowCount() const { return m_kRows.GetCount(); }
    bool SetHeaderString(uint32_t uiMember, const char* pcText, float fR, float fG, float fB, float fA);
    bool SetRowString(uint32_t uiRow, uint32_t uiMember, const char* pcText, float fR, float fG, float fB, float fA);
    bool SetHeaderBool(uint32_t uiMember, bool bValue);
    bool SetRowBool(uint32_t uiRow, uint32_t uiMember, bool bValue);
    void SetRowCaption(uint32_t uiRow, const char* pcText);
    // Null when there is no such row.
    const char* GetRowCaption(uint32_t uiRow) const;
    bool IsExpanded() const { return m_ucExpanded != 0; }
    void SetExpanded(bool bExpanded) { m_ucExpanded = bExpanded ? 1 : 0; }
    int32_t GetDisplayLine() const { return m_iDisplayLine; }
    void SetDisplayLine(int32_t iLine) { m_iDisplayLine = iLine; }

private:
    friend class CAppTreeData;

    uint8_t m_ucExpanded;
    int32_t m_iHeaderSerial;
    int32_t m_iDisplayLine;
    CAppTreeData* m_pkTree;       // the tree that made the node (its line count follows the rows), or null
    CAppStructLayout* m_pkLayout; // owned by m_kRows
    CAppStructData* m_pkHeader;
    CAppStructListData m_kRows;
};

class CAppTreeData : public CAppDataItem
{
public:
    explicit CAppTreeData(int32_t iID);
    ~CAppTreeData() override;

    void Refresh() override;

    // RemoveAll, then holds the layout; the one held before is deleted unless it is the same.
    void SetLayout(CAppStructLayout* pkLayout);
    CAppStructLayout* GetLayout() const { return m_pkLayout; }
    // A new node with a copy of the layout; null when the tree has no layout. No notification.
    CAppTreeNodeData* AddNode();
    uint16_t GetNodeCount() const { return m_kNodes.GetSize(); }
    // Null past the nodes.
    CAppTreeNodeData* GetNodeAt(uint32_t uiPosition) const;
    // Nodes plus every node's child rows, expanded or not.
    uint32_t GetLineCount() const { return m_uiLineCount; }
    // Deletes every node and notifies (0, 0), also when empty.
    void RemoveAll();

private:
    friend class CAppTreeNodeData;

    CAppStructLayout* m_pkLayout;
    NiTArray<CAppTreeNodeData*> m_kNodes;
    uint32_t m_uiLineCount;
};
