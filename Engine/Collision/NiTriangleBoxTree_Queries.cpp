// The triangle box tree's queries: tree against tree (test and contact search) and ray picking.
#include "NiAVObject.h"
#include "NiCollisionData.h"
#include "NiCollisionPairs.h"
#include "NiRayPicker.h"
#include "NiTriangleBoxTree.h"

namespace
{
// Start value for the earliest-time search: the largest finite float, so the first entry time
// found, which lies within the time span, replaces it.
constexpr float s_fNoTime = 3.4028235e38f;

// The time span comes from A's tree alone, so swapping the two nodes can change the answer when
// their trees have different spans. Velocity is kept per tree, so every node of a tree moves
// alike.
bool BoxesMeet(const NiBoxTreeNode& kA, const NiBoxTreeNode& kB)
{
    return NiCollisionPairs::MovingBoxesMeet(kA.m_pkTree->m_fTimeSpan, kA.m_kWorldBox, kA.m_pkTree->m_kVelocity,
                                             kB.m_kWorldBox, kB.m_pkTree->m_kVelocity);
}

// Both world boxes refreshed, then the moving box test.
bool RefreshAndMeet(NiBoxTreeNode& kA, NiBoxTreeNode& kB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB,
                    std::int32_t iStampA, std::int32_t iStampB)
{
    // Both boxes must be current before the test. Refreshing here, on the way down, means that
    // subtrees pruned higher up cost no transform, and a node met again under the same stamp is
    // not recomputed.
    kA.RefreshWorldBox(pkOwnerA, iStampA);
    kB.RefreshWorldBox(pkOwnerB, iStampB);
    return BoxesMeet(kA, kB);
}

// The owner stands in only when the object has no collision object at all. An object whose
// collision object is of another type, or whose data holds no callback, yields null without asking
// the owner, and so does a null object.
NiBoxTreeContactCallback CallbackOf(NiAVObject* pkObject, NiAVObject* pkOwner)
{
    if (!pkObject)
        return nullptr;
    NiCollisionObject* pkCollision = pkObject->GetCollisionObject();
    if (!pkCollision && pkOwner)
        pkCollision = pkOwner->GetCollisionObject();
    auto* pkData = NiCastTo<NiCollisionData>(pkCollision);
    return pkData ? pkData->m_pfnContactCallback : nullptr;
}

// Object A's callback, then object B's on the record seen from B (objects and normals exchanged).
std::int32_t Dispatch(NiBoxTreeContact& kContact)
{
    // Both callbacks are asked even when A's has already answered stop. An object without a
    // callback counts as answering 0.
    std::int32_t iA = 0, iB = 0;
    if (NiBoxTreeContactCallback pfnA = CallbackOf(kContact.m_pkObjectA, kContact.m_pkOwnerA))
        iA = pfnA(&kContact);
    if (NiBoxTreeContactCallback pfnB = CallbackOf(kContact.m_pkObjectB, kContact.m_pkOwnerB))
    {
        // The same record goes to both callbacks, so anything A's callback writes into it is still
        // there when B's reads it. The exchange must come after A's call and after B's callback
        // has been looked up.
        NiAVObject* pkObject = kContact.m_pkObjectA;
        kContact.m_pkObjectA = kContact.m_pkObjectB;
        kContact.m_pkObjectB = pkObject;
        const NiVector3 kNormal = kContact.m_kNormalA;
        kContact.m_kNormalA = kContact.m_kNormalB;
        kContact.m_kNormalB = kNormal;
        iB = pfnB(&kContact);
    }
    // The two answers are reduced to 0, 1 or 2: answers 1 and 2 give 2, answers 0 and 1 give 1,
    // and a non-zero answer outside the range, such as -1 or 3, becomes 1. The searches above rely
    // on this when they stop on a result greater than 0.
    if (iA == 2 || iB == 2)
        return 2;
    return iA == 0 && iB == 0 ? 0 : 1;
}

std::int32_t Report(NiBoxTreeNode& kA, NiBoxTreeNode& kB, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                    NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, float fTime, const NiVector3& kPoint,
                    NiVector3* const* pkTriangleA, NiVector3* const* pkTriangleB, bool& bFound)
{
    // Set before the callbacks run, so a contact counts as found even when neither object has a
    // callback. The search never clears the flag; the caller has to start it at false.
    bFound = true;
    NiBoxTreeContact kContact{pkObjectA,
                              pkObjectB,
                              pkOwnerA,
                              pkOwnerB,
                              fTime,
                              kPoint,
                              kA.m_kWorldBox.GetContactNormal(kPoint),
                              kB.m_kWorldBox.GetContactNormal(kPoint),
                              pkTriangleA,
                              pkTriangleB};
    return Dispatch(kContact);
}

// A contact between the two nodes' world boxes (the boxes are known to meet).
std::int32_t BoxContact(NiBoxTreeNode& kA, NiBoxTreeNode& kB, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                        NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, bool& bFound)
{
    const NiTriangleBoxTree& kTreeA = *kA.m_pkTree;
    const NiTriangleBoxTree& kTreeB = *kB.m_pkTree;
    // With both trees at rest there is no first moment to look for: the contact is put at time 0,
    // halfway between the box centres. Centres (0,0,0) and (4,2,0) give the point (2,1,0).
    const NiVector3 kMiddle = (kA.m_kWorldBox.m_kCenter + kB.m_kWorldBox.m_kCenter) * 0.5f;
    float fTime = 0.0f;
    NiVector3 kPoint = kMiddle;
    if (kTreeA.m_kVelocity != NiVector3::ZERO || kTreeB.m_kVelocity != NiVector3::ZERO)
    {
        NiCollisionPairs::BoxContactScan kScan;
        // Once either tree moves, time and point come from the scan. If it finds no contact
        // nothing is reported, bFound stays as it was and the search goes on.
        if (!NiCollisionPairs::ScanBoxContact(kTreeA.m_fTimeSpan, kA.m_kWorldBox, kTreeA.m_kVelocity, kB.m_kWorldBox,
                                              kTreeB.m_kVelocity, 0.0f, kScan))
            return 0;
        fTime = kScan.m_fTime;
        kPoint = kScan.m_kPoint;
    }
    return Report(kA, kB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, fTime, kPoint, nullptr, nullptr, bFound);
}

// Barycentric weights of X for the triangle Q0, Q1, Q2; false for a triangle without area (no weights).
bool Barycentric(const NiVector3* apkQ, const NiVector3& kX, float afW[3])
{
    // Q2 serves as origin and the weights solve the two-by-two system of dot products of the
    // edges. For Q0 (1,0,0), Q1 (0,1,0), Q2 (0,0,0) and X (0.25,0.5,0), fDet is 1 and the weights
    // are 0.25, 0.5 and 0.25. A point off the plane gets the weights of its projection onto it.
    const NiVector3 kE0 = apkQ[0] - apkQ[2];
    const NiVector3 kE1 = apkQ[1] - apkQ[2];
    const NiVector3 kRel = kX - apkQ[2];
    const float fA = NiVector3::Dot(kE1, kE1);
    const float fB = NiVector3::Dot(kE0, kE0);
    const float fH = NiVector3::Dot(kE0, kE1);
    const float fDet = fA * fB - fH * fH;
    // Written as a negated comparison so that a determinant that is not a number is rejected too,
    // before the division below.
    if (!(fDet > 0.0f))
        return false;
    const float fF0 = NiVector3::Dot(kE0, kRel);
    const float fF1 = NiVector3::Dot(kE1, kRel);
    const float fM = 1.0f / fDet;
    afW[0] = fM * (fA * fF0 - fH * fF1);
    afW[1] = fM * (fB * fF1 - fH * fF0);
    afW[2] = 1.0f - afW[0] - afW[1];
    return true;
}

// Where the parallelogram an edge Pa Pb sweeps while moving with W over [0, tau] meets the plane n . X = k: a
// segment X0 (time s0) to X1 (time s1, s0 <= s1); false when it does not.
bool SweptEdgePlaneCrossing(const NiVector3& kPa, const NiVector3& kPb, const NiVector3& kW, float fTau,
                            const NiVector3& kN, float fK, NiVector3 akX[2], float afS[2])
{
    const NiVector3 kA1 = kPa + kW * fTau;
    const NiVector3 kB1 = kPb + kW * fTau;
    // The four sides of the parallelogram: the edge at time 0, the paths of Pa and of Pb, and the
    // edge at time tau. Along the two paths time runs from 0 to tau; on the other two sides it is
    // fixed at the value in afTime.
    const NiVector3 akStart[4] = {kPa, kPa, kPb, kA1};
    const NiVector3 akEnd[4] = {kPb, kA1, kB1, kB1};
    const bool abPath[4] = {false, true, true, false};
    const float afTime[4] = {0.0f, 0.0f, 0.0f, fTau};
    int iFound = 0;
    for (int iSide = 0; iSide < 4 && iFound < 2; iSide++)
    {
        const float fG1 = NiVector3::Dot(kN, akStart[iSide]) - fK;
        const float fG2 = NiVector3::Dot(kN, akEnd[iSide]) - fK;
        // Sides with both ends strictly on one side of the plane are skipped, as are products that
        // are not a number. An end lying exactly on the plane counts as a crossing.
        if (!(fG1 * fG2 <= 0.0f))
            continue;
        if (fG1 == 0.0f && fG2 == 0.0f)
        {
            // The whole side lies in the plane.
            akX[0] = akStart[iSide];
            // This result replaces a crossing found on an earlier side. The times are already in
            // order: 0 to tau on a path, equal on the edge itself.
            akX[1] = akEnd[iSide];
            afS[0] = afTime[iSide];
            afS[1] = abPath[iSide] ? fTau : afTime[iSide];
            return true;
        }
        // The fraction of the side at which the signed distance reaches zero: distances 1 and -3
        // give 1 / (1 + 3) = 0.25. The plane normal need not have unit length, because its length
        // cancels here.
        const float fF = fG1 / (fG1 - fG2);
        if (abPath[iSide])
        {
            // On a path the fraction is one of time: with tau 2 and fraction 0.25 the corner
            // crosses at time 0.5, having moved by half of W.
            afS[iFound] = fTau * fF;
            akX[iFound] = akStart[iSide] + kW * afS[iFound];
        }
        else
        {
            afS[iFound] = afTime[iSide];
            akX[iFound] = akStart[iSide] + (akEnd[iSide] - akStart[iSide]) * fF;
        }
        iFound++;
    }
    if (iFound == 0)
        return false;
    if (iFound == 1)
    {
        // A single crossing becomes a segment of length zero, so the caller can treat both cases
        // alike.
        akX[1] = akX[0];
        afS[1] = afS[0];
    }
    else if (afS[0] > afS[1])
    {
        // The caller reads X0 as the earlier end, so points and times have to be exchanged
        // together.
        const NiVector3 kX = akX[0];
        akX[0] = akX[1];
        akX[1] = kX;
        const float fS = afS[0];
        afS[0] = afS[1];
        afS[1] = fS;
    }
    return true;
}

// The first moment the moving edge enters the triangle (held still); updates the best time and point.
bool MovingEdgeAgainstTriangle(const NiVector3& kPa, const NiVector3& kPb, const NiVector3* apkQ, const NiVector3& kN,
                               float fK, const NiVector3& kW, float fTau, float& fBest, NiVector3& kBest)
{
    // The moving edge is reduced to the segment in which its swept area cuts the triangle's plane,
    // with a time at each end. The weights vary linearly along that segment, so the entry into the
    // triangle is found by interpolation. The result says whether the edge hits, even when an
    // earlier edge keeps the better time.
    NiVector3 akX[2];
    float afS[2];
    if (!SweptEdgePlaneCrossing(kPa, kPb, kW, fTau, kN, fK, akX, afS))
        return false;
    float afW0[3], afW1[3];
    if (!Barycentric(apkQ, akX[0], afW0) || !Barycentric(apkQ, akX[1], afW1))
        return false;
    // Only the first weight negative at X0 decides where the segment enters (a weight that is not a number
    // counts as negative).
    int iEntry = -1;
    for (int i = 0; i < 3 && iEntry < 0; i++)
    {
        if (!(afW0[i] >= 0.0f))
            iEntry = i;
    }
    // X0 already lies inside or on the border of the triangle, so the entry is at the segment's
    // earlier end.
    if (iEntry < 0)
    {
        if (afS[0] < fBest)
        {
            fBest = afS[0];
            kBest = akX[0];
        }
        return true;
    }
    // The weight is negative at both ends, so the whole segment stays outside this side of the
    // triangle.
    if (!(afW1[iEntry] >= 0.0f))
        return false;
    // Where the entry weight reaches zero: from -1 at X0 to 3 at X1 the fraction is -1 / -4 =
    // 0.25, so with end times 0 and 2 the entry is at time 0.5.
    const float fF = afW0[iEntry] / (afW0[iEntry] - afW1[iEntry]);
    for (int i = 0; i < 3; i++)
    {
        // At that point the other two weights must not be negative either; otherwise the segment
        // crosses the line through the triangle's side outside the side itself.
        if (i != iEntry && !((1.0f - fF) * afW0[i] + fF * afW1[i] >= 0.0f))
            return false;
    }
    const float fTime = (1.0f - fF) * afS[0] + fF * afS[1];
    if (fTime < fBest)
    {
        fBest = fTime;
        kBest = akX[0] * (1.0f - fF) + akX[1] * fF;
    }
    return true;
}

// The edges of triangle P moving with W against triangle Q held still: the earliest entry over all three.
bool EdgesAgainstTriangle(NiVector3* const* apkP, NiVector3* const* apkQRef, const NiVector3& kW, float fTau,
                          float& fTime, NiVector3& kPoint)
{
    const NiVector3 akQ[3] = {*apkQRef[0], *apkQRef[1], *apkQRef[2]};
    // The normal is left unnormalised, since only signs and ratios of plane distances are used. A
    // triangle without area gives a zero normal, and the weights then reject every edge.
    const NiVector3 kN = NiVector3::Cross(akQ[1] - akQ[0], akQ[2] - akQ[0]);
    const float fK = NiVector3::Dot(kN, akQ[0]);
    // The best time is carried through all three edges, so a later edge replaces the point only
    // when it enters strictly earlier. Without a hit the time stays at this start value and the
    // point is not written.
    fTime = s_fNoTime;
    bool bHit = false;
    const int aiEdge[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& aiPair : aiEdge)
    {
        if (MovingEdgeAgainstTriangle(*apkP[aiPair[0]], *apkP[aiPair[1]], akQ, kN, fK, kW, fTau, fTime, kPoint))
            bHit = true;
    }
    return bHit;
}

// The first contact of the two leaves' moving triangles.
std::int32_t TriangleContact(NiBoxTreeLeaf& kA, NiBoxTreeLeaf& kB, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                             NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, bool& bFound)
{
    // Each triangle in turn is held still while the other's edges move with the relative velocity.
    // Both passes are needed: an edge of A can pierce B without an edge of B touching A, and the
    // other way round. The vertices are read straight from the world-space array, which the box
    // refresh does not touch, so the array must already match the owners' transforms.
    const NiVector3& kVA = kA.m_pkTree->m_kVelocity;
    const NiVector3& kVB = kB.m_pkTree->m_kVelocity;
    const float fTau = kA.m_pkTree->m_fTimeSpan;
    float fT1, fT2;
    NiVector3 kX1, kX2;
    const bool bHit1 = EdgesAgainstTriangle(kA.m_apkVertex, kB.m_apkVertex, kVA - kVB, fTau, fT1, kX1);
    const bool bHit2 = EdgesAgainstTriangle(kB.m_apkVertex, kA.m_apkVertex, kVB - kVA, fTau, fT2, kX2);
    if (!bHit1 && !bHit2)
        return 0;
    float fTime;
    NiVector3 kPoint;
    // The earlier of the two entries wins; on equal times the pass with A's edges is taken.
    if (bHit1 && (!bHit2 || fT2 >= fT1))
    {
        fTime = fT1;
        // The point was found with B held at its starting place, so B's own motion up to that time
        // is added to get the world point. With B moving at (1,0,0) and a hit at time 0.5 at
        // (3,0,0), the point is (3.5,0,0). The other case does the same with A's velocity.
        kPoint = kX1 + kVB * fT1;
    }
    else
    {
        fTime = fT2;
        kPoint = kX2 + kVA * fT2;
    }
    return Report(kA, kB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, fTime, kPoint, kA.m_apkVertex, kB.m_apkVertex,
                  bFound);
}
} // namespace

