// The input method: scripted compositions as a window receives them, contexts and their dissociation, the
// strings read back in bytes (cut to the buffer), cancel, complete and the status notices; and SDL2's text
// events turned into the same messages, in a child process on SDL's dummy video driver.
#include <gtest/gtest.h>

#include "ChildTest.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "ImmDetail.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "imm.h"
#include "windows.h"

namespace
{
// One recorded message, with the input-method state that went with it. ImmTestProc appends these
// to g_kSeen in the order of dispatch, and the tests compare that list with the expected sequence.
// The layer posts its messages, so the text and cursor are those the context holds when Pump
// dispatches the message, which can be later than the call that caused it.
struct Seen
{
    UINT m_uiMsg;
    WPARAM m_wParam;
    LPARAM m_lParam;
    std::u16string m_kText; // the string WM_IME_COMPOSITION flagged, read in the handler
    // Stays -1 unless the message carried GCS_CURSORPOS, so a missing cursor differs from a cursor
    // at 0.
    LONG m_lCursor = -1;
};
std::vector<Seen> g_kSeen;

// Records the input-method messages and WM_CHAR and returns 0 for them, so they do not reach
// DefWindowProcA. The strings are fetched inside the handler, as a program would do it.
LRESULT CALLBACK ImmTestProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_IME_STARTCOMPOSITION || uiMsg == WM_IME_ENDCOMPOSITION || uiMsg == WM_IME_COMPOSITION ||
        uiMsg == WM_IME_NOTIFY || uiMsg == WM_CHAR)
    {
        Seen kSeen{uiMsg, wParam, lParam, {}, -1};
        if (uiMsg == WM_IME_COMPOSITION)
        {
            HIMC hIMC = ImmGetContext(hWnd);
            // The result string wins when both strings are flagged, so a commit is recorded with
            // its final text.
            const DWORD uiIndex = (lParam & GCS_RESULTSTR) != 0 ? GCS_RESULTSTR : GCS_COMPSTR;
            char16_t acBuffer[64] = {};
            const LONG lBytes = ImmGetCompositionStringW(hIMC, uiIndex, acBuffer, sizeof(acBuffer));
            // The returned length is in bytes, so two bytes make one UTF-16 unit: 4 bytes give 2
            // characters. Zero or a negative error code leaves the text empty.
            if (lBytes > 0)
                kSeen.m_kText.assign(acBuffer, static_cast<std::size_t>(lBytes) / 2);
            // The cursor position comes back as the return value itself, so no buffer is passed.
            if ((lParam & GCS_CURSORPOS) != 0)
                kSeen.m_lCursor = ImmGetCompositionStringW(hIMC, GCS_CURSORPOS, nullptr, 0);
            ImmReleaseContext(hWnd, hIMC);
        }
        g_kSeen.push_back(kSeen);
        return 0;
    }
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

// Dispatches what is queued for the thread and returns without waiting. There is no
// TranslateMessage, so key messages are not turned into WM_CHAR here.
void Pump()
{
    MSG kMsg;
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&kMsg);
}

// Registers the window class on the first call and reuses it afterwards, since a class name can be
// registered only once. A failed registration leaves the flag false and is tried again by the next
// call.
HWND MakeWindow(bool bVisible)
{
    static bool s_bRegistered = false;
    if (!s_bRegistered)
    {
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &ImmTestProc;
        kClass.lpszClassName = "ImmTestWindow";
        s_bRegistered = RegisterClassA(&kClass) != 0;
    }
    return CreateWindowExA(0, "ImmTestWindow", "ime", WS_POPUP | (bVisible ? WS_VISIBLE : 0), 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
}

// Gives each test an empty record, a reset input-method layer and a hidden window of its own.
class ImmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kSeen.clear();
        detail::ResetImm();
        m_hWnd = MakeWindow(false);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_hWnd);
        // Messages still queued are dispatched now, so they cannot turn up in the next test's
        // record.
        Pump();
        detail::ResetImm();
    }
    HWND m_hWnd = nullptr;
};

