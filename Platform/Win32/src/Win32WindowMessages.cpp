// Message queues, the pump, timers and painting of the headless window backend.
#include <algorithm>
#include <chrono>

#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "WindowBackend.h"
#include "WindowObjects.h"
#include "windows.h"

namespace detail
{
// Delivers messages to window procedures and turns invalid areas into painting. Each thread has a
// queue under its own mutex, while window state is guarded by one recursive window lock. Posted
// messages are stored in the queue; quit, timer and paint messages are made on demand by
// TakeMessage from a flag, a timer entry or an update rectangle. Sent messages skip the queue and
// run the procedure at once on the caller's thread. Invalidating only grows update rectangles and
// wakes the owning thread; BeginPaint later takes the rectangle as its clip, and EndPaint reports
// the finished surface to the backend.
std::vector<HWND> TopLevelWindows();

namespace
{
// Message times and timers count on GetTickCount's clock, as the platform's do.
uint64_t NowMs()
{
    // Whole milliseconds, rounded down. Timers keep the 64-bit value; message times are cut to a
    // DWORD and so wrap after about 49.7 days.
    return ProgramClockNanoseconds() / 1000000u;
}

bool Matches(const MSG& msg, HWND filter, UINT minimum, UINT maximum)
{
    // A window filter also lets through messages for windows below it.
    if (filter != nullptr && msg.hwnd != filter && !IsChild(filter, msg.hwnd))
        return false;
    // A range of 0 to 0 means no range at all, not message 0 alone.
    if (minimum == 0 && maximum == 0)
        return true;
    return msg.message >= minimum && msg.message <= maximum;
}

// The first visible window of the thread (pre-order: parents before children) that needs painting.
HWND FindInvalid(HWND hWnd, DWORD threadId)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    // A hidden window ends the search for its whole subtree, so its children are not painted
    // either, whatever their own state.
    if (!window || !window->IsVisible())
        return nullptr;
    // A window of another thread is skipped but its children are still searched, since they may
    // belong to this thread.
    if (window->m_uiThreadId == threadId && !IsRectEmpty(&window->m_kUpdate))
        return hWnd;
    for (HWND child : window->m_kChildren)
        if (HWND found = FindInvalid(child, threadId))
            return found;
    return nullptr;
}

HWND NextPaint(DWORD threadId)
{
    // Held for the whole walk so that the window tree cannot change between finding a window and
    // looking at its children.
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    for (HWND top : TopLevelWindows())
        if (HWND found = FindInvalid(top, threadId))
            return found;
    return nullptr;
}

// Takes one message: posted first, then quit, then a due timer, then painting. Waits when 'wait' is set.
BOOL TakeMessage(LPMSG lpMsg, HWND hWnd, UINT minimum, UINT maximum, bool remove, bool wait)
{
    const DWORD threadId = GetCurrentThreadId();
    std::shared_ptr<MessageQueue> queue = QueueOf(threadId);
    WindowBackend& backend = ActiveWindowBackend();
    for (;;)
    {
        // Called with the queue unlocked: m_kLock is not recursive, so anything that posts to this
        // thread from inside the pump needs it free.
        backend.Pump(threadId);
        uint64_t nextDue = UINT64_MAX;
        {
            std::unique_lock<std::mutex> lock(queue->m_kLock);
            // The oldest matching message wins; ones that do not match stay in place and keep
            // their order.
            for (auto it = queue->m_kPosted.begin(); it != queue->m_kPosted.end(); ++it)
                if (Matches(*it, hWnd, minimum, maximum))
                {
                    *lpMsg = *it;
                    if (remove)
                        queue->m_kPosted.erase(it);
                    return TRUE;
                }
            // Reached only when no posted message matches, so messages posted before or after
            // PostQuitMessage are still delivered first. The filter is not applied to quit.
            if (queue->m_bQuit)
            {
                *lpMsg = MSG{nullptr, WM_QUIT, WPARAM(queue->m_iQuitCode), 0, 0, {0, 0}};
                // Peeking without removal leaves the flag set, so the next call reports quit
                // again.
                if (remove)
                    queue->m_bQuit = false;
                return TRUE;
            }
            // The clock is read only when there are timers to check.
            const uint64_t now = queue->m_kTimers.empty() ? 0 : NowMs();
            for (MessageQueue::Timer& timer : queue->m_kTimers)
            {
                if (timer.m_ulDue <= now)
                {
                    // The callback travels in lParam, where DispatchMessageA finds it.
                    const MSG msg = {timer.m_hWnd, WM_TIMER, timer.m_uiId, reinterpret_cast<LPARAM>(timer.m_pfnProc),
                                     DWORD(now),   {0, 0}};
                    if (!Matches(msg, hWnd, minimum, maximum))
                        continue;
                    *lpMsg = msg;
                    // Counted from now, not from the missed due time, so late timers do not pile
                    // up: due at 100 with a period of 50 and fetched at 230, it fires once and is
                    // next due at 280. Without removal it stays due.
                    if (remove)
                        timer.m_ulDue = now + timer.m_uiElapse;
                    return TRUE;
                }
                nextDue = std::min(nextDue, timer.m_ulDue);
            }
        }
        // The queue lock has been released by now, and must be: NextPaint takes the window lock,
        // and a window procedure that posts a message holds the window lock while taking a queue
        // lock. Taking them here in the opposite order could deadlock.
        if (HWND invalid = NextPaint(threadId))
        {
            const MSG msg = {invalid, WM_PAINT, 0, 0, DWORD(NowMs()), {0, 0}};
            // Nothing is removed for a paint message; it is reported again until the window's
            // update rectangle is emptied.
            if (Matches(msg, hWnd, minimum, maximum))
            {
                *lpMsg = msg;
                return TRUE;
            }
        }
        if (!wait)
            return FALSE;
        std::unique_lock<std::mutex> lock(queue->m_kLock);
        // A message may have arrived while the queue was unlocked, so this is checked again under
        // the lock. The wait releases that lock atomically, so a later post cannot slip in
        // between.
        if (!queue->m_kPosted.empty() || queue->m_bQuit)
            continue;
        // Invalidations from other threads wake the queue; the short bound covers a wake that raced the check.
        const uint64_t now = NowMs();
        // Sleeps until the next timer but at most 20 ms: no timer gives 20, one due in 7 ms gives
        // 7, one due in 500 gives 20, one already due gives 0. The limit also keeps the backend
        // pumped while the thread is idle.
        const uint64_t waitMs = nextDue == UINT64_MAX ? 20 : std::min<uint64_t>(20, nextDue > now ? nextDue - now : 0);
        queue->m_kSignal.wait_for(lock, std::chrono::milliseconds(waitMs));
    }
}

// Grows the target to the bounding box of both areas, which may take in ground between them:
// (0,0,10,10) and (50,50,60,60) become (0,0,60,60). An empty rectangle adds nothing.
void UnionInto(RECT& target, const RECT& area)
{
    if (IsRectEmpty(&area))
        return;
    if (IsRectEmpty(&target))
        target = area;
    else
        UnionRect(&target, &target, &area);
}

// Marks the area in this window and in every visible window below it that it touches. The area is
// in the window's own client coordinates, and the caller holds the window lock.
void InvalidateTree(WindowObject& window, const RECT& area, bool erase)
{
    RECT client = {0, 0, LONG(window.Width()), LONG(window.Height())};
    RECT clipped;
    // An area wholly outside the window stops here, which also ends the recursion for children
    // that the repaint does not reach.
    if (!IntersectRect(&clipped, &area, &client))
        return;
    UnionInto(window.m_kUpdate, clipped);
    // Once asked for, erasing stays pending until BeginPaint, even if later invalidations do not
    // ask for it.
    window.m_bErase = window.m_bErase || erase;
    // Children share the surface, so whatever the parent repaints they paint again over it. The parent repaints
    // its whole update rectangle (the union of every invalid area), so that is what the children must cover.
    const RECT repainted = window.m_kUpdate;
    for (HWND hChild : window.m_kChildren)
    {
        std::shared_ptr<WindowObject> child = FindWindowObject(hChild);
        if (!child || !child->IsVisible())
            continue;
        // Shifts the area into the child's coordinates: (20,20,50,60) in the parent becomes
        // (-10,-20,20,20) for a child at (30,40), and the recursive call clips off the negative
        // part.
        RECT inChild = repainted;
        OffsetRect(&inChild, -child->m_kRect.left, -child->m_kRect.top);
        InvalidateTree(*child, inChild, true);
    }
    // Each window wakes its own thread, since a child may belong to a different one than its
    // parent.
    WakeQueue(window.m_uiThreadId);
}

// The part of the top-level surface a window may draw on: its client area clipped by every ancestor.
RECT VisibleSurfaceRect(const WindowObject& window, POINT offset)
{
    RECT visible = {offset.x, offset.y, LONG(offset.x + window.Width()), LONG(offset.y + window.Height())};
    POINT parentOffset = offset;
    std::shared_ptr<WindowObject> current = FindWindowObject(window.m_hWnd);
    while (current && current->m_hParent != nullptr)
    {
        // Taking off the window's position in its parent gives the parent's origin on the surface:
        // offset (30,40) and position (10,15) give (20,25). The walk repeats this up to the
        // top-level window.
        parentOffset.x -= current->m_kRect.left;
        parentOffset.y -= current->m_kRect.top;
        current = FindWindowObject(current->m_hParent);
        if (!current)
            break;
        RECT parentArea = {parentOffset.x, parentOffset.y, LONG(parentOffset.x + current->Width()),
                           LONG(parentOffset.y + current->Height())};
        // A window lying wholly outside an ancestor ends up with an empty rectangle, so nothing it
        // draws can show.
        IntersectRect(&visible, &visible, &parentArea);
    }
    return visible;
}

// Builds a DC on the surface of the top-level window, with its origin at this window's client
// corner. The clip starts as the visible part of the window; BeginPaint narrows it to the update
// rectangle, while GetDC passes null for no further limit. Returns null when the window or the
// surface does not exist. Every call creates a new DC that must be deleted.
HDC WindowDc(HWND hWnd, const RECT* clientClip)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return nullptr;
    std::shared_ptr<WindowObject> topLevel;
    const POINT offset = SurfaceOffset(*window, topLevel);
    if (!topLevel || !topLevel->m_spSurface)
        return nullptr;
    RECT clip = VisibleSurfaceRect(*window, offset);
    if (clientClip != nullptr)
    {
        RECT area = *clientClip;
        OffsetRect(&area, offset.x, offset.y);
        IntersectRect(&clip, &clip, &area);
    }
    return CreateSurfaceDc(topLevel->m_spSurface, offset, clip, topLevel->m_spRegion);
}