void NiBoxTreeNode::RefreshWorldBox(const NiAVObject* pkOwner, std::int32_t iStamp)
{
    // Stamps are compared for equality only, so a changed world transform goes unnoticed until the
    // caller brings a different stamp.
    if (iStamp == m_iStamp)
        return;
    // Without an owner the world box keeps its last value, yet the stamp is still taken over, so a
    // later call with the same stamp does not recompute it.
    if (pkOwner)
        m_kWorldBox.TransformFrom(m_kModelBox, pkOwner->GetWorldTransform());
    m_iStamp = iStamp;
}

// A leaf cannot descend, so it stays in place while B goes down. Only B's depth is used up; A's is
// passed on unchanged.
bool NiBoxTreeLeaf::TestNode(NiBoxTreeNode* pkB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                             std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB)
{
    if (!pkB || !RefreshAndMeet(*this, *pkB, pkOwnerA, pkOwnerB, iStampA, iStampB))
        return false;
    // The boxes are known to meet here, so reaching a leaf, the depth limit or a node without both
    // children settles the answer as true. A negative depth moves further from 0 with each step,
    // such as -1 to -2, and so never stops the descent.
    if (pkB->IsLeaf() || iDepthB == 0 || !pkB->HasChildren())
        return true;
    return TestNode(pkB->m_pkLeft, pkOwnerA, pkOwnerB, iDepthA, iDepthB - 1, iStampA, iStampB) ||
           TestNode(pkB->m_pkRight, pkOwnerA, pkOwnerB, iDepthA, iDepthB - 1, iStampA, iStampB);
}

