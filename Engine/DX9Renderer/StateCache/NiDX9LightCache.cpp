/*
 * Lights one object at a time. SetLightingState turns the object's properties into LIGHTING and
 * the material sources, then calls UpdateLights unless the effect state and lighting mode match
 * the last ones. UpdateLights marks the active records stale, clears the mark on those the object
 * needs, and switches the rest off before switching new ones on. m_kRecords owns the records while
 * m_kActive only points at some of them, so DeleteRecord takes a record off that list before
 * freeing it.
 */
#include "NiDX9LightCache.h"

#include <cstring>

#include <d3d9.h>

#include "NiD3DDeviceStateCache.h"
#include "NiDirectionalLight.h"
#include "NiEffectState.h"
#include "NiPointLight.h"
#include "NiSpotLight.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"
#include "NiVertexColorProperty.h"

namespace
{
// The largest finite float below 2^64: point and spot lights reach everything.
float UnlimitedRange()
{
    const std::uint32_t uiBits = 0x5F7FFFFFu;
    float fRange;
    std::memcpy(&fRange, &uiBits, sizeof(fRange));
    return fRange;
}

D3DCOLORVALUE Scaled(const NiColor& kColor, float fDimmer)
{
    return D3DCOLORVALUE{kColor.r * fDimmer, kColor.g * fDimmer, kColor.b * fDimmer, 1.0f};
}

// One channel of the ambient sum: clamped as a float, so a negative sum gives 0 and an overflow 255.
std::uint32_t AmbientChannel(float fValue)
{
    const float fScaled = fValue * 255.0f;
    // The negated test also catches a NaN, which fails every ordered comparison, so it gives 0 and
    // never reaches the cast.
    if (!(fScaled > 0.0f))
        return 0;
    if (fScaled >= 255.0f)
        return 255;
    return static_cast<std::uint32_t>(fScaled);
}
} // namespace

NiDX9LightCache::NiDX9LightCache(NiD3DDeviceStateCache* pkCache, IDirect3DDevice9* pkDevice)
    : m_pkDevice(pkDevice), m_pkDeviceState(pkCache)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
    ResetLightingStates();
}

NiDX9LightCache::~NiDX9LightCache()
{
    // Each light is dereferenced here, so a light still in the map must be alive; one that goes
    // earlier has to pass through RemoveLight first.
    for (auto& kEntry : m_kRecords)
    {
        m_kSlots.reset(kEntry.second->uiSlot);
        kEntry.first->SetRendererData(nullptr);
        delete kEntry.second;
    }
    m_kRecords.clear();
    m_kActive.clear();
    if (m_pkDevice)
        m_pkDevice->Release();
}

void NiDX9LightCache::SetMaterialSources(std::uint32_t uiEmissive, std::uint32_t uiAmbient, std::uint32_t uiDiffuse)
{
    if (!m_pkDeviceState)
        return;
    m_pkDeviceState->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, uiEmissive, false);
    m_pkDeviceState->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, uiAmbient, false);
    m_pkDeviceState->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, uiDiffuse, false);
}

void NiDX9LightCache::ResetLightingStates()
{
    if (m_pkDeviceState)
    {
        m_pkDeviceState->SetRenderState(D3DRS_AMBIENT, 0, false);
        m_pkDeviceState->SetRenderState(D3DRS_LIGHTING, FALSE, false);
    }
    m_bLighting = false;
    m_uiApplyMode = 0;
    // Source mode 0 stands for all three sources at MATERIAL, which the next call sets; the two
    // must change together.
    m_uiSourceMode = 0;
    SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
    m_bLastLighting = false;
    m_bLastValid = false;
    m_pkLastEffects = nullptr;
}