// Tells a displaying backend that a window's top-level surface changed.
void NotePainted(HWND hWnd)
{
    // A backend may not have been chosen yet, and one that shows nothing has no use for the news.
    WindowBackend* backend = ChosenWindowBackend();
    if (backend == nullptr || !backend->ShowsWindows())
        return;
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    std::shared_ptr<WindowObject> topLevel;
    if (window)
        SurfaceOffset(*window, topLevel);
    if (topLevel)
    {
        // Reported for the top-level window because its children draw on the same surface. The
        // wake lets the owning thread return to TakeMessage's loop and pump the backend.
        backend->OnPainted(topLevel->m_hWnd);
        WakeQueue(topLevel->m_uiThreadId);
    }
}

// Paints a window and then its children straight away, without the queue. The parent goes first
// because the children draw over it on the shared surface. Hidden windows are skipped with their
// whole subtree.
void PaintNow(HWND hWnd)
{
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window || !window->IsVisible())
        return;
    if (!IsRectEmpty(&window->m_kUpdate))
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    if (!IsRectEmpty(&window->m_kUpdate))
        SetRectEmpty(&window->m_kUpdate); // a procedure that did not validate is not asked again here
    // Works on a copy, since a paint procedure may create or destroy children and change the
    // vector during the loop. A handle destroyed meanwhile is no longer found, and the call for it
    // returns at once.
    const std::vector<HWND> children = window->m_kChildren;
    for (HWND child : children)
        PaintNow(child);
}
} // namespace

