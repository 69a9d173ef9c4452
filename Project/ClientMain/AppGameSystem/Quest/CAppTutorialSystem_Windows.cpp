// CAppTutorialSystem: the help icon, the game help window and the tutorial page view.
#include "CAppTutorialSystem.h"

#include <algorithm>
#include <cstdio>

#include "CAppTutorialServices.h"
#include "CAppTutorialTab.h"
#include "NiMBCString2D.h"

namespace
{
// Drives three pieces of interface through the services: the icon counting new documents, the help
// window with its tree and text, and the view for tutorial pages. Reading a new document takes it
// off the list, marks it read, selects it in a freshly built tree and lays out its text. The tree
// is a flat row list from which the visible rows are derived, while the page view is steered by
// m_bViewShown, the pending queue and the page counter. BindWindows must run first, since the icon
// needs its flag and text layout needs its measuring strings.
const char* const HELP_ICON_FORM = "UID_HELPICON_VIEW";
const char* const HELP_ICON_ANI_1 = "UID_HELPICON_ANI_1";
const char* const HELP_ICON_ANI_2 = "UID_HELPICON_ANI_2";
const char* const HELP_ICON_COUNT = "UID_HELPICON_COUNT";
const char* const GAME_HELP_VIEW = "UID_GAMEHELP_VIEW";
const char* const HELP_TREE = "UID_SYSTEM_HELPLIST_TREECONTROL";
const char* const HELP_TEXT_FORM = "UID_SYSTEM_HELP_TEXTFORM";
const char* const HELP_TEXT_LIST = "UID_SYSTEM_HELP_TEXT";
const char* const HELP_TEXTIMG_FORM = "UID_SYSTEM_HELP_TEXTIMGFORM";
const char* const HELP_TEXTIMG_LIST = "UID_SYSTEM_HELP_TEXTIMG";
const char* const HELP_IMAGE = "UID_HELP_IMAGE";
const char* const HELP_TITLE_1 = "UID_TUTORIALTITLE1";
const char* const HELP_TITLE_2 = "UID_TUTORIALTITLE2";
const char* const TUTORIAL_VIEW = "UID_TUTORIAL_VIEW";
const char* const TUTORIAL_IMAGE = "UID_TUTORIALIMG";
const char* const TUTORIAL_BACK = "UID_BACKTUTORIAL_BT";
const char* const TUTORIAL_NEXT = "UID_NEXTTUTORIAL_BT";
const char* const TUTORIAL_COUNT = "UID_TUTORIAL_COUNT";
const char* const TUTORIAL_TOTAL = "UID_TUTORIAL_TOTALCOUNT";

// The format must take exactly one int. The longest result in use, " / " with an 11-character
// number, fits the buffer easily.
std::string TutorialNumberText(const char* pcFormat, int32_t iValue)
{
    char acText[32];
    std::snprintf(acText, sizeof(acText), pcFormat, iValue);
    return acText;
}
} // namespace

// The measuring strings are held by reference-counted pointers until ReleaseWindows.
void CAppTutorialSystem::BindWindows(NiMBCString2D* pkTextMeasure, NiMBCString2D* pkImageTextMeasure)
{
    m_bWindowsBound = true;
    m_spTextMeasure = pkTextMeasure;
    m_spImageTextMeasure = pkImageTextMeasure;
    // Set here as well because FillHelpTree returns before touching the index when there are no
    // services or no tree control.
    m_iTabIndex = 0;
    FillHelpTree(0);
}

// Besides the text rows and measuring strings, this drops the new documents and the level lists,
// so those lists must be rebuilt before events can match again. The loaded entries stay.
void CAppTutorialSystem::ReleaseWindows()
{
    m_bWindowsBound = false;
    m_kNewDocuments.clear();
    ClearLevelLists();
    m_kTextRows.clear();
    m_kImageRows.clear();
    m_spTextMeasure = nullptr;
    m_spImageTextMeasure = nullptr;
}

