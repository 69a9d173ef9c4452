// POSIX implementation of the Windows Sockets stand-in: sockets are file descriptors, event objects are
// eventfds, and each thread that waits on events owns one epoll set holding its events and the sockets selected
// on them. Sockets are registered one-shot: a notice is posted once and the socket is re-armed by the call that
// re-enables it on the platform (recv for FD_READ, accept for FD_ACCEPT, a blocked send for FD_WRITE), so a
// waiting thread sees exactly the notices a Windows thread would see.
#include "WinSockPosix.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace detail
{
namespace
{
// The platform's values (winsock2.h cannot be included beside the POSIX headers).
constexpr int32_t kFdRead = 1, kFdWrite = 2, kFdAccept = 8, kFdConnect = 16, kFdClose = 32;
// Each value is the bit position of the matching mask above (FD_ACCEPT is 8, or 1 << 3, so its
// position is 3) and serves as the index into WsEvent::errors.
constexpr int kFdReadBit = 0, kFdWriteBit = 1, kFdAcceptBit = 3, kFdConnectBit = 4, kFdCloseBit = 5;
// Length of the error array. WsEnumNetworkEvents copies all ten entries out, so the caller's
// errorCodes must have room for ten ints.
constexpr int kMaxNetworkEvents = 10;
constexpr int kMaxWaitEvents = 64;
constexpr int kWinSolSocket = 0xffff;
constexpr int kWinIpprotoTcp = 6;

constexpr int kWsaEintr = 10004, kWsaEacces = 10013, kWsaEfault = 10014, kWsaEinval = 10022, kWsaEmfile = 10024,
              kWsaEwouldblock = 10035, kWsaEalready = 10037, kWsaEnotsock = 10038, kWsaEmsgsize = 10040,
              kWsaEnoprotoopt = 10042, kWsaEprotonosupport = 10043, kWsaEopnotsupp = 10045, kWsaEafnosupport = 10047,
              kWsaEaddrinuse = 10048, kWsaEaddrnotavail = 10049, kWsaEnetdown = 10050, kWsaEnetunreach = 10051,
              kWsaEnetreset = 10052, kWsaEconnaborted = 10053, kWsaEconnreset = 10054, kWsaEnobufs = 10055,
              kWsaEisconn = 10056, kWsaEnotconn = 10057, kWsaEshutdown = 10058, kWsaEtimedout = 10060,
              kWsaEconnrefused = 10061, kWsaEhostunreach = 10065, kWsaInvalidHandle = 6, kWsaInvalidParameter = 87,
              kWsaNotEnoughMemory = 8;

// Written on failure and left alone by calls that succeed, so it is meaningful only right after a
// call has reported failure.
thread_local int t_lastError = 0;

// Translates errno values and also SO_ERROR results, which is why 0 has its own case and stays 0.
// A value without a case becomes kWsaEinval.
int MapErrno(int e)
{
    switch (e)
    {
    case 0:
        return 0;
    case EINTR:
        return kWsaEintr;
    case EBADF:
    case ENOTSOCK:
        return kWsaEnotsock;
    case EACCES:
    case EPERM:
        return kWsaEacces;
    case EFAULT:
        return kWsaEfault;
    case EINVAL:
        return kWsaEinval;
    case EMFILE:
    case ENFILE:
        return kWsaEmfile;
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so this label covers both.
    case EAGAIN:
        return kWsaEwouldblock;
    // A non-blocking connect that has started reports EINPROGRESS here but "would block" on the
    // platform, so callers that test for the latter keep working.
    case EINPROGRESS:
        return kWsaEwouldblock;
    case EALREADY:
        return kWsaEalready;
    case EMSGSIZE:
        return kWsaEmsgsize;
    case ENOPROTOOPT:
        return kWsaEnoprotoopt;
    case EPROTONOSUPPORT:
        return kWsaEprotonosupport;
    case EOPNOTSUPP:
        return kWsaEopnotsupp;
    case EAFNOSUPPORT:
        return kWsaEafnosupport;
    case EADDRINUSE:
        return kWsaEaddrinuse;
    case EADDRNOTAVAIL:
        return kWsaEaddrnotavail;
    case ENETDOWN:
        return kWsaEnetdown;
    case ENETUNREACH:
        return kWsaEnetunreach;
    case ENETRESET:
        return kWsaEnetreset;
    case ECONNABORTED:
    case EPIPE:
        return kWsaEconnaborted;
    case ECONNRESET:
        return kWsaEconnreset;
    case ENOBUFS:
    case ENOMEM:
        return kWsaEnobufs;
    case EISCONN:
        return kWsaEisconn;
    case ENOTCONN:
        return kWsaEnotconn;
    case ESHUTDOWN:
        return kWsaEshutdown;
    case ETIMEDOUT:
        return kWsaEtimedout;
    case ECONNREFUSED:
        return kWsaEconnrefused;
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return kWsaEhostunreach;
    default:
        return kWsaEinval;
    }
}

// Reads errno, so it must run before any other call that could overwrite it. Callers that have
// work to do in between save errno and restore it first.
int FailErrno()
{
    t_lastError = MapErrno(errno);
    return -1;
}

int Fail(int wsaError)
{
    t_lastError = wsaError;
    return -1;
}

// Checks only that the handle fits a descriptor: 0x80000000 and above is refused, but a closed
// descriptor number passes and fails later in the system call. On failure *fd is left unchanged.
bool ToFd(uintptr_t s, int* fd)
{
    if (s == kInvalidSocket || s > 0x7fffffffu)
    {
        t_lastError = kWsaEnotsock;
        return false;
    }
    *fd = static_cast<int>(s);
    return true;
}

constexpr uint32_t kEventMagic = 0x57534145;
struct WaitSet;

// One event object. The signalled flag is written under g_lock and read without it; everything else is guarded
// by g_lock.
struct WsEvent
{
    uint32_t magic = kEventMagic;
    int efd = -1; // readable while signalled
    // The flag is what decides whether a wait succeeds; the eventfd exists to wake a thread
    // blocked in epoll_wait.
    std::atomic<bool> signalled{false};
    int sock = -1; // the socket selected on this event, -1 none
    int32_t mask = 0;
    int32_t pending = 0; // network events posted and not yet enumerated
    // Indexed by the kFd...Bit constants. An entry is written when its notice is posted and is not
    // cleared on enumeration, so it has meaning only while the matching bit is reported.
    int errors[kMaxNetworkEvents] = {};
    uint32_t generation = 0; // grows with every association change; stale epoll reports carry an older one
    bool listening = false;
    bool readEnabled = false; // FD_READ, or FD_ACCEPT on a listening socket, may be posted
    bool writeEnabled = false;
    // Set by WsEventSelect alone, so FD_CLOSE is posted at most once per selection.
    bool closeEnabled = false;
    bool registered = false; // the socket is in waitSet's epoll set
    // Not owned. An event belongs to at most one thread's set at a time, and DetachLocked clears
    // this pointer when it leaves.
    WaitSet* waitSet = nullptr;
    // Position in waitSet->events. It is encoded in the epoll tags, so it must match the slot for
    // as long as waitSet is set.
    uint32_t index = 0;
};

// The epoll set of one waiting thread, for the array of events it last waited on.
struct WaitSet
{
    int epfd = -1;
    std::vector<WsEvent*> events; // null where an event was closed or moved to another set
    ~WaitSet();
};

// Not recursive. Functions named ...Locked expect the caller to hold it, while ReenableNotice and
// ~WaitSet take it themselves and must not be called with it held.
std::mutex g_lock;
// Finds the event from the socket, the reverse of WsEvent::sock. WsEventSelect and
// DisassociateLocked change both sides together, so a socket has one event and an event one
// socket.
std::unordered_map<int, WsEvent*> g_socketEvents;

// Packs what a report needs into epoll's 64-bit user data: the index in bits 0 to 31, the socket
// flag in bit 32 and the low 31 bits of the generation above it. Tag(2, true, 5) gives
// 0xB00000002.
uint64_t Tag(uint32_t index, bool isSocket, uint32_t generation)
{
    return static_cast<uint64_t>(index) | (isSocket ? (1ull << 32) : 0) |
           (static_cast<uint64_t>(generation & 0x7fffffffu) << 33);
}

void SignalLocked(WsEvent* e)
{
    // Writes to the eventfd only on the change to signalled, so setting an event repeatedly does
    // not pile up its counter.
    if (!e->signalled.load(std::memory_order_relaxed))
    {
        e->signalled.store(true, std::memory_order_release);
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t w = ::write(e->efd, &one, sizeof one);
    }
}

// Reading an eventfd returns its counter and sets it to zero. The descriptor is non-blocking, so
// with nothing to read this returns at once rather than stalling while g_lock is held.
void DrainLocked(WsEvent* e)
{
    uint64_t value = 0;
    [[maybe_unused]] ssize_t r = ::read(e->efd, &value, sizeof value);
}

// Clears the flag and the wake-up together. WsEnumNetworkEvents empties pending first, which lets
// the event go quiet here; a plain WsResetEvent with notices still pending ends with the event
// signalled again.
void ResetLocked(WsEvent* e)
{
    if (e->signalled.load(std::memory_order_relaxed))
    {
        e->signalled.store(false, std::memory_order_release);
        DrainLocked(e);
    }
    // An event with posted, unenumerated notices stays signalled, so a reset racing a new notice loses nothing.
    if (e->sock >= 0 && e->pending != 0)
        SignalLocked(e);
}

// Registers (or re-arms) the event's socket in its wait set with the notices that are still enabled.
void ArmLocked(WsEvent* e)
{
    // With no thread waiting on the event there is no epoll set to join. The enabled flags keep
    // their state, and BuildWaitSetLocked calls this again once a thread waits.
    if (e->sock < 0 || !e->waitSet)
        return;
    uint32_t interest = 0;
    // epoll reports a waiting connection on a listening socket as EPOLLIN, the same as incoming
    // data, so one flag serves both FD_ACCEPT and FD_READ.
    if (e->readEnabled && (e->mask & (e->listening ? kFdAccept : kFdRead)))
        interest |= EPOLLIN;
    // EPOLLRDHUP says the peer has closed its sending side. EPOLLHUP and EPOLLERR need no request,
    // since epoll reports them regardless.
    if (e->closeEnabled && (e->mask & kFdClose))
        interest |= EPOLLRDHUP;
    if (e->writeEnabled && (e->mask & kFdWrite))
        interest |= EPOLLOUT;
    if (interest == 0)
    {
        // Nothing left to post: a fired one-shot registration stays disarmed.
        return;
    }
    epoll_event ev{};
    // One report disarms the whole registration, including conditions that did not fire, so
    // PostSocketReportLocked has to arm the rest again. Without one-shot, unread data would be
    // reported on every wait.
    ev.events = interest | EPOLLONESHOT;
    ev.data.u64 = Tag(e->index, true, e->generation);
    if (e->registered)
    {
        // A failed modify falls through to a fresh add, which covers a registration the kernel no
        // longer has.
        if (::epoll_ctl(e->waitSet->epfd, EPOLL_CTL_MOD, e->sock, &ev) == 0)
            return;
    }
    if (::epoll_ctl(e->waitSet->epfd, EPOLL_CTL_ADD, e->sock, &ev) == 0)
        e->registered = true;
}

// Enables one notice (a pointer to readEnabled or writeEnabled) again on the event selected for a socket, if
// any, after the call that re-enables it on the platform, and re-arms the socket.
void ReenableNotice(int fd, bool WsEvent::*enabled)
{
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_socketEvents.find(fd);
    // A notice that is still enabled is already armed, so the usual recv with nothing posted skips
    // the epoll call.
    if (it != g_socketEvents.end() && !(it->second->*enabled))
    {
        // Arming tests the current state as well as later changes. If 1000 bytes arrived and recv
        // took 400, the remaining 600 make the socket report again and a new FD_READ is posted.
        it->second->*enabled = true;
        ArmLocked(it->second);
    }
}

void UnregisterSocketLocked(WsEvent* e)
{
    // Needs sock and waitSet to be still set, so callers clear those fields only after this call.
    if (e->registered && e->waitSet && e->sock >= 0)
        ::epoll_ctl(e->waitSet->epfd, EPOLL_CTL_DEL, e->sock, nullptr);
    e->registered = false;
}

// Ends the selection but leaves the event's signalled state and its place in the wait set alone.
// Undelivered notices are dropped.
void DisassociateLocked(WsEvent* e)
{
    if (e->sock < 0)
        return;
    UnregisterSocketLocked(e);
    g_socketEvents.erase(e->sock);
    e->sock = -1;
    e->mask = 0;
    e->pending = 0;
    // Reports epoll has already handed out carry the old number, so PostSocketReportLocked
    // discards them even if the event has a new socket by then.
    ++e->generation;
}

// Takes the event out of its thread's set but keeps its socket, enabled flags and pending notices,
// so it can join another set and carry on.
void DetachLocked(WsEvent* e)
{
    if (!e->waitSet)
        return;
    UnregisterSocketLocked(e);
    ::epoll_ctl(e->waitSet->epfd, EPOLL_CTL_DEL, e->efd, nullptr);
    // The slot is set to null rather than erased, because the other events' indices and tags refer
    // to their positions.
    if (e->index < e->waitSet->events.size() && e->waitSet->events[e->index] == e)
        e->waitSet->events[e->index] = nullptr;
    e->waitSet = nullptr;
}

// Runs when the thread exits. Events can outlive the thread, so their pointers to this set are
// cleared before its memory goes away.
WaitSet::~WaitSet()
{
    std::lock_guard<std::mutex> guard(g_lock);
    for (WsEvent* e : events)
    {
        if (e && e->waitSet == this)
            DetachLocked(e);
    }
    if (epfd >= 0)
        ::close(epfd);
}

// Kept between waits, so a thread that waits on the same array again reuses its registrations; one
// that alternates between different arrays rebuilds them each time.
thread_local WaitSet t_waitSet;

bool ValidEvent(void* event)
{
    return event && static_cast<WsEvent*>(event)->magic == kEventMagic;
}

// ValidEvent that also sets the invalid-handle error for an event that is not one.
bool CheckEvent(void* event)
{
    if (ValidEvent(event))
        return true;
    t_lastError = kWsaInvalidHandle;
    return false;
}

// Makes the calling thread's epoll set hold exactly the given events.
bool BuildWaitSetLocked(WaitSet& ws, uint32_t count, void* const* events)
{
    // Leaving the old set first removes its eventfds and sockets from epoll, which lets the same
    // epoll descriptor be reused for the new array.
    for (WsEvent* e : ws.events)
    {
        if (e && e->waitSet == &ws)
            DetachLocked(e);
    }
    ws.events.clear();
    if (ws.epfd < 0)
    {
        ws.epfd = ::epoll_create1(EPOLL_CLOEXEC);
        if (ws.epfd < 0)
            return false;
    }
    ws.events.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        ws.events.push_back(static_cast<WsEvent*>(events[i]));
    for (uint32_t i = 0; i < count; ++i)
    {
        WsEvent* e = ws.events[i];
        // For {A, B, A} the event A keeps index 0 and the last slot is skipped; adding its eventfd
        // a second time would fail.
        if (e->waitSet == &ws)
            continue; // the same event twice in the array
        // Takes the event from whichever thread waited on it before. That thread's slot becomes
        // null, so its next wait fails SameEvents and rebuilds.
        DetachLocked(e);
        ws.events[i] = e; // DetachLocked may have cleared a duplicate slot of another set, never ours
        e->waitSet = &ws;
        e->index = i;
        epoll_event ev{};
        ev.events = EPOLLIN;
        // The generation is 0 because event reports are not checked for staleness; only socket
        // reports are.
        ev.data.u64 = Tag(i, false, 0);
        ::epoll_ctl(ws.epfd, EPOLL_CTL_ADD, e->efd, &ev);
        e->registered = false;
        // Picks up a socket that was selected on the event before any thread waited on it.
        ArmLocked(e);
    }
    return true;
}

// Order counts: {A, B} followed by {B, A} is a rebuild, because tags and slots are tied to
// positions. A null slot fails the first comparison, so the second never dereferences it.
bool SameEvents(const WaitSet& ws, uint32_t count, void* const* events)
{
    if (ws.events.size() != count)
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (ws.events[i] != events[i] || ws.events[i]->waitSet != &ws)
            return false;
    }
    return true;
}

// Turns one epoll report of a socket into the network events the platform would post.
void PostSocketReportLocked(WaitSet& ws, uint32_t index, uint32_t generation, uint32_t revents)
{
    if (index >= ws.events.size())
        return;
    WsEvent* e = ws.events[index];
    if (!e || e->sock < 0 || (e->generation & 0x7fffffffu) != generation)
        return; // a report about a socket that is no longer selected on this event
    int error = 0;
    if (revents & EPOLLERR)
    {
        int soError = 0;
        socklen_t length = sizeof soError;
        // Reading SO_ERROR also clears it in the kernel, so it is read once here and the result
        // shared by the close and write entries below.
        if (::getsockopt(e->sock, SOL_SOCKET, SO_ERROR, &soError, &length) == 0)
            error = MapErrno(soError);
    }
    int32_t posted = 0;
    const int32_t readBit = e->listening ? kFdAccept : kFdRead;
    // Hang-up and error count as readable because a recv would no longer wait. The read entry
    // carries no error; that goes with the close and write notices.
    if ((revents & (EPOLLIN | EPOLLHUP | EPOLLERR)) && e->readEnabled && (e->mask & readBit))
    {
        posted |= readBit;
        e->errors[e->listening ? kFdAcceptBit : kFdReadBit] = 0;
        e->readEnabled = false;
    }
    // Data followed by the peer's close can arrive as EPOLLIN and EPOLLRDHUP in one report; with
    // both selected, posted becomes 1 | 32 = 33 and the caller must handle both bits.
    if ((revents & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) && e->closeEnabled && (e->mask & kFdClose))
    {
        posted |= kFdClose;
        e->errors[kFdCloseBit] = error;
        e->closeEnabled = false;
    }
    // A newly selected socket with free buffer space posts this once. After that it stays off
    // until a send would block.
    if ((revents & (EPOLLOUT | EPOLLHUP | EPOLLERR)) && e->writeEnabled && (e->mask & kFdWrite))
    {
        posted |= kFdWrite;
        e->errors[kFdWriteBit] = error;
        e->writeEnabled = false;
    }
    // Must follow the flag changes above: it re-arms only what is still enabled. After a write
    // notice with mask 35, the socket is armed again for reading and close but not for writing.
    ArmLocked(e);
    if (posted)
    {
        // Added to the existing bits, so notices posted before the caller enumerates are merged,
        // not lost.
        e->pending |= posted;
        SignalLocked(e);
    }
}

uint64_t MonotonicMs()
{
    // The monotonic clock keeps wait deadlines unaffected by changes to the system time. 2 s and
    // 5,500,000 ns give 2005.
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// Translates the platform's level and option numbers. On false the outputs may be partly written,
// so callers use them only on true and otherwise report kWsaEnoprotoopt.
bool MapOption(int level, int name, int* posixLevel, int* posixName)
{
    if (level == kWinSolSocket)
    {
        *posixLevel = SOL_SOCKET;
        switch (name)
        {
        case 0x0002:
            *posixName = SO_ACCEPTCONN;
            return true;
        case 0x0004:
            *posixName = SO_REUSEADDR;
            return true;
        case 0x0008:
            *posixName = SO_KEEPALIVE;
            return true;
        case 0x1001:
            *posixName = SO_SNDBUF;
            return true;
        case 0x1002:
            *posixName = SO_RCVBUF;
            return true;
        case 0x1007:
            *posixName = SO_ERROR;
            return true;
        case 0x1008:
            *posixName = SO_TYPE;
            return true;
        default:
            return false;
        }
    }
    if (level == kWinIpprotoTcp && name == 0x0001)
    {
        *posixLevel = IPPROTO_TCP;
        *posixName = TCP_NODELAY;
        return true;
    }
    return false;
}

int ToPosixSocketAddress(const void* address, int length, sockaddr_in* out)
{
    // A longer buffer is accepted, but only the first 16 bytes are used.
    if (!address || length < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(kWsaEfault);
    std::memcpy(out, address, sizeof *out); // the platform's IPv4 address has the same 16-byte layout
    if (out->sin_family != AF_INET)
        return Fail(kWsaEafnosupport);
    return 0;
}

// Copies a socket's IPv4 address as the given query (getsockname or getpeername) reports it.
int QuerySocketName(uintptr_t s, void* address, int* length, int (*query)(int, sockaddr*, socklen_t*))
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    // *length is read as the capacity and later overwritten with the size written, so the caller
    // must set it before each call.
    if (!address || !length || *length < static_cast<int>(sizeof(sockaddr_in)))
        return Fail(kWsaEfault);
    sockaddr_in in{};
    socklen_t l = sizeof in;
    if (query(fd, reinterpret_cast<sockaddr*>(&in), &l) != 0)
        return FailErrno();
    std::memcpy(address, &in, sizeof in);
    *length = sizeof in;
    return 0;
}
} // namespace

int WsStartup()
{
    // POSIX sockets need no start-up, and the per-thread state is created on first use.
    return 0;
}

int WsCleanup()
{
    // Sockets and events that are still open stay open; closing them is up to the caller.
    return 0;
}

int WsGetLastError()
{
    return t_lastError;
}

void WsSetLastError(int error)
{
    t_lastError = error;
}

uintptr_t WsSocket(int af, int type, int protocol)
{
    if (af != AF_INET)
    {
        t_lastError = kWsaEafnosupport;
        return kInvalidSocket;
    }
    // type and protocol go to the system unconverted, so they must have the same numbers on both
    // sides.
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (fd < 0)
    {
        FailErrno();
        return kInvalidSocket;
    }
    return static_cast<uintptr_t>(fd);
}

int WsClose(uintptr_t s)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    {
        // The association must go before the descriptor is closed: the kernel may give the same
        // number to a new socket at once, which would then find the old event in g_socketEvents.
        // The event itself remains usable.
        std::lock_guard<std::mutex> guard(g_lock);
        auto it = g_socketEvents.find(fd);
        if (it != g_socketEvents.end())
            DisassociateLocked(it->second);
    }
    return ::close(fd) == 0 ? 0 : FailErrno();
}

