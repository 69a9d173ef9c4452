/*
 * Plays a text script of one command per line in the running client. Load reads the file and gives
 * it to Parse, which turns the lines into steps or refuses the whole script at the first bad one.
 * Each call of OnFrame then continues from m_stNext: acting steps run straight on, while a waiting
 * step returns and is tried again on the next call. The client is reached through the Host
 * callbacks, except for data items, which the two free functions at the end find by name in the
 * data registry and convert from and to text.
 */
#include "CAppDemoScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AppTextUtil.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppTreeData.h"
#include "NiEngineFile.h"
#include "winuser_msg.h"

namespace
{
// The biggest script read: a demo script is a few hundred bytes.
constexpr std::uint32_t MAX_SCRIPT_SIZE = 1024 * 1024;
// The most frames one "measure bare" step draws.
constexpr std::uint32_t MAX_MEASURED_FRAMES = 100000;

// Takes one to nine digits and nothing else, so the largest value, 999999999, fits 32 bits and
// strtoul cannot overflow. A sign or a blank is refused, and uiOut is then unchanged.
bool ReadNumber(const std::string& kText, std::uint32_t& uiOut)
{
    if (kText.empty() || kText.size() > 9 || kText.find_first_not_of("0123456789") != std::string::npos)
        return false;
    uiOut = static_cast<std::uint32_t>(std::strtoul(kText.c_str(), nullptr, 10));
    return true;
}

// A whole number with an optional leading minus, within +-1000000.
bool ReadSigned(const std::string& kText, std::int32_t& iOut)
{
    // The minus is cut off before the digits are read: "-300" reads 300 and negates it, while "-"
    // leaves an empty text and "--3" leaves "-3", and ReadNumber refuses both.
    const bool bMinus = !kText.empty() && kText[0] == '-';
    std::uint32_t uiValue = 0;
    if (!ReadNumber(bMinus ? kText.substr(1) : kText, uiValue) || uiValue > 1000000)
        return false;
    iOut = bMinus ? -static_cast<std::int32_t>(uiValue) : static_cast<std::int32_t>(uiValue);
    return true;
}

// The name must go on after the prefix and hold no blank: "DID_" alone fails, and so does a name
// with a second word behind it.
bool IsName(const std::string& kText, const char* pcPrefix)
{
    return kText.size() > std::strlen(pcPrefix) && kText.compare(0, std::strlen(pcPrefix), pcPrefix) == 0 &&
           kText.find_first_of(" \t") == std::string::npos;
}
} // namespace

