/*
 * Keeps the unit scale, the flag byte and the registry of sources, and passes play, stop, update
 * and shutdown calls on to each registered source. An update reaches the sources only when there
 * is a listener, which is brought up to date before them. The scale and the flag byte also go to
 * and from the scene stream, in the same order both ways.
 */
#include "NiAudioSystem.h"

#include "NiAudioListener.h"
#include "NiAudioSource.h"
#include "NiObjectStream.h"

NiAudioSystem* NiAudioSystem::ms_pkAudioSystem = nullptr;

NiAudioSystem::NiAudioSystem() : m_fUnitsPerMeter(1.0f), m_ucFlags(0) {}

NiAudioSystem::~NiAudioSystem()
{
    m_kSources.RemoveAll();
    if (ms_pkAudioSystem == this)
        ms_pkAudioSystem = nullptr;
}

void NiAudioSystem::Shutdown()
{
    SourcePos kPos = m_kSources.GetHeadPos();
    while (kPos)
    {
        // GetNext has already moved kPos on when Unload runs, so the loop no longer depends on
        // this source's node.
        NiAudioSource* pkSource = m_kSources.GetNext(kPos);
        pkSource->Unload();
    }
    // The registry is emptied only after the loop, because a Miles source walks it while unloading
    // to learn whether another source still uses its sample data.
    m_kSources.RemoveAll();
    if (m_spListener)
        m_spListener->CloseListener();
}

void NiAudioSystem::Update(float fTime, bool bUpdateAll)
{
    if (!m_spListener || !bUpdateAll)
        return;
    m_spListener->UpdateListener();
    UpdateAllSources(fTime);
}

void NiAudioSystem::PlayAllSources()
{
    for (SourcePos kPos = m_kSources.GetHeadPos(); kPos;)
        m_kSources.GetNext(kPos)->Play();
}

void NiAudioSystem::StopAllSources()
{
    for (SourcePos kPos = m_kSources.GetHeadPos(); kPos;)
        m_kSources.GetNext(kPos)->Stop();
}

void NiAudioSystem::UpdateAllSources(float fTime)
{
    for (SourcePos kPos = m_kSources.GetHeadPos(); kPos;)
        m_kSources.GetNext(kPos)->UpdateSound(fTime);
}

bool NiAudioSystem::SetUnitsPerMeter(float fUnits)
{
    // The negated test also refuses NaN, which a plain fUnits <= 0 would let through.
    if (!(fUnits > 0.0f))
        return false;
    m_fUnitsPerMeter = fUnits;
    return true;
}

float NiAudioSystem::GetUnitsPerMeter() const
{
    return m_fUnitsPerMeter;
}

void NiAudioSystem::AddSource(NiAudioSource* pkSource)
{
    if (pkSource)
        m_kSources.AddTail(pkSource);
}

void NiAudioSystem::RemoveSource(NiAudioSource* pkSource)
{
    if (pkSource && pkSource->GetRefCount() == 0)
        m_kSources.Remove(pkSource);
}

void NiAudioSystem::ReadFromStream(NiObjectStream& kStream)
{
    NiObject::ReadFromStream(kStream);
    float fUnits = 0.0f;
    kStream.ReadValue(fUnits);
    // Goes through the virtual setter, so a streamed scale of 0 or less leaves the current one in
    // place.
    SetUnitsPerMeter(fUnits);
    kStream.ReadValue(StreamFlags());
}

void NiAudioSystem::WriteToStream(NiObjectStream& kStream)
{
    NiObject::WriteToStream(kStream);
    kStream.WriteValue(m_fUnitsPerMeter);
    kStream.WriteValue(StreamFlags());
}

bool NiAudioSystem::EqualsObject(const NiObject* pkObject) const
{
    if (!NiObject::EqualsObject(pkObject))
        return false;
    const NiAudioSystem* pkOther = NiCastTo<NiAudioSystem>(pkObject);
    return pkOther && pkOther->m_fUnitsPerMeter == m_fUnitsPerMeter;
}