// Starts only from top-level windows of the calling thread, so their procedures run on the thread
// that owns them.
void PaintPendingWindows()
{
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    for (HWND top : TopLevelWindows())
        if (std::shared_ptr<WindowObject> window = FindWindowObject(top))
            if (window->m_uiThreadId == GetCurrentThreadId())
                PaintNow(top);
}

// Returns a new bitmap handle to a copy of the window's surface, or null without a window or
// surface. Pixels outside the window's region become 0 in the copy alone. The lock keeps painting
// through sent or dispatched messages from running during the copy.
HBITMAP CaptureWindow(HWND topLevel)
{
    std::lock_guard<std::recursive_mutex> guard(WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(topLevel);
    if (!window || !window->m_spSurface)
        return nullptr;
    auto copy = std::make_shared<GdiBitmap>(*window->m_spSurface);
    if (window->m_spRegion)
        for (int y = 0; y < copy->m_iHeight; ++y)
            for (int x = 0; x < copy->m_iWidth; ++x)
                if (!window->m_spRegion->Contains(x, y))
                    copy->Set(x, y, 0);
    return static_cast<HBITMAP>(InsertGdiObject(copy));
}

} // namespace detail

using detail::FindWindowObject;
using detail::WindowObject;

// The window lock is held while the procedure runs; being recursive, it lets the procedure send
// further messages on the same thread, while other threads' sends wait. The local shared_ptr keeps
// the object alive even if the procedure destroys its own window.
extern "C" LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window || window->m_pfnProc == nullptr)
    {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return window->m_pfnProc(hWnd, Msg, wParam, lParam);
}

