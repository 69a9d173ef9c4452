/*
 * Builds the templates of four tool dialogs in code and registers each under its nsToolDialog id.
 * A builder creates a local ToolDialogLayout, places controls from top to bottom and ends with
 * Register, which hands over the collected items. Controls go into the current row until Next
 * starts another; Open and Close put a group frame around the rows between them. The dialog size
 * is given in dialog units, but all positions and widths inside it are pixels. The numbers passed
 * with the controls are the ids by which a dialog's code reaches them.
 */
#include "CAppToolDialogTemplates.h"

#include <algorithm>

#include "Win32DialogDetail.h"
#include "windows.h"

namespace
{
using nsToolDialog::IDC_LABEL;

// Template sizes are dialog units; this layout takes one unit as 1.5 pixels on both axes.
int ToolDlgUnits(int iUnits)
{
    // Multiplying before dividing keeps the half unit until the end, and the result is rounded
    // down: 163 units give 489 / 2 = 244 pixels.
    return iUnits * 3 / 2;
}

// Lays controls out in rows from the top of the client area.
class ToolDialogLayout
{
public:
    ToolDialogLayout(const char* pcTitle, int iWidthUnits, int iHeightUnits, const char* pcFace, int iPoint)
    {
        m_kTemplate.m_uiStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        m_kTemplate.m_kTitle = pcTitle;
        // The size is fixed here and does not grow with the rows. Whoever adds rows must check
        // that the last one still fits: the effect tool's rows end at 770 of its 987 pixels.
        m_kTemplate.m_kRect = {0, 0, ToolDlgUnits(iWidthUnits), ToolDlgUnits(iHeightUnits)};
        m_kTemplate.m_kFontFace = pcFace;
        m_kTemplate.m_iFontPoint = iPoint;
    }

    // A control at column x (pixels from the left margin) in the current row.
    void Add(const char* pcClass, const char* pcText, uint16_t usId, DWORD uiStyle, int iX, int iWidth,
             int iHeight = kRow)
    {
        // Only the horizontal place comes from the caller; the top is that of the current row.
        // Neither x nor y moves on, so callers choose columns that do not overlap. A control at x
        // 30 with width 80 spans pixels 36 to 116.
        const int iLeft = kMargin + iX;
        m_kTemplate.m_kItems.push_back(
            {pcClass, pcText, usId, DWORD(uiStyle | WS_VISIBLE), {iLeft, m_iY, iLeft + iWidth, m_iY + iHeight}});
        // The tallest control decides how far Next moves down, so a list and a button can share a
        // row.
        m_iRowHeight = std::max(m_iRowHeight, iHeight);
    }
    // All these labels share one id, so a dialog cannot address a single one of them. A text that
    // is to change at run time needs its own id and goes through Add directly.
    void Label(const char* pcText, int iX, int iWidth) { Add("Static", pcText, IDC_LABEL, SS_LEFT, iX, iWidth); }
    void Button(uint16_t usId, const char* pcText, int iX, int iWidth, DWORD uiStyle = 0)
    {
        // The extra style is used for WS_DISABLED, for buttons that start greyed out.
        Add("Button", pcText, usId, BS_PUSHBUTTON | WS_TABSTOP | uiStyle, iX, iWidth);
    }
    void Check(uint16_t usId, const char* pcText, int iX, int iWidth)
    {
        // The automatic style makes the box toggle its own mark on a click; the dialog code only
        // has to read the state.
        Add("Button", pcText, usId, BS_AUTOCHECKBOX | WS_TABSTOP, iX, iWidth);
    }
    void Combo(uint16_t usId, DWORD uiStyle, int iX, int iWidth)
    {
        // The caller's style must hold the kind of combo box, kDropList or kDropEdit, because none
        // is set here.
        Add("ComboBox", "", usId, uiStyle | WS_VSCROLL | WS_TABSTOP, iX, iWidth);
    }
    void List(uint16_t usId, DWORD uiStyle, int iX, int iWidth, int iHeight)
    {
        // Without LBS_NOTIFY the list box would not tell the dialog about selection changes and
        // double clicks.
        Add("ListBox", "", usId, uiStyle | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, iX, iWidth, iHeight);
    }
    void Edit(uint16_t usId, DWORD uiStyle, int iX, int iWidth)
    {
        // ES_AUTOHSCROLL lets the text grow longer than the visible field; without it, typing
        // stops at the right edge.
        Add("Edit", "", usId, uiStyle | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, iX, iWidth);
    }
    // Moves below the tallest control of the row: a 20 pixel row moves y by 23, a 100 pixel list
    // by 103. On a row without controls only the gap of 3 is added, so a repeated call is harmless
    // but not without effect.
    void Next() { m_iY += m_iRowHeight + kGap, m_iRowHeight = 0; }
    // Group boxes frame the rows laid out between Open and Close.
    int Open()
    {
        // Ends the row in progress, so callers need no Next before Open.
        Next();
        m_iY += 10; // room for the caption
        // The frame starts 16 pixels above the first row inside it. In the effect tool a row at y
        // 445 is closed to 468, the first framed row lies at 478 and 462 is returned. The caller
        // keeps this value and passes it to Close.
        return m_iY - 16;
    }
    void Close(const char* pcText, int iTop)
    {
        // Ends the last framed row, so the frame's bottom lies below its tallest control and the
        // next control after Close starts a new row.
        Next();
        const int iRight = m_kTemplate.m_kRect.right - m_kTemplate.m_kRect.left - 2 * kMargin - 8;
        // The frame goes into the list directly, since Add would place it in the current row and
        // count its height as a row height. Its sides follow the dialog's width: for 244 pixels it
        // runs from 4 to 232, just outside controls that begin at x 4.
        m_kTemplate.m_kItems.push_back({"Button",
                                        pcText,
                                        IDC_LABEL,
                                        DWORD(BS_GROUPBOX | WS_VISIBLE),
                                        {kMargin - 2, iTop, kMargin + iRight + 2, m_iY}});
        m_iY += kGap;
    }
    void Register(uint16_t usId) const { win32res::RegisterDialogTemplate(usId, m_kTemplate); }

