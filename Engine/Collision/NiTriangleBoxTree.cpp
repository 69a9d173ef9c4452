/*
 * Builds a binary tree of oriented boxes over an indexed triangle list, from the top down. The
 * constructor makes a lone leaf or calls Build, which takes ranges of triangle ids from a work
 * list, fits a box to each with FitTriangles and divides it with Partition, which relies on that
 * box. A side with one triangle becomes a leaf, a larger one goes back on the work list. The tree
 * owns its nodes through the root, while leaves only point into the caller's world vertices, which
 * must stay in place as long as the leaves use them.
 */
#include "NiTriangleBoxTree.h"

#include "NiEigenSolveSymmetric.h"

#include <utility>

namespace
{
constexpr float s_fThird = 0.33333334f;

// Half extents and centre from the projections of points (relative to kMean) on the box axes; the range starts
// at 0 on every axis.
template <class ForEachPoint> void FitExtents(NiOrientedBox& kBox, const NiVector3& kMean, ForEachPoint&& fnPoints)
{
    // Starting at 0 counts kMean as a point of its own. As an average of the fitted points it lies
    // within their range, so this does not enlarge the box.
    float afMin[3] = {0.0f, 0.0f, 0.0f};
    float afMax[3] = {0.0f, 0.0f, 0.0f};
    fnPoints(
        [&](const NiVector3& kPoint)
        {
            const NiVector3 kD = kPoint - kMean;
            for (int k = 0; k < 3; k++)
            {
                const float fProj = NiVector3::Dot(kD, kBox.m_akAxis[k]);
                afMin[k] = fProj < afMin[k] ? fProj : afMin[k];
                afMax[k] = fProj > afMax[k] ? fProj : afMax[k];
            }
        });
    kBox.m_kCenter = kMean;
    for (int k = 0; k < 3; k++)
    {
        // Projections from -1 to 3 give a half extent of 2 and move the centre by 1 along the
        // axis, so the box is tight even where kMean is not its middle.
        kBox.m_afExtent[k] = (afMax[k] - afMin[k]) * 0.5f;
        kBox.m_kCenter += kBox.m_akAxis[k] * ((afMax[k] + afMin[k]) * 0.5f);
    }
}
} // namespace

// Shared by the whole build and indexed by triangle id. Areas and centroids are computed once
// because each level of the tree reads them again; the index and vertex arrays are borrowed.
struct NiTriangleBoxTree::BuildInput
{
    const std::uint16_t* pusIndices;
    const NiVector3* pkModel;
    std::vector<float> kArea;
    std::vector<NiVector3> kCentroid;

    const NiVector3& Vertex(std::uint32_t uiTriangle, int iCorner) const
    {
        return pkModel[pusIndices[3 * uiTriangle + iCorner]];
    }
};

NiBoxTreeNode::~NiBoxTreeNode() = default;

// A branch owns its children, so a node may hang under one parent only.
NiBoxTreeBranch::~NiBoxTreeBranch()
{
    delete m_pkLeft;
    delete m_pkRight;
}