void CAppTutorialSystem::ShowHelpIcon(bool bOption)
{
    // The option alone does not bring up the icon: with no new documents it is hidden even when
    // bOption is true.
    if (CAppTutorialServices* pkServices = GetServices(); pkServices && m_bWindowsBound)
        pkServices->ShowControl(HELP_ICON_FORM, bOption && !m_kNewDocuments.empty());
}

void CAppTutorialSystem::UpdateHelpIcon()
{
    CAppTutorialServices* pkServices = GetServices();
    if (!pkServices || !m_bWindowsBound || !pkServices->HasControl(HELP_ICON_FORM))
        return;
    const size_t uiCount = m_kNewDocuments.size();
    if (uiCount == 0)
    {
        pkServices->ShowControl(HELP_ICON_FORM, false);
        return;
    }
    pkServices->ShowControl(HELP_ICON_FORM, true);
    pkServices->ShowControl(HELP_ICON_ANI_1, true);
    pkServices->PlayAnimation(HELP_ICON_ANI_1);
    pkServices->ShowControl(HELP_ICON_ANI_2, false);
    // The number appears only from two documents on; a single new document shows the bare icon.
    pkServices->ShowControl(HELP_ICON_COUNT, uiCount >= 2);
    if (uiCount >= 2)
        pkServices->SetControlText(HELP_ICON_COUNT, TutorialNumberText("%d", int32_t(uiCount)).c_str());
}

// Takes the oldest new document. It is marked read even when the option to show documents is off;
// then only the icon changes.
void CAppTutorialSystem::ReadFirstNewDocument()
{
    if (m_kNewDocuments.empty())
        return;
    CAppTutorialEntry* pkEntry = m_kNewDocuments.front();
    // Removing the pointer does not destroy the entry, which m_kOwned still owns, so pkEntry
    // remains usable below.
    m_kNewDocuments.erase(m_kNewDocuments.begin());
    MarkRead(*pkEntry);
    CAppTutorialServices* pkServices = GetServices();
    if (pkServices && pkServices->IsShowDocumentOn())
    {
        pkServices->ShowControl(GAME_HELP_VIEW, true);
        // The order matters: selecting rebuilds the tree through FillHelpTree, which clears the
        // text rows and titles, so the text must be laid out afterwards.
        SelectEntryInTree(*pkEntry);
        ShowEntryText(*pkEntry);
    }
    // Comes last so that the count no longer includes the document just read.
    UpdateHelpIcon();
}

// Rebuilds the rows of one tab from scratch: all nodes collapsed, no selection, scrolled to the
// top and the plain text form in front. Without services or the tree control the previous rows
// stay as they are. An unknown tab gives an empty tree.
void CAppTutorialSystem::FillHelpTree(int32_t iTab)
{
    CAppTutorialServices* pkServices = GetServices();
    if (!pkServices || !pkServices->HasControl(HELP_TREE))
        return;
    m_iTabIndex = iTab;
    m_kTreeRows.clear();
    m_kTextRows.clear();
    m_kImageRows.clear();
    m_uiTreeTop = 0;
    m_iSelectedRow = -1;
    pkServices->ShowControl(HELP_TEXT_FORM, true);
    pkServices->ShowControl(HELP_TEXTIMG_FORM, false);
    // Tabs are stored under their looked-up names, so the key goes through the same lookup. Tab 0
    // is "SYSTEM"; any other index gives "INTERFACE".
    const std::string kTabName = pkServices->GetString(iTab == 0 ? "SYSTEM" : "INTERFACE");
    if (const CAppTutorialTab* pkTab = FindTab(kTabName))
    {
        uint32_t uiNode = 0;
        // Each node row is followed directly by its document rows, and both carry the node's
        // index. VisibleTreeRows and SelectEntryInTree rely on this order.
        for (const std::unique_ptr<CAppTutorialTreeNode>& pkNode : pkTab->GetNodes())
        {
            CAppTutorialTreeRow kNodeRow;
            kNodeRow.m_bNode = true;
            kNodeRow.m_kText = pkNode->GetName();
            kNodeRow.m_uiNode = uiNode;
            m_kTreeRows.push_back(kNodeRow);
            for (const CAppTutorialEntry* pkEntry : pkNode->GetEntries())
            {
                CAppTutorialTreeRow kRow;
                kRow.m_kText = pkEntry->GetTitle();
                kRow.m_kCode = pkEntry->GetCodeText();
                kRow.m_uiNode = uiNode;
                m_kTreeRows.push_back(kRow);
            }
            ++uiNode;
        }
    }
    pkServices->SetControlText(HELP_TITLE_1, " ");
    pkServices->SetControlText(HELP_TITLE_2, " ");
}

