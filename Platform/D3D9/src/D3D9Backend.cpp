// The backend registry and the entry point Direct3DCreate9.
#include "D3D9Backend.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "D3D9ByteCode.h"
#include "D3D9Recording.h"
#include "D3D9ShaderCode.h"
#include "Direct3D9Object.h"
#include "Direct3DDevice9GL.h"

namespace detail
{
namespace
{
// Settings shared by the whole process. Each bChosen flag belongs to the value declared after it:
// while it is false, the getter still has to read the environment, and a setter raises it so the
// environment is no longer consulted. Apart from iFixedOnly, the fields are read and written under
// kMutex.
struct D3D9Registry
{
    std::mutex kMutex;
    bool bKindChosen = false;
    D3D9BackendKind eKind = D3D9BackendKind::GL;
    bool bResolverFails = false;
    bool bCreateFails = false;
    std::atomic<int> iFixedOnly{-1}; // -1: not chosen yet; not under the mutex, as caps are made under it
    bool bContextChosen = false;
    GLContextKind eContext = GLContextKind::OSMesa;
    std::shared_ptr<D3D9Recording> spRecording;
};

// The local static is built on the first call, so code running during static initialisation
// elsewhere can already use the registry.
D3D9Registry& Registry()
{
    static D3D9Registry s_kRegistry;
    return s_kRegistry;
}

// The match is exact and case-sensitive; an unset variable or any other text selects GL.
D3D9BackendKind KindFromEnvironment()
{
    const char* pcValue = std::getenv("TALUVESTA_D3D9");
    if (pcValue && std::strcmp(pcValue, "recording") == 0)
        return D3D9BackendKind::Recording;
    return D3D9BackendKind::GL;
}
} // namespace

LPDIRECT3DCREATE9 ResolveDirect3DCreate9(const char* pcName)
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    if (Registry().bResolverFails || !pcName || std::strcmp(pcName, "Direct3DCreate9") != 0)
        return nullptr;
    return &Direct3DCreate9;
}

// The flag also stops Direct3DCreate9 itself, so a pointer resolved earlier returns null as well.
void SetDirect3DCreate9ResolverFails(bool bFails)
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    Registry().bResolverFails = bFails;
}

// Only creation fails here; ResolveDirect3DCreate9 still hands out the function.
void SetDirect3DCreate9Fails(bool bFails)
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    Registry().bCreateFails = bFails;
}

void SetD3D9Backend(D3D9BackendKind eKind)
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    Registry().eKind = eKind;
    Registry().bKindChosen = true;
}

// The environment is read at most once. Changing the variable later has no effect, while
// SetD3D9Backend can replace the answer at any time.
D3D9BackendKind GetD3D9Backend()
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    if (!Registry().bKindChosen)
    {
        Registry().eKind = KindFromEnvironment();
        Registry().bKindChosen = true;
    }
    return Registry().eKind;
}

void SetD3D9FixedFunctionOnly(bool bFixedOnly)
{
    Registry().iFixedOnly = bFixedOnly ? 1 : 0;
}

bool GetD3D9FixedFunctionOnly()
{
    // No lock is taken, so two first callers may both see -1 and both read the environment.
    int iValue = Registry().iFixedOnly;
    if (iValue < 0)
    {
        const char* pcValue = std::getenv("TALUVESTA_D3D9_FIXED_FUNCTION");
        iValue = pcValue && std::strcmp(pcValue, "1") == 0 ? 1 : 0;
        Registry().iFixedOnly = iValue;
    }
    return iValue == 1;
}

// The answer depends on the arguments alone. A headless value of exactly "1" wins over any
// display, and an empty display string counts as unset: (null, ":0", null) gives SDL, ("0", "",
// null) gives OSMesa.
GLContextKind SelectGLContextKind(const char* pcHeadless, const char* pcDisplay, const char* pcWaylandDisplay)
{
    if (pcHeadless && std::strcmp(pcHeadless, "1") == 0)
        return GLContextKind::OSMesa;
    bool bDisplay = (pcDisplay && pcDisplay[0]) || (pcWaylandDisplay && pcWaylandDisplay[0]);
    return bDisplay ? GLContextKind::SDL : GLContextKind::OSMesa;
}

GLContextKind GetGLContextKind()
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    if (!Registry().bContextChosen)
    {
        Registry().eContext = SelectGLContextKind(std::getenv("TALUVESTA_HEADLESS"), std::getenv("DISPLAY"),
                                                  std::getenv("WAYLAND_DISPLAY"));
        Registry().bContextChosen = true;
    }
    return Registry().eContext;
}

void SetGLContextKind(GLContextKind eKind)
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    Registry().eContext = eKind;
    Registry().bContextChosen = true;
}

void SetD3D9Recording(std::shared_ptr<D3D9Recording> spRecording)
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    Registry().spRecording = std::move(spRecording);
}

// Creates a recording when none is set, so the result is not null. Storing null through
// SetD3D9Recording therefore makes the next call start a fresh one, while holders of the old
// pointer keep theirs alive.
std::shared_ptr<D3D9Recording> GetD3D9Recording()
{
    std::lock_guard<std::mutex> kGuard(Registry().kMutex);
    if (!Registry().spRecording)
        Registry().spRecording = std::make_shared<D3D9Recording>();
    return Registry().spRecording;
}
} // namespace detail

IDirect3D9* WINAPI Direct3DCreate9(UINT SDKVersion)
{
    using namespace detail;
    if (SDKVersion != D3D_SDK_VERSION)
        return nullptr;
    {
        // The inner block ends the lock before GetD3D9Backend and GetD3D9Recording take the same
        // mutex. std::mutex is not recursive, so holding it across those calls would deadlock.
        std::lock_guard<std::mutex> kGuard(Registry().kMutex);
        // A runtime that cannot be loaded creates nothing either.
        if (Registry().bCreateFails || Registry().bResolverFails)
            return nullptr;
    }
    if (GetD3D9Backend() == D3D9BackendKind::Recording)
    {
        std::shared_ptr<D3D9Recording> spRecording = GetD3D9Recording();
        return new Direct3D9Object(D3D9BackendKind::Recording, spRecording->m_kAnswers, spRecording);
    }
    // Availability is checked before MakeGLBackendCaps is called.
    if (!IsGLBackendAvailable())
        return nullptr;
    return new Direct3D9Object(D3D9BackendKind::GL, D3D9AdapterAnswers::MakeDefault(MakeGLBackendCaps()), nullptr);
}

bool D3D9LockedMemoryIsOrdinary()
{
    // The recording and GL buffers both keep their bytes in a heap block (D3D9Buffer.h).
    return true;
}

size_t D3D9ShaderCodeLength(const DWORD* pdwCode, size_t stMaxBytes)
{
    // IsD3D9ShaderCode receives no byte limit, so this check for two DWORDs has to stay ahead of
    // it.
    if (!pdwCode || stMaxBytes < 2 * sizeof(DWORD))
        return 0;
    if (detail::IsD3D9ShaderCode(pdwCode))
        return detail::D3D9ShaderCodeBytes(pdwCode, stMaxBytes);
    return detail::D3D9ByteCodeBytes(pdwCode, stMaxBytes);
}
