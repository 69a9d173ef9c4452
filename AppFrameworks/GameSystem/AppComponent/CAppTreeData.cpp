/*
 * Holds the content of a tree control: nodes owned by a tree, each with one header struct and a
 * list of row structs shaped by a layout. The tree needs a layout before AddNode gives a node, and
 * each node works with its own copy. Nodes write through m_pkTree into the tree's m_uiLineCount,
 * so a change to the rows has to adjust that count in the same step.
 */
#include "CAppTreeData.h"

CAppTreeNodeData::CAppTreeNodeData(int32_t iID)
    : CAppDataItem(eTREENODEDATA, iID), m_ucExpanded(1), m_iHeaderSerial(0), m_iDisplayLine(0), m_pkTree(nullptr),
      m_pkLayout(nullptr), m_pkHeader(nullptr), m_kRows(-1)
{
}

CAppTreeNodeData::~CAppTreeNodeData()
{
    delete m_pkHeader;
}

void CAppTreeNodeData::Refresh()
{
    if (m_pkHeader)
        m_pkHeader->Refresh();
    m_kRows.Refresh();
}

void CAppTreeNodeData::SetLayout(CAppStructLayout* pkLayout)
{
    // The old rows leave the tree's count before m_kRows.SetLayout empties the list and GetCount
    // forgets them. A node with 3 rows in a tree of 10 lines leaves 7; its own line stays counted.
    if (m_pkTree)
        m_pkTree->m_uiLineCount -= m_kRows.GetCount();
    m_kRows.SetLayout(pkLayout);
    m_pkLayout = pkLayout;
    delete m_pkHeader;
    m_pkHeader = pkLayout ? pkLayout->CreateStruct() : nullptr;
    // Each rebuilt header gets a new id: 0 for the first, 1 after the next SetLayout.
    if (m_pkHeader)
        m_pkHeader->SetID(m_iHeaderSerial++);
}

CAppStructData* CAppTreeNodeData::AddRow()
{
    CAppStructData* pkRow = m_kRows.AddStruct();
    if (pkRow && m_pkTree)
        ++m_pkTree->m_uiLineCount;
    return pkRow;
}

bool CAppTreeNodeData::SetHeaderString(uint32_t uiMember, const char* pcText, float fR, float fG, float fB, float fA)
{
    return m_pkHeader && m_pkHeader->SetColoredString(uiMember, pcText, fR, fG, fB, fA);
}

bool CAppTreeNodeData::SetRowString(uint32_t uiRow, uint32_t uiMember, const char* pcText, float fR, float fG, float fB,
                                    float fA)
{
    CAppStructData* pkRow = m_kRows.GetAt(uiRow);
    return pkRow && pkRow->SetColoredString(uiMember, pcText, fR, fG, fB, fA);
}

bool CAppTreeNodeData::SetHeaderBool(uint32_t uiMember, bool bValue)
{
    return m_pkHeader && m_pkHeader->SetBool(uiMember, bValue);
}

bool CAppTreeNodeData::SetRowBool(uint32_t uiRow, uint32_t uiMember, bool bValue)
{
    CAppStructData* pkRow = m_kRows.GetAt(uiRow);
    return pkRow && pkRow->SetBool(uiMember, bValue);
}

void CAppTreeNodeData::SetRowCaption(uint32_t uiRow, const char* pcText)
{
    if (CAppStructData* pkRow = m_kRows.GetAt(uiRow))
        pkRow->SetCaption(pcText);
}

const char* CAppTreeNodeData::GetRowCaption(uint32_t uiRow) const
{
    CAppStructData* pkRow = m_kRows.GetAt(uiRow);
    return pkRow ? pkRow->GetCaption() : nullptr;
}

CAppTreeData::CAppTreeData(int32_t iID)
    : CAppDataItem(eTREEDATA, iID), m_pkLayout(nullptr), m_kNodes(0, 1), m_uiLineCount(0)
{
}

CAppTreeData::~CAppTreeData()
{
    RemoveAll();
    delete m_pkLayout;
}

void CAppTreeData::Refresh()
{
    for (uint16_t i = 0; i < m_kNodes.GetSize(); ++i)
    {
        if (CAppTreeNodeData* pkNode = m_kNodes.GetAt(i))
            pkNode->Refresh();
    }
}

void CAppTreeData::SetLayout(CAppStructLayout* pkLayout)
{
    RemoveAll();
    // Passing the held layout again only empties the tree; deleting it here would leave m_pkLayout
    // dangling.
    if (m_pkLayout != pkLayout)
        delete m_pkLayout;
    m_pkLayout = pkLayout;
}

CAppTreeNodeData* CAppTreeData::AddNode()
{
    if (!m_pkLayout)
        return nullptr;
    CAppTreeNodeData* pkNode = new CAppTreeNodeData(-1);
    // Added before the layout is copied, so on failure there is only the bare node to delete.
    if (m_kNodes.Add(pkNode) == decltype(m_kNodes)::INVALID_INDEX)
    {
        delete pkNode;
        return nullptr;
    }
    pkNode->SetLayout(m_pkLayout->Copy());
    pkNode->m_pkTree = this;
    ++m_uiLineCount;
    return pkNode;
}

CAppTreeNodeData* CAppTreeData::GetNodeAt(uint32_t uiPosition) const
{
    // Compared in 32 bits before the narrowing, otherwise position 65536 would wrap to node 0.
    return uiPosition < m_kNodes.GetSize() ? m_kNodes.GetAt(static_cast<uint16_t>(uiPosition)) : nullptr;
}

void CAppTreeData::RemoveAll()
{
    for (uint16_t i = 0; i < m_kNodes.GetSize(); ++i)
        delete m_kNodes.GetAt(i);
    m_kNodes.RemoveAll();
    m_kNodes.Compact();
    m_uiLineCount = 0;
    // Comes last, so that a listener finds the tree already empty and its line count 0.
    Notify(0, 0, nullptr);
}