int WsBind(uintptr_t s, const void* address, int length)
{
    int fd = -1;
    sockaddr_in in{};
    if (!ToFd(s, &fd) || ToPosixSocketAddress(address, length, &in) != 0)
        return -1;
    // The platform lets a port be bound again while old connections linger; so does SO_REUSEADDR here.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 ? 0 : FailErrno();
}

int WsListen(uintptr_t s, int backlog)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    // The platform's own SOMAXCONN is 0x7fffffff, so that request lands here and is reduced to the
    // local limit.
    if (backlog > SOMAXCONN || backlog < 0)
        backlog = SOMAXCONN;
    return ::listen(fd, backlog) == 0 ? 0 : FailErrno();
}

uintptr_t WsAccept(uintptr_t s, void* address, int* length)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return kInvalidSocket;
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    const int client = ::accept4(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
    // Saved because the re-arming below makes system calls that may change errno.
    const int savedErrno = errno;
    // Done after a failed accept too: when the queue was empty, the next connection still has to
    // be announced.
    ReenableNotice(fd, &WsEvent::readEnabled);
    if (client < 0)
    {
        errno = savedErrno;
        FailErrno();
        return kInvalidSocket;
    }
    if (address && length)
    {
        // The connection has already been taken from the queue by now, so a buffer that is too
        // small costs the caller that connection.
        if (*length < static_cast<int>(sizeof peer))
        {
            ::close(client);
            t_lastError = kWsaEfault;
            return kInvalidSocket;
        }
        std::memcpy(address, &peer, sizeof peer);
        *length = sizeof peer;
    }
    return static_cast<uintptr_t>(client);
}

