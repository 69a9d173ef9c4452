/*
 * Holds one D3DX effect together with the parameters and techniques read from it. SetEffect swaps
 * the effect in, parses it the first time, and with a device fetches the handles through
 * BindHandles. ReleaseEffect drops only what hangs on the device, so the parsed objects outlive
 * the effect and serve the next one. Parsing runs parameters first and techniques second, because
 * techniques are linked to the parameters they read and unread ones are then erased.
 */
#include "NiD3DXEffectFile.h"

#include "NiD3DXEffectFactory.h"
#include "NiD3DXEffectParser.h"

NiD3DXEffectFile::NiD3DXEffectFile(const char* pcName) : m_kName(pcName ? pcName : "") {}

NiD3DXEffectFile::~NiD3DXEffectFile()
{
    // GetInstance(false) keeps a file destroyed after Shutdown from creating a new factory.
    if (NiD3DXEffectFactory* pkFactory = NiD3DXEffectFactory::GetInstance(false))
        pkFactory->RemoveFile(m_kName.c_str(), this);
    ReleaseEffect();
    // Techniques hold plain pointers to the parameters, so the sets go first.
    m_kSets.clear();
    m_kParameters.clear();
    m_kAttributes.clear();
}

bool NiD3DXEffectFile::SetEffect(ID3DXBaseEffect* pkEffect, IDirect3DDevice9* pkDevice)
{
    if (pkEffect == m_pkBase)
        return false;
    ReleaseEffect();
    m_pkBase = pkEffect;
    if (m_pkBase)
    {
        m_pkBase->AddRef();
        void* pv = nullptr;
        // The effect compiler object does not offer this interface, so m_pkEffect stays null for a
        // parse-only effect and SetEffect ends without binding.
        if (SUCCEEDED(m_pkBase->QueryInterface(IID_ID3DXEffect, &pv)) && pv)
        {
            // The base reference keeps the object; the interface pointer is only a view of it.
            m_pkEffect = static_cast<ID3DXEffect*>(pv);
            m_pkEffect->Release();
        }
    }
    if (!Parse())
        return false;
    if (!pkDevice || !m_pkEffect)
        return true;
    m_bBound = true;
    return BindHandles();
}

bool NiD3DXEffectFile::Parse()
{
    if (m_bParsed || !m_pkBase)
        return true;
    D3DXEFFECT_DESC kDesc{};
    if (m_pkBase->GetDesc(&kDesc) != D3D_OK)
        return false;
    NiD3DXEffectParser::ResetCounters();
    NiD3DXEffectParser::ParameterDesc kParameter;
    for (UINT ui = 0; ui < kDesc.Parameters; ++ui)
    {
        if (!NiD3DXEffectParser::ParseParameter(m_pkBase, ui, kParameter))
            continue;
        auto pkParameter = std::make_unique<NiD3DXEffectParameter>();
        if (pkParameter->Initialize(kParameter, m_kAttributes))
        {
            pkParameter->BindHandle(m_pkBase);
            m_kParameters.push_back(std::move(pkParameter));
        }
    }
    NiD3DXEffectParser::TechniqueDesc kTechnique;
    for (UINT ui = 0; ui < kDesc.Techniques; ++ui)
    {
        if (!NiD3DXEffectParser::ParseTechnique(m_pkBase, ui, kTechnique))
            continue;
        NiD3DXEffectTechniquePtr spTechnique = new NiD3DXEffectTechnique;
        spTechnique->Initialize(kTechnique);
        spTechnique->SetFile(this);
        AddTechnique(spTechnique);
    }
    // Parameters no technique reads are dropped (a technique keeps plain pointers to the ones it uses).
    std::erase_if(m_kParameters, [](const std::unique_ptr<NiD3DXEffectParameter>& pk) { return !pk->IsUsed(); });
    // Set only here, so a failed GetDesc leaves the file unparsed and the next effect given to
    // SetEffect is parsed instead.
    m_bParsed = true;
    return true;
}