bool NiBoxTreeBranch::TestNode(NiBoxTreeNode* pkB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                               std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB)
{
    if (!pkB || !RefreshAndMeet(*this, *pkB, pkOwnerA, pkOwnerB, iStampA, iStampB))
        return false;
    // Depth 0 on either side ends the descent of both, and the meeting boxes count as the answer.
    if (iDepthA == 0 || iDepthB == 0 || !HasChildren())
        return true;
    // With B at a leaf only A goes down, so B's depth is kept.
    if (pkB->IsLeaf())
        return m_pkLeft->TestNode(pkB, pkOwnerA, pkOwnerB, iDepthA - 1, iDepthB, iStampA, iStampB) ||
               m_pkRight->TestNode(pkB, pkOwnerA, pkOwnerB, iDepthA - 1, iDepthB, iStampA, iStampB);
    // Both sides go down one level together, giving up to four child pairs; the first pair that
    // meets ends the test. When a child of A is a leaf, its own override carries on down B's side.
    for (NiBoxTreeNode* pkChildA : {m_pkLeft, m_pkRight})
    {
        for (NiBoxTreeNode* pkChildB : {pkB->m_pkLeft, pkB->m_pkRight})
        {
            if (pkChildA->TestNode(pkChildB, pkOwnerA, pkOwnerB, iDepthA - 1, iDepthB - 1, iStampA, iStampB))
                return true;
        }
    }
    return false;
}