void NiDX9LightCache::SetLightingState(const NiEffectState* pkEffects, const NiTexturingProperty* pkTexturing,
                                       const NiVertexColorProperty* pkVertexColor)
{
    if (!m_pkDeviceState)
        return;
    m_uiApplyMode = pkTexturing ? static_cast<std::uint32_t>(pkTexturing->GetApplyMode()) : 0u;
    const NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    // With APPLY_REPLACE the base texture takes the place of the lit colour, so lighting goes off.
    // The enabled lights and the remembered effect state stay, and a later lit object with that
    // state needs no update.
    if (pkBase && pkBase->GetTexture() && m_uiApplyMode == NiTexturingProperty::APPLY_REPLACE)
    {
        m_pkDeviceState->SetRenderState(D3DRS_LIGHTING, FALSE, false);
        return;
    }

    const std::uint16_t usFlags = pkVertexColor ? pkVertexColor->GetFlags() : NiVertexColorProperty::DEFAULT_FLAGS;
    const std::uint32_t uiSource = (usFlags >> 4) & 3;
    if (usFlags & NiVertexColorProperty::LIGHTINGMODE_MASK)
    {
        if (uiSource != m_uiSourceMode)
        {
            // Mode 0 reads everything from the material, 2 takes ambient and diffuse from the
            // vertex colour, and 1 takes emissive from it. Flags of 0x20 give mode 2.
            if (uiSource == 0)
                SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
            else if (uiSource == 2)
                SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_COLOR1, D3DMCS_COLOR1);
            else if (uiSource == 1)
                SetMaterialSources(D3DMCS_COLOR1, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
            m_uiSourceMode = uiSource;
        }
        m_bLighting = true;
    }
    else
    {
        if (uiSource == 1 || uiSource == 3)
        {
            m_pkDeviceState->SetRenderState(D3DRS_LIGHTING, FALSE, false);
            return;
        }
        // LIGHTING still goes on below, but with m_bLighting false UpdateLights keeps no light
        // enabled and sets a black ambient, which leaves the emissive colour. That must come from
        // the material, so the sources of mode 1 are undone.
        m_bLighting = false;
        if (m_uiSourceMode == 1)
        {
            SetMaterialSources(D3DMCS_MATERIAL, D3DMCS_MATERIAL, D3DMCS_MATERIAL);
            m_uiSourceMode = 0;
        }
    }
    m_pkDeviceState->SetRenderState(D3DRS_LIGHTING, TRUE, false);

    // Only the pointer is compared, so a light that changes under the same effect state is picked
    // up once m_bLastValid is cleared or a different state or mode comes in between.
    if (m_bLastValid && m_pkLastEffects == pkEffects && m_bLastLighting == m_bLighting)
        return;
    UpdateLights(pkEffects);
    m_pkLastEffects = pkEffects;
    m_bLastLighting = m_bLighting;
    m_bLastValid = true;
}

// Searching from behind the last slot taken means a freed slot is not reused at once while others
// are free. After slot 4095 is taken, the next search starts at 0.
std::int32_t NiDX9LightCache::TakeSlot()
{
    for (std::uint32_t uiTried = 0; uiTried < SLOT_COUNT; ++uiTried)
    {
        const std::uint32_t uiSlot = (m_uiNextSlot + uiTried) % SLOT_COUNT;
        if (!m_kSlots.test(uiSlot))
        {
            m_kSlots.set(uiSlot);
            m_uiNextSlot = (uiSlot + 1) % SLOT_COUNT;
            return static_cast<std::int32_t>(uiSlot);
        }
    }
    return -1;
}

