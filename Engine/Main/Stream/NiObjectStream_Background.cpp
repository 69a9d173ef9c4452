// NiObjectStream: loading a file on a thread of its own while the caller polls.
#include "NiObjectStream.h"

#include "NiSemaphore.h"
#include "NiThread.h"
#include "NiThreadProcedure.h"

// Loads a file on a worker thread while the owner polls. BackgroundLoadBegin marks the stream
// LOADING and starts the thread; RunBackgroundLoad stores the result, signals the semaphore and
// raises m_iFinishedLoads; BackgroundLoadPoll sees that count, takes the signal, deletes the
// thread and returns to IDLE. The result is meaningful only after a poll has answered IDLE.
class NiObjectStream::BackgroundProcedure : public NiThreadProcedure
{
public:
    explicit BackgroundProcedure(NiObjectStream* pkStream) : m_pkStream(pkStream) {}

    std::uint32_t ThreadProcedure(NiThread*) override
    {
        m_pkStream->RunBackgroundLoad();
        return 0;
    }

private:
    NiObjectStream* m_pkStream;
};

void NiObjectStream::BackgroundLoadFinished() {}

bool NiObjectStream::BackgroundLoadBegin(const char* pcPath)
{
    // One background load at a time: the previous one must have been polled to the end.
    if (m_uiBackgroundState.load() != IDLE || m_pkThread)
        return false;

    m_pkInput = nullptr;
    SetPath(pcPath);
    // This value means that no header has been accepted yet; the poll reports zero progress until
    // LoadObjects replaces it with 0.
    m_uiObjectsRead = 0xFFFFFFFF;
    m_uiObjectsLinked = 0;
    m_uiObjectsPostLinked = 0;
    if (!m_pkProcedure)
        m_pkProcedure = new BackgroundProcedure(this);

    m_pkThread = NiThread::Create(m_pkProcedure);
    if (!m_pkThread)
        return false;
    m_pkThread->SetAffinity(m_uiProcessor, m_uiAffinityMask);
    m_pkThread->SetPriority(m_uiPriority);
    m_uiBackgroundState = LOADING;
    if (m_pkThread->Resume() < 0)
    {
        delete m_pkThread;
        m_pkThread = nullptr;
        m_uiBackgroundState = IDLE;
        return false;
    }
    return true;
}

void NiObjectStream::RunBackgroundLoad()
{
    bool bResult;
    if (m_pkInput)
        bResult = LoadObjects();
    else
        bResult = Load(m_acFilePath);
    m_bBackgroundResult = bResult;
    BackgroundLoadFinished();
    m_pkSemaphore->Signal();
    // Raised last, because the poll acts on this count: by then the result is stored, the hook has
    // returned and the semaphore can be taken without a wait.
    m_iFinishedLoads.fetch_add(1);
}

std::uint32_t NiObjectStream::BackgroundLoadPoll(float* pfProgress)
{
    if (m_uiBackgroundState.load() == LOADING && m_iFinishedLoads.load() > 0)
    {
        m_pkSemaphore->Wait();
        m_iFinishedLoads.fetch_sub(1);
        delete m_pkThread;
        m_pkThread = nullptr;
        m_uiBackgroundState = IDLE;
    }

    if (pfProgress && m_uiBackgroundState.load() == LOADING)
    {
        const std::uint32_t uiRead = m_uiObjectsRead.load();
        const std::uint32_t uiTotal = m_uiHeaderObjectCount.load();
        if (uiRead == 0xFFFFFFFF || uiTotal == 0)
        {
            pfProgress[0] = 0.0f;
            pfProgress[1] = 0.0f;
        }
        else
        {
            pfProgress[0] = float(uiRead) / float(uiTotal);
            // Both link passes count up to the total, hence the factor 2: with 200 objects, 200
            // linked and 100 post-linked give 300 / 400 = 0.75.
            pfProgress[1] = float(m_uiObjectsLinked.load() + m_uiObjectsPostLinked.load()) / (2.0f * float(uiTotal));
        }
    }
    return m_uiBackgroundState.load();
}