// A document row takes the expanded state of the last node row before it. With A collapsed holding
// a1 and B expanded holding b1 and b2, the result is A, B, b1, b2. The rows are copies, so
// changing them does not affect m_kTreeRows.
std::vector<CAppTutorialTreeRow> CAppTutorialSystem::VisibleTreeRows() const
{
    std::vector<CAppTutorialTreeRow> kRows;
    bool bExpanded = false;
    for (const CAppTutorialTreeRow& kRow : m_kTreeRows)
    {
        if (kRow.m_bNode)
        {
            bExpanded = kRow.m_bExpanded;
            kRows.push_back(kRow);
        }
        else if (bExpanded)
            kRows.push_back(kRow);
    }
    return kRows;
}

void CAppTutorialSystem::SelectEntryInTree(const CAppTutorialEntry& kEntry)
{
    CAppTutorialServices* pkServices = GetServices();
    // The tab is checked before the refill, so an entry whose tab does not exist leaves the
    // current tree alone.
    if (!pkServices || !FindTab(kEntry.GetTab()))
        return;
    FillHelpTree(kEntry.GetTab() == pkServices->GetString("SYSTEM") ? 0 : 1);
    // Node index g and document index k of the entry in tree order.
    int32_t iNode = -1, iDocument = -1;
    // iDocument restarts at each node, so it is the position within that node. An entry that is
    // the second document of the fourth node ends with iNode 3 and iDocument 1.
    for (const CAppTutorialTreeRow& kRow : m_kTreeRows)
    {
        if (kRow.m_bNode)
        {
            ++iNode;
            iDocument = -1;
        }
        else
        {
            ++iDocument;
            if (kRow.m_kCode == kEntry.GetCodeText())
                break;
        }
    }
    if (iNode < 0 || iDocument < 0)
        return;
    const uint32_t uiVisible = pkServices->GetVisibleRows(HELP_TREE);
    // When the node would sit on the last visible row or below it, the tree is scrolled so that
    // the node becomes the top row and its documents can follow it.
    if (uint32_t(iNode) + 1 >= uiVisible && uiVisible > 0)
        m_uiTreeTop = uint32_t(iNode);
    for (CAppTutorialTreeRow& kRow : m_kTreeRows)
        if (kRow.m_bNode && kRow.m_uiNode == uint32_t(iNode))
            kRow.m_bExpanded = true;
    // This works because FillHelpTree has just collapsed every node, so each earlier node takes
    // one row. Node 3, document 1 is row 3 + 1 + 1 = 5 with the top at 0; with 4 visible rows the
    // top becomes 3 and the row is 2.
    m_iSelectedRow = iNode + iDocument + 1 - int32_t(m_uiTreeTop);
}