int WsConnect(uintptr_t s, const void* address, int length)
{
    int fd = -1;
    sockaddr_in in{};
    if (!ToFd(s, &fd) || ToPosixSocketAddress(address, length, &in) != 0)
        return -1;
    // On a non-blocking socket a connect that has merely started returns -1 with kWsaEwouldblock.
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 ? 0 : FailErrno();
}

int WsSend(uintptr_t s, const char* data, int length)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    if (length < 0 || (!data && length > 0))
        return Fail(kWsaEfault);
    // Without MSG_NOSIGNAL, sending on a broken connection would raise SIGPIPE, which ends the
    // process by default. The result may be less than length.
    const ssize_t n = ::send(fd, data, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (n >= 0)
        return static_cast<int>(n);
    const int savedErrno = errno;
    // Only a send that would block turns FD_WRITE back on. If space became free in the meantime,
    // arming notices it, so the wake-up is not missed.
    if (savedErrno == EAGAIN || savedErrno == EWOULDBLOCK)
        ReenableNotice(fd, &WsEvent::writeEnabled);
    errno = savedErrno;
    return FailErrno();
}

int WsRecv(uintptr_t s, char* buffer, int length, int flags)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    if (length < 0 || (!buffer && length > 0))
        return Fail(kWsaEfault);
    // Bits 1 and 2 of the platform's flags are translated; other bits are dropped.
    const int posixFlags = ((flags & 1) ? MSG_OOB : 0) | ((flags & 2) ? MSG_PEEK : 0);
    const ssize_t n = ::recv(fd, buffer, static_cast<size_t>(length), posixFlags);
    const int savedErrno = errno;
    // Any recv re-enables the notice, including a peek, a failure or a partial read, so data left
    // in the buffer is announced again.
    ReenableNotice(fd, &WsEvent::readEnabled);
    if (n >= 0)
        return static_cast<int>(n);
    errno = savedErrno;
    return FailErrno();
}

