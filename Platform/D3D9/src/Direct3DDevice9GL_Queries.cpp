// Direct3DDevice9GL: queries. An event is a GL fence placed after the work issued before it; an occlusion query is
// a GL samples-passed query. GL counts into one samples-passed query at a time: beginning a second one ends the
// first, whose count then covers what was drawn up to there.
#include "D3D9Query.h"
#include "Direct3DDevice9GLImpl.h"

namespace detail
{
bool Direct3DDevice9GL::BackendQuerySupported(D3DQUERYTYPE eType) const
{
    return eType == D3DQUERYTYPE_EVENT || eType == D3DQUERYTYPE_OCCLUSION;
}

HRESULT Direct3DDevice9GL::BackendIssueQuery(D3D9Query& kQuery, DWORD uiFlags)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    D3D9GLSlot& kSlot = kQuery.GLSlot();
    if (kQuery.GetType() == D3DQUERYTYPE_EVENT)
    {
        if (kSlot.uiName)
            m_pkObjects->DeleteFence(kSlot.uiName);
        kSlot.uiName = m_pkObjects->AddFence(GL_CALL(m_kGL, glFenceSync)(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
        kSlot.uiUploaded = D3D9Query::kFenceMark;
        return D3D_OK;
    }
    if (uiFlags == D3DISSUE_BEGIN)
    {
        if (m_pkCountingQuery)
            BackendIssueQuery(*m_pkCountingQuery, D3DISSUE_END);
        if (!kSlot.uiName)
        {
            GL_CALL(m_kGL, glGenQueries)(1, &kSlot.uiName);
            kSlot.uiUploaded = D3D9Query::kOcclusionMark;
        }
        GL_CALL(m_kGL, glBeginQuery)(GL_SAMPLES_PASSED, kSlot.uiName);
        m_pkCountingQuery = &kQuery;
        kQuery.m_bEmpty = false;
        return D3D_OK;
    }
    if (m_pkCountingQuery == &kQuery)
    {
        GL_CALL(m_kGL, glEndQuery)(GL_SAMPLES_PASSED);
        m_pkCountingQuery = nullptr;
        if (kQuery.GetState() == D3D9Query::State::Building)
            return D3D_OK;
    }
    // An end without a begin counts nothing; an end after another query's begin took over keeps that count.
    if (kQuery.GetState() != D3D9Query::State::Building)
        kQuery.m_bEmpty = true;
    return D3D_OK;
}

HRESULT Direct3DDevice9GL::BackendQueryResult(D3D9Query& kQuery, bool bFlush, DWORD& uiValue)
{
    if (!MakeCurrent())
        return D3DERR_DEVICELOST;
    const D3D9GLSlot& kSlot = kQuery.GLSlot();
    if (kQuery.GetType() == D3DQUERYTYPE_EVENT)
    {
        GLsync pkFence = m_pkObjects->Fence(kSlot.uiName);
        // The null entry points answer 0: counted as done, so that a caller waiting on the event goes on.
        GLenum eWait = pkFence ? GL_CALL(m_kGL, glClientWaitSync)(pkFence, bFlush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, 0)
                               : GL_ALREADY_SIGNALED;
        if (eWait == GL_TIMEOUT_EXPIRED)
            return S_FALSE;
        uiValue = TRUE;
        return S_OK;
    }
    if (kQuery.m_bEmpty || !kSlot.uiName)
    {
        uiValue = 0;
        return S_OK;
    }
    GLuint uiAvailable = GL_TRUE; // the null entry points answer nothing
    GL_CALL(m_kGL, glGetQueryObjectuiv)(kSlot.uiName, GL_QUERY_RESULT_AVAILABLE, &uiAvailable);
    if (!uiAvailable)
    {
        if (bFlush)
            GL_CALL(m_kGL, glFlush)();
        return S_FALSE;
    }
    GLuint uiSamples = 0;
    GL_CALL(m_kGL, glGetQueryObjectuiv)(kSlot.uiName, GL_QUERY_RESULT, &uiSamples);
    uiValue = uiSamples;
    return S_OK;
}

void Direct3DDevice9GL::BackendForgetQuery(D3D9Query& kQuery)
{
    if (m_pkCountingQuery != &kQuery)
        return;
    if (MakeCurrent())
        GL_CALL(m_kGL, glEndQuery)(GL_SAMPLES_PASSED);
    m_pkCountingQuery = nullptr;
}
} // namespace detail