extern "C" BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    // Without a window the message goes to the calling thread's queue; otherwise to the thread
    // that owns the window.
    DWORD threadId = GetCurrentThreadId();
    if (hWnd != nullptr)
    {
        std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
        if (!window)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        threadId = window->m_uiThreadId;
    }
    std::shared_ptr<detail::MessageQueue> queue = detail::QueueOf(threadId);
    std::lock_guard<std::mutex> guard(queue->m_kLock);
    queue->m_kPosted.push_back(MSG{hWnd, Msg, wParam, lParam, DWORD(detail::NowMs()), {0, 0}});
    queue->m_kSignal.notify_all();
    return TRUE;
}

extern "C" BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<detail::MessageQueue> queue = detail::QueueOf(idThread);
    std::lock_guard<std::mutex> guard(queue->m_kLock);
    // With no window, DispatchMessageA drops such a message unless it is a WM_TIMER with a
    // callback, so the receiving loop has to handle it itself.
    queue->m_kPosted.push_back(MSG{nullptr, Msg, wParam, lParam, DWORD(detail::NowMs()), {0, 0}});
    queue->m_kSignal.notify_all();
    return TRUE;
}

extern "C" void WINAPI PostQuitMessage(int nExitCode)
{
    std::shared_ptr<detail::MessageQueue> queue = detail::QueueOf(GetCurrentThreadId());
    std::lock_guard<std::mutex> guard(queue->m_kLock);
    // Sets a flag instead of queueing a message, which lets TakeMessage deliver posted messages
    // first. A second call before the quit is fetched replaces the exit code.
    queue->m_bQuit = true;
    queue->m_iQuitCode = nExitCode;
    queue->m_kSignal.notify_all();
}