// Axis 0 runs along the edge P0 P1, axis 1 is the rest of P0 P2 at a right angle to it, and axis 2
// is the face normal, along which the box has no thickness apart from rounding. For (0,0,0),
// (4,0,0), (1,3,0) the axes are x, y and z, the half extents 2, 1.5 and 0, and the centre (2, 1.5,
// 0).
NiBoxTreeLeaf::NiBoxTreeLeaf(NiTriangleBoxTree* pkTree, const std::uint16_t* pusIndices,
                             const NiVector3* pkModelVertices, NiVector3* pkWorldVertices, std::uint16_t usTriangle)
{
    const std::uint16_t* pusTri = pusIndices + 3 * std::uint32_t(usTriangle);
    const NiVector3& kP0 = pkModelVertices[pusTri[0]];
    const NiVector3& kP1 = pkModelVertices[pusTri[1]];
    const NiVector3& kP2 = pkModelVertices[pusTri[2]];
    const NiVector3 kG = (kP0 + kP1 + kP2) * s_fThird;

    NiVector3 kAxis0 = kP1 - kP0;
    kAxis0.Unitize();
    const NiVector3 kE = kP2 - kP0;
    NiVector3 kAxis1 = kE - kAxis0 * NiVector3::Dot(kE, kAxis0);
    kAxis1.Unitize();
    // A second pass: for a sliver triangle the first one leaves axis 1 far from a right angle in float.
    kAxis1 = kAxis1 - kAxis0 * NiVector3::Dot(kAxis1, kAxis0);
    kAxis1.Unitize();
    m_kModelBox.m_akAxis[0] = kAxis0;
    m_kModelBox.m_akAxis[1] = kAxis1;
    m_kModelBox.m_akAxis[2] = NiVector3::Cross(kAxis0, kAxis1);
    FitExtents(m_kModelBox, kG,
               [&](auto&& fnPoint)
               {
                   fnPoint(kP0);
                   fnPoint(kP1);
                   fnPoint(kP2);
               });
    m_kWorldBox = m_kModelBox;
    m_pkTree = pkTree;
    // Addresses are kept, not copies, so the leaf sees world vertices written after the build. The
    // same indices serve the model and world arrays.
    for (int i = 0; i < 3; i++)
        m_apkVertex[i] = pkWorldVertices + pusTri[i];
}

NiTriangleBoxTree::NiTriangleBoxTree(std::uint16_t usTriangles, const std::uint16_t* pusIndices,
                                     const NiVector3* pkModelVertices, NiVector3* pkWorldVertices,
                                     std::int32_t iMinSplit)
    : m_fTimeSpan(0.0f), m_pkRoot(nullptr), m_kVelocity(NiVector3::ZERO), m_iStamp(0)
{
    // A split needs two triangles to fill both sides, so a single one becomes a leaf root without
    // a build.
    if (usTriangles <= 1)
        m_pkRoot = new NiBoxTreeLeaf(this, pusIndices, pkModelVertices, pkWorldVertices, 0);
    else
        Build(usTriangles, pusIndices, pkModelVertices, pkWorldVertices, iMinSplit);
}

NiTriangleBoxTree::~NiTriangleBoxTree()
{
    delete m_pkRoot;
}

