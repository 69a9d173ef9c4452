/*
 * Runs a text console: key presses reach its edit box through WndProc, and a typed line comes in
 * through ProcessLine, which splits it into a command name and argument for PostCommand. That
 * creates the command by name and queues it, or adds an error line. AddLine keeps the newest
 * twenty texts and copies them into the drawn strings. The console starts disabled, so
 * SetEnabled(true) has to come before Toggle has an effect, and WndProc and Render act only while
 * it is shown.
 */
#include "CAppDevConsole.h"

#include <cstring>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "NiMBCFont.h"
#include "NiMBCString2D.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIImeManager.h"
#include "UIRect.h"

namespace
{
// Text style 3: outlined.
constexpr std::int32_t CONSOLE_TEXT_STYLE = 3;
// The offsets count up from the bottom of the screen. At height 768 the box spans y 525 to 768,
// and the lines start at y 510 and climb in steps of 14 to y 244.
constexpr std::int32_t CONSOLE_BOX_TOP = 243;
constexpr std::int32_t CONSOLE_LINE_BASE = 230;
constexpr std::int32_t CONSOLE_LINE_STEP = 14;

// "CID_ACTIVATEDEVMODE": stores its argument read as a number; running it changes nothing.
class CmdActivateDevMode : public CAppCommandBase
{
    AppDeclareCommand(CmdActivateDevMode, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_iMode = pcArgument ? std::atoi(pcArgument) : 0;
        return true;
    }
    std::int32_t Execute() override { return 0; }

private:
    std::int32_t m_iMode = 0;
};

// The tokens of the text cut at any of the delimiters, runs of them counting as one (as strtok cuts).
std::vector<std::string> ConsoleTokens(const char* pcText, const char* pcDelimiters, std::size_t stMax)
{
    std::vector<std::string> kTokens;
    // pcText must not be null; ProcessLine turns null away first. With "!" and a limit of 1,
    // "!give 5!x" yields just "give 5".
    const std::string kText = pcText;
    std::size_t stAt = 0;
    while (kTokens.size() < stMax)
    {
        stAt = kText.find_first_not_of(pcDelimiters, stAt);
        if (stAt == std::string::npos)
            break;
        const std::size_t stEnd = kText.find_first_of(pcDelimiters, stAt);
        kTokens.push_back(kText.substr(stAt, stEnd == std::string::npos ? std::string::npos : stEnd - stAt));
        if (stEnd == std::string::npos)
            break;
        stAt = stEnd;
    }
    return kTokens;
}
} // namespace

const char* const CAppDevConsole::UNKNOWN_COMMAND_TEXT =
    "\xc0\xdf\xb8\xf8\xb5\xc8 CommandID \xc0\xd4\xb4\xcf\xb4\xd9"; // "wrong CommandID" in the Korean code page

CAppDevConsole* CAppDevConsole::Create(std::int32_t iWidth, std::int32_t iHeight, NiMBCFont* pkFont)
{
    if (ms_pkInstance)
        return nullptr;
    ms_pkInstance = new CAppDevConsole(iWidth, iHeight, pkFont);
    return ms_pkInstance;
}

CAppDevConsole::CAppDevConsole(std::int32_t iWidth, std::int32_t iHeight, NiMBCFont* pkFont)
{
    if (CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
        pkCommands && pkCommands->GetCommandID("CID_ACTIVATEDEVMODE") < 0)
        RegisterCommand("CID_ACTIVATEDEVMODE", new CmdActivateDevMode);

    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    m_spEditBox = new UIEditBox;
    if (pkFont)
        m_spEditBox->SetFont(pkFont);
    m_spEditBox->SetStyle(CONSOLE_TEXT_STYLE);
    m_spEditBox->SetRect(UIRect(0, static_cast<std::int16_t>(iHeight - CONSOLE_BOX_TOP),
                                static_cast<std::int16_t>(iWidth), static_cast<std::int16_t>(iHeight)));
    if (CAppCommandManager* pkCommands = CAppCommandManager::GetInstance())
        m_spEditBox->AddCommandLink(pkCommands->GetCommandID("CID_DEVCONSOL"), nullptr);

    for (std::int32_t i = 0; i < LINE_COUNT; ++i)
    {
        const std::int32_t iY = (iHeight - CONSOLE_LINE_BASE) - (i + 2) * CONSOLE_LINE_STEP;
        m_aspLines[i] = new NiMBCString2D(pkFont, 0, static_cast<std::int16_t>(iY));
        m_aspLines[i]->SetTextWithColor("|", CONSOLE_TEXT_STYLE, kWhite);
    }
    m_bEnabled = false;
}

CAppDevConsole::~CAppDevConsole()
{
    if (m_bShown)
    {
        // Toggle returns early while disabled, so the flag is forced on; otherwise a console
        // disabled while shown would not give the focus back.
        m_bEnabled = true;
        Toggle();
    }
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        pkIme->ForgetEditBox(m_spEditBox);
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
}

