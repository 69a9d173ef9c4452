/*
 * Builds the default answers to adapter queries and keeps a log of calls together with queues of
 * scripted results. Record logs a call and, if a result is queued for that method, hands it out in
 * place of the normal one. Cooperative levels have a queue of their own. One mutex guards the
 * containers, and atomic counters beside them let the frequent paths return without locking.
 */
#include "D3D9Recording.h"

#include <cstring>

#include "D3D9FormatInfo.h"
#include "Direct3D9Object.h"

namespace detail
{
D3D9AdapterAnswers D3D9AdapterAnswers::MakeDefault(const D3DCAPS9& kCaps)
{
    D3D9AdapterAnswers k;
    D3D9AdapterDesc kAdapter;
    std::strcpy(kAdapter.kIdentifier.Driver, "taluvesta-gl");
    std::strcpy(kAdapter.kIdentifier.Description, "OpenGL offscreen adapter");
    std::strcpy(kAdapter.kIdentifier.DeviceName, "\\\\.\\DISPLAY1");
    kAdapter.kDesktopMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    const UINT auiSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    // Six sizes in two formats give twelve modes, with the X8R8G8B8 ones first.
    for (D3DFORMAT eFormat : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
        for (const auto& auiSize : auiSizes)
            kAdapter.kModes.push_back({auiSize[0], auiSize[1], 60, eFormat});
    kAdapter.kHalCaps = kCaps;
    kAdapter.kRefCaps = kCaps;
    kAdapter.kRefCaps.DeviceType = D3DDEVTYPE_REF;
    k.kAdapters.push_back(kAdapter);

    auto IsDisplay = [](D3DFORMAT e) { return e == D3DFMT_X8R8G8B8 || e == D3DFMT_R5G6B5; };
    auto IsBackBuffer = [](D3DFORMAT e) { return e == D3DFMT_X8R8G8B8 || e == D3DFMT_A8R8G8B8 || e == D3DFMT_R5G6B5; };
    auto IsDepth = [](D3DFORMAT e) { return e == D3DFMT_D16 || e == D3DFMT_D24S8 || e == D3DFMT_D24X8; };
    // The helpers are captured by copy because the stored functions outlive this call. An unknown
    // back buffer format passes on the adapter format alone; A8R8G8B8 is accepted as a back buffer
    // but not as an adapter format.
    k.kCheckDeviceType = [=](UINT, D3DDEVTYPE, D3DFORMAT eAdapter, D3DFORMAT eBack, BOOL)
    { return IsDisplay(eAdapter) && (eBack == D3DFMT_UNKNOWN || IsBackBuffer(eBack)) ? D3D_OK : D3DERR_NOTAVAILABLE; };
    k.kCheckDeviceFormat = [](UINT, D3DDEVTYPE, D3DFORMAT, DWORD uiUsage, D3DRESOURCETYPE eType, D3DFORMAT eFormat)
    {
        // Volume textures are not offered in block-compressed formats (CreateVolumeTexture refuses them).
        if (eType == D3DRTYPE_VOLUMETEXTURE && GetD3D9FormatInfo(eFormat).uiBlockBytes)
            return D3DERR_NOTAVAILABLE;
        return D3D9DeviceFormatSupport(uiUsage, eFormat);
    };
    k.kCheckMultiSample = [](UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE eType, DWORD* puiQuality)
    {
        if (eType == D3DMULTISAMPLE_NONE || eType == D3DMULTISAMPLE_NONMASKABLE)
        {
            // One quality level is reported, so 0 is the only valid quality index. A refused type
            // leaves the output unwritten.
            if (puiQuality)
                *puiQuality = 1;
            return D3D_OK;
        }
        return D3DERR_NOTAVAILABLE;
    };
    k.kCheckDepthStencilMatch = [=](UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT eTarget, D3DFORMAT eDepth)
    { return IsBackBuffer(eTarget) && IsDepth(eDepth) ? D3D_OK : D3DERR_NOTAVAILABLE; };
    return k;
}

D3D9Recording::D3D9Recording() : m_kAnswers(D3D9AdapterAnswers::MakeDefault(MakeGLBackendCaps())) {}

// Appends to what is already queued for the method: scripting two results twice leaves four,
// handed out oldest first. The counter covers the queues of all methods together.
void D3D9Recording::Script(const char* pcMethod, std::vector<HRESULT> kResults)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    std::deque<HRESULT>& kQueue = m_kScripts[pcMethod];
    kQueue.insert(kQueue.end(), kResults.begin(), kResults.end());
    m_stScriptsLeft.fetch_add(kResults.size(), std::memory_order_release);
}

// Replaces the pending answers, unlike Script, which adds to them; an empty vector brings back the
// plain D3D_OK.
void D3D9Recording::SetCooperativeLevels(std::vector<HRESULT> kResults)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    m_kCooperativeLevels.assign(kResults.begin(), kResults.end());
    m_stCooperativeLevelsLeft.store(m_kCooperativeLevels.size(), std::memory_order_release);
}

std::vector<D3D9RecordedCall> D3D9Recording::GetCalls() const
{
    // A copy is returned, so the caller can walk it without the lock while new calls are logged.
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    return m_kCalls;
}

size_t D3D9Recording::CountCalls(const char* pcMethod) const
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    size_t stCount = 0;
    for (const D3D9RecordedCall& kCall : m_kCalls)
        stCount += std::strcmp(kCall.pcMethod, pcMethod) == 0 ? 1 : 0;
    return stCount;
}

void D3D9Recording::ClearCalls()
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    m_kCalls.clear();
}

void D3D9Recording::SetRecordCalls(bool bRecord)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    m_bRecordCalls.store(bRecord, std::memory_order_release);
}

// Returns true only when hrScripted was filled from the queue; on false it is untouched and the
// caller goes on as usual. A call is logged in both cases while recording is on.
bool D3D9Recording::Record(const char* pcMethod, std::initializer_list<uint64_t> kArgs, HRESULT& hrScripted)
{
    if (!m_bRecordCalls.load(std::memory_order_acquire) && m_stScriptsLeft.load(std::memory_order_acquire) == 0)
        return false;
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    // Read again under the lock, since recording may have been switched off after the first test.
    if (m_bRecordCalls.load(std::memory_order_relaxed))
        m_kCalls.push_back({pcMethod, std::vector<uint64_t>(kArgs)});
    if (m_kScripts.empty())
        return false;
    auto kIt = m_kScripts.find(pcMethod);
    if (kIt == m_kScripts.end() || kIt->second.empty())
        return false;
    hrScripted = kIt->second.front();
    kIt->second.pop_front();
    m_stScriptsLeft.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

HRESULT D3D9Recording::NextCooperativeLevel()
{
    // Called at every frame begin: without scripted answers no lock is taken.
    if (m_stCooperativeLevelsLeft.load(std::memory_order_acquire) == 0)
        return D3D_OK;
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    // Another thread may have taken the last answer between the counter test and the lock.
    if (m_kCooperativeLevels.empty())
        return D3D_OK;
    HRESULT hr = m_kCooperativeLevels.front();
    m_kCooperativeLevels.pop_front();
    m_stCooperativeLevelsLeft.store(m_kCooperativeLevels.size(), std::memory_order_release);
    return hr;
}
} // namespace detail
