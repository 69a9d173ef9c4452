/*
 * Builds an information window from top to bottom by placing controls at a cursor rectangle and
 * adding them to one form. Load supplies the form and its sizes, BeginLines sets up the cursor,
 * and the text and icon methods place a piece, move the cursor and pass the piece to AddItem,
 * which grows the form if m_bGrow is set. Unless a rebuild per piece is chosen, growing drops the
 * frame picture and marks it pending, and ShowAt or Draw makes it anew. Reset empties the form so
 * that it can be filled again.
 */
#include "UIExplainWindow.h"

#include <cstring>

#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "NiMBCFont.h"
#include "UICombinationForm.h"
#include "UIIcon.h"
#include "UIIconManager.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UIStream.h"
#include "UITextBox.h"

namespace
{
// ShowAt and Hide have to name the same layer, since Hide removes the form from the layer it was
// added to.
constexpr std::int32_t kShowLayer = 2;

NiMBCFont* DefaultFont()
{
    return CAppFontManager::GetInstance()->GetDefaultFont();
}

// The bottom follows from the new top, so the old height does not matter: 40..72 moved by 16 with
// height 16 becomes 56..72.
void MoveDown(UIRect& kCursor, std::int32_t iPixels, std::int32_t iHeight)
{
    kCursor.m_sTop = static_cast<std::int16_t>(kCursor.m_sTop + iPixels);
    kCursor.m_sBottom = static_cast<std::int16_t>(kCursor.m_sTop + iHeight);
}
} // namespace

UIExplainWindow::UIExplainWindow() = default;

UIExplainWindow::~UIExplainWindow()
{
    Clear();
}

UIExplainWindow* UIExplainWindow::CreateObject() const
{
    return new UIExplainWindow;
}

bool UIExplainWindow::CopyTo(UIExplainWindow* pkOther) const
{
    if (pkOther == nullptr)
        return false;
    if (m_spForm)
    {
        NiRefPtr<UIObjectBase> spClone;
        m_spForm->Clone(spClone);
        pkOther->m_spForm = NiCastTo<UICombinationForm>(spClone.Get());
    }
    for (const NiRefPtr<UIObjectBase>& spObject : m_kObjects)
    {
        NiRefPtr<UIObjectBase> spClone;
        spObject->Clone(spClone);
        if (spClone)
            pkOther->m_kObjects.push_back(spClone);
    }
    pkOther->m_kFrameName = m_kFrameName;
    pkOther->m_kCurrent = m_kCurrent;
    pkOther->m_kLoaded = m_kLoaded;
    pkOther->m_iWidthLimit = m_iWidthLimit;
    pkOther->m_bGrow = m_bGrow;
    pkOther->m_bRebuildPerPiece = m_bRebuildPerPiece;
    // The pending mark goes along, so a copy of a window that has grown but was not yet drawn
    // still builds its frame.
    pkOther->m_bFramePending = m_bFramePending;
    return true;
}

bool UIExplainWindow::Load(const char* pcFile)
{
    // Cleared before any check, so a failed load does not leave the earlier form in place.
    Clear();
    if (pcFile == nullptr)
        return false;
    // Without a path manager the file name is used as given.
    const std::string kPath =
        std::string(g_pkAppPathManager != nullptr ? g_pkAppPathManager->m_szUIXmlPath : "") + pcFile;
    UIStream kStream;
    if (!kStream.Load(kPath.c_str()))
        return false;
    for (std::uint32_t i = 0; i < kStream.GetNumObject(); i++)
    {
        NiRefPtr<UIObjectBase> spObject = kStream.GetObjectAt(i);
        if (!spObject)
            continue;
        // m_kObjects holds clones while m_spForm is the stream's own object, so FindObject can
        // return a clone of the form but not the form that is drawn.
        NiRefPtr<UIObjectBase> spClone;
        spObject->Clone(spClone);
        if (spClone)
            m_kObjects.push_back(spClone);
        if (UICombinationForm* pkForm = NiCastTo<UICombinationForm>(spObject.Get()))
        {
            m_spForm = pkForm;
            m_kLoaded = pkForm->GetRect();
            m_kCurrent = m_kLoaded;
            m_iWidthLimit = m_kLoaded.GetWidth();
            const char* pcFrame = pkForm->GetFrameImageFile().GetText();
            m_kFrameName = pcFrame != nullptr ? pcFrame : "";
            // The first combination form ends the loop; objects after it in the file are not kept.
            return true;
        }
    }
    return false;
}