int WsShutdown(uintptr_t s, int how)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    // 0 stops receiving and 1 stops sending; any other value stops both.
    const int posixHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(fd, posixHow) == 0 ? 0 : FailErrno();
}

int WsSetOption(uintptr_t s, int level, int name, const char* value, int length)
{
    int fd = -1, posixLevel = 0, posixName = 0;
    if (!ToFd(s, &fd))
        return -1;
    if (!MapOption(level, name, &posixLevel, &posixName))
        return Fail(kWsaEnoprotoopt);
    if (!value || length < 1)
        return Fail(kWsaEfault);
    int v = 0;
    // Options are passed on as an int. A value shorter than four bytes, such as a one-byte
    // boolean, is taken from its first byte alone.
    if (length >= static_cast<int>(sizeof v))
        std::memcpy(&v, value, sizeof v);
    else
        v = static_cast<unsigned char>(value[0]);
    return ::setsockopt(fd, posixLevel, posixName, &v, sizeof v) == 0 ? 0 : FailErrno();
}

int WsGetOption(uintptr_t s, int level, int name, char* value, int* length)
{
    int fd = -1, posixLevel = 0, posixName = 0;
    if (!ToFd(s, &fd))
        return -1;
    if (!MapOption(level, name, &posixLevel, &posixName))
        return Fail(kWsaEnoprotoopt);
    if (!value || !length || *length < static_cast<int>(sizeof(int)))
        return Fail(kWsaEfault);
    int v = 0;
    socklen_t vl = sizeof v;
    if (::getsockopt(fd, posixLevel, posixName, &v, &vl) != 0)
        return FailErrno();
    // The option's value is itself an errno number here, so it is translated like any other error:
    // ECONNREFUSED comes back as 10061.
    if (posixLevel == SOL_SOCKET && posixName == SO_ERROR)
        v = MapErrno(v);
    std::memcpy(value, &v, sizeof v);
    *length = sizeof v;
    return 0;
}

