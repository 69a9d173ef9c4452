/*
 * Fills the entry-point table by expanding the header's function list, with looked-up addresses in
 * Load and with GLStub functions in LoadNull. Both write the same members, so whichever runs last
 * decides where calls go.
 */
#include "GLEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace detail
{
namespace
{
template <class F> struct GLStub;
template <class R, class... A> struct GLStub<R (*)(A...)>
{
    static R Call(A...)
    {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
};
} // namespace

void GLLogCall(const char* pcName)
{
    std::fprintf(stderr, "GL: %s\n", pcName);
}

bool GLEntryPoints::Load(void* (*pfnGetProc)(const char*))
{
    bool bAll = true;
// Each pointer is stored before it is tested; one null leaves bAll false for good, yet the
// remaining names are still looked up.
#define D3D9_GL_LOAD(ret, name, params)                                                                                \
    name = reinterpret_cast<ret(*) params>(pfnGetProc(#name));                                                         \
    bAll = bAll && name != nullptr;
    D3D9_GL_FUNCTIONS(D3D9_GL_LOAD)
#undef D3D9_GL_LOAD
    const char* pcLog = std::getenv("TALUVESTA_D3D9_GL_LOG");
    bLog = pcLog && std::strcmp(pcLog, "1") == 0;
    return bAll;
}

void GLEntryPoints::LoadNull()
{
#define D3D9_GL_NULL(ret, name, params) name = &GLStub<ret(*) params>::Call;
    D3D9_GL_FUNCTIONS(D3D9_GL_NULL)
#undef D3D9_GL_NULL
}
} // namespace detail