std::int32_t NiBoxTreeLeaf::FindContacts(NiBoxTreeNode* pkB, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                                         NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                                         std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB, bool& bFound)
{
    if (!pkB || !RefreshAndMeet(*this, *pkB, pkOwnerA, pkOwnerB, iStampA, iStampB))
        return 0;
    if (pkB->IsLeaf())
    {
        // The triangles are compared only when both depths are unlimited. With a limit the leaf
        // pair gives a box contact even if depth is left over: a limit of 5 that reaches its leaf
        // after 3 steps still has 2 left and stays at box level.
        if (iDepthA < 0 && iDepthB < 0)
            return TriangleContact(*this, static_cast<NiBoxTreeLeaf&>(*pkB), pkObjectA, pkObjectB, pkOwnerA, pkOwnerB,
                                   bFound);
        return BoxContact(*this, *pkB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, bFound);
    }
    if (iDepthB == 0 || !pkB->HasChildren())
        return BoxContact(*this, *pkB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, bFound);
    // Left before right, which fixes the order in which the callbacks see the contacts. The first
    // stop answer is handed up unchanged and skips the remaining children.
    for (NiBoxTreeNode* pkChildB : {pkB->m_pkLeft, pkB->m_pkRight})
    {
        const std::int32_t iResult = FindContacts(pkChildB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, iDepthA,
                                                  iDepthB - 1, iStampA, iStampB, bFound);
        if (iResult > 0)
            return iResult;
    }
    return 0;
}