bool NiDX9LightCache::BuildRecord(Record& kRecord, const NiLight& kLight, bool bForce)
{
    // A new record is built with bForce because its initial revision of 0 could equal the light's
    // own and leave it unfilled.
    if (!bForce && kRecord.uiRevision == kLight.GetRevisionID())
        return false;
    kRecord.uiRevision = kLight.GetRevisionID();
    D3DLIGHT9& kD3D = kRecord.kLight;
    // Clears what an earlier build left and zeroes the fields a type does not set, such as
    // position and range for a directional light.
    std::memset(&kD3D, 0, sizeof(kD3D));
    const NiVector3& kPos = kLight.GetWorldTranslate();
    switch (kLight.GetEffectType())
    {
    case NiDynamicEffect::POINT_LIGHT:
    case NiDynamicEffect::SPOT_LIGHT:
    {
        const NiPointLight& kPoint = static_cast<const NiPointLight&>(kLight);
        kD3D.Position = D3DVECTOR{kPos.x, kPos.y, kPos.z};
        kD3D.Attenuation0 = kPoint.GetConstantAttenuation();
        kD3D.Attenuation1 = kPoint.GetLinearAttenuation();
        kD3D.Attenuation2 = kPoint.GetQuadraticAttenuation();
        kD3D.Range = UnlimitedRange();
        if (kLight.GetEffectType() == NiDynamicEffect::POINT_LIGHT)
        {
            kD3D.Type = D3DLIGHT_POINT;
            break;
        }
        const NiSpotLight& kSpot = static_cast<const NiSpotLight&>(kLight);
        const NiVector3& kDir = kSpot.GetWorldDirection();
        kD3D.Type = D3DLIGHT_SPOT;
        kD3D.Direction = D3DVECTOR{kDir.x, kDir.y, kDir.z};
        // With Theta 0 there is no inner cone of full brightness. A spot angle of 45 gives a Phi
        // of about 1.571, a full cone of 90 degrees.
        kD3D.Theta = 0.0f;
        // The half angle in degrees becomes the full cone in radians.
        kD3D.Phi = kSpot.GetSpotAngle() * 0.034906585f;
        kD3D.Falloff = kSpot.GetSpotExponent();
        break;
    }
    case NiDynamicEffect::DIR_LIGHT:
    {
        const NiVector3& kDir = static_cast<const NiDirectionalLight&>(kLight).GetWorldDirection();
        kD3D.Type = D3DLIGHT_DIRECTIONAL;
        kD3D.Direction = D3DVECTOR{kDir.x, kDir.y, kDir.z};
        break;
    }
    default:
        break;
    }
    // The dimmer is multiplied into the stored colours, so a new dimmer value reaches the device
    // only if the light's revision changes with it.
    kD3D.Ambient = Scaled(kLight.GetAmbientColor(), kLight.GetDimmer());
    kD3D.Diffuse = Scaled(kLight.GetDiffuseColor(), kLight.GetDimmer());
    kD3D.Specular = Scaled(kLight.GetSpecularColor(), kLight.GetDimmer());
    return true;
}

void NiDX9LightCache::UpdateLights(const NiEffectState* pkEffects)
{
    // Every active record starts as unwanted; the loop below clears the mark on those this object
    // uses, and what stays marked is disabled.
    for (Record* pkRecord : m_kActive)
        pkRecord->bStale = true;

    NiColor kAmbient(0.0f, 0.0f, 0.0f);
    if (m_bLighting && pkEffects)
    {
        std::uint32_t uiUsed = 0;
        NiEffectState::ListIter kIter = pkEffects->GetLightHeadPos();
        // List order decides which lights are used once there are more than eight. Ambient lights
        // take no slot and are not counted in uiUsed.
        while (kIter && uiUsed < MAX_ENABLED_LIGHTS)
        {
            NiDynamicEffect* pkEffect = pkEffects->GetNextLight(kIter);
            if (!pkEffect || pkEffect->GetEffectType() > NiDynamicEffect::MAX_LIGHT_TYPE)
                continue;
            NiLight* pkLight = static_cast<NiLight*>(pkEffect);
            // A light skipped here keeps its stale mark, so if it was on for the previous object
            // it is disabled below.
            if (!pkLight->GetSwitch() || pkLight->GetDimmer() < 0.01f)
                continue;
            const std::uint8_t ucType = pkLight->GetEffectType();
            if (ucType == NiDynamicEffect::AMBIENT_LIGHT)
            {
                const NiColor& kColor = pkLight->GetAmbientColor();
                const float fDimmer = pkLight->GetDimmer();
                kAmbient.r += kColor.r * fDimmer;
                kAmbient.g += kColor.g * fDimmer;
                kAmbient.b += kColor.b * fDimmer;
                continue;
            }
            if (ucType != NiDynamicEffect::POINT_LIGHT && ucType != NiDynamicEffect::DIR_LIGHT &&
                ucType != NiDynamicEffect::SPOT_LIGHT)
                continue;

            Record* pkRecord = nullptr;
            auto kFound = m_kRecords.find(pkLight);
            if (kFound == m_kRecords.end())
            {
                const std::int32_t iSlot = TakeSlot();
                if (iSlot < 0)
                    continue;
                pkRecord = new Record;
                pkRecord->uiSlot = static_cast<std::uint32_t>(iSlot);
                BuildRecord(*pkRecord, *pkLight, true);
                m_kRecords.emplace(pkLight, pkRecord);
                pkLight->SetRendererData(pkRecord);
                // The light's data must be set before LightEnable is called for the slot, since
                // Direct3D gives an undefined index a default directional light.
                if (m_pkDevice)
                    m_pkDevice->SetLight(pkRecord->uiSlot, &pkRecord->kLight);
            }
            else
            {
                pkRecord = kFound->second;
                if (BuildRecord(*pkRecord, *pkLight, false) && m_pkDevice)
                    m_pkDevice->SetLight(pkRecord->uiSlot, &pkRecord->kLight);
            }
            if (!pkRecord->bEnabled)
                m_kActive.push_back(pkRecord);
            pkRecord->bStale = false;
            ++uiUsed;
        }
    }

    // Old lights go off before new ones go on, so the device is not asked for more than eight at
    // once when one set of eight replaces another. Lights common to both objects get no call.
    for (size_t st = 0; st < m_kActive.size();)
    {
        Record* pkRecord = m_kActive[st];
        if (pkRecord->bStale)
        {
            if (m_pkDevice)
                m_pkDevice->LightEnable(pkRecord->uiSlot, FALSE);
            pkRecord->bEnabled = false;
            pkRecord->bStale = false;
            m_kActive.erase(m_kActive.begin() + static_cast<std::ptrdiff_t>(st));
            continue;
        }
        ++st;
    }
    for (Record* pkRecord : m_kActive)
    {
        if (pkRecord->bEnabled)
            continue;
        if (m_pkDevice)
            m_pkDevice->LightEnable(pkRecord->uiSlot, TRUE);
        pkRecord->bEnabled = true;
    }

    // Packed as ARGB with full alpha: sums of 0.5, 1.2 and -0.1 become 127, 255 and 0, giving
    // 0xFF7FFF00.
    if (m_pkDeviceState)
        m_pkDeviceState->SetRenderState(D3DRS_AMBIENT,
                                        0xFF000000u | (AmbientChannel(kAmbient.r) << 16) |
                                            (AmbientChannel(kAmbient.g) << 8) | AmbientChannel(kAmbient.b),
                                        false);
}

