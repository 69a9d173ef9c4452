// The two input methods that feed the contexts: SDL2's text editing and text input events of the shown windows,
// and the scripted one of the tests.
#include "ImmInternal.h"

#include <SDL.h>

#include "ImmDetail.h"
#include "Win32Detail.h"
#include "windows.h"
#include "winnls.h"

namespace detail
{
namespace
{
// Puts the language identifier in both the low and the high word, as in a plain keyboard layout
// handle: 0x0412 gives 0x04120412.
HKL LayoutOf(UINT uiLanguage)
{
    return reinterpret_cast<HKL>(static_cast<uintptr_t>((uiLanguage << 16) | uiLanguage));
}

// The context of the window for a backend, or null (dissociated, or no contexts offered).
ImmContext* BackendContext(HWND hWnd)
{
    if (Imm().m_eScript == ImmScriptState::NoContext)
        return nullptr;
    // The entry is made on first use. The associated context may be one that belongs to another
    // window; messages then go to the window stored in the context, not to hWnd.
    ImmWindow* pkWindow = FindImmWindow(hWnd, true);
    return pkWindow != nullptr ? pkWindow->m_pkAssociated : nullptr;
}

// Stores a new composition and announces it, posting the start message first if none is running.
// The caller holds ImmLock. The state is written before WM_IME_COMPOSITION is posted, so a program
// handling the message can read the new text.
void Compose(ImmContext& kContext, std::u16string kComposition, int iCursor, std::vector<uint8_t> kAttributes,
             std::vector<uint32_t> kClauses)
{
    if (!kContext.m_bComposing)
    {
        kContext.m_bComposing = true;
        PostImm(kContext, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    const LPARAM lFlags = GCS_COMPSTR | GCS_CURSORPOS | (kAttributes.empty() ? 0 : GCS_COMPATTR) |
                          (kClauses.empty() ? 0 : GCS_COMPCLAUSE);
    // Taken before the text is moved away below. The message carries the last UTF-16 unit in
    // wParam, or 0 for an empty text.
    const WPARAM wLast = kComposition.empty() ? 0 : kComposition.back();
    kContext.m_kComposition = std::move(kComposition);
    // Clamped against the text just stored, so it must follow the move: with 3 units a cursor of 9
    // becomes 3, and -1 becomes 0.
    kContext.m_iCursor = std::max(0, std::min(iCursor, static_cast<int>(kContext.m_kComposition.size())));
    kContext.m_kAttributes = std::move(kAttributes);
    kContext.m_kClauses = std::move(kClauses);
    PostImm(kContext, WM_IME_COMPOSITION, wLast, lFlags);
}

// Stores the result and posts it, opening a composition first when none is running so that the
// program sees a start before the result. The composing flag stays set: the end message comes from
// a later EndComposition.
void Commit(ImmContext& kContext, std::u16string kResult)
{
    if (!kContext.m_bComposing)
    {
        kContext.m_bComposing = true;
        PostImm(kContext, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    kContext.m_kComposition.clear();
    kContext.m_kResult = std::move(kResult);
    PostImm(kContext, WM_IME_COMPOSITION, kContext.m_kResult.empty() ? 0 : kContext.m_kResult.back(), GCS_RESULTSTR);
}

// UTF-16 units of the first iChars code points of a UTF-16 text.
int UnitsOfChars(const std::u16string& kText, int iChars)
{
    int iUnits = 0;
    // A high surrogate with a unit after it counts as one character of two units. For the units
    // D83D DE00 0041, two characters give 3. A count past the end stops at the length of the text.
    for (int n = 0; n < iChars && iUnits < static_cast<int>(kText.size()); ++n)
        iUnits += (kText[static_cast<std::size_t>(iUnits)] >= 0xD800 &&
                   kText[static_cast<std::size_t>(iUnits)] < 0xDC00 && iUnits + 1 < static_cast<int>(kText.size()))
                      ? 2
                      : 1;
    return iUnits;
}

// The text in the ANSI code page when every character has a one-byte form there.
bool OneByteForm(const std::string& kUtf8, std::string& kAnsi)
{
    if (!FromUtf8(CP_ACP, kUtf8, kAnsi))
        return false;
    // Converting back and comparing catches characters the code page cannot hold and replaced with
    // a substitute.
    std::string kBack;
    if (!ToUtf8(CP_ACP, kAnsi, kBack) || kBack != kUtf8)
        return false;
    // Equal counts mean one byte for each UTF-16 unit. A Hangul syllable in the Korean code page
    // takes two bytes for one unit, so it fails here and goes through the composition path.
    return kAnsi.size() == Utf8ToUtf16(kUtf8).size();
}
} // namespace

// Decodes by the lead byte, which gives the sequence length and the first bits of the code point.
// A malformed sequence yields U+FFFD and does not stop the conversion.
std::u16string Utf8ToUtf16(const std::string& kUtf8)
{
    std::u16string kOut;
    kOut.reserve(kUtf8.size());
    std::size_t i = 0;
    while (i < kUtf8.size())
    {
        const unsigned char c = static_cast<unsigned char>(kUtf8[i]);
        uint32_t uiCode = 0xFFFD;
        std::size_t uiLength = 1;
        if (c < 0x80)
            uiCode = c;
        else if ((c >> 5) == 0x6)
            uiLength = 2, uiCode = c & 0x1F;
        else if ((c >> 4) == 0xE)
            uiLength = 3, uiCode = c & 0x0F;
        else if ((c >> 3) == 0x1E)
            uiLength = 4, uiCode = c & 0x07;
        else
            uiLength = 0; // a stray continuation byte
        if (uiLength > 1)
        {
            // A sequence cut off by the end of the text is invalid; testing this first keeps the
            // loop from reading past the end.
            bool bValid = i + uiLength <= kUtf8.size();
            for (std::size_t k = 1; bValid && k < uiLength; ++k)
            {
                const unsigned char t = static_cast<unsigned char>(kUtf8[i + k]);
                bValid = (t & 0xC0) == 0x80;
                uiCode = (uiCode << 6) | (t & 0x3F);
            }
            // Only the lead byte is consumed on an error, so the bytes after it are decoded
            // afresh. An E0 followed by 'A' gives U+FFFD and then 'A'.
            if (!bValid || uiCode > 0x10FFFF || (uiCode >= 0xD800 && uiCode < 0xE000))
                uiCode = 0xFFFD, uiLength = 1;
        }
        else if (uiLength == 0)
            uiCode = 0xFFFD, uiLength = 1;
        if (uiCode >= 0x10000)
        {
            // Splits the code point into a surrogate pair. U+1F600 leaves 0xF600, whose upper bits
            // 0x3D give D83D and whose lower ten bits 0x200 give DE00.
            uiCode -= 0x10000;
            kOut.push_back(static_cast<char16_t>(0xD800 + (uiCode >> 10)));
            kOut.push_back(static_cast<char16_t>(0xDC00 + (uiCode & 0x3FF)));
        }
        else
            kOut.push_back(static_cast<char16_t>(uiCode));
        i += uiLength;
    }
    return kOut;
}

void PlaceDisplayInput(const POINT& kPoint)
{
    // Without SDL video there is no display input method to position, so headless runs skip the
    // call.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_Rect kRect = {static_cast<int>(kPoint.x), static_cast<int>(kPoint.y), 1, 1};
    SDL_SetTextInputRect(&kRect);
}

// Receives SDL's text events once EnsureImmBackend has installed it. Editing events update or end
// the composition; plain text events become either WM_CHAR messages or a committed result.
void OnSdlTextInput(HWND hTarget, const TextInputEvent& kEvent)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = BackendContext(hTarget);
    const std::string kUtf8(kEvent.m_pcUtf8 != nullptr ? kEvent.m_pcUtf8 : "");
    if (kEvent.m_bEditing)
    {
        if (pkContext == nullptr)
            return;
        std::u16string kComposition = Utf8ToUtf16(kUtf8);
        // An empty editing text means that the input method has nothing left in composition, so it
        // is ended rather than stored as empty.
        if (kComposition.empty())
        {
            EndComposition(*pkContext);
            return;
        }
        // The event counts characters while the context counts UTF-16 units. This must be computed
        // before the text is moved into Compose.
        const int iCursor = UnitsOfChars(kComposition, std::max(0, kEvent.m_iCursor));
        Compose(*pkContext, std::move(kComposition), iCursor, {}, {});
        return;
    }
    if (kUtf8.empty())
        return;
    std::string kAnsi;
    const bool bOneByte = OneByteForm(kUtf8, kAnsi);
    if (pkContext == nullptr || bOneByte)
    {
        // Characters typed past the input method (or that need none) arrive as WM_CHAR, one per byte.
        if (pkContext != nullptr)
            EndComposition(*pkContext);
        else
            FromUtf8(CP_ACP, kUtf8, kAnsi);
        // The cast to unsigned char prevents sign extension: byte 0xB0 arrives as 0xB0, not as a
        // huge WPARAM. The final 1 is the repeat count.
        for (char c : kAnsi)
            PostMessageA(hTarget, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
        return;
    }
    // The program sees a start if none was running, then the result, then the end.
    Commit(*pkContext, Utf8ToUtf16(kUtf8));
    EndComposition(*pkContext);
}

void SetImmScript(ImmScript script)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    EnsureImmBackend();
    ImmGlobals& kImm = Imm();
    // Drops any flags set by SetImmProperty, so a test wanting other flags must set them after
    // choosing the script.
    kImm.m_uiProperty = IME_PROP_AT_CARET | IME_PROP_UNICODE;
    switch (script)
    {
    case ImmScript::Korean:
        SetKeyboardLayout(LayoutOf(0x0412), false);
        break;
    case ImmScript::Japanese:
        SetKeyboardLayout(LayoutOf(0x0411), false);
        break;
    case ImmScript::Chinese:
        SetKeyboardLayout(LayoutOf(0x0804), false);
        break;
    // The keyboard layout stays as it was; only the contexts are withheld.
    case ImmScript::NoContext:
        break;
    }
    kImm.m_eScript = script == ImmScript::NoContext ? ImmScriptState::NoContext : ImmScriptState::Scripted;
}

void ResetImm()
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmGlobals& kImm = Imm();
    // Destroys the contexts of all windows, so handles obtained before are no longer valid. Later
    // calls make new contexts with fresh state. The keyboard layout and the installed text handler
    // are left alone.
    kImm.m_kWindows.clear();
    kImm.m_uiProperty = IME_PROP_AT_CARET | IME_PROP_UNICODE;
    kImm.m_eScript = ImmScriptState::None;
}

void SetImmProperty(DWORD property)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    Imm().m_uiProperty = property;
}

bool ImmScriptStart(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = BackendContext(hWnd);
    if (pkContext == nullptr)
        return false;
    // A second start during a running composition succeeds without posting another message.
    if (!pkContext->m_bComposing)
    {
        pkContext->m_bComposing = true;
        PostImm(*pkContext, WM_IME_STARTCOMPOSITION, 0, 0);
    }
    return true;
}

bool ImmScriptCompose(HWND hWnd, const std::u16string& composition, int cursor, const std::vector<uint8_t>& attributes,
                      const std::vector<uint32_t>& clauses)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = BackendContext(hWnd);
    if (pkContext == nullptr)
        return false;
    Compose(*pkContext, composition, cursor, attributes, clauses);
    return true;
}

bool ImmScriptCommit(HWND hWnd, const std::u16string& result)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = BackendContext(hWnd);
    if (pkContext == nullptr)
        return false;
    // Leaves the composition open; a test calls ImmScriptEnd afterwards for the full message
    // sequence.
    Commit(*pkContext, result);
    return true;
}

