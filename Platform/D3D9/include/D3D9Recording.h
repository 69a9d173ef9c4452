// D3D9Recording.h: what the recording backend answers and what it recorded (our own; not a platform header).
//
// Purpose: unit tests of the renderer run against the recording backend. A test fills the answers (adapters,
//          display modes, caps, format, depth and multisample answers), scripts per-method HRESULTs and the
//          TestCooperativeLevel sequence, runs the code under test and then reads the calls: method name and
//          integer arguments (pointers as addresses, floats by their bits).
// Ownership: shared by the Direct3D objects and devices made while it is installed (D3D9Backend.h).
// Threads: all members are guarded by one mutex; reading the calls while another thread records is safe.
// Failure: a scripted HRESULT is returned instead of running the method; nothing is stored then.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "d3d9.h"

namespace detail
{
struct D3D9RecordedCall
{
    const char* pcMethod;
    std::vector<uint64_t> kArgs;
};

struct D3D9AdapterDesc
{
    D3DADAPTER_IDENTIFIER9 kIdentifier{};
    D3DDISPLAYMODE kDesktopMode{};
    std::vector<D3DDISPLAYMODE> kModes;
    D3DCAPS9 kHalCaps{};
    bool bHasReference = true;
    D3DCAPS9 kRefCaps{};
};

// The answers of an IDirect3D9 object. The defaults describe one adapter with a 1024x768 desktop, the common
// 16- and 32-bit modes and the caps of the GL backend.
struct D3D9AdapterAnswers
{
    std::vector<D3D9AdapterDesc> kAdapters;
    std::function<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL)> kCheckDeviceType;
    std::function<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE, D3DFORMAT)> kCheckDeviceFormat;
    std::function<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE, DWORD*)> kCheckMultiSample;
    std::function<HRESULT(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT)> kCheckDepthStencilMatch;

    static D3D9AdapterAnswers MakeDefault(const D3DCAPS9& kCaps);
};

class D3D9Recording
{
public:
    D3D9Recording();

    D3D9AdapterAnswers m_kAnswers;

    // The next calls of pcMethod ("CreateDevice", "DrawPrimitive", ...) return these results in order; once
    // they are used up the method runs normally again.
    void Script(const char* pcMethod, std::vector<HRESULT> kResults);
    // TestCooperativeLevel answers these in order, then D3D_OK.
    void SetCooperativeLevels(std::vector<HRESULT> kResults);

    std::vector<D3D9RecordedCall> GetCalls() const;
    size_t CountCalls(const char* pcMethod) const;
    void ClearCalls();
    // Turns recording of calls off (answers and scripts still apply); used to measure the layer's cost.
    void SetRecordCalls(bool bRecord);

    // Used by the backend: records a call and tells whether a scripted result replaces it.
    bool Record(const char* pcMethod, std::initializer_list<uint64_t> kArgs, HRESULT& hrScripted);
    // Whether Record has anything to do (calls are recorded or scripted results are left), read without the
    // mutex: a device asks first, so that a call with nothing to record gathers no arguments and makes no call.
    bool IsActive() const
    {
        return m_bRecordCalls.load(std::memory_order_acquire) || m_stScriptsLeft.load(std::memory_order_acquire) != 0;
    }
    HRESULT NextCooperativeLevel();
    // Whether scripted TestCooperativeLevel answers are left (read without the mutex).
    bool HasCooperativeLevels() const { return m_stCooperativeLevelsLeft.load(std::memory_order_acquire) != 0; }

private:
    mutable std::mutex m_kMutex;
    std::vector<D3D9RecordedCall> m_kCalls;
    std::map<std::string, std::deque<HRESULT>> m_kScripts;
    std::deque<HRESULT> m_kCooperativeLevels;
    // Scripted answers left, read without the mutex so that the common unscripted test costs no lock.
    std::atomic<size_t> m_stCooperativeLevelsLeft{0};
    // Scripted results left over all methods and the recording switch, read without the mutex so that a call
    // with nothing to record or answer costs no lock.
    std::atomic<size_t> m_stScriptsLeft{0};
    std::atomic<bool> m_bRecordCalls{true};
};
} // namespace detail