int WsLocalName(uintptr_t s, void* address, int* length)
{
    return QuerySocketName(s, address, length, ::getsockname);
}

int WsPeerName(uintptr_t s, void* address, int* length)
{
    return QuerySocketName(s, address, length, ::getpeername);
}

int WsSetNonBlocking(uintptr_t s, bool nonBlocking)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return FailErrno();
    // Changes one bit of the flags just read, so other status flags on the descriptor survive.
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, wanted) == 0 ? 0 : FailErrno();
}

int WsBytesReadable(uintptr_t s, uint32_t* count)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    int n = 0;
    if (::ioctl(fd, FIONREAD, &n) != 0)
        return FailErrno();
    *count = static_cast<uint32_t>(n);
    return 0;
}

bool WsParseIPv4(const char* text, uint32_t* networkOrder)
{
    in_addr a{};
    // inet_aton also accepts addresses with fewer than four parts and parts in octal or
    // hexadecimal. The output is written only on success.
    if (!text || ::inet_aton(text, &a) == 0)
        return false;
    *networkOrder = a.s_addr;
    return true;
}

// The new event is unsignalled and belongs to the caller until WsCloseEvent.
void* WsCreateEvent()
{
    auto* e = new WsEvent;
    e->efd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (e->efd < 0)
    {
        FailErrno();
        delete e;
        // Replaces the code FailErrno just set, so running out of descriptors is also reported as
        // lack of memory.
        t_lastError = kWsaNotEnoughMemory;
        return nullptr;
    }
    return e;
}