std::int32_t NiBoxTreeBranch::FindContacts(NiBoxTreeNode* pkB, NiAVObject* pkObjectA, NiAVObject* pkObjectB,
                                           NiAVObject* pkOwnerA, NiAVObject* pkOwnerB, std::int32_t iDepthA,
                                           std::int32_t iDepthB, std::int32_t iStampA, std::int32_t iStampB,
                                           bool& bFound)
{
    if (!pkB || !RefreshAndMeet(*this, *pkB, pkOwnerA, pkOwnerB, iStampA, iStampB))
        return 0;
    // Either depth at 0 turns the whole pair into one box contact, even if the other side could
    // still go down.
    if (iDepthA == 0 || iDepthB == 0 || !HasChildren())
        return BoxContact(*this, *pkB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, bFound);
    // A branch descends its own side first; B is descended once A is a leaf.
    for (NiBoxTreeNode* pkChildA : {m_pkLeft, m_pkRight})
    {
        // B and its depth are passed on unchanged, so B is met again with every child of A; its
        // stamp already matches, so its box is not recomputed.
        const std::int32_t iResult = pkChildA->FindContacts(pkB, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, iDepthA - 1,
                                                            iDepthB, iStampA, iStampB, bFound);
        if (iResult > 0)
            return iResult;
    }
    return 0;
}