void NiDX9LightCache::Deactivate(Record* pkRecord)
{
    if (m_pkDevice)
        m_pkDevice->LightEnable(pkRecord->uiSlot, FALSE);
    pkRecord->bEnabled = false;
    for (auto kIt = m_kActive.begin(); kIt != m_kActive.end(); ++kIt)
    {
        if (*kIt == pkRecord)
        {
            m_kActive.erase(kIt);
            break;
        }
    }
}

// Records and slots are kept, so a light used again needs only LightEnable, and SetLight again
// only if its revision has changed.
void NiDX9LightCache::DisableEnabledLights()
{
    for (Record* pkRecord : m_kActive)
    {
        if (m_pkDevice)
            m_pkDevice->LightEnable(pkRecord->uiSlot, FALSE);
        pkRecord->bEnabled = false;
    }
    m_kActive.clear();
    m_bLastValid = false;
    m_pkLastEffects = nullptr;
}

// The map entry is left to the caller: ReleaseLights is iterating over the map at this point, and
// erasing here would invalidate its iterator.
void NiDX9LightCache::DeleteRecord(NiLight* pkLight, Record* pkRecord)
{
    Deactivate(pkRecord);
    m_kSlots.reset(pkRecord->uiSlot);
    if (pkLight->GetRendererData() == pkRecord)
        pkLight->SetRendererData(nullptr);
    delete pkRecord;
}

void NiDX9LightCache::ReleaseLights()
{
    for (auto& kEntry : m_kRecords)
        DeleteRecord(kEntry.first, kEntry.second);
    m_kRecords.clear();
    m_kActive.clear();
    m_bLastValid = false;
    m_pkLastEffects = nullptr;
}

void NiDX9LightCache::RemoveLight(NiLight* pkLight)
{
    auto kFound = m_kRecords.find(pkLight);
    if (kFound == m_kRecords.end())
        return;
    // The record pointer is read before the erase, which invalidates kFound. The light itself must
    // still be alive, as DeleteRecord uses it.
    Record* pkRecord = kFound->second;
    m_kRecords.erase(kFound);
    DeleteRecord(pkLight, pkRecord);
}

std::int32_t NiDX9LightCache::GetLightSlot(const NiLight* pkLight) const
{
    auto kFound = m_kRecords.find(const_cast<NiLight*>(pkLight));
    return kFound == m_kRecords.end() ? -1 : static_cast<std::int32_t>(kFound->second->uiSlot);
}

const D3DLIGHT9* NiDX9LightCache::GetD3DLight(const NiLight* pkLight) const
{
    auto kFound = m_kRecords.find(const_cast<NiLight*>(pkLight));
    return kFound == m_kRecords.end() ? nullptr : &kFound->second->kLight;
}