UIExplainWindow* UIExplainWindow::Clone() const
{
    // CreateObject and CopyTo are virtual, so a derived window that overrides them is cloned as
    // its own class.
    UIExplainWindow* pkWindow = CreateObject();
    if (pkWindow != nullptr && !CopyTo(pkWindow))
    {
        delete pkWindow;
        return nullptr;
    }
    return pkWindow;
}

void UIExplainWindow::Reset()
{
    m_kCurrent = m_kLoaded;
    if (!m_spForm)
        return;
    m_spForm->SetRect(m_kCurrent);
    m_spForm->RemoveAllChildren();
    // Marks a form that has no frame picture, so that the next ShowAt or Draw builds one even if
    // no piece is added.
    if (!m_spForm->GetFrameImage())
        m_bFramePending = true;
}

// Needs a form; the callers test for it. The rectangle is set before the frame image so that the
// picture is made for the current size.
void UIExplainWindow::RebuildFrame()
{
    m_spForm->ReleaseFrameImage();
    m_spForm->SetRect(m_kCurrent);
    m_spForm->SetFrameImage(m_kFrameName.c_str());
    m_uiFrameBuilds++;
    m_bFramePending = false;
}

void UIExplainWindow::BuildPendingFrame()
{
    if (m_spForm && m_bFramePending)
        RebuildFrame();
}

void UIExplainWindow::GrowForm(std::int32_t iPixels)
{
    // Starts from the form's own rectangle because SetPos, SetRect and SetWidth change the form
    // and not m_kCurrent. A form 100 high becomes 116 and then 132 after two lines of 16.
    m_kCurrent = m_spForm->GetRect();
    m_kCurrent.m_sBottom = static_cast<std::int16_t>(m_kCurrent.m_sBottom + iPixels);
    if (m_bRebuildPerPiece)
    {
        RebuildFrame();
        return;
    }
    // The frame is rebuilt once the content is complete (ShowAt or Draw); until then only the form grows.
    m_spForm->ReleaseFrameImage();
    m_spForm->SetRect(m_kCurrent);
    m_bFramePending = true;
}

void UIExplainWindow::AddItem(UIObjectBase* pkControl)
{
    if (pkControl == nullptr)
        return;
    // Compared as unsigned numbers: the limit -1 never triggers.
    const std::uint32_t uiWidth = static_cast<std::uint16_t>(pkControl->GetRect().GetWidth());
    if (uiWidth > static_cast<std::uint32_t>(m_iWidthLimit) && !m_bWidthReported)
    {
        // Set even when there is no manager to write to, and not cleared by Reset, so a window
        // reports at most once.
        m_bWidthReported = true;
        if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
            pkUI->WriteErrorLog("Information window text is cut off: a line is wider than the window");
    }
    // Takes a reference before the form is tested: a newly made control that nobody else holds is
    // then freed on the return below instead of leaking.
    NiRefPtr<UIObjectBase> spHold = pkControl;
    if (!m_spForm)
        return;
    // m_bGrow keeps the value set by the last piece or gap, and a direct call of AddItem goes by
    // that value.
    if (m_bGrow)
        GrowForm(pkControl->GetRect().GetHeight());
    m_spForm->AddChildNode(pkControl);
}

void UIExplainWindow::BeginLines(UIRect& kCursor)
{
    kCursor.m_sLeft = 15;
    // A loaded width of 200 gives lines from 15 to 190, which leaves 10 on the right.
    kCursor.m_sRight = static_cast<std::int16_t>(15 + m_kLoaded.GetWidth() - 25);
    // The gap shifts top and bottom instead of setting them, so the caller has to give both a
    // starting value.
    AddSpace(32, kCursor);
}