bool WsCloseEvent(void* event)
{
    if (!CheckEvent(event))
        return false;
    auto* e = static_cast<WsEvent*>(event);
    {
        std::lock_guard<std::mutex> guard(g_lock);
        // The socket goes first, while waitSet still tells which epoll set holds it. DetachLocked
        // then removes the eventfd, which must happen before it is closed and the event deleted.
        DisassociateLocked(e);
        DetachLocked(e);
        e->magic = 0;
    }
    ::close(e->efd);
    delete e;
    return true;
}

bool WsSetEvent(void* event)
{
    if (!CheckEvent(event))
        return false;
    std::lock_guard<std::mutex> guard(g_lock);
    // The event stays signalled until it is reset; a wait that returns it does not clear it.
    SignalLocked(static_cast<WsEvent*>(event));
    return true;
}

bool WsResetEvent(void* event)
{
    if (!CheckEvent(event))
        return false;
    std::lock_guard<std::mutex> guard(g_lock);
    ResetLocked(static_cast<WsEvent*>(event));
    return true;
}

int WsEventSelect(uintptr_t s, void* event, int32_t mask)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    if (!ValidEvent(event))
        return Fail(kWsaInvalidHandle);
    // Asking for the descriptor flags is a cheap test that the descriptor is open.
    if (::fcntl(fd, F_GETFD) < 0)
        return Fail(kWsaEnotsock);
    auto* e = static_cast<WsEvent*>(event);
    // Selecting puts the socket into non-blocking mode, as on the platform.
    if (WsSetNonBlocking(s, true) != 0)
        return -1;
    // Whether the socket is listening is sampled at selection and decides if EPOLLIN will mean
    // FD_ACCEPT or FD_READ.
    int accepting = 0;
    socklen_t al = sizeof accepting;
    ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &al);
    sockaddr_in peer{};
    socklen_t pl = sizeof peer;
    const bool connected = ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) == 0;

    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_socketEvents.find(fd);
    // A socket reports to one event, so an earlier event loses it. The next call likewise frees
    // this event from its earlier socket, or from the same one when only the mask changes.
    if (it != g_socketEvents.end() && it->second != e)
        DisassociateLocked(it->second);
    DisassociateLocked(e);
    // A zero mask cancels the selection; the socket stays non-blocking.
    if (mask == 0)
        return 0;
    e->sock = fd;
    e->mask = mask;
    e->pending = 0;
    ++e->generation;
    e->listening = accepting != 0;
    // Everything starts enabled, so data or a close that came before the selection is still
    // posted.
    e->readEnabled = e->writeEnabled = e->closeEnabled = true;
    e->registered = false;
    g_socketEvents[fd] = e;
    // A connection that is already established is announced at once, without waiting for an epoll
    // report.
    if (connected && (mask & kFdConnect))
    {
        e->pending |= kFdConnect;
        e->errors[kFdConnectBit] = 0;
        SignalLocked(e);
    }
    // If a thread is already blocked on this event, the socket joins its epoll set now and can
    // wake it without a new wait call.
    ArmLocked(e);
    return 0;
}