// iRow counts from the top row on screen, not from the start of the tree. A row outside the
// visible ones clears the selection; a node row changes nothing.
void CAppTutorialSystem::SelectTreeRow(int32_t iRow)
{
    const std::vector<CAppTutorialTreeRow> kRows = VisibleTreeRows();
    // Widened to 64 bits because adding a negative int32_t to the unsigned top would wrap to a
    // large positive index.
    const int64_t iIndex = int64_t(iRow) + m_uiTreeTop;
    if (iRow < 0 || iIndex >= int64_t(kRows.size()))
    {
        m_iSelectedRow = -1;
        return;
    }
    const CAppTutorialTreeRow& kRow = kRows[size_t(iIndex)];
    if (kRow.m_bNode)
        return;
    m_iSelectedRow = iRow;
    if (const CAppTutorialEntry* pkEntry = FindEntry(kRow.m_kCode.c_str()))
        ShowEntryText(*pkEntry);
}

// Puts the entry's title in both title controls, since either form may be in front, and fills only
// the row list of the form being shown. The other list stays empty.
void CAppTutorialSystem::ShowEntryText(const CAppTutorialEntry& kEntry)
{
    CAppTutorialServices* pkServices = GetServices();
    if (!pkServices)
        return;
    pkServices->SetControlText(HELP_TITLE_1, kEntry.GetTitle().c_str());
    pkServices->SetControlText(HELP_TITLE_2, kEntry.GetTitle().c_str());
    m_kTextRows.clear();
    m_kImageRows.clear();
    const bool bPicture = !kEntry.GetImage().empty();
    pkServices->ShowControl(HELP_TEXTIMG_FORM, bPicture);
    pkServices->ShowControl(HELP_TEXT_FORM, !bPicture);
    if (bPicture)
    {
        pkServices->SetImageFile(HELP_IMAGE, pkServices->GetTutorialImagePath(kEntry.GetImage().c_str()).c_str());
        // LayoutText appends to the list it is given, so both lists have to be cleared before this
        // point.
        LayoutText(kEntry.GetText().c_str(), m_kImageRows, m_spImageTextMeasure);
    }
    else
        LayoutText(kEntry.GetText().c_str(), m_kTextRows, m_spTextMeasure);
}

// Splits off one line at a time and continues with the remainder until SplitFirstLine returns a
// null string. Rows are appended to kRows, and the result is the number added: 0 for empty text,
// null text or no measuring string.
uint32_t CAppTutorialSystem::LayoutText(const char* pcText, std::vector<std::string>& kRows, NiMBCString2D* pkMeasure)
{
    if (!pcText || !pkMeasure)
        return 0;
    NiRefString kTag = "<DEFAULT>";
    std::string kRest = pcText;
    uint32_t uiRows = 0;
    while (!kRest.empty())
    {
        // Copied before the call because SplitFirstLine is handed kTag itself, and the last piece
        // needs the tag that was in force before it.
        const std::string kTagBefore = kTag.GetText() ? kTag.GetText() : "";
        const NiRefString kNext = pkMeasure->SplitFirstLine(kRest.c_str(), kTag, false);
        std::string kLine = pkMeasure->GetText() ? pkMeasure->GetText() : "";
        // The last piece comes back as it was passed: the colour in force still applies to it.
        if (kNext.IsNull() && kTagBefore != "<DEFAULT>" && (kLine.empty() || kLine[0] != '<'))
            kLine = kTagBefore + kLine;
        kRows.push_back(kLine);
        ++uiRows;
        if (kNext.IsNull())
            break;
        const std::string kAfter = kNext.GetText() ? kNext.GetText() : "";
        // Going on only while the remainder gets shorter guarantees that the loop ends, for
        // instance when the extent is too narrow for any text.
        if (kAfter.size() >= kRest.size())
            break; // no progress: stop rather than loop
        // One leading space is dropped so the next row does not start with the blank at the break;
        // further spaces are kept.
        kRest = (!kAfter.empty() && kAfter[0] == ' ') ? kAfter.substr(1) : kAfter;
    }
    return uiRows;
}

void CAppTutorialSystem::DrawTutorialPicture(const std::string& kName)
{
    if (CAppTutorialServices* pkServices = GetServices())
        pkServices->SetImageFile(TUTORIAL_IMAGE, pkServices->GetTutorialImagePath(kName.c_str()).c_str());
}