void UIExplainWindow::AddTextLine(UIRect& kCursor, const char* pcText, const NiColorA& kColor, bool bGrow)
{
    NiRefPtr<UIStaticText> spText = new UIStaticText;
    // The height is set anew for each line; a cursor left 32 high by an icon goes back to 16.
    kCursor.m_sBottom = static_cast<std::int16_t>(kCursor.m_sTop + LINE_HEIGHT);
    spText->SetRect(kCursor);
    if (NiMBCFont* pkFont = DefaultFont())
        spText->SetFont(pkFont->GetFaceName(), pkFont->GetHeight());
    spText->SetText(pcText != nullptr ? pcText : "", true);
    spText->SetColor(kColor);
    MoveDown(kCursor, LINE_HEIGHT, LINE_HEIGHT);
    // Has to be set before AddItem, which reads it to decide whether the form grows.
    m_bGrow = bGrow;
    AddItem(spText);
}

void UIExplainWindow::AddTextBox(UIRect& kCursor, const char* pcText, const NiColorA& kColor, std::int32_t iStyle,
                                 bool bFit)
{
    NiRefPtr<UITextBox> spBox = new UITextBox;
    kCursor.m_sBottom = static_cast<std::int16_t>(kCursor.m_sTop + LINE_HEIGHT);
    spBox->SetRect(kCursor);
    if (NiMBCFont* pkFont = DefaultFont())
    {
        spBox->SetFontSize(pkFont->GetHeight());
        spBox->SetFontName(pkFont->GetFaceName());
    }
    spBox->SetStyle(iStyle);
    spBox->SetColor(kColor);
    spBox->SetAutoHeight(bFit);
    spBox->SetLineSpace(2);
    spBox->LoadFont();
    // The text goes in after the rectangle, font, style and line space, because the height read
    // next depends on them.
    spBox->SetText(pcText != nullptr ? pcText : "");
    std::int32_t iHeight = kCursor.GetHeight();
    // A box that has grown to 50 moves the cursor by 51, one pixel clear of it; a box that stays
    // at 16 moves it by 16.
    if (spBox->GetRect().GetHeight() > iHeight)
        iHeight = spBox->GetRect().GetHeight() + 1;
    kCursor.m_sTop = static_cast<std::int16_t>(kCursor.m_sTop + iHeight);
    // Top and bottom move by the same amount, so the cursor stays one line high below a tall box.
    kCursor.m_sBottom = static_cast<std::int16_t>(kCursor.m_sBottom + iHeight);
    m_bGrow = bFit;
    AddItem(spBox);
}

void UIExplainWindow::AddIcon(UIRect& kCursor, const char* pcIconName, bool bGrow)
{
    kCursor.m_sBottom = static_cast<std::int16_t>(kCursor.m_sTop + ICON_SIZE);
    NiRefPtr<UIStaticImage> spPicture = UIIconManager::GetInstance()->GetIcon(pcIconName, ICON_SIZE);
    // Without a picture no piece is added and the cursor's top stays, so the next piece takes this
    // place.
    if (!spPicture)
        return;
    NiRefPtr<UIIcon> spIcon = new UIIcon(pcIconName);
    spIcon->SetImage(spPicture);
    spIcon->SetRect(kCursor);
    MoveDown(kCursor, ICON_SIZE, ICON_SIZE);
    m_bGrow = bGrow;
    AddItem(spIcon);
}

void UIExplainWindow::AddIconBeside(UIRect& kCursor, const char* pcIconName, bool bGrow)
{
    kCursor.m_sRight = static_cast<std::int16_t>(kCursor.m_sLeft + ICON_SIZE);
    NiRefPtr<UIStaticImage> spPicture = UIIconManager::GetInstance()->GetIcon(pcIconName, ICON_SIZE);
    if (!spPicture)
        return;
    NiRefPtr<UIIcon> spIcon = new UIIcon(pcIconName);
    spIcon->SetImage(spPicture);
    // Only the width was set to the icon size; the height is whatever the cursor has at this
    // point.
    spIcon->SetRect(kCursor);
    // The top stays, so the next piece lands in the same row. From left 15 the icon covers 15 to
    // 47 and the next left is 48; the right edge is still 47, so a text piece needs it set again
    // first.
    kCursor.m_sLeft = static_cast<std::int16_t>(kCursor.m_sRight + 1);
    m_bGrow = bGrow;
    AddItem(spIcon);
}