// Each pass looks for a signalled flag, sleeps in epoll_wait, and turns the reports into flags for
// the next pass to find. Waiting for all events is refused with kWsaInvalidParameter.
uint32_t WsWaitForEvents(uint32_t count, void* const* events, bool waitAll, uint32_t timeoutMs)
{
    if (count == 0 || count > static_cast<uint32_t>(kMaxWaitEvents) || !events || waitAll)
    {
        t_lastError = kWsaInvalidParameter;
        return kWaitFailed;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!ValidEvent(events[i]))
        {
            t_lastError = kWsaInvalidHandle;
            return kWaitFailed;
        }
    }
    WaitSet& ws = t_waitSet;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (!SameEvents(ws, count, events) && !BuildWaitSetLocked(ws, count, events))
        {
            t_lastError = kWsaNotEnoughMemory;
            return kWaitFailed;
        }
    }
    const bool infinite = timeoutMs == 0xFFFFFFFFu;
    // A fixed deadline keeps wake-ups that signal nothing from extending the wait. With a timeout
    // of 100 at time 5000 the deadline is 5100, and a wake-up at 5060 leaves 40 ms.
    const uint64_t deadline = infinite ? 0 : MonotonicMs() + timeoutMs;
    // Each event contributes at most two descriptors, its eventfd and its socket, so 128 items
    // hold a full round of reports.
    epoll_event items[2 * kMaxWaitEvents];
    for (;;)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            // Scanning from the start makes the lowest index win when several are signalled. The
            // acquire load pairs with the release store in SignalLocked, so g_lock is not needed.
            if (static_cast<WsEvent*>(events[i])->signalled.load(std::memory_order_acquire))
                return i;
        }
        int waitMs = -1;
        if (!infinite)
        {
            const uint64_t now = MonotonicMs();
            if (now >= deadline)
                return kWaitTimeout;
            waitMs = static_cast<int>(deadline - now);
        }
        const int n = ::epoll_wait(ws.epfd, items, 2 * kMaxWaitEvents, waitMs);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            FailErrno();
            return kWaitFailed;
        }
        // Held only while the reports are handled and released at the end of the pass, so other
        // threads can set events or use sockets during the sleep.
        std::lock_guard<std::mutex> guard(g_lock);
        for (int k = 0; k < n; ++k)
        {
            const uint64_t tag = items[k].data.u64;
            const uint32_t index = static_cast<uint32_t>(tag & 0xffffffffu);
            if (tag & (1ull << 32))
            {
                PostSocketReportLocked(ws, index, static_cast<uint32_t>(tag >> 33), items[k].events);
            }
            else if (index < ws.events.size() && ws.events[index] &&
                     !ws.events[index]->signalled.load(std::memory_order_relaxed))
            {
                DrainLocked(ws.events[index]); // a wake-up left behind by a reset that raced a set
            }
        }
    }
}

int WsEnumNetworkEvents(uintptr_t s, void* event, int32_t* networkEvents, int* errorCodes)
{
    int fd = -1;
    if (!ToFd(s, &fd))
        return -1;
    if (!networkEvents || !errorCodes)
        return Fail(kWsaEfault);
    // The event may be null, in which case the notices are taken but no event is reset.
    if (event && !ValidEvent(event))
        return Fail(kWsaInvalidHandle);
    if (::fcntl(fd, F_GETFD) < 0)
        return Fail(kWsaEnotsock);
    std::lock_guard<std::mutex> guard(g_lock);
    *networkEvents = 0;
    auto it = g_socketEvents.find(fd);
    // For a socket with no selection, *networkEvents is 0 and errorCodes is left as it was.
    if (it != g_socketEvents.end())
    {
        WsEvent* e = it->second;
        *networkEvents = e->pending;
        std::memcpy(errorCodes, e->errors, sizeof e->errors);
        // Each notice is handed out once. This has to come before the reset below, because
        // ResetLocked signals the event again while anything is pending.
        e->pending = 0;
    }
    if (event)
        ResetLocked(static_cast<WsEvent*>(event));
    return 0;
}
} // namespace detail