// Replaces the steps of an earlier script and starts again at the first. On failure kError names
// the line and no steps remain; a text with only blank lines and remarks is a good script with
// nothing to do.
bool CAppDemoScript::Parse(const std::string& kText, std::string& kError)
{
    m_kSteps.clear();
    m_stNext = 0;
    std::size_t stStart = 0;
    std::uint32_t uiLine = 0;
    while (stStart < kText.size())
    {
        // A last line without a line feed ends at the end of the text; stStart then lies one past
        // it and the loop stops.
        std::size_t stEnd = kText.find('\n', stStart);
        if (stEnd == std::string::npos)
            stEnd = kText.size();
        std::string kLine = kText.substr(stStart, stEnd - stStart);
        stStart = stEnd + 1;
        // Counted before blank lines and remarks are skipped, so the number in kError is the one a
        // text editor shows.
        ++uiLine;
        // Trimming the end lets files with CR LF line ends parse, and means that no argument can
        // end in a blank.
        while (!kLine.empty() && (kLine.back() == '\r' || kLine.back() == ' ' || kLine.back() == '\t'))
            kLine.pop_back();
        // A remark needs its '#' in the first column. Leading blanks are not trimmed: a line that
        // starts with a space has an empty command word and is refused.
        if (kLine.empty() || kLine[0] == '#')
            continue;
        // Exactly one space parts the command from its arguments. With two, the second stays at
        // the front of kRest, so "frames  5" fails in ReadNumber.
        const std::size_t stSpace = kLine.find(' ');
        const std::string kWord = kLine.substr(0, stSpace);
        const std::string kRest = stSpace == std::string::npos ? std::string() : kLine.substr(stSpace + 1);
        Step kStep;
        // Stays false when no branch knows the word, so an unknown command is refused just like a
        // bad argument.
        bool bGood = false;
        if (kWord == "wait-state")
        {
            kStep.m_eKind = StepKind::eWaitState;
            bGood = ReadNumber(kRest, kStep.m_uiNumber);
        }
        else if (kWord == "wait-level")
        {
            kStep.m_eKind = StepKind::eWaitLevel;
            bGood = ReadNumber(kRest, kStep.m_uiNumber);
        }
        else if (kWord == "wait-dead")
        {
            kStep.m_eKind = StepKind::eWaitDead;
            bGood = ReadNumber(kRest, kStep.m_uiNumber);
        }
        else if (kWord == "wait-at")
        {
            kStep.m_eKind = StepKind::eWaitAt;
            // For "12 -300 450" the blanks are at 2 and 7, which gives object 12, x -300 and y
            // 450. If either blank is missing, stY is npos and the && stops before any part is cut
            // out.
            const std::size_t stX = kRest.find(' ');
            const std::size_t stY = stX == std::string::npos ? stX : kRest.find(' ', stX + 1);
            bGood = stY != std::string::npos && ReadNumber(kRest.substr(0, stX), kStep.m_uiNumber) &&
                    ReadSigned(kRest.substr(stX + 1, stY - stX - 1), kStep.m_iX) &&
                    ReadSigned(kRest.substr(stY + 1), kStep.m_iY);
        }
        else if (kWord == "frames")
        {
            kStep.m_eKind = StepKind::eFrames;
            bGood = ReadNumber(kRest, kStep.m_uiNumber);
        }
        else if (kWord == "set")
        {
            kStep.m_eKind = StepKind::eSet;
            const std::size_t stValue = kRest.find(' ');
            // The value is everything after the first blank, so it may hold blanks itself. Without
            // one it is empty, which SetDataItemFromText stores as an empty text, false or 0.
            kStep.m_kName = kRest.substr(0, stValue);
            kStep.m_kValue = stValue == std::string::npos ? std::string() : kRest.substr(stValue + 1);
            bGood = IsName(kStep.m_kName, "DID_");
        }
        else if (kWord == "item")
        {
            kStep.m_eKind = StepKind::eItem;
            kStep.m_kName = kRest;
            bGood = IsName(kRest, "DID_");
        }
        else if (kWord == "post")
        {
            kStep.m_eKind = StepKind::ePost;
            kStep.m_kValue = kRest;
            // Only the part before the first comma is checked as a name; the whole text, with what
            // follows the comma, is kept for the post callback.
            bGood = IsName(kRest.substr(0, kRest.find(',')), "CID_");
        }
        else if (kWord == "layout")
        {
            kStep.m_eKind = StepKind::eLayout;
            kStep.m_kName = kRest;
            bGood = IsName(kRest, "UID_");
        }
        else if (kWord == "shot")
        {
            kStep.m_eKind = StepKind::eShot;
            kStep.m_kName = kRest;
            // The name becomes a file name: letters, digits, '_' and '-' only.
            bGood = !kRest.empty() && kRest.size() <= 64 &&
                    kRest.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
                        std::string::npos;
        }
        else if (kWord == "wait-stage")
        {
            // Two class names: the stage's and its state's.
            kStep.m_eKind = StepKind::eWaitStage;
            // The names are kept apart here so that each is checked; OnFrame joins them with one
            // space again. A third word would leave a blank in the second name and is refused.
            const std::size_t stSecond = kRest.find(' ');
            kStep.m_kName = kRest.substr(0, stSecond);
            kStep.m_kValue = stSecond == std::string::npos ? std::string() : kRest.substr(stSecond + 1);
            bGood = IsName(kStep.m_kName, "CApp") && IsName(kStep.m_kValue, "CApp");
        }
        else if (kWord == "click" || kWord == "hover" || kWord == "right-click" || kWord == "move-window")
        {
            kStep.m_eKind = kWord == "click"         ? StepKind::eClick
                            : kWord == "hover"       ? StepKind::eHover
                            : kWord == "move-window" ? StepKind::eMoveWindow
                                                     : StepKind::eRightClick;
            std::uint32_t uiX = 0;
            std::uint32_t uiY = 0;
            const std::size_t stSecond = kRest.find(' ');
            // Mouse messages carry each coordinate in 16 bits, read as signed, so 0x7FFF is the
            // largest that stays positive. move-window shares this reading and therefore takes no
            // negative position.
            bGood = stSecond != std::string::npos && ReadNumber(kRest.substr(0, stSecond), uiX) &&
                    ReadNumber(kRest.substr(stSecond + 1), uiY) && uiX <= 0x7FFF && uiY <= 0x7FFF;
            kStep.m_iX = static_cast<std::int32_t>(uiX);
            kStep.m_iY = static_cast<std::int32_t>(uiY);
        }
        else if (kWord == "hover-object" || kWord == "right-click-object" || kWord == "object")
        {
            kStep.m_eKind = kWord == "hover-object"         ? StepKind::eHoverObject
                            : kWord == "right-click-object" ? StepKind::eRightClickObject
                                                            : StepKind::eObject;
            bGood = ReadNumber(kRest, kStep.m_uiNumber);
        }
        else if (kWord == "key-down" || kWord == "key-up")
        {
            kStep.m_eKind = kWord == "key-down" ? StepKind::eKeyDown : StepKind::eKeyUp;
            kStep.m_kName = kRest;
            // The key name is resolved while parsing, so an unknown key refuses the script at once
            // and does not surface in the middle of a run.
            const std::int32_t iCode = kRest.empty() ? 0 : GetVirtualKeyByName(kRest.c_str());
            kStep.m_uiNumber = static_cast<std::uint32_t>(iCode);
            bGood = iCode > 0 && iCode < 256;
        }
        else if (kWord == "char")
        {
            // One printable character, typed as the keyboard's translation delivers it.
            kStep.m_eKind = StepKind::eChar;
            // The cast to unsigned char keeps a byte above 0x7F from turning negative. More than
            // one character gives 0, which the next test refuses along with the space and DEL.
            kStep.m_uiNumber = kRest.size() == 1 ? static_cast<unsigned char>(kRest[0]) : 0u;
            bGood = kStep.m_uiNumber > 0x20 && kStep.m_uiNumber < 0x7F;
        }
        else if (kWord == "seconds")
        {
            kStep.m_eKind = StepKind::eSeconds;
            // pcEnd stays null when there is no argument, and that alone refuses the line.
            // Otherwise strtof must reach the end of the text: "2.5" passes and "2.5s" does not.
            // "nan" fails too, as both range comparisons are false for it.
            char* pcEnd = nullptr;
            kStep.m_fSeconds = kRest.empty() ? -1.0f : std::strtof(kRest.c_str(), &pcEnd);
            bGood = pcEnd && *pcEnd == '\0' && kStep.m_fSeconds >= 0.0f && kStep.m_fSeconds <= 3600.0f;
        }
        else if (kWord == "change-stage")
        {
            kStep.m_eKind = StepKind::eChangeStage;
            // Two numbers below 16 and a one-word name. "3 0 Harbour" puts 3 in m_uiNumber, 0 in
            // m_iX and Harbour in m_kName, where the change-stage callback finds them.
            const std::size_t stState = kRest.find(' ');
            const std::size_t stMap = stState == std::string::npos ? stState : kRest.find(' ', stState + 1);
            std::uint32_t uiState = 0;
            bGood = stMap != std::string::npos && ReadNumber(kRest.substr(0, stState), kStep.m_uiNumber) &&
                    ReadNumber(kRest.substr(stState + 1, stMap - stState - 1), uiState) && kStep.m_uiNumber < 16 &&
                    uiState < 16;
            kStep.m_iX = static_cast<std::int32_t>(uiState);
            kStep.m_kName = stMap == std::string::npos ? std::string() : kRest.substr(stMap + 1);
            bGood = bGood && !kStep.m_kName.empty() && kStep.m_kName.size() <= 64 &&
                    kStep.m_kName.find_first_of(" \t") == std::string::npos;
        }
        else if (kWord == "tool-text" || kWord == "tool-click" || kWord == "tool-rows")
        {
            kStep.m_eKind = kWord == "tool-text"    ? StepKind::eToolText
                            : kWord == "tool-click" ? StepKind::eToolClick
                                                    : StepKind::eToolRows;
            // tool-text may have blanks in its text or no text at all, which passes an empty one
            // on. tool-click and tool-rows take the number alone and are refused if a blank
            // follows it.
            const std::size_t stText = kRest.find(' ');
            bGood = ReadNumber(kRest.substr(0, stText), kStep.m_uiNumber) && kStep.m_uiNumber <= 0xFFFF;
            kStep.m_kValue = stText == std::string::npos ? std::string() : kRest.substr(stText + 1);
            bGood = bGood &&
                    (kStep.m_eKind == StepKind::eToolText ? kStep.m_kValue.size() <= 259 : stText == std::string::npos);
        }
        else if (kWord == "measure")
        {
            kStep.m_eKind = StepKind::eMeasure;
            // "measure bare 500" needs its count, from 1 to MAX_MEASURED_FRAMES, while begin and
            // end must stand alone.
            const std::size_t stCount = kRest.find(' ');
            kStep.m_kName = kRest.substr(0, stCount);
            if (kStep.m_kName == "bare")
                bGood = stCount != std::string::npos && ReadNumber(kRest.substr(stCount + 1), kStep.m_uiNumber) &&
                        kStep.m_uiNumber > 0 && kStep.m_uiNumber <= MAX_MEASURED_FRAMES;
            else
                bGood = (kStep.m_kName == "begin" || kStep.m_kName == "end") && stCount == std::string::npos;
        }
        else if (kWord == "avatar" || kWord == "quit")
        {
            kStep.m_eKind = kWord == "avatar" ? StepKind::eAvatar : StepKind::eQuit;
            bGood = kRest.empty();
        }
        if (!bGood)
        {
            // Steps already read are dropped as well, so a script with a mistake in its last line
            // does not run its first ones. The quoted line is cut at 80 characters.
            kError = "line " + std::to_string(uiLine) + ": " + kLine.substr(0, 80);
            m_kSteps.clear();
            return false;
        }
        m_kSteps.push_back(kStep);
    }
    return true;
}

