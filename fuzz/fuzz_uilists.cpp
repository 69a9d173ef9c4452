// Fuzzes the UI's list-like content, each input read both ways.
// List changes: bytes become changes of a struct list and an icon list (records added and removed, notices with any
// event and any index, negative and huge ones among them) and operations on an icon array, a fixed icon array, a
// list and a chatting list bound to them (capacities, start indexes, offsets, scrolls and scroll positions, wheel
// notches, arrow keys, clicks, drops, row counts, markers, scroll links). Afterwards every control is updated, laid
// out, drawn, cloned and destroyed, and an ordinary list's window lies where its records are. One operation per byte:
// a letter followed by its argument bytes; other bytes are skipped.
//
// Option groups: the input is read as up to five groups "code op value" (any
// separators; the value through strtof, so "nan", "inf" and huge exponents reach the builders) and written with
// AddOptionLines and AddShipOptionLines into an information window loaded from a layout; the window is then
// used: shown, cloned, drawn without a renderer, reset and hidden. Every option text must show a number (never
// "nan" or "inf") after its stat name.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "AppItemTables.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppFontManager.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "UICombinationForm.h"
#include "UIDescriptorManager.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"
#include "UIExplainWindow.h"
#include "UIFixedIconArray.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIIconArray.h"
#include "UIIconExplainHandler.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIMouseOverManager.h"
#include "UIStaticImage.h"
#include "windows.h"
#include <cmath>