void CAppTutorialSystem::SetPageCounter(int32_t iCounter)
{
    // Stored before the services are checked, so the counter is right even when no label can be
    // written.
    m_iPageCounter = iCounter;
    CAppTutorialServices* pkServices = GetServices();
    if (!pkServices)
        return;
    pkServices->SetControlText(TUTORIAL_COUNT, TutorialNumberText("%d", iCounter).c_str());
    // The entry at index 0 is not counted: with 5 entries in m_kPages the label reads " / 4",
    // which is also the highest counter ShowNextPage reaches.
    pkServices->SetControlText(TUTORIAL_TOTAL, TutorialNumberText(" / %d", int32_t(m_kPages.size()) - 1).c_str());
}

void CAppTutorialSystem::ShowPageControls(bool bShow)
{
    if (CAppTutorialServices* pkServices = GetServices())
        for (const char* pcUID : {TUTORIAL_BACK, TUTORIAL_NEXT, TUTORIAL_COUNT, TUTORIAL_TOTAL})
            pkServices->ShowControl(pcUID, bShow);
}

bool CAppTutorialSystem::IsTutorialViewShown() const
{
    return m_bViewShown;
}

// Only one page is on view at a time. While the view is open a further page is queued, and
// CloseTutorialView shows it later. Without services nothing is shown and the view stays marked as
// closed.
void CAppTutorialSystem::ShowPage(const CAppTutorialEntry& kEntry)
{
    if (m_bViewShown)
    {
        // The queue holds plain pointers, so the entry must be one the system owns and must
        // outlive its wait. The cast is needed because the list stores non-const pointers.
        m_kPending.push_back(const_cast<CAppTutorialEntry*>(&kEntry));
        return;
    }
    CAppTutorialServices* pkServices = GetServices();
    if (!pkServices)
        return;
    pkServices->PlayEventSound("tutorialopen");
    pkServices->ShowControl(TUTORIAL_VIEW, true);
    m_bViewShown = true;
    // Code 101 takes its picture from the character's class instead of its own image. It has no
    // page controls, and the return leaves the page counter as it was.
    if (kEntry.GetCode() == 101)
    {
        static const char* const s_apcFirst[] = {"tutorial_first_warri.png", "tutorial_first_expl.png",
                                                 "tutorial_first_expl.png", "tutorial_first_nobi.png",
                                                 "tutorial_first_souli.png"};
        const int32_t iClass = pkServices->GetOriginClassType();
        // The range test guards the table index; a class outside 0-4 gets the general picture.
        const char* pcFile = iClass >= 0 && iClass < 5 ? s_apcFirst[iClass] : "tutorial_first_expl.png";
        DrawTutorialPicture(pkServices->LocalizeImageName(pcFile));
        ShowPageControls(false);
        return;
    }
    DrawTutorialPicture(kEntry.GetImage());
    ShowPageControls(true);
    pkServices->EnableControl(TUTORIAL_BACK, false);
    pkServices->EnableControl(TUTORIAL_NEXT, false);
    SetPageCounter(kEntry.GetCode() - 99);
}

// Closing moves on to the oldest queued page and hides the view only when none is left: with two
// pages waiting, the third close hides it. Meanwhile m_bViewShown stays true, so pages arriving in
// between join the queue.
void CAppTutorialSystem::CloseTutorialView()
{
    CAppTutorialServices* pkServices = GetServices();
    if (m_kPending.empty())
    {
        m_bViewShown = false;
        if (pkServices)
        {
            pkServices->ShowControl(TUTORIAL_VIEW, false);
            pkServices->PlaySound("inno_close00.wav");
        }
        return;
    }
    CAppTutorialEntry* pkEntry = m_kPending.front();
    m_kPending.erase(m_kPending.begin());
    if (pkServices)
    {
        pkServices->PlayEventSound("tutorialopen");
        DrawTutorialPicture(pkEntry->GetImage());
        ShowPageControls(true);
        pkServices->EnableControl(TUTORIAL_BACK, false);
        pkServices->EnableControl(TUTORIAL_NEXT, false);
    }
    SetPageCounter(pkEntry->GetCode() - 101);
    // A queued page is marked read when it comes up, not when it was queued, and this happens
    // without services too.
    MarkRead(*pkEntry);
}