// Reads the whole file into memory before parsing. A null path, a file that does not open and one
// above MAX_SCRIPT_SIZE all give the same "cannot read" error; mistakes in the script give Parse's
// own.
bool CAppDemoScript::Load(const char* pcPath, std::string& kError)
{
    NiEngineFile* pkFile = pcPath ? NiEngineFile::Create(pcPath, NiEngineFile::READ_ONLY) : nullptr;
    std::string kText;
    const bool bOpen = pkFile && pkFile->IsOpen() && pkFile->GetFileSize() <= MAX_SCRIPT_SIZE;
    if (bOpen)
    {
        kText.resize(pkFile->GetFileSize());
        // The second resize cuts the text to the bytes really read, so a short read leaves no zero
        // bytes for Parse to stumble on.
        kText.resize(pkFile->Read(kText.data(), static_cast<std::uint32_t>(kText.size())));
    }
    // Deleted ahead of the test so that both ways out release the file; deleting null is harmless.
    delete pkFile;
    if (!bOpen)
    {
        kError = std::string("cannot read ") + (pcPath ? pcPath : "");
        return false;
    }
    return Parse(kText, kError);
}

// Runs as many steps as it can in one call. A break leaves the switch and moves on to the next
// step; a return keeps m_stNext, so the same step is tried again next time. Waits that ask the
// host for a state hold for as long as their callback is missing, while acting steps without a
// callback are passed over.
void CAppDemoScript::OnFrame(const Host& kHost)
{
    while (m_stNext < m_kSteps.size())
    {
        const Step& kStep = m_kSteps[m_stNext];
        switch (kStep.m_eKind)
        {
        case StepKind::eWaitState:
            // The state must match exactly at the moment of the call; one that comes and goes
            // between two calls is not noticed.
            if (!kHost.m_pfnLoginState || kHost.m_pfnLoginState() != static_cast<std::int32_t>(kStep.m_uiNumber))
                return;
            break;
        case StepKind::eWaitLevel:
            // At or above the wanted level is enough, so a jump past it does not block the script.
            if (!kHost.m_pfnLevel || kHost.m_pfnLevel() < kStep.m_uiNumber)
                return;
            break;
        case StepKind::eWaitDead:
            if (!kHost.m_pfnIsObjectDead || !kHost.m_pfnIsObjectDead(kStep.m_uiNumber))
                return;
            break;
        case StepKind::eWaitAt:
        {
            // Both axes must be within one unit, so a target of 100 accepts 99 to 101. An object
            // whose place cannot be told keeps the script waiting.
            float fX = 0.0f;
            float fY = 0.0f;
            if (!kHost.m_pfnObjectPlace || !kHost.m_pfnObjectPlace(kStep.m_uiNumber, fX, fY) ||
                std::fabs(fX - static_cast<float>(kStep.m_iX)) > 1.0f ||
                std::fabs(fY - static_cast<float>(kStep.m_iY)) > 1.0f)
                return;
            break;
        }
        case StepKind::eLayout:
            // This step waits as well: the script goes on only once the named form is shown.
            if (!kHost.m_pfnIsFormShown || !kHost.m_pfnIsFormShown(kStep.m_kName.c_str()))
                return;
            break;
        case StepKind::eWaitStage:
            if (!kHost.m_pfnStage || kHost.m_pfnStage() != kStep.m_kName + " " + kStep.m_kValue)
                return;
            break;
        case StepKind::eFrames:
            // "frames 2" returns on two calls and passes on the third, and "frames 0" passes at
            // once. The counter goes back to zero for the next such step.
            if (m_uiWaited < kStep.m_uiNumber)
            {
                ++m_uiWaited;
                return;
            }
            m_uiWaited = 0;
            break;
        case StepKind::eSet:
            // The result is not looked at: an unknown or unsettable item leaves the script
            // running.
            SetDataItemFromText(kStep.m_kName.c_str(), kStep.m_kValue.c_str());
            break;
        case StepKind::ePost:
            if (kHost.m_pfnPost)
                kHost.m_pfnPost(kStep.m_kValue);
            break;
        case StepKind::eShot:
            if (kHost.m_pfnShot)
                kHost.m_pfnShot(kStep.m_kName);
            break;
        case StepKind::eClick:
            if (kHost.m_pfnInput)
            {
                // Packed as Windows does it, x in the low 16 bits and y in the high: 100, 50
                // becomes 50 * 65536 + 100 = 3276900. Parse's limit keeps x out of y's half and
                // the sum positive.
                const std::intptr_t lPoint = static_cast<std::intptr_t>((kStep.m_iY << 16) | kStep.m_iX);
                // The move goes first so that the pointer is already at the point when the button
                // goes down. The button flag is set for the press and clear for the release, as in
                // real mouse messages.
                kHost.m_pfnInput(WM_MOUSEMOVE, 0, lPoint);
                kHost.m_pfnInput(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
                kHost.m_pfnInput(WM_LBUTTONUP, 0, lPoint);
            }
            break;
        case StepKind::eHover:
        case StepKind::eRightClick:
        case StepKind::eHoverObject:
        case StepKind::eRightClickObject:
        {
            // Used as they stand for the plain steps. For the object steps the callback overwrites
            // them with the object's present position, asked for when the step runs, since the
            // object may have moved.
            std::int32_t iX = kStep.m_iX;
            std::int32_t iY = kStep.m_iY;
            const bool bObject =
                kStep.m_eKind == StepKind::eHoverObject || kStep.m_eKind == StepKind::eRightClickObject;
            // An object that is not in view is passed over, as any step that cannot act.
            if (bObject && (!kHost.m_pfnObjectPoint || !kHost.m_pfnObjectPoint(kStep.m_uiNumber, iX, iY) || iX < 0 ||
                            iY < 0 || iX > 0x7FFF || iY > 0x7FFF))
                break;
            if (kHost.m_pfnInput)
            {
                const std::intptr_t lPoint = static_cast<std::intptr_t>((iY << 16) | iX);
                kHost.m_pfnInput(WM_MOUSEMOVE, 0, lPoint);
                if (kStep.m_eKind == StepKind::eRightClick || kStep.m_eKind == StepKind::eRightClickObject)
                {
                    kHost.m_pfnInput(WM_RBUTTONDOWN, MK_RBUTTON, lPoint);
                    kHost.m_pfnInput(WM_RBUTTONUP, 0, lPoint);
                }
            }
            break;
        }
        case StepKind::eKeyDown:
        case StepKind::eKeyUp:
            // One message per step, so a key counts as held from its key-down to its key-up step.
            // The last value follows the Windows layout: a repeat count of 1, and for the release
            // also the top two bits, meaning the key was down and is now going up.
            if (kHost.m_pfnInput)
                kHost.m_pfnInput(kStep.m_eKind == StepKind::eKeyDown ? WM_KEYDOWN : WM_KEYUP, kStep.m_uiNumber,
                                 kStep.m_eKind == StepKind::eKeyDown ? 1 : static_cast<std::intptr_t>(0xC0000001u));
            break;
        case StepKind::eChar:
            if (kHost.m_pfnInput)
                kHost.m_pfnInput(WM_CHAR, kStep.m_uiNumber, 1);
            break;
        case StepKind::eSeconds:
        {
            // A negative m_fWaitStart means no wait is running, so the first call notes the time.
            // "seconds 2" begun at 10.0 passes on the first call at 12.0 or later, then clears the
            // mark for the next wait. Without a clock it passes at once.
            const float fNow = kHost.m_pfnTime ? kHost.m_pfnTime() : 0.0f;
            if (m_fWaitStart < 0.0f)
                m_fWaitStart = fNow;
            if (kHost.m_pfnTime && fNow - m_fWaitStart < kStep.m_fSeconds)
                return;
            m_fWaitStart = -1.0f;
            break;
        }
        case StepKind::eMoveWindow:
            if (kHost.m_pfnMoveWindow)
                kHost.m_pfnMoveWindow(kStep.m_iX, kStep.m_iY);
            break;
        case StepKind::eAvatar:
            if (kHost.m_pfnAvatar)
                kHost.m_pfnAvatar();
            break;
        case StepKind::eObject:
            if (kHost.m_pfnObject)
                kHost.m_pfnObject(kStep.m_uiNumber);
            break;
        case StepKind::eItem:
        {
            std::string kValue;
            // Nothing is printed for an unknown item or a type that has no text form; the script
            // simply goes on.
            if (kHost.m_pfnPrint && DataItemToText(kStep.m_kName.c_str(), kValue))
                kHost.m_pfnPrint("item " + kStep.m_kName + " " + kValue);
            break;
        }
        case StepKind::eChangeStage:
            // The whole step is handed over, because its arguments are spread over three of its
            // fields.
            if (kHost.m_pfnChangeStage)
                kHost.m_pfnChangeStage(kStep);
            break;
        case StepKind::eQuit:
            if (kHost.m_pfnQuit)
                kHost.m_pfnQuit();
            break;
        case StepKind::eToolText:
            if (kHost.m_pfnToolText)
                kHost.m_pfnToolText(kStep.m_uiNumber, kStep.m_kValue);
            break;
        case StepKind::eToolClick:
            if (kHost.m_pfnToolClick)
                kHost.m_pfnToolClick(kStep.m_uiNumber);
            break;
        case StepKind::eMeasure:
            if (kHost.m_pfnMeasure)
                kHost.m_pfnMeasure(kStep);
            break;
        case StepKind::eToolRows:
            if (kHost.m_pfnToolRows && kHost.m_pfnPrint)
            {
                // Two rows, A and B, of number 12 print as "tool 12 2 rows: A | B". The count
                // stands in front, so an empty list still gives a line.
                const std::vector<std::string> kRows = kHost.m_pfnToolRows(kStep.m_uiNumber);
                std::string kLine =
                    "tool " + std::to_string(kStep.m_uiNumber) + " " + std::to_string(kRows.size()) + " rows:";
                for (size_t i = 0; i < kRows.size(); ++i)
                    kLine += (i == 0 ? " " : " | ") + kRows[i];
                kHost.m_pfnPrint(kLine);
            }
            break;
        }
        ++m_stNext;
    }
}

// Finds the item by name and converts the text to the item's own type. False when there is no
// registry, no such item, or a type other than text, bool and whole number; a null value counts as
// empty text.
bool SetDataItemFromText(const char* pcName, const char* pcValue)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    CAppDataItem* pkItem = pkRegistry && pcName ? pkRegistry->Find(pcName) : nullptr;
    if (!pkItem)
        return false;
    const char* pcText = pcValue ? pcValue : "";
    switch (pkItem->GetDataType())
    {
    case eSTRING:
        pkItem->SetText(pcText);
        break;
    case eBOOL:
        // Only the exact texts "true" and "1" set the flag; anything else, "TRUE" included, clears
        // it.
        pkItem->SetBoolValue(std::strcmp(pcText, "true") == 0 || std::strcmp(pcText, "1") == 0);
        break;
    case eINT:
    case eUINT:
        // Signed and unsigned items share one setter that takes the raw 32 bits, so "-1" goes in
        // as 0xFFFFFFFF. Text that does not start with a number gives 0.
        pkItem->SetIntValue(static_cast<std::uint32_t>(std::strtol(pcText, nullptr, 10)));
        break;
    default:
        return false;
    }
    return true;
}

