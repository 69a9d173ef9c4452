// The blend interpolators of one value type each: float, point3 and colour (weighted means), bool (weighted vote,
// true from a mean of 0.5), quaternion (incremental normalised sum with sign alignment) and transform (each part
// on its own: translation and scale as means, rotation as a normalised sum).
//
// Each kind keeps the last value it produced (its invalid value after a failed sample); the value is streamed,
// compared and printed but never read back as an input. Main thread only.
#pragma once

#include "NiBlendInterpolator.h"
#include "NiQuatTransform.h"

// Averages float sources. The stored value starts out invalid and changes through evaluation,
// cloning or loading.
class NiBlendFloatInterpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendFloatInterpolator, NiBlendInterpolator)

public:
    NiBlendFloatInterpolator() = default;
    // The slot count is a byte, so a blend holds at most 255 sources. Objects that are cloned
    // start from the default constructor and receive these settings afterwards.
    NiBlendFloatInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
    {
    }
    // Returns false when no source gave a value; fOut is then either untouched or invalid, so
    // callers must test the result before using it.
    bool EvaluateFloat(float fTime, NiObjectNET* pkTarget, float& fOut) override;
    bool ProducesFloat() const override { return true; }
    // Asks what the candidate can produce, not what class it is, so another float blend qualifies
    // and blends can be nested. pkInterp is dereferenced and must not be null.
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesFloat(); }
    // Returns the value of the last evaluation that sampled something. If EvaluateFloat found no
    // source, or one without a sample time, this is still the older value.
    float GetValue() const { return m_fFloatValue; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_fFloatValue = INVALID_FLOAT;
};

// Averages points by component, so a blend between two positions lies on the line between them.
class NiBlendPoint3Interpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendPoint3Interpolator, NiBlendInterpolator)

public:
    NiBlendPoint3Interpolator() = default;
    NiBlendPoint3Interpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
    {
    }
    bool EvaluatePoint3(float fTime, NiObjectNET* pkTarget, NiVector3& kOut) override;
    bool ProducesPoint3() const override { return true; }
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesPoint3(); }
    // The reference points into the object, so its contents change with the next evaluation; copy
    // it if it must last.
    const NiVector3& GetValue() const { return m_kPoint3Value; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 m_kPoint3Value = INVALID_POINT3;
};

// Averages four-channel colours, alpha included.
class NiBlendColorInterpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendColorInterpolator, NiBlendInterpolator)

public:
    NiBlendColorInterpolator() = default;
    NiBlendColorInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
    {
    }
    bool EvaluateColor(float fTime, NiObjectNET* pkTarget, NiColorA& kOut) override;
    bool ProducesColor() const override { return true; }
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesColor(); }
    // Refers to the live member, which the next EvaluateColor may overwrite.
    const NiColorA& GetValue() const { return m_kColorValue; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiColorA m_kColorValue = INVALID_COLOR;
};

// Decides by weighted majority among the sources that answer. Its result is always plain true or
// false; the undecided state exists only in the stored byte.
class NiBlendBoolInterpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendBoolInterpolator, NiBlendInterpolator)

public:
    NiBlendBoolInterpolator() = default;
    NiBlendBoolInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
    {
    }
    bool EvaluateBool(float fTime, NiObjectNET* pkTarget, bool& bOut) override;
    bool ProducesBool() const override { return true; }
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesBool(); }
    // Returns the raw byte and not a bool, so that callers can tell INVALID_BOOL from false.
    std::uint8_t GetValue() const { return m_bBoolValue; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    // Three states are needed: 0, 1 and INVALID_BOOL after an evaluation without a usable vote. A
    // bool could not hold the third.
    std::uint8_t m_bBoolValue = INVALID_BOOL;
};

// Blends rotations by adding them slot by slot, which is cheaper than spherical interpolation but
// makes the outcome depend slightly on slot order once three or more sources take part.
class NiBlendQuaternionInterpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendQuaternionInterpolator, NiBlendInterpolator)

public:
    NiBlendQuaternionInterpolator() = default;
    NiBlendQuaternionInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
    {
    }
    // When at least one source takes part in a weighted pass, the result has been normalised. The
    // value of a single source is passed on as it came.
    bool EvaluateQuaternion(float fTime, NiObjectNET* pkTarget, NiQuat& kOut) override;
    bool ProducesQuaternion() const override { return true; }
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesQuaternion(); }
    const NiQuat& GetValue() const { return m_kQuaternionValue; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    // Uses the invalid rotation shared with NiQuatTransform, so the same validity test serves
    // both.
    NiQuat m_kQuaternionValue = NiQuatTransform::INVALID_ROTATION;
};

// The one kind here without a stored value, which is why it has no GetValue and does not override
// WriteToStream or EqualsObject: the base versions cover all of its state.
class NiBlendTransformInterpolator : public NiBlendInterpolator
{
    NiDeclareTypeRecord(NiBlendTransformInterpolator, NiBlendInterpolator)

public:
    NiBlendTransformInterpolator() = default;
    NiBlendTransformInterpolator(bool bManagerControlled, float fWeightThreshold, std::uint8_t ucArraySize)
        : NiBlendInterpolator(bManagerControlled, fWeightThreshold, ucArraySize)
    {
    }
    // The result may be valid in part, since translation, rotation and scale are blended
    // separately. A caller should check each part of kOut before applying it.
    bool EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut) override;
    bool ProducesTransform() const override { return true; }
    bool AcceptsInterpolator(NiInterpolator* pkInterp) const override { return pkInterp->ProducesTransform(); }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    // Overridden only to step over a value found in older files; nothing from it is kept.
    void ReadFromStream(NiObjectStream& kStream) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