    // Pixel values. The margin is both the left edge of x 0 and the top of the first row.
    static constexpr int kMargin = 6;
    static constexpr int kRow = 20;
    static constexpr int kGap = 3;

private:
    win32res::DialogTemplate m_kTemplate;
    // Top of the current row.
    int m_iY = kMargin;
    // Height of the tallest control placed in the current row so far; 0 while the row is empty.
    int m_iRowHeight = 0;
};

// A box of this kind only offers its entries, while kDropEdit also takes typed text. Code that
// reads a kDropEdit box must therefore expect text that is not in its list.
constexpr DWORD kDropList = CBS_DROPDOWNLIST;
constexpr DWORD kDropEdit = CBS_DROPDOWN | CBS_AUTOHSCROLL;

// The "Effect Tool": text keys and events of the avatar's animations, and effect tests.
void RegisterEffectToolTemplate()
{
    ToolDialogLayout k("Effect Tool", 163, 658, "\xb1\xbc\xb8\xb2\xc3\xbc", 9);
    // Text outside ASCII is written as byte escapes, so the encoding of the source file cannot
    // change it. A hexadecimal escape swallows every hex digit behind it, so a plain digit or a
    // letter from A to F directly after one needs a split literal.
    k.Label("\xbe\xd6\xb4\xcf\xb8\xde\xc0\xcc\xbc\xc7 \xb8\xae\xbd\xba\xc6\xae(Sequence)", 0, 220);
    k.Next();
    // CBS_SORT orders the entries by text, so an entry's index need not match the order in which
    // it was added.
    k.Combo(1005, kDropList | CBS_SORT, 0, 220);
    k.Next();
    k.Label("\xc5\xd8\xbd\xba\xc6\xae\xc5\xb0 \xb8\xae\xbd\xba\xc6\xae", 0, 220);
    k.Next();
    k.List(1006, 0, 0, 220, 100);
    k.Next();
    k.Label("\xc0\xcc\xb8\xa7", 0, 28);
    k.Edit(1120, 0, 30, 80);
    k.Label("\xbd\xc3\xb0\xa3", 114, 28);
    k.Edit(1121, 0, 144, 76);
    k.Next();
    k.Button(1034, "\xc5\xb0\xc3\xdf\xb0\xa1", 0, 108);
    k.Button(1123, "\xbb\xe8\xc1\xa6", 112, 108);
    k.Next();
    k.Label("\xc5\xd8\xbd\xba\xc6\xae \xc5\xb0 \xc0\xcc\xb8\xa7", 0, 84);
    // A disabled field takes no typing, but the dialog code can still write text into it.
    k.Edit(1023, WS_DISABLED, 86, 134);
    k.Next();
    k.Label("\xc5\xd8\xbd\xba\xc6\xae \xc5\xb0 \xbd\xc3\xb0\xa3", 0, 84);
    k.Edit(1024, WS_DISABLED, 86, 62);
    k.Button(1134, "Up", 150, 34);
    k.Button(1135, "Down", 186, 34);
    k.Next();
    k.Button(1007, "PLAY", 0, 72);
    k.Button(1127, "Pause", 74, 72);
    // Starts disabled, unlike the two buttons beside it, until dialog code enables it.
    k.Button(1130, "Stop", 148, 72, WS_DISABLED);
    k.Next();
    k.Check(1133, "Ani Loop", 0, 76);
    k.Label("\xb8\xf0\xb5\xa8\xb8\xed", 80, 40);
    // An empty static with its own id, so that the dialog can write a text into it.
    k.Add("Static", "", 1132, SS_LEFT, 122, 98);
    k.Next();
    k.List(1008, 0, 0, 220, 80);
    k.Next();
    k.Label("\xc0\xcc\xba\xa5\xc6\xae \xc1\xbe\xb7\xf9:", 0, 70);
    k.Combo(1009, kDropList, 72, 148);
    k.Next();
    k.Label("\xc5\xb8\xb0\xd9 \xc5\xb8\xc0\xd4:", 0, 70);
    k.Combo(1010, kDropList, 72, 148);
    k.Next();
    k.Label("\xb4\xf5\xb9\xcc \xc0\xcc\xb8\xa7:", 0, 70);
    k.Combo(1011, kDropList, 72, 148);
    // The combo box above has no Next of its own; Open ends that row and returns the top of the
    // frame that Close draws below.
    const int iFiles = k.Open();
    k.Check(1029, "\xc0\xfc\xc3\xbc \xc6\xc4\xc0\xcf \xba\xb8\xb1\xe2", 4, 120);
    k.Next();
    k.Combo(1030, kDropList, 4, 208);
    k.Next();
    // From here to the end of this group all controls start disabled; only the check box 1029 and
    // the combo box 1030 above can be used at once.
    k.Combo(1032, kDropEdit | WS_DISABLED, 4, 102);
    k.Add("Static", "", 1033, SS_LEFT | WS_DISABLED, 110, 102);
    k.Next();
    k.Combo(1035, kDropEdit | CBS_SORT | WS_DISABLED, 4, 102);
    k.Combo(1036, kDropEdit | CBS_SORT | WS_DISABLED, 110, 102);
    k.Next();
    k.Edit(1037, WS_DISABLED, 4, 64);
    k.Add("Static", "", 1038, SS_LEFT | WS_DISABLED, 72, 46);
    k.Add("Static", "", 1039, SS_LEFT | WS_DISABLED, 120, 46);
    k.Add("Static", "", 1040, SS_LEFT | WS_DISABLED, 168, 44);
    k.Close("ID/\xc6\xc4\xc0\xcf\xb8\xed", iFiles);
    k.Button(1013, "\xc0\xcc\xba\xa5\xc6\xae\xc3\xdf\xb0\xa1", 0, 108);
    k.Button(1015, "\xbb\xe8\xc1\xa6", 112, 108);
    k.Next();
    k.Button(1016, "\xc5\xd8\xbd\xba\xc6\xae\xc5\xb0 \xbd\xba\xc5\xa9\xb8\xb3\xc6\xae \xc0\xfa\xc0\xe5", 0, 220);
    const int iSound = k.Open();
    k.Check(1031, "Loop", 4, 60);
    k.Button(1136, "\xbb\xe7\xbf\xee\xb5\xe5 \xb8\xae\xb7\xce\xb5\xe5", 100, 112);
    k.Close("\xbf\xa1\xb4\xcf\xb8\xde\xc0\xcc\xbc\xc7 \xbb\xe7\xbf\xee\xb5\xe5 \xc5\xd7\xbd\xba\xc6\xae", iSound);
    // Close has already moved below the frame, so this row follows without a Next.
    k.Button(1017, "\xc0\xcc\xc6\xe5\xc6\xae \xc5\xd7\xbd\xba\xc6\xae", 0, 84);
    k.Check(1018, "LOOP", 88, 50);
    k.Button(1019, "\xc0\xcc\xc6\xe5\xc6\xae \xb8\xae\xb7\xce\xb5\xe5", 140, 80);
    k.Next();
    k.Button(1021, "\xc0\xcc\xc6\xe5\xc6\xae \xc1\xa4\xba\xb8 \xbf\xad\xb1\xe2", 0, 108);
    k.Button(1022, "\xc0\xcc\xc6\xe5\xc6\xae \xc1\xa4\xba\xb8 \xb8\xae\xb7\xce\xb5\xe5", 112, 108);
    k.Next();
    k.Combo(1012, kDropList, 0, 108);
    k.Button(1026, "\xc6\xf9\xc6\xae \xc0\xcc\xc6\xe5\xc6\xae \xc5\xd7\xbd\xba\xc6\xae", 112, 108);
    k.Next();
    k.Edit(1027, 0, 0, 108);
    k.Button(1028, "\xb5\xa5\xb9\xcc\xc1\xf6 \xc0\xcc\xc6\xe5\xc6\xae \xc5\xd7\xbd\xba\xc6\xae", 112, 108);
    k.Next();
    k.Register(nsToolDialog::IDD_EFFECT_TOOL);
}

// The ship effect dialog: file lists of the cannon and gun options, and the effect test on ship dummies.
void RegisterShipEffectTemplate()
{
    // All combo boxes of this dialog take typed text and sort their entries.
    constexpr DWORD kBox = kDropEdit | CBS_SORT;
    ToolDialogLayout k("Dialog", 163, 350, "MS Shell Dlg", 8);
    struct Row
    {
        const char* m_pcLabel;
        uint16_t m_usId;
    };
    const int iCannon = k.Open();
    // Each pair becomes one row of label and combo box, so a new option needs only another pair
    // here and enough height in the dialog. The type is spelled out for each pair because the loop
    // cannot deduce it from bare braces.
    for (const Row& kRow :
         {Row{"\xb9\xdf\xb5\xbf \xc0\xcc\xc6\xe5\xc6\xae", 1102},
          Row{"\xb9\xdf\xb5\xbf \xbb\xe7\xbf\xee\xb5\xe5", 1103}, Row{"\xc6\xf7\xc5\xba \xc6\xc4\xc0\xcf", 1104},
          Row{"\xb8\xed\xc1\xdf \xc0\xcc\xc6\xe5\xc6\xae", 1105},
          Row{"\xb8\xed\xc1\xdf \xbb\xe7\xbf\xee\xb5\xe5", 1106},
          Row{"\xc0\xcf\xb9\xdd \xc0\xcc\xc6\xe5\xc6\xae", 1107},
          Row{"\xc0\xcf\xb9\xdd \xbb\xe7\xbf\xee\xb5\xe5", 1108}})
    {
        k.Label(kRow.m_pcLabel, 4, 70);
        k.Combo(kRow.m_usId, kBox, 76, 136);
        k.Next();
    }
    // The loop has ended its last row already, so Close adds just the 3 pixel gap on an empty row:
    // seven rows from y 19 end at 180 and the frame at 183.
    k.Close("\xc7\xd4\xc6\xf7 \xbf\xc9\xbc\xc7", iCannon);
    const int iGun = k.Open();
    for (const Row& kRow : {Row{"Gun \xc6\xc4\xc0\xcf", 1109}, Row{"Gun \xbb\xe7\xbf\xee\xb5\xe5", 1110},
                            Row{"\xb8\xed\xc1\xdf \xc0\xcc\xc6\xe5\xc6\xae", 1111},
                            Row{"\xb8\xed\xc1\xdf \xbb\xe7\xbf\xee\xb5\xe5", 1112}})
    {
        k.Label(kRow.m_pcLabel, 4, 70);
        k.Combo(kRow.m_usId, kBox, 76, 136);
        k.Next();
    }
    k.Close("Gun \xbf\xc9\xbc\xc7", iGun);
    const int iTest = k.Open();
    k.Label("\xc0\xcc\xc6\xe5\xc6\xae \xc6\xc4\xc0\xcf", 4, 70);
    k.Combo(1113, kBox, 76, 136);
    k.Next();
    k.Label("\xb4\xf5\xb9\xcc \xc0\xcc\xb8\xa7", 4, 70);
    k.Combo(1100, kBox, 76, 136);
    k.Next();
    k.Check(1115, "Loop", 4, 50);
    k.Button(1101, "Test", 58, 50);
    k.Button(1114, "Delete", 110, 50);
    k.Button(1118, "ReLoad", 162, 50);
    k.Close("\xc0\xcc\xc6\xe5\xc6\xae \xc5\xd7\xbd\xba\xc6\xae", iTest);
    k.Register(nsToolDialog::IDD_SHIP_EFFECT);
}

// The effect key dialog of the tool stage: text keys and events, damage and projectile settings.
void RegisterEffectKeyTemplate()
{
    // Unlike the constant of the same name in the ship effect dialog, this one does not sort;
    // boxes that need sorting add CBS_SORT themselves.
    constexpr DWORD kBox = kDropEdit;
    ToolDialogLayout k("Dialog", 422, 481, "MS Shell Dlg", 8);
    k.Label("\xbe\xd6\xb4\xcf ID", 0, 60);
    k.Combo(1137, kBox | CBS_SORT, 62, 200);
    k.Label("\xc4\xda\xb5\xe5\xb8\xed", 270, 50);
    k.Add("Static", "", 1269, SS_LEFT, 322, 100);
    k.Label("\xc6\xfa\xb4\xf5\xb8\xed", 430, 50);
    k.Add("Static", "", 1281, SS_LEFT, 482, 120);
    const int iKeys = k.Open();
    // The group has two halves that share their rows: the key controls start at x 4 and the event
    // controls at x 310. Controls of both halves must be added before the Next that ends the row.
    k.Label("\xc0\xcc\xba\xa5\xc6\xae\xc5\xb0 \xb8\xae\xbd\xba\xc6\xae", 4, 200);
    k.Label("\xc0\xcc\xba\xa5\xc6\xae \xb8\xae\xbd\xba\xc6\xae", 310, 200);
    k.Next();
    k.List(1245, 0, 4, 300, 110);
    k.List(1248, 0, 310, 300, 110);
    k.Next();
    k.Label("Key Name", 4, 60);
    k.Edit(1246, 0, 66, 100);
    k.Label("Key Time", 170, 60);
    k.Edit(1247, 0, 232, 72);
    k.Label("Event Type", 310, 70);
    k.Combo(1249, kBox, 382, 90);
    k.Label("Effect Name", 476, 70);
    k.Combo(1250, kBox, 548, 70);
    k.Next();
    k.Button(1254, "\xc5\xd8\xbd\xba\xc6\xae \xc5\xb0 \xc3\xdf\xb0\xa1", 4, 148);
    k.Button(1253, "\xc5\xd8\xbd\xba\xc6\xae \xc5\xb0 \xbb\xe8\xc1\xa6", 156, 148);
    k.Label("Target Dummy", 310, 70);
    k.Combo(1251, kBox, 382, 90);
    k.Label("Target Type", 476, 70);
    k.Combo(1252, kBox, 548, 70);
    k.Next();
    k.Button(1255, "Event \xc3\xdf\xb0\xa1", 310, 150);
    k.Button(1256, "Evnet \xbb\xe8\xc1\xa6", 464, 150);
    k.Next();
    k.Button(1264, "\xbd\xba\xc5\xa9\xb8\xb3\xc6\xae \xc0\xfa\xc0\xe5", 4, 120);
    k.Button(1265, "\xc0\xcc\xc6\xe5\xc6\xae \xb8\xae\xb7\xce\xb5\xe5", 128, 120);
    k.Button(1266, "Play", 252, 80);
    k.Check(1268, "AniLoop", 336, 80);
    // An empty caption still draws the frame.
    k.Close("", iKeys);
    struct Row
    {
        const char* m_pcLabel;
        uint16_t m_usId;
    };
    const int iDamage = k.Open();
    for (const Row& kRow : {Row{"\xb5\xa5\xb9\xcc\xc1\xf6 \xc0\xcc\xc6\xe5\xc6\xae", 1257},
                            Row{"\xb5\xa5\xb9\xcc\xc1\xf6 \xbb\xe7\xbf\xee\xb5\xe5", 1258},
                            Row{"\xc5\xa9\xb8\xae \xb5\xa5\xb9\xcc\xc1\xf6 \xc0\xcc\xc6\xe5\xc6\xae", 1259},
                            Row{"\xc5\xa9\xb8\xae \xb5\xa5\xb9\xcc\xc1\xf6 \xbb\xe7\xbf\xee\xb5\xe5", 1260},
                            Row{"\xb5\xa5\xb9\xcc\xc1\xf6 \xb4\xf5\xb9\xcc", 1280}})
    {
        k.Label(kRow.m_pcLabel, 4, 110);
        // Box 1280 alone is sorted in this group; the others keep the order in which their entries
        // are added.
        k.Combo(kRow.m_usId, kRow.m_usId == 1280 ? kBox | CBS_SORT : kBox, 116, 180);
        k.Next();
    }
    k.Button(1261, "\xb5\xa5\xb9\xcc\xc1\xf6 \xc0\xcc\xc6\xe5\xc6\xae \xbb\xe7\xbf\xee\xb5\xe5 \xba\xb8\xb1\xe2", 4,
             144);
    k.Button(
        1262,
        "\xc5\xa9\xb8\xae \xb5\xa5\xb9\xcc\xc1\xf6 \xc0\xcc\xc6\xe5\xc6\xae \xbb\xe7\xbf\xee\xb5\xe5 \xba\xb8\xb1\xe2",
        152, 144);
    k.Close("\xb5\xa5\xb9\xcc\xc1\xf6 \xbc\xb3\xc1\xa4", iDamage);
    const int iShot = k.Open();
    for (const Row& kRow : {Row{"\xb9\xdf\xbb\xe7\xc3\xbc \xc0\xcc\xc6\xe5\xc6\xae", 1270},
                            Row{"\xb9\xdf\xbb\xe7 \xc0\xcc\xc6\xe5\xc6\xae", 1271},
                            Row{"\xb9\xdf\xbb\xe7 \xbb\xe7\xbf\xee\xb5\xe5", 1272},
                            Row{"\xb5\xa5\xb9\xcc\xc1\xf6 \xc0\xcc\xc6\xe5\xc6\xae", 1273},
                            Row{"\xb5\xa5\xb9\xcc\xc1\xf6 \xbb\xe7\xbf\xee\xb5\xe5", 1274},
                            Row{"\xc5\xa9\xb8\xae\xc6\xbc\xc4\xc3 \xc0\xcc\xc6\xe5\xc6\xae", 1276},
                            Row{"\xc5\xa9\xb8\xae\xc6\xbc\xc4\xc3 \xbb\xe7\xbf\xee\xb5\xe5", 1277},
                            Row{"\xb5\xa5\xb9\xcc\xc1\xf6 \xb4\xf5\xb9\xcc", 1278}})
    {
        k.Label(kRow.m_pcLabel, 4, 110);
        // In this group every combo box is sorted, unlike the damage group above.
        k.Combo(kRow.m_usId, kBox | CBS_SORT, 116, 180);
        k.Next();
    }
    k.Label("\xb9\xdf\xbb\xe7\xc3\xbc \xbc\xd3\xb5\xb5", 4, 110);
    // This id also belongs to an edit field of the effect tool and of the skill effect tool. That
    // is no conflict, as an id has to be unique only within its own dialog.
    k.Edit(1023, 0, 116, 80);
    k.Label("\xb9\xdf\xbb\xe7\xc3\xbc \xc0\xaf\xb9\xab", 200, 80);
    k.Combo(1275, kBox | CBS_SORT, 282, 80);
    k.Next();
    k.Button(1263, "\xb9\xdf\xbb\xe7\xc3\xbc \xb9\xd7 \xb5\xa5\xb9\xcc\xc1\xf6 \xbc\xb3\xc1\xa4 \xc0\xfa\xc0\xe5", 4,
             296);
    k.Close("\xb9\xdf\xbb\xe7\xc3\xbc \xbc\xb3\xc1\xa4", iShot);
    k.Register(nsToolDialog::IDD_EFFECT_KEY);
}

// The "Skill Effect Tool": the skill and its level, the skill data list and its tests, the cast (left) and invoke
// (right) animations with their keys and events, the cast and invoke effects, the sword trails and the projectile.
void RegisterSkillEffectToolTemplate()
{
    // Here the pair of constants separates pure selection boxes, which are sorted, from file
    // boxes, which take typed text and keep their fill order.
    constexpr DWORD kSorted = kDropList | CBS_SORT;
    constexpr DWORD kFiles = kDropEdit;
    ToolDialogLayout k("Skill Effect Tool", 680, 640, "MS Shell Dlg", 8);
    k.Label(" Skill Name", 0, 70);
    k.Combo(1137, kDropList, 72, 200);
    k.Label(" Skill Level", 280, 70);
    k.Combo(1139, kDropList, 352, 60);
    k.Button(1140, "\xba\xd2\xb7\xaf\xbf\xc0\xb1\xe2", 420, 80);
    k.Button(1218, "Effect ReLoad", 504, 100);
    k.Next();
    k.Label("Skill Data List", 0, 200);
    k.Next();
    k.List(1230, 0, 0, 600, 70);
    k.Next();
    k.Button(1231, "\xc3\xdf\xb0\xa1", 0, 70);
    k.Button(1232, "\xbb\xe8\xc1\xa6", 74, 70);
    k.Button(1215, "\xbc\xb1\xc5\xc3 \xc0\xfa\xc0\xe5", 148, 80);
    k.Button(1233, "\xb8\xf0\xb5\xce \xc0\xfa\xc0\xe5", 232, 80, WS_DISABLED);
    k.Button(1234, "\xb8\xf0\xb5\xce \xbb\xe8\xc1\xa6", 316, 80);
    k.Button(1214, "\xbd\xba\xc5\xb3", 420, 60);
    k.Button(1216, "\xbd\xc3\xc0\xfc", 484, 60);
    k.Button(1217, "\xb9\xdf\xb5\xbf", 548, 60);
    k.Next();
    // The twin panels: cast at x 0, invoke at x 500.
    struct AniPanel
    {
        int m_iX;
        const char* m_pcTitle;
        const char* m_pcList;
        // The position in this array is the control's role, the same for both panels: slot 5 is
        // the key list, 1034 on the left and 1035 on the right. The ids do not differ by a fixed
        // offset (slot 7 holds 1143 and 1220), so they cannot be computed from each other.
        // Reordering one array alone would swap the roles of that panel's controls.
        uint16_t m_ausIds[17];
    };
    const AniPanel akPanels[] = {
        {0,
         "1.\xbd\xba\xc5\xb3 \xbd\xc3\xc0\xfc \xbe\xd6\xb4\xcf",
         "\xbd\xc3\xc0\xfc \xbe\xd6\xb4\xcf \xb8\xae\xbd\xba\xc6\xae",
         {1141, 1142, 1222, 1225, 1224, 1034, 1023, 1143, 1144, 1145, 1219, 1147, 1148, 1149, 1150, 1151, 1152}},
        {500,
         "3.\xbd\xba\xc5\xb3 \xb9\xdf\xb5\xbf \xbe\xd6\xb4\xcf",
         "\xb9\xdf\xb5\xbf \xbe\xd6\xb4\xcf \xb8\xae\xbd\xba\xc6\xae",
         {1146, 1167, 1223, 1227, 1226, 1035, 1024, 1220, 1169, 1170, 1009, 1171, 1172, 1173, 1174, 1175, 1176}},
    };
    // Every row is filled for both panels before Next moves down, because the layout cannot go
    // back to an earlier row. This is why there is one loop per row and not one per panel.
    for (const AniPanel& kPanel : akPanels)
        k.Label(kPanel.m_pcTitle, kPanel.m_iX, 300);
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        k.Label("\xbe\xd6\xb4\xcf\xb8\xc5\xc0\xcc\xbc\xc7 ID", kPanel.m_iX, 80);
        k.Combo(kPanel.m_ausIds[0], kSorted, kPanel.m_iX + 82, 190);
        k.Label("\xb9\xab\xb1\xe2 \xc5\xb8\xc0\xd4", kPanel.m_iX + 278, 60);
        k.Combo(kPanel.m_ausIds[1], kDropList, kPanel.m_iX + 340, 150);
    }
    k.Next();
    for (const AniPanel& kPanel : akPanels)
        k.Label(kPanel.m_pcList, kPanel.m_iX, 200);
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        // The list makes this row 50 pixels high, while the button beside it takes only the top
        // 20.
        k.List(kPanel.m_ausIds[2], 0, kPanel.m_iX, 400, 50);
        k.Button(kPanel.m_ausIds[3], "\xc3\xdf\xb0\xa1", kPanel.m_iX + 406, 84);
    }
    k.Next();
    // Same x as the slot 3 button, but one row further down: that button and the list start at y
    // 217, this one at 270, below the list's end.
    for (const AniPanel& kPanel : akPanels)
        k.Button(kPanel.m_ausIds[4], "\xbb\xe8\xc1\xa6", kPanel.m_iX + 406, 84);
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        k.Label("\xc0\xcc\xba\xa5\xc6\xae\xc5\xb0 \xb8\xae\xbd\xba\xc6\xae", kPanel.m_iX, 180);
        k.Label("\xc0\xcc\xba\xa5\xc6\xae \xb8\xae\xbd\xba\xc6\xae", kPanel.m_iX + 186, 180);
    }
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        k.List(kPanel.m_ausIds[5], 0, kPanel.m_iX, 180, 70);
        k.List(kPanel.m_ausIds[10], 0, kPanel.m_iX + 186, 304, 70);
    }
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        // The two key fields and the two key buttons, slots 6 to 9, start disabled in both panels.
        k.Edit(kPanel.m_ausIds[6], WS_DISABLED, kPanel.m_iX, 80);
        k.Edit(kPanel.m_ausIds[7], WS_DISABLED, kPanel.m_iX + 84, 50);
        k.Button(kPanel.m_ausIds[8], "Key \xc3\xdf\xb0\xa1", kPanel.m_iX + 138, 70, WS_DISABLED);
        k.Button(kPanel.m_ausIds[9], "Key \xbb\xe8\xc1\xa6", kPanel.m_iX + 212, 70, WS_DISABLED);
    }
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        k.Label("Event Type", kPanel.m_iX, 70);
        k.Combo(kPanel.m_ausIds[11], kDropList, kPanel.m_iX + 72, 90);
        k.Label("Effect Name", kPanel.m_iX + 170, 70);
        k.Combo(kPanel.m_ausIds[12], kFiles, kPanel.m_iX + 242, 248);
    }
    k.Next();
    for (const AniPanel& kPanel : akPanels)
    {
        k.Label("Target Dummy", kPanel.m_iX, 70);
        k.Combo(kPanel.m_ausIds[13], kDropList, kPanel.m_iX + 72, 90);
        k.Label("Target Type", kPanel.m_iX + 170, 70);
        k.Combo(kPanel.m_ausIds[14], kSorted, kPanel.m_iX + 242, 90);
        k.Button(kPanel.m_ausIds[15], "\xc3\xdf\xb0\xa1", kPanel.m_iX + 340, 72);
        k.Button(kPanel.m_ausIds[16], "\xbb\xe8\xc1\xa6", kPanel.m_iX + 416, 72);
    }
    k.Next();
    struct EffectPanel
    {
        int m_iX;
        const char* m_pcTitle;
        // Slots are roles here too, but not in the order of placement: slot 5 is the list, which
        // is added last, after the buttons of slots 6 and 7.
        uint16_t m_ausIds[8];
    };
    const EffectPanel akEffects[] = {
        {0,
         "2.\xbd\xba\xc5\xb3 \xbd\xc3\xc0\xfc \xc0\xcc\xc6\xe5\xc6\xae \xb8\xae\xbd\xba\xc6\xae(\xbd\xba\xc5\xb3\xbe"
         "\xd6\xb4\xcf \xbd\xc3\xc0\xdb\xb0\xfa \xb5\xbf\xbd\xc3\xbf\xa1 \xb3\xaa\xbf\xc8)",
         {1229, 1153, 1154, 1155, 1156, 1157, 1158, 1159}},
        {500,
         "4.\xbd\xba\xc5\xb3 \xb9\xdf\xb5\xbf \xc0\xcc\xc6\xe5\xc6\xae \xb8\xae\xbd\xba\xc6\xae(\xb9\xdf\xb5\xbf \xbe"
         "\xd6\xb4\xcf\xbf\xcd \xb5\xbf\xbd\xc3\xbf\xa1 \xb3\xaa\xbf\xc8)",
         {1228, 1177, 1178, 1179, 1180, 1181, 1182, 1183}},
    };
    for (const EffectPanel& kPanel : akEffects)
        k.Label(kPanel.m_pcTitle, kPanel.m_iX, 490);
    k.Next();
    for (const EffectPanel& kPanel : akEffects)
    {
        k.Label("Effect Type", kPanel.m_iX, 70);
        k.Combo(kPanel.m_ausIds[0], kDropList, kPanel.m_iX + 72, 90);
        k.Label("Effect Name", kPanel.m_iX + 170, 70);
        k.Combo(kPanel.m_ausIds[1], kFiles, kPanel.m_iX + 242, 248);
    }
    k.Next();
    for (const EffectPanel& kPanel : akEffects)
    {
        k.Label("Target Type", kPanel.m_iX, 70);
        k.Combo(kPanel.m_ausIds[2], kSorted, kPanel.m_iX + 72, 90);
        k.Label("Target Dummy", kPanel.m_iX + 170, 70);
        k.Combo(kPanel.m_ausIds[3], kDropList, kPanel.m_iX + 242, 120);
    }
    k.Next();
    for (const EffectPanel& kPanel : akEffects)
    {
        k.Label("Looping", kPanel.m_iX, 70);
        k.Combo(kPanel.m_ausIds[4], kSorted, kPanel.m_iX + 72, 90);
        k.Button(kPanel.m_ausIds[6], "Effect \xc3\xdf\xb0\xa1", kPanel.m_iX + 242, 110);
        k.Button(kPanel.m_ausIds[7], "Effect \xbb\xe8\xc1\xa6", kPanel.m_iX + 356, 110);
    }
    k.Next();
    for (const EffectPanel& kPanel : akEffects)
        k.List(kPanel.m_ausIds[5], 0, kPanel.m_iX, 490, 50);
    k.Next();
    // Sword trails (left) and the projectile (right, two columns of fields).
    k.Label("\xb0\xcb\xb1\xe2 \xbc\xb3\xc1\xa4", 0, 200);
    k.Label("\xb9\xdf\xbb\xe7\xc3\xbc \xbc\xb3\xc1\xa4", 500, 200);
    k.Next();
    // These rows differ in the kind of combo box as well, so each entry carries its style beside
    // label and id.
    struct Field
    {
        const char* m_pcLabel;
        uint16_t m_usId;
        DWORD m_uiStyle;
    };
    const Field akTrail[] = {{"\xb0\xcb\xb1\xe2 \xc5\xb8\xc0\xd4", 1188, kDropList},
                             {"\xb0\xcb\xb1\xe2 \xc0\xcc\xb9\xcc\xc1\xf6", 1185, kFiles},
                             {"\xb8\xde\xc0\xce \xbd\xa6\xc0\xcc\xb4\xf5", 1186, kSorted},
                             {"\xba\xa3\xc0\xcc\xbd\xba Map", 1187, kFiles}};
    // The order decides the place: the first seven entries fill the left column from top to
    // bottom, the remaining six the right one. Inserting an entry shifts all later ones, and more
    // than 14 would not be placed.
    const Field akShot[] = {{"\xb9\xdf\xbb\xe7\xc3\xbc \xc6\xc4\xc0\xcf \xc0\xcc\xb8\xa7", 1198, kFiles},
                            {"\xb9\xdf\xbb\xe7 \xb4\xf5\xb9\xcc", 1199, kDropList},
                            {"\xb9\xdf\xbb\xe7 \xc0\xcc\xc6\xe5\xc6\xae", 1200, kFiles},
                            {"\xb9\xdf\xbb\xe7 \xbb\xe7\xbf\xee\xb5\xe5", 1201, kFiles},
                            {"\xb9\xdf\xbb\xe7\xc3\xbc \xb8\xf1\xc0\xfb \xb4\xf5\xb9\xcc", 1202, kDropList},
                            {"\xb9\xdf\xbb\xe7\xc3\xbc \xc5\xb8\xc0\xd4", 1221, kDropList},
                            {"\xb9\xdf\xbb\xe7\xc3\xbc Tracer \xc0\xaf\xb9\xab", 1236, kDropList},
                            {"\xb9\xdf\xbb\xe7\xc3\xbc Tracer", 1237, kFiles},
                            {"Default \xb0\xe1\xb0\xfa \xc0\xcc\xc6\xe5\xc6\xae", 1238, kFiles},
                            {"Default \xb0\xe1\xb0\xfa \xbb\xe7\xbf\xee\xb5\xe5", 1239, kFiles},
                            {"Target \xb0\xe1\xb0\xfa \xc0\xcc\xc6\xe5\xc6\xae", 1240, kFiles},
                            {"Target \xb0\xe1\xb0\xfa \xbb\xe7\xbf\xee\xb5\xe5", 1241, kFiles},
                            {"Target \xb0\xe1\xb0\xfa \xb4\xf5\xb9\xcc", 1242, kDropList}};
    constexpr size_t kShotRows = 7;
    // One pass lays out one row across the whole dialog: the sword trail part on the left, then
    // both projectile columns. The pass beyond kShotRows holds the two edit fields. The trail part
    // needs rows 0 to 5, so kShotRows must not fall below 5.
    for (size_t uiRow = 0; uiRow < kShotRows + 1; ++uiRow)
    {
        if (uiRow < std::size(akTrail))
        {
            k.Label(akTrail[uiRow].m_pcLabel, 0, 80);
            k.Combo(akTrail[uiRow].m_usId, akTrail[uiRow].m_uiStyle, 82, 200);
        }
        else if (uiRow == std::size(akTrail))
        {
            // The first row after the four trail fields, row 4, takes the two buttons; the list
            // follows in row 5.
            k.Button(1189, "\xc3\xdf\xb0\xa1", 0, 80);
            k.Button(1190, "\xbb\xe8\xc1\xa6", 84, 80);
        }
        else if (uiRow == std::size(akTrail) + 1)
            k.List(1184, 0, 0, 490, 60);
        for (size_t uiColumn = 0; uiColumn < 2; ++uiColumn)
        {
            // Fields run down the columns, not across: row 2 shows field 2 on the left and field 2
            // + 7 = 9 on the right.
            const size_t uiField = uiRow + uiColumn * kShotRows;
            const int iX = 500 + int(uiColumn) * 250;
            // This test has to come before the one on the field index. In row 7 the left column
            // computes field 7, which exists, so box 1237 would be placed a second time in place
            // of the edit field.
            if (uiRow == kShotRows)
            {
                if (uiColumn == 0)
                {
                    k.Label("\xb9\xdf\xbb\xe7\xc3\xbc \xbc\xd3\xb5\xb5", iX, 94);
                    k.Edit(1235, 0, iX + 96, 140);
                }
                else
                {
                    k.Label("\xb9\xdf\xbb\xe7\xc3\xbc \xb0\xb9\xbc\xf6", iX, 94);
                    k.Edit(1203, 0, iX + 96, 140);
                }
            }
            else if (uiField < std::size(akShot))
            {
                // Row 6 computes field 13 for the right column, which is past the 13 entries, so
                // that place stays empty.
                k.Label(akShot[uiField].m_pcLabel, iX, 94);
                k.Combo(akShot[uiField].m_usId, akShot[uiField].m_uiStyle, iX + 96, 140);
            }
        }
        // In row 5 the trail list is 60 pixels high, so the next projectile fields lie 63 pixels
        // lower, not 23.
        k.Next();
    }
    k.Register(nsToolDialog::IDD_SKILL_EFFECT_TOOL);
}
} // namespace

void RegisterToolDialogTemplates()
{
    // Each builder works on its own layout object and registers its own id, so none of these calls
    // depends on another.
    RegisterEffectToolTemplate();
    RegisterShipEffectTemplate();
    RegisterEffectKeyTemplate();
    RegisterSkillEffectToolTemplate();
}