// The way back from item to text, for the script's item step. It covers more types than
// SetDataItemFromText, as gauges, colours, grids, trees and lists can be shown but not set. On
// false kText is unchanged.
bool DataItemToText(const char* pcName, std::string& kText)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    const CAppDataItem* pkItem = pkRegistry && pcName ? pkRegistry->Find(pcName) : nullptr;
    if (!pkItem)
        return false;
    switch (pkItem->GetDataType())
    {
    case eSTRING:
        kText = static_cast<const CAppStringData*>(pkItem)->GetText();
        return true;
    case eBOOL:
        kText = static_cast<const CAppBoolData*>(pkItem)->GetValue() ? "true" : "false";
        return true;
    case eINT:
        kText = std::to_string(static_cast<const CAppNumericData*>(pkItem)->GetInt());
        return true;
    case eUINT:
        kText = std::to_string(static_cast<const CAppNumericData*>(pkItem)->GetUInt());
        return true;
    case eFLOAT:
    {
        const auto* pkGauge = static_cast<const CAppNumericData*>(pkItem);
        std::uint32_t uiMin = 0;
        std::uint32_t uiMax = 0;
        std::uint32_t uiStep = 0;
        // The range comes back as plain 32-bit words, and for a float item the upper one holds a
        // float's bits. They are copied, not converted: 0x42C80000 becomes 100, and the text
        // reads, say, "37.5 of 100".
        pkGauge->GetRange(uiMin, uiMax, uiStep);
        float fMax = 0.0f;
        std::memcpy(&fMax, &uiMax, sizeof fMax);
        char acText[64];
        std::snprintf(acText, sizeof acText, "%g of %g", static_cast<double>(pkGauge->GetFloat()),
                      static_cast<double>(fMax));
        kText = acText;
        return true;
    }
    case eNICOLOR:
    {
        // A colour in 0-255 units, as its fades count.
        const NiColor& kColor = static_cast<const CAppColorData*>(pkItem)->m_kValue;
        // Rounded to the nearest unit, so a channel of 0.5 (127.5) shows as 128.
        char acText[48];
        std::snprintf(acText, sizeof acText, "%d %d %d", int(std::lround(kColor.r * 255.0f)),
                      int(std::lround(kColor.g * 255.0f)), int(std::lround(kColor.b * 255.0f)));
        kText = acText;
        return true;
    }
    case eICONLIST:
    {
        // An icon grid: its places, the icons in them and those not disabled.
        const auto* pkIcons = static_cast<const CAppIconListData*>(pkItem);
        std::uint32_t uiEnabled = 0;
        // Empty places give a null icon and are not counted; a grid may read "24 places 3 icons 2
        // enabled".
        for (std::uint32_t i = 0; i < pkIcons->GetSize(); ++i)
            if (const CAppIconData* pkIcon = pkIcons->GetAt(i); pkIcon && !pkIcon->IsBlocked())
                ++uiEnabled;
        kText = std::to_string(pkIcons->GetSize()) + " places " + std::to_string(pkIcons->GetUsedCount()) + " icons " +
                std::to_string(uiEnabled) + " enabled";
        return true;
    }
    case eTREEDATA:
    {
        // A tree: its nodes, each as its heading's first text with its rows' first texts in brackets (the first
        // text member that is not empty).
        const auto FirstText = [](const CAppStructData* pkRow) -> std::string
        {
            // The null test sits in the loop condition, so a missing row or heading gives an empty
            // text.
            for (std::uint32_t i = 0; pkRow && i < pkRow->GetMemberCount(); ++i)
                if (const CAppDataItem* pkMember = pkRow->GetMember(i); pkMember && pkMember->GetDataType() == eSTRING)
                    if (const char* pcText = static_cast<const CAppStringData*>(pkMember)->GetText(); pcText && *pcText)
                        return pcText;
            return "";
        };
        const auto* pkTree = static_cast<const CAppTreeData*>(pkItem);
        kText = std::to_string(pkTree->GetNodeCount()) + " nodes";
        for (std::uint32_t i = 0; i < pkTree->GetNodeCount(); ++i)
        {
            const CAppTreeNodeData* pkNode = pkTree->GetNodeAt(i);
            // Two nodes may read "2 nodes: Sword [Slash, Stab] | Bow []". A missing node still
            // gets its empty brackets, which keeps the entries in step with the count.
            kText += (i == 0 ? ": " : " | ") + FirstText(pkNode ? pkNode->GetHeader() : nullptr) + " [";
            for (std::uint32_t r = 0; pkNode && r < pkNode->GetRowCount(); ++r)
                kText += (r == 0 ? "" : ", ") + FirstText(pkNode->GetRow(r));
            kText += "]";
        }
        return true;
    }
    case eSTRUCTLIST:
    {
        // A list: its rows and, for each, its first member when that is a text, else its text members with "/"
        // between them (a row of flags and texts).
        const auto* pkList = static_cast<const CAppStructListData*>(pkItem);
        kText = std::to_string(pkList->GetCount()) + " rows";
        for (std::uint32_t i = 0; i < pkList->GetCount(); ++i)
        {
            const CAppStructData* pkRow = pkList->GetAt(i);
            kText += i == 0 ? ": " : " | ";
            // Zero members for a missing row, which keeps the lines below from touching the null
            // pointer; only its separator is written.
            const std::uint32_t uiMembers = pkRow ? pkRow->GetMemberCount() : 0;
            // A row of the texts A and B shows as "A", while a flag followed by A and B shows as
            // "A/B". A first text decides this even when it is empty.
            const bool bTextFirst =
                uiMembers > 0 && pkRow->GetMember(0) && pkRow->GetMember(0)->GetDataType() == eSTRING;
            bool bFirstText = true;
            for (std::uint32_t m = 0; m < (bTextFirst ? 1u : uiMembers); ++m)
            {
                const CAppDataItem* pkMember = pkRow->GetMember(m);
                if (!pkMember || pkMember->GetDataType() != eSTRING)
                    continue;
                const char* pcText = static_cast<const CAppStringData*>(pkMember)->GetText();
                // An empty text member still gets its "/", so A, an empty text and C read "A//C"
                // and the gap stays visible.
                kText += (bFirstText ? "" : "/") + std::string(pcText ? pcText : "");
                bFirstText = false;
            }
        }
        return true;
    }
    default:
        return false;
    }
}