void NiD3DXEffectFile::AddTechnique(NiD3DXEffectTechnique* pkTechnique)
{
    D3DXHANDLE hTechnique =
        m_pkEffect ? m_pkEffect->GetTechniqueByName(pkTechnique->GetTechniqueName().c_str()) : nullptr;
    // The full technique name is tried first; the shader name is the fallback when the effect has
    // no technique of that name.
    if (m_pkEffect && !hTechnique)
        hTechnique = m_pkEffect->GetTechniqueByName(pkTechnique->GetShaderName());
    for (const std::unique_ptr<NiD3DXEffectParameter>& pkParameter : m_kParameters)
    {
        // Without the effect interface (a parse-only effect) every parameter counts as used.
        const bool bUsed =
            !m_pkEffect ||
            m_pkEffect->IsParameterUsed(m_pkEffect->GetParameterByName(nullptr, pkParameter->GetName()), hTechnique);
        if (!bUsed)
            continue;
        pkParameter->SetUsed(true);
        pkTechnique->AddParameter(pkParameter.get());
        if (pkParameter->UsesTime())
            pkTechnique->SetUsesTime();
    }
    // operator[] adds a null entry for a new shader name, and the reference lets the lines below
    // fill it in place.
    NiD3DXEffectTechniqueSetPtr& spSet = m_kSets[pkTechnique->GetShaderName()];
    if (!spSet)
        spSet = new NiD3DXEffectTechniqueSet(pkTechnique->GetShaderName());
    spSet->AddTechnique(pkTechnique);
}

bool NiD3DXEffectFile::BindHandles()
{
    if (!m_pkEffect || !m_bBound)
        return false;
    // D3DX handles belong to one effect object, so they must be looked up again after a recompile.
    for (const std::unique_ptr<NiD3DXEffectParameter>& pkParameter : m_kParameters)
        pkParameter->BindHandle(m_pkEffect);
    for (const auto& [kName, spSet] : m_kSets)
        for (std::uint32_t ui = 0; ui < spSet->GetArraySize(); ++ui)
            if (NiD3DXEffectTechnique* pkTechnique = spSet->GetTechnique(ui))
                pkTechnique->BindHandle(m_pkEffect);
    return true;
}

void NiD3DXEffectFile::ReleaseEffect()
{
    if (!m_pkBase)
        return;
    // The state manager is detached while the effect is still alive, as other holders may keep the
    // object beyond this Release.
    if (m_bBound && m_pkEffect)
        m_pkEffect->SetStateManager(nullptr);
    // m_pkEffect is the same object as m_pkBase and holds no reference of its own, so one Release
    // covers both.
    ID3DXBaseEffect* pkBase = m_pkBase;
    m_pkBase = nullptr;
    m_pkEffect = nullptr;
    m_bBound = false;
    pkBase->Release();
    for (const auto& [kName, spSet] : m_kSets)
        spSet->ReleaseEffect();
    // Textures loaded from files go too, as they belong to the device; SetTextureParameter loads
    // them again on use.
    for (const std::unique_ptr<NiD3DXEffectParameter>& pkParameter : m_kParameters)
        pkParameter->ReleaseTexture();
}

bool NiD3DXEffectFile::Reload(NiDX9Renderer* pkRenderer)
{
    // With an unchanged renderer this does nothing, and the load below then compiles only if the
    // file is unbound. BindHandles returns false if it still is.
    NiD3DXEffectFactory::SetRenderer(pkRenderer);
    NiD3DXEffectFactory::LoadEffectFile(m_kName.c_str());
    return BindHandles();
}

NiD3DXEffectTechniqueSet* NiD3DXEffectFile::FindTechniqueSet(const char* pcName) const
{
    auto it = m_kSets.find(pcName ? pcName : "");
    return it == m_kSets.end() ? nullptr : it->second.Get();
}