void UIExplainWindow::AddSpace(std::int32_t iPixels, UIRect& kCursor)
{
    kCursor.m_sTop = static_cast<std::int16_t>(kCursor.m_sTop + iPixels);
    kCursor.m_sBottom = static_cast<std::int16_t>(kCursor.m_sBottom + iPixels);
    m_bGrow = true;
    if (m_spForm)
        GrowForm(iPixels);
}

void UIExplainWindow::SetWidth(std::int32_t iWidth)
{
    // The loaded rectangle does not change, so BeginLines still lays out lines for the loaded
    // width and Reset returns the form to it.
    m_iWidthLimit = iWidth;
    if (!m_spForm)
        return;
    UIRect kRect = m_spForm->GetRect();
    kRect.m_sRight = static_cast<std::int16_t>(kRect.m_sLeft + iWidth);
    m_spForm->SetRect(kRect);
}

bool UIExplainWindow::ShowAt(std::int16_t sX, std::int16_t sY)
{
    if (!m_spForm)
        return false;
    m_spForm->SetShow(true);
    // Moved first, so that a pending frame is built once where it is shown instead of being built and moved.
    m_spForm->SetPos(sX, sY);
    if (m_bFramePending)
    {
        // SetPos moved only the form. Without reading its rectangle back, RebuildFrame would put
        // the form at the old place held in m_kCurrent.
        m_kCurrent = m_spForm->GetRect();
        RebuildFrame();
    }
    CAppUIManager::GetInstance()->AddForm(kShowLayer, m_spForm);
    return true;
}

void UIExplainWindow::Hide()
{
    if (!m_spForm)
        return;
    m_spForm->SetShow(false);
    // Hiding also works when there is no manager; the form is then just switched off.
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        pkUI->RemoveForm(kShowLayer, m_spForm);
}

bool UIExplainWindow::IsShown() const
{
    return m_spForm && m_spForm->IsShow();
}

UICombinationForm* UIExplainWindow::GetForm() const
{
    return m_spForm;
}

void UIExplainWindow::Draw(NiRenderer* pkRenderer)
{
    if (!m_spForm)
        return;
    BuildPendingFrame();
    m_spForm->Draw(pkRenderer);
}

void UIExplainWindow::SetShow(bool bShow)
{
    // Changes only the form's show flag; entering and leaving the UI layer is done by ShowAt and
    // Hide.
    if (m_spForm)
        m_spForm->SetShow(bShow);
}

void UIExplainWindow::SetPos(std::int16_t sX, std::int16_t sY)
{
    if (m_spForm)
        m_spForm->SetPos(sX, sY);
}

UIPoint UIExplainWindow::GetPos() const
{
    return m_spForm ? m_spForm->GetPos() : UIPoint();
}

void UIExplainWindow::SetRect(const UIRect& kRect)
{
    if (m_spForm)
        m_spForm->SetRect(kRect);
}

void UIExplainWindow::SetAlpha(float fAlpha)
{
    if (m_spForm)
        m_spForm->SetAlpha(fAlpha);
}

NiRefPtr<UIObjectBase> UIExplainWindow::FindObject(const char* pcName) const
{
    if (pcName == nullptr)
        return nullptr;
    // Goes through the loaded objects in file order and does not look into their children.
    for (const NiRefPtr<UIObjectBase>& spObject : m_kObjects)
    {
        const char* pcObjectName = spObject->GetName().GetText();
        if (pcObjectName != nullptr && std::strcmp(pcObjectName, pcName) == 0)
            return spObject;
    }
    return nullptr;
}

void UIExplainWindow::Clear()
{
    // Does not take the form out of its UI layer. Hide does that and needs m_spForm, so it has to
    // be called before. Sizes, frame name and width limit keep their values.
    m_spForm = nullptr;
    m_kObjects.clear();
}
