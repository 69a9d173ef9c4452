// D3DXConstantTable.h: ID3DXConstantTable over the constant list of our shader code.
//
// Handles are addresses of the table's own entries; as in D3DX, a constant's name is accepted wherever a
// handle is ("g_Bones[3]" names one element of an array). Elements are made on first request and live as long
// as the table.
// Threads: any thread; the table locks around element creation.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "D3D9ShaderCode.h"
#include "d3dx9shader.h"

namespace detail
{
class D3DXConstantTable final : public ID3DXConstantTable
{
public:
    // A table for kCode; kBytes is what GetBufferPointer answers.
    D3DXConstantTable(const D3D9ShaderCode& kCode, std::vector<uint8_t> kBytes);

    HRESULT QueryInterface(REFIID riid, void** ppvObj) override;
    ULONG AddRef() override { return ++m_uiRefs; }
    ULONG Release() override;
    LPVOID GetBufferPointer() override { return m_kBytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_kBytes.size()); }

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* pDesc) override;
    HRESULT GetConstantDesc(D3DXHANDLE hConstant, D3DXCONSTANT_DESC* pConstantDesc, UINT* pCount) override;
    D3DXHANDLE GetConstant(D3DXHANDLE hConstant, UINT Index) override;
    D3DXHANDLE GetConstantByName(D3DXHANDLE hConstant, LPCSTR pName) override;
    D3DXHANDLE GetConstantElement(D3DXHANDLE hConstant, UINT Index) override;

private:
    struct Entry
    {
        D3D9ShaderConstant kDesc;
        size_t stTop; // index of the top-level constant
    };
    ~D3DXConstantTable() = default;
    const Entry* Resolve(D3DXHANDLE hConstant);
    const Entry* Element(size_t stTop, UINT uiIndex);

    std::atomic<ULONG> m_uiRefs{1};
    DWORD m_uiVersion;
    std::vector<uint8_t> m_kBytes;
    std::deque<Entry> m_kEntries; // the top-level constants first, then elements as they are asked for
    size_t m_stTopCount;
    std::map<std::pair<size_t, UINT>, const Entry*> m_kElements;
    std::set<const void*> m_kHandles;
    std::mutex m_kMutex;
};
} // namespace detail