std::int32_t NiBoxTreeBranch::PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker,
                                      bool& bHit, NiAVObject* pkOwner, std::int32_t iStamp)
{
    RefreshWorldBox(pkOwner, iStamp);
    // A ray that misses the box skips the whole subtree and leaves bHit untouched, so the caller
    // should give bHit a value before the query.
    if (!m_kWorldBox.TestRay(kOrigin, kDirection))
        return 0;
    for (NiBoxTreeNode* pkChild : {m_pkLeft, m_pkRight})
    {
        // Children are checked one by one here, so a branch with a single child still passes the
        // ray on to it.
        if (!pkChild)
            continue;
        const std::int32_t iResult = pkChild->PickRay(kOrigin, kDirection, kPicker, bHit, pkOwner, iStamp);
        if (iResult > 0)
            return iResult;
    }
    return 0;
}

std::int32_t NiBoxTreeLeaf::PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker,
                                    bool& bHit, NiAVObject* pkOwner, std::int32_t iStamp)
{
    // The refresh only keeps the leaf's box current for its stamp. The ray goes straight to the
    // triangle test on the world vertices, without a box test first.
    RefreshWorldBox(pkOwner, iStamp);
    const NiVector3& kV0 = *m_apkVertex[0];
    const NiVector3& kV1 = *m_apkVertex[1];
    const NiVector3& kV2 = *m_apkVertex[2];
    NiVector3 kPoint;
    float fT, fB1, fB2;
    // Assigned on a miss as well, so a later leaf can turn bHit back to false after an earlier
    // hit. The picker's list of hits, not this flag, tells whether anything was hit.
    bHit = NiRayTriangleTest(kOrigin, kDirection, kV0, kV1, kV2, kPicker.m_bFrontFacesOnly, kPoint, fT, fB1, fB2);
    if (!bHit)
        return 0;
    // The record is added only after the hit is certain, so a miss leaves no empty entry in the
    // list.
    NiRayPickHit* pkHit = kPicker.m_kHits.AddHit(pkOwner);
    pkHit->m_kPoint = kPoint;
    pkHit->m_fDistance = fT;
    if (kPicker.m_bWantNormal)
    {
        // The vertex order decides which way the normal points: V0 (0,0,0), V1 (1,0,0), V2 (0,1,0)
        // give (0,0,1), and exchanging V1 and V2 turns it round.
        NiVector3 kNormal = NiVector3::Cross(kV1 - kV0, kV2 - kV0);
        kNormal.Unitize();
        pkHit->m_kNormal = kNormal;
    }
    return 0;
}