// Each split reads ids from one list and writes them regrouped into the other, so the children
// read from the opposite list of their parent; bSourceIsA carries this from level to level. Both
// ends of a range are inclusive.
void NiTriangleBoxTree::Build(std::uint16_t usTriangles, const std::uint16_t* pusIndices,
                              const NiVector3* pkModelVertices, NiVector3* pkWorldVertices, std::int32_t iMinSplit)
{
    BuildInput kIn{pusIndices, pkModelVertices, std::vector<float>(usTriangles), std::vector<NiVector3>(usTriangles)};
    for (std::uint32_t t = 0; t < usTriangles; t++)
    {
        const NiVector3& kP0 = kIn.Vertex(t, 0);
        const NiVector3& kP1 = kIn.Vertex(t, 1);
        const NiVector3& kP2 = kIn.Vertex(t, 2);
        kIn.kArea[t] = 0.5f * NiVector3::Cross(kP1 - kP0, kP2 - kP0).Length();
        kIn.kCentroid[t] = (kP0 + kP1 + kP2) * s_fThird;
    }
    std::vector<std::uint32_t> kListA(usTriangles), kListB(usTriangles);
    for (std::uint32_t i = 0; i < usTriangles; i++)
        kListA[i] = i;

    // Ranges still to build, each with the list that holds its triangles. The children of a range write into
    // disjoint parts of the lists, so the order of the work does not change the tree; a work list keeps the
    // depth of hostile (one-sided) splits off the call stack.
    struct Work
    {
        NiBoxTreeNode* pkNode;
        std::int32_t iFirst, iLast;
        bool bSourceIsA;
    };
    m_pkRoot = new NiBoxTreeBranch;
    std::vector<Work> kWork{{m_pkRoot, 0, std::int32_t(usTriangles) - 1, true}};
    while (!kWork.empty())
    {
        // Taken by value, because the pop ends the element and the push_back calls below may move
        // the storage.
        const Work kItem = kWork.back();
        kWork.pop_back();
        const std::uint32_t* puiSource = kItem.bSourceIsA ? kListA.data() : kListB.data();
        std::uint32_t* puiDest = kItem.bSourceIsA ? kListB.data() : kListA.data();
        FitTriangles(*kItem.pkNode, kIn, kItem.iFirst, kItem.iLast, puiSource);
        // The difference is one less than the number of triangles: with iMinSplit 4, a range of 4
        // stops here and a range of 5 is split. A node that stops keeps its box and is given no
        // children.
        if (kItem.iLast - kItem.iFirst < iMinSplit)
            continue;
        std::int32_t iLeftLast, iRightFirst;
        Partition(*kItem.pkNode, kIn, kItem.iFirst, kItem.iLast, puiSource, puiDest, iLeftLast, iRightFirst);

        // A single triangle skips the work list, so each range on it holds at least two. The id
        // comes from puiDest, which Partition has just filled, and fits 16 bits because it is
        // below usTriangles.
        if (iLeftLast == kItem.iFirst)
            kItem.pkNode->m_pkLeft = new NiBoxTreeLeaf(this, pusIndices, pkModelVertices, pkWorldVertices,
                                                       static_cast<std::uint16_t>(puiDest[kItem.iFirst]));
        else
        {
            kItem.pkNode->m_pkLeft = new NiBoxTreeBranch;
            kWork.push_back({kItem.pkNode->m_pkLeft, kItem.iFirst, iLeftLast, !kItem.bSourceIsA});
        }
        if (iRightFirst == kItem.iLast)
            kItem.pkNode->m_pkRight = new NiBoxTreeLeaf(this, pusIndices, pkModelVertices, pkWorldVertices,
                                                        static_cast<std::uint16_t>(puiDest[kItem.iLast]));
        else
        {
            kItem.pkNode->m_pkRight = new NiBoxTreeBranch;
            kWork.push_back({kItem.pkNode->m_pkRight, iRightFirst, kItem.iLast, !kItem.bSourceIsA});
        }
    }
    m_pkRoot->m_iStamp = 0;
}