bool ImmScriptEnd(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmContext* pkContext = BackendContext(hWnd);
    if (pkContext == nullptr)
        return false;
    // Succeeds even when nothing was being composed, but then no end message is posted.
    EndComposition(*pkContext);
    return true;
}

bool GetImmContextState(HWND hWnd, ImmContextState& state)
{
    std::lock_guard<std::recursive_mutex> guard(ImmLock());
    ImmWindow* pkWindow = FindImmWindow(hWnd, true);
    if (pkWindow == nullptr)
        return false;
    // Reads the context the window owns, not the associated one, so a test can still inspect it
    // after dissociation, when ImmGetContext answers NULL.
    const ImmContext& kContext = *pkWindow->m_spOwn;
    state.m_bAssociated = pkWindow->m_pkAssociated != nullptr;
    state.m_bComposing = kContext.m_bComposing;
    state.m_kComposition = kContext.m_kComposition;
    state.m_kResult = kContext.m_kResult;
    state.m_kCompositionForm = kContext.m_kCompositionForm;
    // The context keeps several candidate forms; tests see the one at index 0.
    state.m_kCandidateForm = kContext.m_akCandidateForms[0];
    state.m_uiConversion = kContext.m_uiConversion;
    state.m_uiSentence = kContext.m_uiSentence;
    state.m_bOpen = kContext.m_bOpen;
    state.m_iCancelCount = kContext.m_iCancelCount;
    state.m_iCompleteCount = kContext.m_iCompleteCount;
    return true;
}

} // namespace detail