// An index outside m_kPages draws nothing, so the picture already set stays.
void CAppTutorialSystem::DrawPage(int32_t iPage)
{
    if (iPage >= 0 && size_t(iPage) < m_kPages.size())
        DrawTutorialPicture(m_kPages[size_t(iPage)]->GetImage());
}

// Opens the view for browsing or closes it. The flag changes even without services. Browsing
// starts at index 1, so the entry at index 0 is not among the pages leafed through.
void CAppTutorialSystem::ToggleTutorialView()
{
    CAppTutorialServices* pkServices = GetServices();
    if (m_bViewShown)
    {
        m_bViewShown = false;
        if (pkServices)
            pkServices->ShowControl(TUTORIAL_VIEW, false);
        return;
    }
    m_bViewShown = true;
    if (!pkServices)
        return;
    pkServices->ShowControl(TUTORIAL_VIEW, true);
    SetPageCounter(1);
    ShowPageControls(true);
    pkServices->EnableControl(TUTORIAL_BACK, true);
    pkServices->EnableControl(TUTORIAL_NEXT, true);
    DrawPage(1);
}

void CAppTutorialSystem::ShowPrevPage()
{
    CAppTutorialServices* pkServices = GetServices();
    if (!m_bViewShown || !pkServices)
        return;
    pkServices->ShowControl(TUTORIAL_COUNT, true);
    pkServices->ShowControl(TUTORIAL_TOTAL, true);
    // The counter stops at 1. The back button stays enabled on the first page, so this test is
    // what keeps browsing from reaching index 0.
    if (m_iPageCounter < 2)
        return;
    ShowPageControls(true);
    pkServices->EnableControl(TUTORIAL_BACK, true);
    pkServices->EnableControl(TUTORIAL_NEXT, true);
    // The counter is changed first, because DrawPage uses the new value as its index into
    // m_kPages.
    SetPageCounter(m_iPageCounter - 1);
    DrawPage(m_iPageCounter);
}

void CAppTutorialSystem::ShowNextPage()
{
    CAppTutorialServices* pkServices = GetServices();
    if (!m_bViewShown || !pkServices)
        return;
    pkServices->ShowControl(TUTORIAL_COUNT, true);
    pkServices->ShowControl(TUTORIAL_TOTAL, true);
    // Stops at the last index: with 5 pages, counter 3 still moves to 4, while at 4 the test 5 >=
    // 5 returns. As in ShowPrevPage, the count labels have already been shown by then.
    if (size_t(m_iPageCounter + 1) >= m_kPages.size())
        return;
    ShowPageControls(true);
    pkServices->EnableControl(TUTORIAL_BACK, true);
    pkServices->EnableControl(TUTORIAL_NEXT, true);
    SetPageCounter(m_iPageCounter + 1);
    DrawPage(m_iPageCounter);
}

// Shows a single picture without page controls, using the file name as given, with no
// localisation. It replaces whatever is on view instead of queueing, and because the view then
// counts as open, pages from ShowPage wait until it is closed. The page counter is not changed.
void CAppTutorialSystem::ShowImage(const char* pcFile)
{
    CAppTutorialServices* pkServices = GetServices();
    if (!pkServices || !pcFile)
        return;
    pkServices->PlayEventSound("tutorialopen");
    pkServices->ShowControl(TUTORIAL_VIEW, true);
    m_bViewShown = true;
    DrawTutorialPicture(pcFile);
    ShowPageControls(false);
}