extern "C" BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (lpMsg == nullptr)
        return -1;
    // The result can be ignored: when waiting, TakeMessage returns only once it has a message.
    detail::TakeMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true, true);
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

extern "C" BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr)
        return FALSE;
    // Without PM_REMOVE a posted message, a due timer or the quit flag stays, and the next call
    // sees it again.
    return detail::TakeMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0, false);
}

extern "C" int WINAPI TranslateAcceleratorA(HWND, HACCEL, LPMSG)
{
    // Zero tells the message loop that the message was not handled, so it goes on to dispatch it.
    return 0;
}

extern "C" HWND WINAPI GetDesktopWindow(void)
{
    // A value no window object ever has (window handles are multiples of 4).
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10011));
}

extern "C" BOOL WINAPI TranslateMessage(const MSG*)
{
    return FALSE;
}

extern "C" LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    // Checked before the null window test because a thread timer has no window and lives only
    // through its callback. A timer with a callback does not reach the window procedure.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0)
    {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, UINT_PTR(lpMsg->wParam), lpMsg->time);
        return 0;
    }
    if (lpMsg->hwnd == nullptr)
        return 0;
    std::shared_ptr<WindowObject> window = FindWindowObject(lpMsg->hwnd);
    if (!window || window->m_pfnProc == nullptr)
        return 0;
    const LRESULT result = window->m_pfnProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    // Looks the window up again because the procedure may have destroyed it.
    if (lpMsg->message == WM_PAINT)
        if (std::shared_ptr<WindowObject> painted = FindWindowObject(lpMsg->hwnd))
            SetRectEmpty(&painted->m_kUpdate); // never report the same paint forever
    return result;
}

// Adds a timer to the queue of the window's thread, or of the calling thread when there is no
// window. No message is queued here; TakeMessage makes WM_TIMER when the entry falls due.
extern "C" UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    static UINT_PTR s_uiNextThreadTimer = 0x7000;
    DWORD threadId = GetCurrentThreadId();
    if (hWnd != nullptr)
    {
        std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
        if (!window)
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        threadId = window->m_uiThreadId;
    }
    std::shared_ptr<detail::MessageQueue> queue = detail::QueueOf(threadId);
    std::lock_guard<std::mutex> guard(queue->m_kLock);
    // A timer without a window ignores the caller's id and gets a fresh one; the returned value is
    // what KillTimer needs later.
    if (hWnd == nullptr)
        nIDEvent = s_uiNextThreadTimer++;
    // Periods below 10 ms are raised to 10, so an elapse of 0 cannot keep the timer due on every
    // pass.
    const UINT elapse = std::max<UINT>(uElapse, 10);
    // Setting the same window and id again restarts the existing timer with the new period and
    // callback instead of adding a second one.
    for (detail::MessageQueue::Timer& timer : queue->m_kTimers)
        if (timer.m_hWnd == hWnd && timer.m_uiId == nIDEvent)
        {
            timer.m_uiElapse = elapse;
            timer.m_pfnProc = lpTimerFunc;
            timer.m_ulDue = detail::NowMs() + elapse;
            queue->m_kSignal.notify_all();
            return hWnd != nullptr ? 1 : nIDEvent;
        }
    queue->m_kTimers.push_back({hWnd, nIDEvent, elapse, lpTimerFunc, detail::NowMs() + elapse});
    queue->m_kSignal.notify_all();
    // Zero means failure to the caller, so a window timer with id 0 reports 1. Its stored id is
    // still 0, and KillTimer must be given 0.
    return hWnd != nullptr ? (nIDEvent != 0 ? nIDEvent : 1) : nIDEvent;
}