namespace
{
// Set once in SetUpOnce and kept for the whole process. The layout file is written there and the
// UI XML path is built from it, so both name the same folder.
std::string s_kFolder;

// BuildText is left empty because FuzzOptionGroups calls the option line builders directly; the
// class only supplies an object to call them on.
class FuzzLineHandler : public UIIconExplainHandler
{
public:
    void BuildText(void*, UIExplainWindow*, std::int32_t) override {}
};

// Returns an int so that the entry point can run it as the initializer of a static local, once per
// process. The engine, path manager, font manager and layout file it sets up are then shared by
// the inputs that follow.
int SetUpOnce()
{
    NiMainLibrary::Register();
    NiEngineStartup();
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char acFolder[] = "/tmp/fuzz_uilists_XXXXXX";
    if (mkdtemp(acFolder) == nullptr)
        std::abort();
    s_kFolder = acFolder;
    // A failed open is not reported here. It shows up in FuzzOptionGroups, which loads this same
    // file name and aborts when the load fails.
    if (FILE* pkFile = std::fopen((s_kFolder + "/GameObjectInfoWnd.xml").c_str(), "wb"))
    {
        const char* pcLayout = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                               "<class name=\"UICombinationForm\"><BaseInfo name=\"INFO\" ltwh=\"0, 0, 200, 40\" />"
                               "</class>\r\n";
        std::fwrite(pcLayout, 1, std::strlen(pcLayout), pkFile);
        std::fclose(pkFile);
    }
    // Create comes first because the next statement writes through g_pkAppPathManager. The path is
    // written with its closing slash and is cut at PATH_SIZE.
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/", s_kFolder.c_str());
    CAppFontManager::GetInstance();
    UIObjectBase::SetScreenSize(1024, 768);
    return 0;
}

// The next number of the text at *ppc (skipping what cannot start one), or false at its end.
bool NextWord(const char*& pc, const char* pcEnd, std::string& kOut)
{
    // The input has no terminating zero, so each read is guarded by pcEnd. Successive calls on
    // "12,+;3.5" give "12", "+" and "3.5"; a run of separators counts as one.
    while (pc < pcEnd && (*pc == ' ' || *pc == ',' || *pc == ';' || *pc == '\n' || *pc == '\t'))
        ++pc;
    if (pc >= pcEnd)
        return false;
    const char* pcStart = pc;
    while (pc < pcEnd && *pc != ' ' && *pc != ',' && *pc != ';' && *pc != '\n' && *pc != '\t')
        ++pc;
    // The copy gives strtol and strtof a terminated string. pc is left just after the word, which
    // is where the next call goes on.
    kOut.assign(pcStart, pc);
    return true;
}

// Checks one formatted option. A code without a stat key must give an empty text; a code with one
// must be followed by a real number. A text that does not begin with its key is not judged.
void CheckText(std::int32_t iCode, const std::string& kText)
{
    const char* pcKey = UIIconExplainHandler::GetStatKey(iCode);
    if (pcKey == nullptr)
    {
        if (!kText.empty())
            std::abort();
        return;
    }
    // Without a string table a stat shows as its key; what follows it is the number.
    if (kText.compare(0, std::strlen(pcKey), pcKey) != 0)
        return;
    // The key is cut off before the search, so that a stat name which happens to contain "inf" or
    // "nan" is not taken for a bad number.
    const std::string kNumber = kText.substr(std::strlen(pcKey));
    if (kNumber.find("nan") != std::string::npos || kNumber.find("inf") != std::string::npos)
        std::abort();
}

void FuzzOptionGroups(const char* pcText, std::size_t uiSize)
{
    // Value initialization would leave code 0 in each group, so the loops below set the codes to
    // -1. Groups that the input does not reach keep that -1 and still go through the checks and
    // the line builders.
    CAppItemEffect akGroups[UIIconExplainHandler::OPTION_GROUPS] = {};
    CAppShipItemRecord kShip{};
    for (auto& kGroup : akGroups)
        kGroup.m_iCode = -1;
    for (auto& kGroup : kShip.m_akEffects)
        kGroup.m_iCode = -1;
    const char* pc = pcText;
    const char* pcEnd = pcText + uiSize;
    std::string kWord;
    for (std::int32_t i = 0; i < UIIconExplainHandler::OPTION_GROUPS; ++i)
    {
        if (!NextWord(pc, pcEnd, kWord))
            break;
        // A word that is not a number gives code 0. Codes are held to -1000..1000, so "5000"
        // becomes 1000 and "-5000" becomes -1000.
        const long lCode = std::strtol(kWord.c_str(), nullptr, 10);
        akGroups[i].m_iCode = static_cast<std::int32_t>(lCode < -1000 ? -1000 : lCode > 1000 ? 1000 : lCode);
        if (!NextWord(pc, pcEnd, kWord))
            break;
        // strncpy pads a short operator with zeros but writes no terminator when the word fills
        // the column, so later readers must limit the length themselves, as the strnlen below
        // does.
        std::strncpy(akGroups[i].m_acOperator, kWord.c_str(), sizeof(akGroups[i].m_acOperator));
        if (!NextWord(pc, pcEnd, kWord))
            break;
        // "nan" gives a NaN and "1e999" overflows to infinity; both are passed on unchanged, as
        // the formatting has to cope with them.
        akGroups[i].m_fValue = std::strtof(kWord.c_str(), nullptr);
        // The ship record gets a group only when all three words were present. Input "5 +" leaves
        // akGroups[0] with code 5 and value 0, while the ship's first effect stays at -1.
        kShip.m_akEffects[i].m_iCode = akGroups[i].m_iCode;
        kShip.m_akEffects[i].m_fValue = akGroups[i].m_fValue;
    }
    for (const CAppItemEffect& kGroup : akGroups)
    {
        // The operator text need not end within its column.
        const std::string kOperator(kGroup.m_acOperator, strnlen(kGroup.m_acOperator, sizeof(kGroup.m_acOperator)));
        CheckText(kGroup.m_iCode,
                  UIIconExplainHandler::FormatOption(kGroup.m_iCode, kOperator.c_str(), kGroup.m_fValue));
    }

    // Declared before the handler and the copy, so it is destroyed after both.
    UIExplainWindow kWindow;
    if (!kWindow.Load("GameObjectInfoWnd.xml"))
        std::abort();
    FuzzLineHandler kHandler;
    UIRect kCursor;
    // One cursor is passed from BeginLines through both builders, so the order of these three
    // calls matters.
    kWindow.BeginLines(kCursor);
    kHandler.AddOptionLines(&kWindow, kCursor, akGroups);
    kHandler.AddShipOptionLines(&kWindow, kCursor, kShip);
    kWindow.ShowAt(10, 10);
    // The copy is drawn and reset while the original is still in use, and the original is drawn
    // afterwards, so state wrongly shared between the two would be touched after the reset.
    std::unique_ptr<UIExplainWindow> pkCopy(kWindow.Clone());
    if (pkCopy)
    {
        pkCopy->Draw(nullptr);
        pkCopy->Reset();
    }
    kWindow.Draw(nullptr);
    kWindow.Hide();
    kWindow.Reset();
}
// Stands in for the commands that the controls look up by name. It accepts any argument, null
// included, and running it changes no control, so operations stay the only source of change.
class CmdNothing : public CAppCommandBase
{
    AppDeclareCommand(CmdNothing, CAppCommandBase)

