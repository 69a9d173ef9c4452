// D3D9Backend.h: the backend registry of the Direct3D 9 stand-in (our own; not a platform header).
//
// Purpose: Direct3DCreate9 creates the Direct3D object of one backend: the recording backend (tests; executes
//          nothing, records every call) or the OpenGL backend (offscreen through OSMesa). The choice is made once,
//          at the first creation, from TALUVESTA_D3D9 ("recording" or "gl"; default "gl"), unless a test or the
//          start-up code set it before. The loader resolves the entry point by name through
//          ResolveDirect3DCreate9, which a test can make fail to exercise the "cannot load Direct3D" path.
//          The GL backend's devices render offscreen through OSMesa, or into an SDL2 window when a display is
//          present and TALUVESTA_HEADLESS is not "1"; that choice too is made once (GetGLContextKind).
// Threads: set the backend and the resolver failure at start-up or in a test's set-up, before devices exist.
// Failure: ResolveDirect3DCreate9 returns null for another name or when made to fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "d3d9.h"

namespace detail
{
class D3D9Recording;

enum class D3D9BackendKind
{
    Recording,
    GL,
};

// The entry point "Direct3DCreate9" as a dynamic-library look-up gives it; null for any other name or while
// SetDirect3DCreate9ResolverFails(true) is in force, which also makes Direct3DCreate9 answer null (the runtime
// could not be loaded), for callers that call the entry point directly.
LPDIRECT3DCREATE9 ResolveDirect3DCreate9(const char* pcName);
void SetDirect3DCreate9ResolverFails(bool bFails);

// Makes Direct3DCreate9 itself answer null (as when the runtime cannot create its object).
void SetDirect3DCreate9Fails(bool bFails);

void SetD3D9Backend(D3D9BackendKind eKind);
D3D9BackendKind GetD3D9Backend();

// While set, the caps report no shader model (fixed function only), for comparison with the programmable paths;
// the default comes from TALUVESTA_D3D9_FIXED_FUNCTION=1. Caps are taken when a Direct3D object (or a
// recording) is made, so set this before.
void SetD3D9FixedFunctionOnly(bool bFixedOnly);
bool GetD3D9FixedFunctionOnly();

// Where the GL backend's devices draw: offscreen, or in an SDL2 window of their own that shows each Present.
enum class GLContextKind
{
    OSMesa,
    SDL,
};

// The kind for the given environment values (null when unset): the SDL2 window when a display is named (X11 or
// Wayland) and TALUVESTA_HEADLESS is not "1", else offscreen.
GLContextKind SelectGLContextKind(const char* pcHeadless, const char* pcDisplay, const char* pcWaylandDisplay);
// The kind devices use: chosen once from the environment unless set before. A device whose window or context
// cannot be made falls back to offscreen with a log line.
GLContextKind GetGLContextKind();
void SetGLContextKind(GLContextKind eKind);

// Debug read-back: the GL calls a device of this layer has made so far (0 for the recording backend).
uint64_t GetD3D9GLCallCount(IDirect3DDevice9* pkDevice);
// Debug read-back: the swap interval the device's GL context reports (0: presents at once, n: waits for the n-th
// refresh, -1: waits adaptively); 0 for offscreen and recording devices.
int GetD3D9SwapInterval(IDirect3DDevice9* pkDevice);

// The recording that new Direct3D objects of the recording backend answer from and record into. A fresh
// default recording is made when none was set.
void SetD3D9Recording(std::shared_ptr<D3D9Recording> spRecording);
std::shared_ptr<D3D9Recording> GetD3D9Recording();
} // namespace detail

// The query the engine asks of the stand-in: whether locking a vertex or index buffer gives ordinary system memory
// (true for both backends: buffers live in memory and reach GL at unlock), so that writing straight into a lock
// costs no more than any other write.
bool D3D9LockedMemoryIsOrdinary();

// The query the engine asks of compiled shader code it did not make itself (a cache file): the length in bytes of
// the code at pdwCode in either form the devices take (the layer's shader container or Direct3D byte code), or 0
// when it is not well-formed within stMaxBytes. The Create*Shader calls take no size and read to the code's end,
// so this is asked first. Reads nothing past stMaxBytes.
size_t D3D9ShaderCodeLength(const DWORD* pdwCode, size_t stMaxBytes);