void NiTriangleBoxTree::FitTriangles(NiBoxTreeNode& kNode, const BuildInput& kIn, std::int32_t iFirst,
                                     std::int32_t iLast, const std::uint32_t* puiSource)
{
    // Area-weighted mean and covariance of the three vertices and the centroid of every triangle. Without any
    // area (only degenerate triangles) every triangle weighs the same.
    float fArea = 0.0f;
    for (std::int32_t i = iFirst; i <= iLast; i++)
        fArea += kIn.kArea[puiSource[i]];
    // Written as a negation so that a NaN sum also selects equal weights. fArea then becomes the
    // triangle count, which is the sum of the unit weights, and the divisions below hold in both
    // cases.
    const bool bEqualWeights = !(fArea > 0.0f);
    if (bEqualWeights)
        fArea = static_cast<float>(iLast - iFirst + 1);

    NiVector3 kMean = NiVector3::ZERO;
    float afSum[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const auto AddOuter = [&](const NiVector3& v, float w)
    {
        afSum[0] += w * v.x * v.x;
        afSum[1] += w * v.x * v.y;
        afSum[2] += w * v.x * v.z;
        afSum[3] += w * v.y * v.y;
        afSum[4] += w * v.y * v.z;
        afSum[5] += w * v.z * v.z;
    };
    for (std::int32_t i = iFirst; i <= iLast; i++)
    {
        const std::uint32_t t = puiSource[i];
        const float fW = bEqualWeights ? 1.0f : kIn.kArea[t];
        // The centroid alone is enough for the mean, since three corners and their centroid
        // average to the centroid. Areas 1 and 3 with centroids at x = 0 and x = 4 give (0 + 12) /
        // 4 = 3.
        kMean += kIn.kCentroid[t] * fW;
        AddOuter(kIn.Vertex(t, 0), fW);
        AddOuter(kIn.Vertex(t, 1), fW);
        AddOuter(kIn.Vertex(t, 2), fW);
        AddOuter(kIn.kCentroid[t], fW);
    }
    kMean = kMean * (1.0f / fArea);
    // Each triangle adds four points at its full weight, so the products are divided by four times
    // the total. Taking off the products of the mean then turns them into a covariance.
    const float fScale = 1.0f / (4.0f * fArea);
    const NiMatrix3x3 kCovariance(afSum[0] * fScale - kMean.x * kMean.x, afSum[1] * fScale - kMean.x * kMean.y,
                                  afSum[2] * fScale - kMean.x * kMean.z, afSum[1] * fScale - kMean.x * kMean.y,
                                  afSum[3] * fScale - kMean.y * kMean.y, afSum[4] * fScale - kMean.y * kMean.z,
                                  afSum[2] * fScale - kMean.x * kMean.z, afSum[4] * fScale - kMean.y * kMean.z,
                                  afSum[5] * fScale - kMean.z * kMean.z);

    float afValues[3];
    NiMatrix3x3 kVectors;
    NiEigenSolveSymmetric(kCovariance, afValues, kVectors);
    // Each row of kVectors becomes one box axis. Partition tries the axes in this order, so the
    // order of the rows decides where a node is split first.
    for (int k = 0; k < 3; k++)
        kNode.m_kModelBox.m_akAxis[k] =
            NiVector3(kVectors.GetEntry(k, 0), kVectors.GetEntry(k, 1), kVectors.GetEntry(k, 2));
    // Vertices are projected here, not centroids, so the box encloses the whole triangles. A
    // shared vertex is projected several times without changing the range.
    FitExtents(kNode.m_kModelBox, kMean,
               [&](auto&& fnPoint)
               {
                   for (std::int32_t i = iFirst; i <= iLast; i++)
                       for (int c = 0; c < 3; c++)
                           fnPoint(kIn.Vertex(puiSource[i], c));
               });
    kNode.m_kWorldBox = kNode.m_kModelBox;
    kNode.m_pkTree = this;
}

// Sorts triangles by the side of the box centre on which their centroid lies. The left side fills
// puiDest from the front and the right side from the back, so they meet without a gap and the
// right one comes out reversed: ids 10, 11, 12, 13 at 1, -1, 2, -3 become 10, 12, 13, 11 with
// iLeftLast 1 and iRightFirst 2.
void NiTriangleBoxTree::Partition(const NiBoxTreeNode& kNode, const BuildInput& kIn, std::int32_t iFirst,
                                  std::int32_t iLast, const std::uint32_t* puiSource, std::uint32_t* puiDest,
                                  std::int32_t& iLeftLast, std::int32_t& iRightFirst)
{
    const std::int32_t iMid = (iFirst + iLast) / 2;
    const NiOrientedBox& kBox = kNode.m_kModelBox;
    for (int k = 0; k < 3; k++)
    {
        iLeftLast = iFirst - 1;
        iRightFirst = iLast + 1;
        for (std::int32_t i = iFirst; i <= iLast; i++)
        {
            const std::uint32_t t = puiSource[i];
            const float fD = NiVector3::Dot(kIn.kCentroid[t] - kBox.m_kCenter, kBox.m_akAxis[k]);
            // A centroid exactly on the dividing plane goes by its position in the range, so
            // triangles with coinciding centroids there still spread over both sides.
            const bool bLeft = fD > 0.0f || (!(fD < 0.0f) && i <= iMid);
            if (bLeft)
                puiDest[++iLeftLast] = t;
            else
                puiDest[--iRightFirst] = t;
        }
        // Both sides must hold a triangle, or a child would get the same range again and Build
        // would not end. Otherwise the next axis overwrites puiDest.
        if (iLeftLast >= iFirst && iRightFirst <= iLast)
            return;
    }
    // No axis separated the centroids, so the range is halved by position: 0 to 4 gives 0 to 2 and
    // 3 to 4. With at least two triangles, neither half is empty.
    iLeftLast = iMid;
    iRightFirst = iMid + 1;
    // The children read from puiDest, so the ids must be copied there even though their order does
    // not change.
    for (std::int32_t i = iFirst; i <= iLast; i++)
        puiDest[i] = puiSource[i];
}
