// ID3DXConstantTable over our shader code's constants.
#include "D3DXConstantTable.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace detail
{
// Answers queries about a shader's constants by handle, by name or by array index. A handle is the
// address of an entry in m_kEntries, so entries must keep their addresses while the table grows.
// The first m_stTopCount entries are the shader's constants in their original order; entries for
// single array elements are appended behind them when first asked for. Since lookups can therefore
// add entries, the public lookup calls hold m_kMutex while they use Resolve and Element.
D3DXConstantTable::D3DXConstantTable(const D3D9ShaderCode& kCode, std::vector<uint8_t> kBytes)
    : m_uiVersion(kCode.uiVersion), m_kBytes(std::move(kBytes)), m_stTopCount(kCode.kConstants.size())
{
    for (size_t st = 0; st < kCode.kConstants.size(); ++st)
    {
        m_kEntries.push_back({kCode.kConstants[st], st});
        m_kHandles.insert(&m_kEntries.back());
    }
}

HRESULT D3DXConstantTable::QueryInterface(REFIID riid, void** ppvObj)
{
    if (!ppvObj)
        return E_POINTER;
    *ppvObj = nullptr;
    if (!(riid == IID_IUnknown || riid == IID_ID3DXBuffer || riid == IID_ID3DXConstantTable))
        return E_NOINTERFACE;
    AddRef();
    *ppvObj = static_cast<ID3DXConstantTable*>(this);
    return S_OK;
}

ULONG D3DXConstantTable::Release()
{
    ULONG uiRefs = --m_uiRefs;
    if (uiRefs == 0)
        delete this;
    return uiRefs;
}

HRESULT D3DXConstantTable::GetDesc(D3DXCONSTANTTABLE_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    pDesc->Creator = "Taluvesta HLSL compiler (glslang, SPIRV-Cross)";
    pDesc->Version = m_uiVersion;
    pDesc->Constants = static_cast<UINT>(m_stTopCount);
    return D3D_OK;
}

// Expects m_kMutex to be held, as it may grow the table. A constant that is no array counts as its
// own element 0; an index past the end gives null.
const D3DXConstantTable::Entry* D3DXConstantTable::Element(size_t stTop, UINT uiIndex)
{
    const D3D9ShaderConstant& kTop = m_kEntries[stTop].kDesc;
    if (kTop.uiElements == 0)
        return uiIndex == 0 ? &m_kEntries[stTop] : nullptr;
    if (uiIndex >= kTop.uiElements)
        return nullptr;
    // Reusing the entry made earlier gives the same handle for the same element each time.
    auto it = m_kElements.find({stTop, uiIndex});
    if (it != m_kElements.end())
        return it->second;
    D3D9ShaderConstant kDesc = kTop;
    // Registers and bytes are shared out evenly: an array of 4 in 8 registers starting at 10 gives
    // element 2 two registers starting at 14.
    UINT uiPer = kTop.uiRegisterCount / kTop.uiElements;
    kDesc.uiRegisterIndex = kTop.uiRegisterIndex + uiIndex * uiPer;
    kDesc.uiRegisterCount = uiPer;
    kDesc.uiElements = 1;
    kDesc.uiBytes = kTop.uiBytes / kTop.uiElements;
    m_kEntries.push_back({kDesc, stTop});
    const Entry* pkEntry = &m_kEntries.back();
    m_kHandles.insert(pkEntry);
    m_kElements[{stTop, uiIndex}] = pkEntry;
    return pkEntry;
}

// Takes a handle or a name, with m_kMutex held by the caller; it must not lock again itself.
const D3DXConstantTable::Entry* D3DXConstantTable::Resolve(D3DXHANDLE hConstant)
{
    if (!hConstant)
        return nullptr;
    // Known handles are checked first, by address. Any other pointer is read as a NUL-terminated
    // name, so it must point to one.
    if (m_kHandles.count(hConstant))
        return reinterpret_cast<const Entry*>(hConstant);
    // A name: "g_Name" or "g_Name[3]".
    std::string kName(hConstant);
    long lIndex = -1;
    size_t stBracket = kName.find('[');
    if (stBracket != std::string::npos)
    {
        char* pcEnd = nullptr;
        lIndex = std::strtol(kName.c_str() + stBracket + 1, &pcEnd, 10);
        // The closing bracket must end the string: "g_Name[3]" leaves "]" after the number and
        // passes, while "g_Name[3].x" gives null.
        if (lIndex < 0 || !pcEnd || std::strcmp(pcEnd, "]") != 0)
            return nullptr;
        kName.resize(stBracket);
    }
    // The search stops at m_stTopCount because element entries carry a copy of their array's name.
    for (size_t st = 0; st < m_stTopCount; ++st)
        if (m_kEntries[st].kDesc.kName == kName)
            return lIndex < 0 ? &m_kEntries[st] : Element(st, static_cast<UINT>(lIndex));
    return nullptr;
}

HRESULT D3DXConstantTable::GetConstantDesc(D3DXHANDLE hConstant, D3DXCONSTANT_DESC* pConstantDesc, UINT* pCount)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    const Entry* pkEntry = Resolve(hConstant);
    if (!pkEntry || !pCount)
        return D3DERR_INVALIDCALL;
    // pCount is read as the room in pConstantDesc and then set to 1. With a null pConstantDesc or
    // a count of 0 the description is skipped, but the call still succeeds.
    if (pConstantDesc && *pCount >= 1)
    {
        const D3D9ShaderConstant& k = pkEntry->kDesc;
        *pConstantDesc = {};
        // The name points into the entry, so it is valid no longer than the table.
        pConstantDesc->Name = k.kName.c_str();
        pConstantDesc->RegisterSet = static_cast<D3DXREGISTER_SET>(k.uiRegisterSet);
        pConstantDesc->RegisterIndex = k.uiRegisterIndex;
        pConstantDesc->RegisterCount = k.uiRegisterCount;
        pConstantDesc->Class = static_cast<D3DXPARAMETER_CLASS>(k.uiClass);
        pConstantDesc->Type = static_cast<D3DXPARAMETER_TYPE>(k.uiType);
        pConstantDesc->Rows = k.uiRows;
        pConstantDesc->Columns = k.uiColumns;
        pConstantDesc->Elements = std::max<UINT>(1, k.uiElements);
        pConstantDesc->Bytes = k.uiBytes;
        pConstantDesc->DefaultValue = nullptr;
    }
    *pCount = 1;
    return D3D_OK;
}