// Composes one syllable in two steps, commits a third form and ends. Pumping after each step lets
// the handler read the text of that step before the next one replaces it.
TEST_F(ImmTest, AScriptedKoreanSyllableArrivesAsTheMessagesOfARealInputMethod)
{
    detail::SetImmScript(detail::ImmScript::Korean);
    // The low word of a keyboard layout handle is its language identifier.
    EXPECT_EQ(LOWORD(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0))), 0x0412);
    EXPECT_NE(ImmGetProperty(GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_AT_CARET, 0u);

    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\u3131", 1));
    Pump();
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\uAC00", 1));
    Pump();
    ASSERT_TRUE(detail::ImmScriptCommit(m_hWnd, u"\uAC01"));
    Pump();
    ASSERT_TRUE(detail::ImmScriptEnd(m_hWnd));
    Pump();

    // The first compose gives two messages (start and composition), the second compose, the commit
    // and the end one each: 2 + 1 + 1 + 1 = 5.
    ASSERT_EQ(g_kSeen.size(), 5u);
    EXPECT_EQ(g_kSeen[0].m_uiMsg, UINT(WM_IME_STARTCOMPOSITION));
    EXPECT_EQ(g_kSeen[1].m_uiMsg, UINT(WM_IME_COMPOSITION));
    EXPECT_EQ(g_kSeen[1].m_lParam, LPARAM(GCS_COMPSTR | GCS_CURSORPOS));
    EXPECT_EQ(g_kSeen[1].m_kText, u"\u3131");
    EXPECT_EQ(g_kSeen[1].m_lCursor, 1);
    EXPECT_EQ(g_kSeen[2].m_kText, u"\uAC00");
    EXPECT_EQ(g_kSeen[3].m_lParam, LPARAM(GCS_RESULTSTR));
    EXPECT_EQ(g_kSeen[3].m_kText, u"\uAC01");
    EXPECT_EQ(g_kSeen[4].m_uiMsg, UINT(WM_IME_ENDCOMPOSITION));
}