NiMBCString2D* CAppDevConsole::GetLine(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < LINE_COUNT ? m_aspLines[iIndex].Get() : nullptr;
}

void CAppDevConsole::AddLine(const char* pcText)
{
    ++m_uiLineCounter;
    const std::string kLine = "[" + std::to_string(m_uiLineCounter) + "]: " + (pcText ? pcText : "") + "\n";
    // Starts at the oldest end, so a text is copied on before its slot is overwritten; the one in
    // slot 19 drops out.
    for (std::int32_t i = LINE_COUNT - 1; i > 0; --i)
        m_akHistory[i] = m_akHistory[i - 1];
    m_akHistory[0] = kLine;
    const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // A stored text holds at least its number, so an empty slot means not used yet, and its line
    // keeps the "|" from the constructor.
    for (std::int32_t i = 0; i < LINE_COUNT; ++i)
        if (!m_akHistory[i].empty())
            m_aspLines[i]->SetTextWithColor(m_akHistory[i].c_str(), CONSOLE_TEXT_STYLE, kWhite);
}

void CAppDevConsole::Abandon()
{
    m_spEditBox->RestoreText();
}

void CAppDevConsole::PostCommand(const char* pcName, const char* pcArgument, bool bArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcName) : nullptr;
    if (!pkCommand)
    {
        AddLine(UNKNOWN_COMMAND_TEXT);
        Abandon();
        return;
    }
    // The argument may point into a token that dies when ProcessLine returns, while the command
    // still waits in the queue, so SetArgument is the place to read or copy it.
    pkCommand->SetArgument(bArgument ? pcArgument : nullptr);
    CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void CAppDevConsole::ProcessLine(const char* pcLine)
{
    if (!pcLine || !*pcLine || std::strcmp(pcLine, "/cmd ") == 0 || std::strcmp(pcLine, "/") == 0)
        return;
    // Tested before "/cmd ", so "!" anywhere in a line leads here: "/cmd a !b" posts "/cmd a " as
    // the cheat text.
    if (std::strchr(pcLine, '!'))
    {
        AddLine(pcLine);
        const std::vector<std::string> kTokens = ConsoleTokens(pcLine, "!", 1);
        if (kTokens.empty())
        {
            Abandon();
            return;
        }
        PostCommand("CID_CHEATMESSAGE", kTokens[0].c_str(), true);
        return;
    }
    if (!std::strstr(pcLine, "/cmd "))
        return;
    AddLine(pcLine);
    // Three tokens at most, so "/cmd foo 1 2" gives the name "foo" and the argument "1", and the
    // "2" is dropped.
    const std::vector<std::string> kTokens = ConsoleTokens(pcLine, " ", 3);
    if (kTokens.size() < 2)
    {
        Abandon();
        return;
    }
    std::string kName = kTokens[1];
    // Only ASCII letters are raised. The prefix test comes after that, so "foo" and "cid_foo" both
    // end as "CID_FOO".
    for (char& c : kName)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (kName.find("CID_") == std::string::npos)
        kName = "CID_" + kName;
    PostCommand(kName.c_str(), kTokens.size() > 2 ? kTokens[2].c_str() : nullptr, kTokens.size() > 2);
}

void CAppDevConsole::Toggle()
{
    if (!m_bEnabled)
        return;
    m_bShown = !m_bShown;
    UIImeManager* pkIme = UIImeManager::GetInstancePointer();
    UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    if (m_bShown)
    {
        // Read before the box takes the focus, or the box itself would be saved. The smart pointer
        // keeps the control alive until the console is hidden.
        m_spSavedTarget = pkFocus ? pkFocus->GetFocus() : nullptr;
        if (pkIme)
            pkIme->SetEditBox(m_spEditBox);
        if (pkFocus)
            pkFocus->SetFocus(m_spEditBox);
        return;
    }
    if (pkFocus)
        pkFocus->SetFocus(m_spSavedTarget);
    m_spSavedTarget = nullptr;
    if (pkIme)
        pkIme->SetEditBox(nullptr);
}

bool CAppDevConsole::WndProc(HWND, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || uiMsg != WM_KEYDOWN)
        return false;
    if (wParam == VK_ESCAPE)
    {
        Toggle();
        return true;
    }
    // The high word also holds key flags such as the previous state, so an auto-repeat of this key
    // arrives as 0x4029 and does not toggle again.
    if (HIWORD(lParam) == TOGGLE_SCAN_CODE && GetKeyState(VK_CONTROL) < 0)
        Toggle();
    m_spEditBox->OnKeyDown(static_cast<std::int32_t>(wParam));
    return true;
}

void CAppDevConsole::Render(NiRenderer* pkRenderer)
{
    if (!m_bShown)
        return;
    m_spEditBox->Draw(pkRenderer);
    for (const auto& spLine : m_aspLines)
        spLine->Draw(pkRenderer);
}