extern "C" BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    DWORD threadId = GetCurrentThreadId();
    if (hWnd != nullptr)
    {
        std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
        if (!window)
            return FALSE;
        threadId = window->m_uiThreadId;
    }
    std::shared_ptr<detail::MessageQueue> queue = detail::QueueOf(threadId);
    std::lock_guard<std::mutex> guard(queue->m_kLock);
    auto& timers = queue->m_kTimers;
    const size_t before = timers.size();
    // Removing the entry is enough to stop further ticks, since TakeMessage creates WM_TIMER from
    // it and none waits in the posted list. Window and id must both match.
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [&](const detail::MessageQueue::Timer& timer)
                                { return timer.m_hWnd == hWnd && timer.m_uiId == uIDEvent; }),
                 timers.end());
    return timers.size() != before ? TRUE : FALSE;
}

// Takes over the update rectangle and the erase flag, resets both, and returns a DC clipped to
// that rectangle. If nothing was invalid the clip is empty and drawing has no effect. The result
// is null for an unknown window or one without a surface.
extern "C" HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window || lpPaint == nullptr)
        return nullptr;
    *lpPaint = PAINTSTRUCT{};
    RECT update = window->m_kUpdate;
    const bool erase = window->m_bErase;
    SetRectEmpty(&window->m_kUpdate);
    window->m_bErase = false;
    if (IsRectEmpty(&update))
        update = {0, 0, 0, 0};
    HDC hdc = detail::WindowDc(hWnd, &update);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = update;
    lpPaint->fErase = TRUE;
    // The erase goes through the same clipped DC. A nonzero answer means the background is done
    // and gives fErase FALSE; the list and edit controls answer 1 because they fill their own
    // background.
    if (erase && hdc != nullptr)
        lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0 ? FALSE : TRUE;
    return hdc;
}

extern "C" BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    // The DC is deleted before the backend is told, so drawing has ended when the surface is
    // reported as changed.
    if (lpPaint != nullptr && lpPaint->hdc != nullptr)
        DeleteDC(lpPaint->hdc);
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    detail::NotePainted(hWnd);
    return TRUE;
}

extern "C" HDC WINAPI GetDC(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    return detail::WindowDc(hWnd, nullptr);
}

extern "C" int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    // GetDC creates a DC on each call, so releasing it deletes it. Drawing outside WM_PAINT
    // reaches the display through the report that follows.
    const int released = DeleteDC(hDC) ? 1 : 0;
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    detail::NotePainted(hWnd);
    return released;
}

extern "C" BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    const RECT all = {0, 0, LONG(window->Width()), LONG(window->Height())};
    // A null rectangle means the whole client area. Children that the area touches are invalidated
    // as well.
    detail::InvalidateTree(*window, lpRect != nullptr ? *lpRect : all, bErase != FALSE);
    return TRUE;
}

extern "C" BOOL WINAPI ValidateRect(HWND hWnd, const RECT*)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    std::shared_ptr<WindowObject> window = FindWindowObject(hWnd);
    if (!window)
        return FALSE;
    // Clears this window's update rectangle only; children keep theirs and are still painted.
    SetRectEmpty(&window->m_kUpdate);
    return TRUE;
}

extern "C" BOOL WINAPI UpdateWindow(HWND hWnd)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    if (!IsWindow(hWnd))
        return FALSE;
    // Paints before returning, on the calling thread, including the children that have something
    // to update.
    detail::PaintNow(hWnd);
    return TRUE;
}

extern "C" BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags)
{
    std::lock_guard<std::recursive_mutex> guard(detail::WindowLock());
    if (!IsWindow(hWnd))
        return FALSE;
    if ((flags & RDW_INVALIDATE) != 0)
    {
        // A region is reduced to its bounding box and takes precedence over the rectangle, which
        // is used when there is no region or its box cannot be read.
        RECT area;
        if (hrgnUpdate != nullptr && GetRgnBox(hrgnUpdate, &area) != ERROR)
            InvalidateRect(hWnd, &area, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0);
    }
    // Comes after the invalidation so that the area just marked is part of this paint. Asking only
    // for an immediate erase runs the full paint too.
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) != 0)
        detail::PaintNow(hWnd);
    return TRUE;
}