        public : bool SetArgument(const char*) override
    {
        return true;
    }
    std::int32_t Execute() override { return 1; }
};

// Hands out the input byte by byte. Past the end Next returns 0 and uiAt stops at uiSize, so an
// operation cut short still completes, with zeros for its missing arguments.
struct Reader
{
    const std::uint8_t* pucData;
    std::size_t uiSize;
    std::size_t uiAt = 0;

    bool More() const { return uiAt < uiSize; }
    std::uint8_t Next() { return uiAt < uiSize ? pucData[uiAt++] : 0; }
    // The first byte is the most significant: 00 00 01 02 gives 258, and a single remaining byte
    // 12 (hex) gives 12000000 (hex).
    std::uint32_t Word()
    {
        std::uint32_t ui = 0;
        for (int i = 0; i < 4; ++i)
            ui = ui << 8 | Next();
        return ui;
    }
    // The eight bytes are taken as the bit pattern of a double, not converted, so NaN, infinities
    // and denormals can all occur. memcpy does this without breaking the aliasing rules.
    double Real()
    {
        std::uint64_t ull = static_cast<std::uint64_t>(Word()) << 32 | Word();
        double d;
        std::memcpy(&d, &ull, sizeof(d));
        return d;
    }
};

// The data lists are declared before the controls. Members are destroyed in reverse order, so the
// controls would let go first even without the explicit release in FuzzListChanges.
struct Lists
{
    std::unique_ptr<CAppStructListData> spRecords;
    std::unique_ptr<CAppStructListData> spLines;
    std::unique_ptr<CAppIconListData> spIcons;
    NiRefPtr<UIForm> spForm;
    NiRefPtr<UIIconArray> spArray;
    NiRefPtr<UIFixedIconArray> spFixed;
    NiRefPtr<UIListControl> spList;
    NiRefPtr<UIListControl> spChat;

