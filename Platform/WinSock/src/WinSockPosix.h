// The POSIX half of the Windows Sockets stand-in. The Windows-shaped functions (WinSock.cpp) forward here with
// plain integer and pointer types; this half is the only code that names POSIX sockets, epoll and eventfd.
// Every function sets the calling thread's WSAE* error code on failure, as the Windows-shaped ones report it.
#pragma once

#include <cstdint>

namespace detail
{
constexpr uintptr_t kInvalidSocket = ~static_cast<uintptr_t>(0);

int WsStartup();
int WsCleanup();
int WsGetLastError();
void WsSetLastError(int error);

uintptr_t WsSocket(int af, int type, int protocol);
int WsClose(uintptr_t s);
int WsBind(uintptr_t s, const void* address, int length);
int WsListen(uintptr_t s, int backlog);
uintptr_t WsAccept(uintptr_t s, void* address, int* length);
int WsConnect(uintptr_t s, const void* address, int length);
int WsSend(uintptr_t s, const char* data, int length);
int WsRecv(uintptr_t s, char* buffer, int length, int flags);
int WsShutdown(uintptr_t s, int how);
int WsSetOption(uintptr_t s, int level, int name, const char* value, int length);
int WsGetOption(uintptr_t s, int level, int name, char* value, int* length);
int WsLocalName(uintptr_t s, void* address, int* length);
int WsPeerName(uintptr_t s, void* address, int* length);
int WsSetNonBlocking(uintptr_t s, bool nonBlocking);
int WsBytesReadable(uintptr_t s, uint32_t* count);
bool WsParseIPv4(const char* text, uint32_t* networkOrder);

void* WsCreateEvent();
bool WsCloseEvent(void* event);
bool WsSetEvent(void* event);
bool WsResetEvent(void* event);
int WsEventSelect(uintptr_t s, void* event, int32_t mask);
// Returns the index of the lowest signalled event, kWaitTimeout or kWaitFailed.
uint32_t WsWaitForEvents(uint32_t count, void* const* events, bool waitAll, uint32_t timeoutMs);
int WsEnumNetworkEvents(uintptr_t s, void* event, int32_t* networkEvents, int* errorCodes);

constexpr uint32_t kWaitTimeout = 0x102;
constexpr uint32_t kWaitFailed = 0xFFFFFFFF;
} // namespace detail