bool NiTriangleBoxTree::TestTree(NiTriangleBoxTree* pkOther, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB,
                                 std::int32_t iDepthA, std::int32_t iDepthB)
{
    if (!pkOther || pkOther == this)
        return false;
    // Each side brings its own tree's stamp, so a tree whose stamp has not changed since the last
    // query reuses its world boxes.
    return m_pkRoot->TestNode(pkOther->m_pkRoot, pkOwnerA, pkOwnerB, iDepthA, iDepthB, m_iStamp, pkOther->m_iStamp);
}

std::int32_t NiTriangleBoxTree::FindTreeContacts(NiTriangleBoxTree* pkOther, NiAVObject* pkObjectA,
                                                 NiAVObject* pkObjectB, NiAVObject* pkOwnerA, NiAVObject* pkOwnerB,
                                                 std::int32_t iDepthA, std::int32_t iDepthB, bool& bFound)
{
    if (!pkOther || pkOther == this)
        return 0;
    // The objects are passed apart from the owners because they play different parts: the owners'
    // transforms place the boxes, while the objects are the first to be asked for callbacks.
    return m_pkRoot->FindContacts(pkOther->m_pkRoot, pkObjectA, pkObjectB, pkOwnerA, pkOwnerB, iDepthA, iDepthB,
                                  m_iStamp, pkOther->m_iStamp, bFound);
}

std::int32_t NiTriangleBoxTree::PickRay(const NiVector3& kOrigin, const NiVector3& kDirection, NiRayPicker& kPicker,
                                        bool& bHit, NiAVObject* pkOwner, std::int32_t iStamp)
{
    // The stamp is the caller's, not the tree's m_iStamp, and the visited nodes store it. After a
    // move the caller must bring a new value, or the ray is tested against the old boxes.
    return m_pkRoot->PickRay(kOrigin, kDirection, kPicker, bHit, pkOwner, iStamp);
}