// The context is read directly after the compose call, before any message is pumped: the strings
// are set at once, only the notices are posted.
TEST_F(ImmTest, StringsAreReadInBytesAndCutToTheBuffer)
{
    detail::SetImmScript(detail::ImmScript::Chinese);
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"abcd", 2, {0, 1, 1, 2}, {0, 2, 4}));
    HIMC hIMC = ImmGetContext(m_hWnd);
    ASSERT_NE(hIMC, nullptr);
    // A null buffer asks for the size: four UTF-16 units are 8 bytes, without a terminating zero.
    EXPECT_EQ(ImmGetCompositionStringW(hIMC, GCS_COMPSTR, nullptr, 0), 8);
    char16_t acTwo[2] = {};
    EXPECT_EQ(ImmGetCompositionStringW(hIMC, GCS_COMPSTR, acTwo, sizeof(acTwo)), 4);
    // The cut text fills the buffer and has no terminating zero, so the length is given
    // explicitly.
    EXPECT_EQ(std::u16string(acTwo, 2), u"ab");
    uint8_t aucAttributes[8] = {};
    // Attributes take one byte per character, hence 4 for "abcd".
    ASSERT_EQ(ImmGetCompositionStringW(hIMC, GCS_COMPATTR, aucAttributes, sizeof(aucAttributes)), 4);
    EXPECT_EQ(aucAttributes[1], ATTR_TARGET_CONVERTED);
    // Clauses are DWORD offsets, end included: 0, 2 and 4 mark two clauses and take 3 * 4 = 12
    // bytes.
    EXPECT_EQ(ImmGetCompositionStringW(hIMC, GCS_COMPCLAUSE, nullptr, 0), 12);
    EXPECT_EQ(ImmGetCompositionStringW(hIMC, GCS_CURSORPOS, nullptr, 0), 2);
    EXPECT_EQ(ImmGetCompositionStringW(nullptr, GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
    // An address that is no context of the layer is refused like a null handle.
    EXPECT_EQ(ImmGetCompositionStringW(reinterpret_cast<HIMC>(&acTwo), GCS_COMPSTR, nullptr, 0), IMM_ERROR_GENERAL);
    Pump();
    ASSERT_EQ(g_kSeen.size(), 2u);
    // The attribute and clause flags are there because this compose passed both lists; the Korean
    // test passes neither and sees only the string and the cursor.
    EXPECT_EQ(g_kSeen[1].m_lParam, LPARAM(GCS_COMPSTR | GCS_CURSORPOS | GCS_COMPATTR | GCS_COMPCLAUSE));
}

TEST_F(ImmTest, ADissociatedWindowHasNoContextAndItsCompositionEnds)
{
    detail::SetImmScript(detail::ImmScript::Japanese);
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\u304B", 1));
    // Dissociating hands back the context that was in use and ends the running composition, so the
    // end message is the last one recorded below.
    HIMC hSaved = ImmAssociateContext(m_hWnd, nullptr);
    ASSERT_NE(hSaved, nullptr);
    EXPECT_EQ(ImmGetContext(m_hWnd), nullptr);
    EXPECT_FALSE(detail::ImmScriptCompose(m_hWnd, u"x", 1));
    Pump();
    ASSERT_FALSE(g_kSeen.empty());
    EXPECT_EQ(g_kSeen.back().m_uiMsg, UINT(WM_IME_ENDCOMPOSITION));
    // The return value is the earlier association, which is null here because the window was
    // dissociated.
    EXPECT_EQ(ImmAssociateContext(m_hWnd, hSaved), nullptr);
    EXPECT_EQ(ImmGetContext(m_hWnd), hSaved);

    // With this script even a window that has its context associated gets null from ImmGetContext.
    detail::SetImmScript(detail::ImmScript::NoContext);
    EXPECT_EQ(ImmGetContext(m_hWnd), nullptr);
}

// Runs three compositions, ended by complete, by cancel and by setting an empty string, then
// changes both statuses. Everything is posted before the single Pump, so the order of the list is
// the order of the calls.
TEST_F(ImmTest, CancelCompleteAndStatusChangesPostWhatTheProgramWaitsFor)
{
    detail::SetImmScript(detail::ImmScript::Japanese);
    HIMC hIMC = ImmGetContext(m_hWnd);
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\u304B\u306A", 2));
    EXPECT_TRUE(ImmNotifyIME(hIMC, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\u3042", 1));
    EXPECT_TRUE(ImmNotifyIME(hIMC, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\u3044", 1));
    char acEmpty[1] = {0};
    // Setting an empty string counts as a cancel, which makes the cancel count 2 further down.
    EXPECT_TRUE(ImmSetCompositionStringA(hIMC, SCS_SETSTR, acEmpty, 0, nullptr, 0));
    EXPECT_TRUE(ImmSetOpenStatus(hIMC, FALSE));
    EXPECT_FALSE(ImmGetOpenStatus(hIMC));
    EXPECT_TRUE(ImmSetConversionStatus(hIMC, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, IME_SMODE_NONE));
    DWORD uiConversion = 0;
    // Starts at a value other than IME_SMODE_NONE, so the check below shows that the call wrote
    // it.
    DWORD uiSentence = 7;
    EXPECT_TRUE(ImmGetConversionStatus(hIMC, &uiConversion, &uiSentence));
    EXPECT_EQ(uiConversion, DWORD(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE));
    EXPECT_EQ(uiSentence, DWORD(IME_SMODE_NONE));
    Pump();

    detail::ImmContextState kState;
    ASSERT_TRUE(detail::GetImmContextState(m_hWnd, kState));
    EXPECT_EQ(kState.m_iCompleteCount, 1);
    EXPECT_EQ(kState.m_iCancelCount, 2);
    EXPECT_FALSE(kState.m_bComposing);

    std::vector<UINT> kMessages;
    std::u16string kCommitted;
    // Only the completed composition posts a message with GCS_RESULTSTR alone. Its text is still
    // readable although two compositions followed it before the pump.
    for (const Seen& kSeen : g_kSeen)
    {
        kMessages.push_back(kSeen.m_uiMsg);
        if (kSeen.m_uiMsg == WM_IME_COMPOSITION && kSeen.m_lParam == GCS_RESULTSTR)
            kCommitted = kSeen.m_kText;
    }
    EXPECT_EQ(kCommitted, u"\u304B\u306A");
    // Complete gives start, composition, result and end; each of the two cancelled ones gives
    // start, composition and end, without a result; the two status changes give one notice each: 4
    // + 3 + 3 + 2 = 12.
    const std::vector<UINT> kExpected = {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,      WM_IME_COMPOSITION,
                                         WM_IME_ENDCOMPOSITION,   WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                         WM_IME_ENDCOMPOSITION,   WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION,
                                         WM_IME_ENDCOMPOSITION,   WM_IME_NOTIFY,           WM_IME_NOTIFY};
    EXPECT_EQ(kMessages, kExpected);
    EXPECT_EQ(g_kSeen[10].m_wParam, WPARAM(IMN_SETOPENSTATUS));
    EXPECT_EQ(g_kSeen[11].m_wParam, WPARAM(IMN_SETCONVERSIONMODE));
}

TEST_F(ImmTest, CandidateAndCompositionWindowsAreKept)
{
    HIMC hIMC = ImmGetContext(m_hWnd);
    CANDIDATEFORM kCandidate = {0, CFS_FORCE_POSITION, {30, 40}, {0, 0, 0, 0}};
    EXPECT_TRUE(ImmSetCandidateWindow(hIMC, &kCandidate));
    COMPOSITIONFORM kComposition = {CFS_POINT, {5, 6}, {0, 0, 0, 0}};
    EXPECT_TRUE(ImmSetCompositionWindow(hIMC, &kComposition));
    CANDIDATEFORM kRead = {};
    EXPECT_TRUE(ImmGetCandidateWindow(hIMC, 0, &kRead));
    EXPECT_EQ(kRead.dwStyle, DWORD(CFS_FORCE_POSITION));
    EXPECT_EQ(kRead.ptCurrentPos.y, 40);
    // A context keeps four candidate forms, index 0 to 3, so 4 is the first one refused.
    kCandidate.dwIndex = 4;
    EXPECT_FALSE(ImmSetCandidateWindow(hIMC, &kCandidate));
    detail::ImmContextState kState;
    ASSERT_TRUE(detail::GetImmContextState(m_hWnd, kState));
    EXPECT_EQ(kState.m_kCompositionForm.ptCurrentPos.x, 5);
}

// SDL2 text events in a child process (the window backend is chosen once per process).
TEST(ImmSdlTest, RunsSdlTextEventsInAChildProcess)
{
    // The second variable is what lets the child test run instead of skipping itself.
    std::vector<std::string> kEnvironment = {"SDL_VIDEODRIVER=dummy", "TALUVESTA_IMM_CHILD=1", "DISPLAY=:0"};
    EXPECT_EQ(RunTestInChildProcess("ImmSdlTest.ChildTurnsTextEventsIntoImeMessages", kEnvironment), 0)
        << "the child's output above tells what failed";
}

// Queues one SDL text event for the given SDL window and pumps it through. An edit event also
// carries the cursor position; an input event has none, so iStart is ignored there.
void PushText(Uint32 uiType, const char* pcText, int iStart, Uint32 uiWindow)
{
    SDL_Event kEvent = {};
    kEvent.type = uiType;
    if (uiType == SDL_TEXTINPUT)
    {
        kEvent.text.windowID = uiWindow;
        SDL_strlcpy(kEvent.text.text, pcText, sizeof(kEvent.text.text));
    }
    else
    {
        kEvent.edit.windowID = uiWindow;
        SDL_strlcpy(kEvent.edit.text, pcText, sizeof(kEvent.edit.text));
        kEvent.edit.start = iStart;
    }
    // A result of 1 means that the event was queued. A failed assertion leaves only this helper,
    // and the calling test goes on.
    ASSERT_EQ(SDL_PushEvent(&kEvent), 1);
    // Pumps before the next event is pushed, because the handler reads the context at dispatch and
    // would otherwise find later text.
    for (int i = 0; i < 3; ++i)
        Pump();
}

// Does its work only in the child process started by the test above; in an ordinary run it reports
// itself as skipped.
TEST(ImmSdlTest, ChildTurnsTextEventsIntoImeMessages)
{
    const char* pcChild = std::getenv("TALUVESTA_IMM_CHILD");
    if (pcChild == nullptr || std::string(pcChild) != "1")
        GTEST_SKIP() << "runs in the child process of RunsSdlTextEventsInAChildProcess";
    ASSERT_TRUE(detail::HasWindowDisplay()) << SDL_GetError();
    // The code page decides how committed text arrives: characters that take one byte in it come
    // as WM_CHAR, others as a composition with a result string.
    detail::SetProcessCodePage(949);
    HWND hWnd = MakeWindow(true);
    ASSERT_NE(hWnd, nullptr);
    SetFocus(hWnd);
    ImmGetContext(hWnd); // the input method takes the display's text events from now on
    for (int i = 0; i < 3; ++i)
        Pump();
    // SDL text events name their window by SDL's numeric id, so the id is searched by the HWND
    // stored in the window's data.
    Uint32 uiWindow = 0;
    for (Uint32 uiId = 1; uiId < 64 && uiWindow == 0; ++uiId)
        if (SDL_Window* pkWindow = SDL_GetWindowFromID(uiId))
            if (SDL_GetWindowData(pkWindow, "hwnd") == hWnd)
                uiWindow = uiId;
    ASSERT_NE(uiWindow, 0u);
    // Drops what creating and focusing the window recorded, so the indices below start at the
    // first text event.
    g_kSeen.clear();

    PushText(SDL_TEXTEDITING, "\xE3\x84\xB1", 1, uiWindow); // a consonant being composed
    PushText(SDL_TEXTEDITING, "\xEA\xB0\x80", 1, uiWindow); // the syllable
    PushText(SDL_TEXTEDITING, "", 0, uiWindow);             // an empty edit ends it
    PushText(SDL_TEXTINPUT, "\xEA\xB0\x80", 0, uiWindow);   // committed: no one-byte form in 949
    PushText(SDL_TEXTINPUT, "ab", 0, uiWindow);             // one byte each: characters

    std::vector<UINT> kMessages;
    for (const Seen& kSeen : g_kSeen)
        kMessages.push_back(kSeen.m_uiMsg);
    // The first edit gives start and composition, the second a composition, the empty edit an end.
    // The committed syllable then brings a whole start, result and end of its own, and "ab" two
    // characters: 2 + 1 + 1 + 3 + 2 = 9.
    const std::vector<UINT> kExpected = {WM_IME_STARTCOMPOSITION,
                                         WM_IME_COMPOSITION,
                                         WM_IME_COMPOSITION,
                                         WM_IME_ENDCOMPOSITION,
                                         WM_IME_STARTCOMPOSITION,
                                         WM_IME_COMPOSITION,
                                         WM_IME_ENDCOMPOSITION,
                                         WM_CHAR,
                                         WM_CHAR};
    ASSERT_EQ(kMessages, kExpected);
    EXPECT_EQ(g_kSeen[1].m_lParam, LPARAM(GCS_COMPSTR | GCS_CURSORPOS));
    EXPECT_EQ(g_kSeen[1].m_kText, u"\u3131");
    EXPECT_EQ(g_kSeen[1].m_lCursor, 1);
    EXPECT_EQ(g_kSeen[2].m_kText, u"\uAC00");
    EXPECT_EQ(g_kSeen[5].m_lParam, LPARAM(GCS_RESULTSTR));
    EXPECT_EQ(g_kSeen[5].m_kText, u"\uAC00");
    EXPECT_EQ(g_kSeen[7].m_wParam, WPARAM('a'));
    EXPECT_EQ(g_kSeen[8].m_wParam, WPARAM('b'));
    DestroyWindow(hWnd);
}
} // namespace