    // The order of the cases is that of s_apcNames: 0 array, 1 fixed array, 2 list, 3 chat. Keep
    // the two in step.
    UIObjectBase* Pick(std::uint8_t uc) const
    {
        switch (uc % 4)
        {
        case 0:
            return spArray;
        case 1:
            return spFixed;
        case 2:
            return spList;
        default:
            return spChat;
        }
    }
    // Odd picks the chat, matching the operations that take spLines for an odd byte, so one
    // selector byte names both a control and its records.
    UIListControl* PickList(std::uint8_t uc) const { return uc % 2 ? spChat.Get() : spList.Get(); }
    UIIconArray* PickArray(std::uint8_t uc) const { return uc % 2 ? spFixed.Get() : spArray.Get(); }
};

// Each call makes a new layout, so the two record lists do not share one. The member order must
// match AddRecords, which writes the UINT at index 0 and the BOOL at index 1.
CAppStructLayout* RecordLayout()
{
    CAppStructLayout* pkLayout = new CAppStructLayout;
    pkLayout->AddMember(eUINT);
    pkLayout->AddMember(eBOOL);
    return pkLayout;
}

// Builds a list whose row template has two columns, a solid mark and a one-slot icon set, as many
// as a record has members. kRect is reused for each part, so every Set must come before the
// SetRect or AddSlotRect that uses it.
NiRefPtr<UIListControl> MakeList(bool bChatting, CAppStructListData& kRecords, std::int16_t sX)
{
    NiRefPtr<UIListControl> spList = new UIListControl;
    UIRect kRect;
    kRect.Set(sX, 300, 200, 200);
    spList->SetRect(kRect);
    NiRefPtr<UIListItem> spRow = new UIListItem;
    kRect.Set(0, 0, 200, 18);
    spRow->SetRect(kRect);
    NiRefPtr<UIStaticImage> spMark = new UIStaticImage;
    spMark->CreateSolid(8, 8, 1, 1, 1, 1);
    spRow->AddColumn(spMark);
    NiRefPtr<UIIconSet> spSet = new UIIconSet;
    kRect.Set(20, 0, 32, 18);
    spSet->SetRect(kRect);
    kRect.Set(0, 0, 32, 18);
    spSet->AddSlotRect(kRect);
    spSet->SetIconCapacity(1);
    spRow->AddColumn(spSet);
    NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
    spSelection->CreateSolid(200, 18, 0, 0, 1, 1);
    spList->SetSelectionImage(spSelection);
    spList->SetItemGap(20);
    spList->SetChatting(bChatting);
    spList->SetRowTemplate(spRow);
    spList->SetRowCount(5);
    // The same link object goes to the control and to the records' observers; this is what carries
    // record changes to the control. A chatting list needs its own kind of link.
    UIDataLink* pkLink = bChatting ? new UIListControlChatDataLink : new UIListControlDataLink;
    spList->SetDataLink(pkLink);
    kRecords.AddObserver(pkLink);
    return spList;
}

void Build(Lists& kLists)
{
    kLists.spRecords = std::make_unique<CAppStructListData>(-1);
    kLists.spRecords->SetLayout(RecordLayout());
    kLists.spLines = std::make_unique<CAppStructListData>(-1);
    kLists.spLines->SetLayout(RecordLayout());
    kLists.spIcons = std::make_unique<CAppIconListData>(-1);
    kLists.spIcons->SetSize(16);

    kLists.spForm = new UIForm;
    UIRect kRect;
    kRect.Set(0, 0, 1024, 768);
    kLists.spForm->SetRect(kRect);
    kLists.spForm->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_FUZZ_FORM"));

    kLists.spArray = new UIIconArray;
    kLists.spArray->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_FUZZ_ARRAY"));
    kLists.spArray->SetLayout(4, 3, 2, 2, 0);
    UIIconArrayDataLink* pkArrayLink = new UIIconArrayDataLink;
    kLists.spArray->SetDataLink(pkArrayLink);
    // Both icon arrays observe the one icon list, so a single change or notice has to be handled
    // by two controls with different grids.
    kLists.spIcons->AddObserver(pkArrayLink);

    kLists.spFixed = new UIFixedIconArray;
    kLists.spFixed->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_FUZZ_FIXED"));
    kLists.spFixed->SetLayout(3, 2, 2, 2, false, 32);
    kRect.Set(500, 0, 200, 200);
    kLists.spFixed->SetRect(kRect);
    NiRefPtr<UIStaticImage> spMarker = new UIStaticImage;
    spMarker->CreateSolid(32, 32, 0, 1, 0, 1);
    kLists.spFixed->SetMarkerImage(spMarker);
    UIIconArrayDataLink* pkFixedLink = new UIIconArrayDataLink;
    kLists.spFixed->SetDataLink(pkFixedLink);
    kLists.spIcons->AddObserver(pkFixedLink);

    kLists.spList = MakeList(false, *kLists.spRecords, 0);
    kLists.spList->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_FUZZ_LIST"));
    kLists.spChat = MakeList(true, *kLists.spLines, 300);
    kLists.spChat->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_FUZZ_CHAT"));
    // The casts give the initializer list one common element type; the smart pointers have four
    // types. The form then holds its own references beside those in kLists.
    for (UIObjectBase* pkObject :
         {static_cast<UIObjectBase*>(kLists.spArray), static_cast<UIObjectBase*>(kLists.spFixed),
          static_cast<UIObjectBase*>(kLists.spList), static_cast<UIObjectBase*>(kLists.spChat)})
        kLists.spForm->AddChildNode(pkObject);
    CAppUIManager::GetInstance()->AddForm(2, kLists.spForm);
}

// Must match the IDs registered in Build, as the 'l' operation names its scroll target from this
// table.
const char* const s_apcNames[] = {"UID_FUZZ_ARRAY", "UID_FUZZ_FIXED", "UID_FUZZ_LIST", "UID_FUZZ_CHAT"};

void AddRecords(CAppStructListData& kRecords, std::uint32_t uiCount)
{
    // Kept well under the list's limit of 65,535 rows, so that every input runs quickly.
    for (std::uint32_t ui = 0; ui < uiCount && kRecords.GetCount() < 4000; ++ui)
    {
        // The count is read after the record was added, so field 0 numbers the rows from 1. The
        // flag is false for the first record of each call and every third one after it.
        CAppStructData* pkRecord = kRecords.AddStruct();
        pkRecord->SetUInt(0, kRecords.GetCount());
        pkRecord->SetBool(1, ui % 3 != 0);
    }
}

void Step(Reader& kIn, Lists& kLists)
{
    const std::uint8_t ucOp = kIn.Next();
    // Read for every operation, also for those that ignore it and for unknown bytes, so each step
    // uses at least three bytes. The scaling reaches 1020 and 765, just inside the 1024 x 768
    // screen.
    const LPARAM lAt = MAKELPARAM(kIn.Next() * 4, kIn.Next() * 3);
    switch (ucOp)
    {
    case 'a': // records for the list or the chat
    {
        const std::uint8_t ucWhich = kIn.Next();
        // Up to 255 * 16 = 4080 records are asked for, so the cap of 4000 in AddRecords can be
        // reached in one step.
        AddRecords(ucWhich % 2 ? *kLists.spLines : *kLists.spRecords, kIn.Next() * 16u);
        kLists.PickList(ucWhich)->RefreshRows();
        break;
    }
    case 'r':
    {
        CAppStructListData& kRecords = kIn.Next() % 2 ? *kLists.spLines : *kLists.spRecords;
        // The range is wider than the 4000 records a list can hold, so indexes past the end are
        // tried even on a full list.
        kRecords.RemoveAt(kIn.Word() % 5000);
        break;
    }
    case 'R':
        (kIn.Next() % 2 ? kLists.spLines : kLists.spRecords)->RemoveAll();
        break;
    case 'n': // a notice with any event and index
    {
        CAppStructListData& kRecords = kIn.Next() % 2 ? *kLists.spLines : *kLists.spRecords;
        // The signed cast makes bytes from 128 up negative events: 255 becomes -1.
        const std::int32_t iEvent = static_cast<std::int8_t>(kIn.Next());
        kRecords.Notify(iEvent, kIn.Word(), nullptr);
        break;
    }
    case 'i':
        kLists.spIcons->SetSize(kIn.Next() * 2u);
        break;
    case 's':
    {
        CAppIconData* pkIcon = new CAppIconData(-1);
        char acCode[9] = "AAA0000";
        // Only the last of the seven characters varies: byte 17 gives "AAA0007".
        acCode[6] = static_cast<char>('0' + kIn.Next() % 10);
        pkIcon->SetIcon(acCode, kIn.Next(), static_cast<std::int8_t>(kIn.Next()), 0);
        pkIcon->SetLocked(kIn.Next() % 2);
        // The list takes the icon over only when SetAt succeeds. The index may lie past the
        // current size, and then the icon still belongs to this function.
        if (!kLists.spIcons->SetAt(kIn.Next(), pkIcon))
            delete pkIcon;
        break;
    }
    case 'x':
        kLists.spIcons->RemoveAt(kIn.Next());
        break;
    case 'X':
        kLists.spIcons->RemoveAll();
        break;
    case 'N':
    {
        const std::int32_t iEvent = static_cast<std::int8_t>(kIn.Next());
        kLists.spIcons->Notify(iEvent, kIn.Word(), nullptr);
        break;
    }
    case 'c':
        kLists.PickArray(kIn.Next())->SetIconCapacity(static_cast<std::int32_t>(kIn.Word()));
        break;
    case 'S':
        kLists.PickArray(kIn.Next())->SetStartIndex(static_cast<std::int32_t>(kIn.Word()));
        break;
    case 'o':
        kLists.PickArray(kIn.Next())->SetIndexOffset(static_cast<std::int32_t>(kIn.Word()));
        break;
    case 'e':
    {
        UIIconArray* pkArray = kLists.PickArray(kIn.Next());
        pkArray->SetScrollEnable(!pkArray->IsScrollEnabled());
        break;
    }
    case 'g': // a new grid
        // The remainder can be 0, so grids without any cells are tried too.
        kLists.PickArray(kIn.Next())->SetLayout(kIn.Next() % 9, kIn.Next() % 9, kIn.Next(), kIn.Next(), kIn.Next());
        break;
    case 'u':
        kLists.Pick(kIn.Next())->ScrollUp();
        break;
    case 'd':
        kLists.Pick(kIn.Next())->ScrollDown();
        break;
    case 'p':
        kLists.Pick(kIn.Next())->SetScrollPos(kIn.Real());
        break;
    case 'P':
        // Small whole positions from -128 to 127, which the raw doubles of 'p' would hardly ever
        // hit.
        kLists.Pick(kIn.Next())->SetScrollPos(static_cast<std::int8_t>(kIn.Next()));
        break;
    case 'w':
    {
        UIObjectBase* pkTarget = kLists.Pick(kIn.Next());
        // The wheel distance sits in the high word of wParam, one notch being 120. Going through
        // SHORT and WORD keeps the bit pattern of -120 without spilling into the rest of the
        // value.
        const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(kIn.Next() % 2 ? 120 : -120)));
        pkTarget->OnMouseWheel(nullptr, WM_MOUSEWHEEL, wParam, lAt);
        break;
    }
    case 'l': // a scroll link between two of the controls, possibly to itself
    {
        UIObjectBase* pkFrom = kLists.Pick(kIn.Next());
        pkFrom->AddCommandLink(CAppCommandManager::GetInstance()->GetCommandID("CID_UISCROLLPOSITION"),
                               s_apcNames[kIn.Next() % 4]);
        pkFrom->AddCommandLink(CAppCommandManager::GetInstance()->GetCommandID("CID_CLICK"), nullptr);
        break;
    }
    case 'k':
        kLists.PickList(kIn.Next())->OnKeyDown(kIn.Next() % 2 ? VK_UP : VK_DOWN);
        break;
    case 'm': // a mouse message
    {
        // The handler is called directly on the control, without the UI manager's hit test, so the
        // point may lie outside the control.
        UIObjectBase* pkTarget = kLists.Pick(kIn.Next());
        switch (kIn.Next() % 7)
        {
        case 0:
            pkTarget->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lAt);
            break;
        case 1:
            pkTarget->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, lAt);
            break;
        case 2:
            pkTarget->OnLButtonDblClk(nullptr, WM_LBUTTONDBLCLK, 0, lAt);
            break;
        case 3:
            pkTarget->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, lAt);
            break;
        case 4:
            pkTarget->OnRButtonUp(nullptr, WM_RBUTTONUP, 0, lAt);
            break;
        case 5:
            pkTarget->OnRButtonDblClk(nullptr, WM_RBUTTONDBLCLK, 0, lAt);
            break;
        default:
            pkTarget->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, lAt);
            break;
        }
        break;
    }
    case 'D': // a drop of a dragged icon
    {
        UIDragIconInfo* pkDrag = new UIDragIconInfo;
        NiRefPtr<UIStaticImage> spPicture = new UIStaticImage;
        spPicture->CreateSolid(32, 32, 1, 1, 1, 1);
        pkDrag->SetImage(spPicture, UIPoint(-16, -16));
        pkDrag->SetSetType(kIn.Next());
        pkDrag->SetValue(kIn.Real());
        UIObjectBase* pkTarget = kLists.Pick(kIn.Next());
        // A result of 0 means the drag was refused and the record is still owned here. Otherwise
        // it must not be deleted.
        if (pkDrag->BeginDrag(pkTarget, lAt) == 0)
            delete pkDrag;
        const UIPoint kPoint = UIPoint::FromLParam(lAt);
        // The drop follows even after a refused drag, with whatever record the manager holds at
        // that moment. Source and target are the same control.
        pkTarget->OnDrop(UIDragDropManager::GetInstance()->GetDragRecord(), kPoint.x, kPoint.y);
        break;
    }
    case 'C':
        kLists.PickList(kIn.Next())->SetRowCount(static_cast<std::int16_t>(kIn.Word()));
        // Only the low 16 bits of the word count, so a word ending in FF FF asks for -1 rows.
        break;
    case 'v':
        // The two ends are independent: either may be negative, and the range may be reversed.
        kLists.PickList(kIn.Next())
            ->SetVisibleRange(static_cast<std::int32_t>(kIn.Word()), static_cast<std::int32_t>(kIn.Word()));
        break;
    case 'E':
        kLists.PickList(kIn.Next())->ScrollToEnd();
        break;
    // The letter with its top bit set, 99 + 128 = 227. This matches because ucOp is unsigned.
    case 'c' + 128:
        kLists.PickList(kIn.Next())->SetCurrentRow(static_cast<std::int32_t>(kIn.Word()));
        break;
    case 'M':
        kLists.spFixed->ToggleMarker(static_cast<std::int32_t>(kIn.Word()));
        break;
    case 'x' + 128:
        kLists.spFixed->SetMaxMarkers(kIn.Next() % 5);
        break;
    default:
        break;
    }
}