D3DXHANDLE D3DXConstantTable::GetConstant(D3DXHANDLE hConstant, UINT Index)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    if (hConstant)
    {
        // Members of structures do not occur (structure constants are refused); an array's members are its
        // elements.
        const Entry* pkParent = Resolve(hConstant);
        return pkParent ? reinterpret_cast<D3DXHANDLE>(Element(pkParent->stTop, Index)) : nullptr;
    }
    return Index < m_stTopCount ? reinterpret_cast<D3DXHANDLE>(&m_kEntries[Index]) : nullptr;
}

D3DXHANDLE D3DXConstantTable::GetConstantByName(D3DXHANDLE hConstant, LPCSTR pName)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    if (!pName || hConstant)
        return nullptr;
    return reinterpret_cast<D3DXHANDLE>(Resolve(pName));
}

D3DXHANDLE D3DXConstantTable::GetConstantElement(D3DXHANDLE hConstant, UINT Index)
{
    std::lock_guard<std::mutex> kGuard(m_kMutex);
    const Entry* pkEntry = Resolve(hConstant);
    // An entry that is not the top one at its own stTop is itself an array element, and elements
    // have no elements of their own.
    if (!pkEntry || pkEntry != &m_kEntries[pkEntry->stTop])
        return nullptr;
    return reinterpret_cast<D3DXHANDLE>(Element(pkEntry->stTop, Index));
}
} // namespace detail