// A list filled by its link shows records that exist: the window never starts before 0 with records present.
void Check(const UIListControl& kList, const CAppStructListData& kRecords)
{
    // The bottom index is inclusive: with 10 records 9 passes and 10 aborts. Chatting lists, lists
    // without rows and a negative top index are left out of the check.
    if (kRecords.GetCount() > 0 && kList.GetRowCount() > 0 && !kList.IsChatting() && kList.GetTopIndex() >= 0 &&
        kList.GetBottomIndex() >= kRecords.GetCount())
        std::abort();
}

void FuzzListChanges(const std::uint8_t* pucData, std::size_t uiSize)
{
    UIObjectBase::SetScreenSize(1024, 768);
    // The command manager is made anew for each input and destroyed at the end. The names must be
    // registered before Step runs, since 'l' asks for their IDs.
    CAppCommandManager::Create();
    for (const char* pcName : {"CID_UISCROLLPOSITION", "CID_DROPICON", "CID_CLICK", "CID_CHATITEMINFO"})
        CAppCommandManager::GetInstance()->Register(pcName, new CmdNothing);
    {
        // The inner scope makes the record and icon lists go before the managers below are
        // destroyed.
        Lists kLists;
        Build(kLists);
        Reader kIn{pucData, uiSize};
        while (kIn.More())
            Step(kIn, kLists);
        // Operations such as 'v' may have left any range behind, so the rows are refreshed before
        // the window is compared with the records.
        kLists.spList->RefreshRows();
        Check(*kLists.spList, *kLists.spRecords);
        for (UIObjectBase* pkObject : {kLists.Pick(0), kLists.Pick(1), kLists.Pick(2), kLists.Pick(3)})
        {
            pkObject->Update(0.5f, 0.016f);
            pkObject->UpdateRect();
            pkObject->Draw(nullptr);
            // The clone is released at the end of each pass, while the data lists and the original
            // control still exist.
            NiRefPtr<UIObjectBase> spClone;
            pkObject->Clone(spClone);
            if (spClone)
            {
                spClone->UpdateRect();
                spClone->Draw(nullptr);
            }
        }
        // The lists go while their items still exist, then the items with the controls' links detached.
        CAppUIManager::DestroyInstance();
        kLists.spForm = nullptr;
        kLists.spArray = nullptr;
        kLists.spFixed = nullptr;
        kLists.spList = nullptr;
        kLists.spChat = nullptr;
    }
    // Dropping these singletons keeps commands, drags, mouse-over state and IDs of one input from
    // reaching the next, so that a failing input can be repeated alone.
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    UIDragDropManager::DestroyInstance();
    UIMouseOverManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pucData, std::size_t uiSize)
{
    // A static local is initialized once, on the first call, so later inputs skip the setup.
    static const int s_iReady = SetUpOnce();
    (void)s_iReady;
    FuzzListChanges(pucData, uiSize);
    FuzzOptionGroups(reinterpret_cast<const char*>(pucData), uiSize);
    // FuzzListChanges has already destroyed the manager it used; this covers one that may have
    // come into being during FuzzOptionGroups.
    CAppUIManager::DestroyInstance();
    return 0;
}
