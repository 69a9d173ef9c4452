// The distance routines against a double-precision constrained minimiser: a dense grid over the parameter domain,
// then the exact minimum on every face of the domain. Each routine's parameters must also rebuild points at
// the distance it reports.
#include "NiProximity.h"
#include "NiCollisionLibrary.h"
#include "NiCollisionVolume.h"
#include "NiMatrix3x3.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace
{
using Vec = std::array<double, 3>;

// Floats widen to double exactly, so the reference works on the same values as the routine under
// test.
Vec ToVec(const NiVector3& k)
{
    return {k.x, k.y, k.z};
}

// A difference vector affine in the parameters, G(x) = g0 + sum x_k g_k, minimised as |G|^2 over a box of
// parameters where one pair (iA, iB) may be further bound by a + b <= 1.
struct Problem
{
    // The difference vector with all parameters at zero. The entries of g, lo and hi share one
    // index, which is also the parameter's index in x.
    Vec g0{};
    std::vector<Vec> g;
    std::vector<double> lo, hi;
    // -1 means that no pair is bound. Both are set together, and iTriB is the parameter right
    // after iTriA.
    int iTriA = -1, iTriB = -1;

    // G is one shape's point minus the other's, so fSign is 1 for directions of the shape given
    // first to SetOffset and -1 for those of the second.
    void Add(const NiVector3& kDir, double fSign, double fLo, double fHi)
    {
        g.push_back({kDir.x * fSign, kDir.y * fSign, kDir.z * fSign});
        lo.push_back(fLo);
        hi.push_back(fHi);
    }
    double Value(const std::vector<double>& x) const
    {
        Vec v = g0;
        for (size_t k = 0; k < g.size(); k++)
            for (int c = 0; c < 3; c++)
                v[c] += x[k] * g[k][c];
        return v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    }
    void Project(std::vector<double>& x) const
    {
        for (size_t k = 0; k < x.size(); k++)
            x[k] = std::clamp(x[k], lo[k], hi[k]);
        if (iTriA < 0 || x[iTriA] + x[iTriB] <= 1.0)
            return;
        // Onto the edge a + b = 1 within [0, 1].
        const double fA = std::clamp(0.5 * (1.0 + x[iTriA] - x[iTriB]), 0.0, 1.0);
        x[iTriA] = fA;
        x[iTriB] = 1.0 - fA;
    }
    // Tests the triangle pair's sum and nothing else: the grid keeps within the bounds by
    // construction, and the face solutions have theirs checked separately. The slack admits points
    // on a + b = 1 that rounding puts just past it.
    bool Feasible(const std::vector<double>& x) const { return iTriA < 0 || x[iTriA] + x[iTriB] <= 1.0 + 1e-12; }
    double Minimise() const
    {
        const size_t n = g.size();
        // The grid gets coarser as parameters are added, to hold the number of samples down: 41^2
        // = 1681 for two, 17^3 = 4913 for three, 9^4 = 6561 for four.
        const int iSteps = n <= 2 ? 40 : n == 3 ? 16 : 8;
        std::vector<double> x(n), kBest(n);
        double fBest = 1e300;
        // A std::function, because the lambda calls itself by name: each level sets one parameter
        // and level n evaluates the finished point.
        std::function<void(size_t)> Grid = [&](size_t k)
        {
            if (k == n)
            {
                if (Feasible(x))
                {
                    const double f = Value(x);
                    if (f < fBest)
                    {
                        fBest = f;
                        kBest = x;
                    }
                }
                return;
            }
            for (int i = 0; i <= iSteps; i++)
            {
                // The product with i is taken in double before the division, so no integer
                // division occurs, and i = 0 and i = iSteps give the two bounds.
                x[k] = lo[k] + (hi[k] - lo[k]) * i / iSteps;
                Grid(k + 1);
            }
        };
        // Every sample is a feasible point, so the grid leaves an upper bound on the minimum in
        // fBest, which the face solutions below can then lower.
        Grid(0);
        // Exact minima over every face of the domain: each parameter free or at one of its bounds, and the
        // triangle pair's a + b = 1 on or off; the smallest feasible one is the constrained minimum.
        std::vector<int> kState(n, 0);
        const int iFaces = static_cast<int>(std::pow(3.0, static_cast<double>(n)));
        for (int iCode = 0; iCode < iFaces; iCode++)
        {
            // The base-3 digits of iCode are the states: 0 free, 1 at lo, 2 at hi. With n = 3,
            // code 5 gives the digits 2, 1, 0: x0 at its upper bound, x1 at its lower bound and x2
            // free.
            int iRest = iCode;
            for (size_t k = 0; k < n; k++, iRest /= 3)
                kState[k] = iRest % 3;
            for (int iTri = 0; iTri < (iTriA >= 0 ? 2 : 1); iTri++)
            {
                // On the edge a + b = 1 the second parameter follows from the first, so its own
                // state has no meaning. Keeping just the codes where it is 0 avoids solving the
                // same edge three times; four parameters then need 81 + 27 = 108 cases.
                if (iTri && kState[iTriB] != 0)
                    continue;
                // x = x0 + M y over the free parameters y.
                std::vector<double> x0(n, 0.0);
                std::vector<size_t> kFree;
                for (size_t k = 0; k < n; k++)
                {
                    if (iTri && static_cast<int>(k) == iTriB)
                        continue;
                    if (kState[k] == 0)
                        kFree.push_back(k);
                    else
                        x0[k] = kState[k] == 1 ? lo[k] : hi[k];
                }
                // With the first parameter free, x0 holds 0 for it, so the second starts at 1, and
                // its fall as the first grows is carried by the column of J. With the first at a
                // bound, this line fixes the second for good.
                if (iTri)
                    x0[iTriB] = 1.0 - x0[iTriA];
                // One column at least, so that the matrix has a valid width when every parameter
                // is fixed. That case is a single corner and skips the solve below.
                Eigen::MatrixXd J(3, std::max<size_t>(kFree.size(), 1));
                J.setZero();
                Eigen::Vector3d r;
                for (int c = 0; c < 3; c++)
                {
                    r[c] = g0[c];
                    for (size_t k = 0; k < n; k++)
                        r[c] += x0[k] * g[k][c];
                    for (size_t j = 0; j < kFree.size(); j++)
                    {
                        J(c, j) = g[kFree[j]][c];
                        // Along the edge, b = 1 - a, so a step in a moves G by the first direction
                        // minus the second.
                        if (iTri && static_cast<int>(kFree[j]) == iTriA)
                            J(c, j) -= g[iTriB][c];
                    }
                }
                std::vector<double> xs = x0;
                if (!kFree.empty())
                {
                    // The least-squares solution of smallest norm, which exists even when the
                    // columns are dependent, as for parallel segments or zero directions. If that
                    // solution falls outside the bounds while equally good ones lie inside, the
                    // minimum is still found: the line of equal values runs on to a bound, where
                    // another code fixes that parameter.
                    const Eigen::VectorXd y = J.completeOrthogonalDecomposition().solve(-r);
                    for (size_t j = 0; j < kFree.size(); j++)
                        xs[kFree[j]] += y[j];
                    // The solve moved only the first parameter of the pair, so the second is
                    // brought back onto the edge before the point is checked and evaluated.
                    if (iTri)
                        xs[iTriB] = 1.0 - xs[iTriA];
                }
                // An unconstrained minimum on a face counts only if it lies in the domain; one
                // outside could be smaller than the true constrained minimum. The 1e-9 slack keeps
                // solutions that rounding moves just past a bound, and its effect on the value is
                // far below the test tolerances.
                bool bInside = Feasible(xs);
                for (size_t k = 0; k < n; k++)
                    bInside = bInside && xs[k] >= lo[k] - 1e-9 && xs[k] <= hi[k] + 1e-9;
                if (bInside)
                    fBest = std::min(fBest, Value(xs));
            }
        }
        return fBest;
    }
};

// Sets G to kFrom - kTo at zero parameters. The shape passed as kFrom must then add its directions
// with sign 1 and the one passed as kTo with -1; the order of the shapes does not change |G|^2.
void SetOffset(Problem& kP, const NiVector3& kFrom, const NiVector3& kTo)
{
    kP.g0 = ToVec(kFrom - kTo);
}

// An absolute part for distances near zero and a relative part for large ones. The values are
// squared distances: 0 allows 0.0002 and 100 allows 0.0202.
double Tolerance(double fExpected)
{
    return 2e-4 + 2e-4 * fExpected;
}

// The axis (1, 2, 2) has length 3 and no zero component, so the turn tilts the box out of line
// with all three coordinate axes. The matrix columns become the box axes and kExtent its half
// sizes.
NiOrientedBox MakeBox(const NiVector3& kCenter, float fAngle, const NiVector3& kExtent)
{
    NiMatrix3x3 kRot;
    NiVector3 kAxis(1.0f, 2.0f, 2.0f);
    kAxis.Unitize();
    kRot.MakeRotation(fAngle, kAxis);
    return {kCenter, {kRot.GetColumn(0), kRot.GetColumn(1), kRot.GetColumn(2)}, {kExtent.x, kExtent.y, kExtent.z}};
}

// s holds signed distances from the centre along the box axes, not fractions of the extents, which
// is why the reference bounds them by -extent and +extent.
NiVector3 BoxPoint(const NiOrientedBox& kBox, const float s[3])
{
    return kBox.m_kCenter + kBox.m_akAxis[0] * s[0] + kBox.m_akAxis[1] * s[1] + kBox.m_akAxis[2] * s[2];
}

float Sqr(const NiVector3& kA, const NiVector3& kB)
{
    return (kA - kB).SqrLength();
}

NiVector3 RandomVector(std::mt19937& kRng, float fRange)
{
    std::uniform_real_distribution<float> kDist(-fRange, fRange);
    return NiVector3(kDist(kRng), kDist(kRng), kDist(kRng));
}

// Case tables: named configurations and random ones in the same scene scale.
struct SegmentCase
{
    // D is the whole span and is not normalised: the segment ends at O + D, which is parameter 1.
    NiVector3 O, D;
};

// Checks the squared distance against the reference, then rebuilds the box point from s. The
// second check catches parameters that do not belong to the distance, which the first cannot see.
void ExpectBox(const NiVector3& kP, const NiOrientedBox& kBox)
{
    float s[3];
    const float fSqr = NiProximity::PointBox(kP, kBox, s);
    Problem kPr;
    SetOffset(kPr, kBox.m_kCenter, kP);
    for (int i = 0; i < 3; i++)
        kPr.Add(kBox.m_akAxis[i], 1.0, -kBox.m_afExtent[i], kBox.m_afExtent[i]);
    const double fExpect = kPr.Minimise();
    EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
    EXPECT_NEAR(Sqr(kP, BoxPoint(kBox, s)), fSqr, Tolerance(fSqr));
}

void ExpectSegmentBox(const NiLineSegment& kSeg, const NiOrientedBox& kBox)
{
    float s[3], u;
    const float fSqr = NiProximity::SegmentBox(kSeg, kBox, u, s);
    Problem kPr;
    SetOffset(kPr, kBox.m_kCenter, kSeg.m_kOrigin);
    // The box comes first in the offset, so the segment's direction is subtracted and the box axes
    // are added: G = centre + sum s_i axis_i - O - u D, four parameters in all.
    kPr.Add(kSeg.m_kDirection, -1.0, 0.0, 1.0);
    for (int i = 0; i < 3; i++)
        kPr.Add(kBox.m_akAxis[i], 1.0, -kBox.m_afExtent[i], kBox.m_afExtent[i]);
    const double fExpect = kPr.Minimise();
    EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect))
        << "O " << kSeg.m_kOrigin.x << "," << kSeg.m_kOrigin.y << "," << kSeg.m_kOrigin.z;
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 1.0f);
    EXPECT_NEAR(Sqr(kSeg.PointAt(u), BoxPoint(kBox, s)), fSqr, Tolerance(fSqr));
}
} // namespace

TEST(NiProximityTest, PointAndSegmentAgainstBoxMatchTheMinimiser)
{
    // Three different extents, so a mix-up between axes changes the result.
    const NiOrientedBox kAligned{NiVector3::ZERO, {NiVector3::UNIT_X, NiVector3::UNIT_Y, NiVector3::UNIT_Z}, {1, 2, 3}};
    const NiOrientedBox kTurned = MakeBox(NiVector3(0.5f, -1.0f, 2.0f), 0.7f, NiVector3(1.5f, 0.5f, 1.0f));

    // Inside, beside a face, beside an edge, beside a corner.
    for (const NiVector3& kP :
         {NiVector3(0.2f, -0.5f, 1.0f), NiVector3(3, 0.5f, 0), NiVector3(3, 4, 0), NiVector3(-3, 4, -6)})
    {
        // The four positions are named for the aligned box. Its squared distances are 0 inside,
        // 2^2 = 4 beside the face, 2^2 + 2^2 = 8 beside the edge and 2^2 + 2^2 + 3^2 = 17 beside
        // the corner. For the turned box they are simply further points.
        ExpectBox(kP, kAligned);
        ExpectBox(kP, kTurned);
    }
    float s[3];
    // An inside point must give exactly 0, and s is then the point's own coordinates, not a point
    // moved to the surface.
    EXPECT_EQ(NiProximity::PointBox(NiVector3(0.2f, -0.5f, 1.0f), kAligned, s), 0.0f);
    EXPECT_FLOAT_EQ(s[0], 0.2f);
    EXPECT_FLOAT_EQ(s[1], -0.5f);
    EXPECT_FLOAT_EQ(s[2], 1.0f);

    const std::vector<SegmentCase> kSegments = {
        {NiVector3(-5, 0.1f, 0.2f), NiVector3(10, 0.2f, 0.1f)}, // through the box
        {NiVector3(-0.5f, 0, 0), NiVector3(0.5f, 0.5f, 0.5f)},  // wholly inside
        {NiVector3(5, 5, 5), NiVector3(1, 1, 1)},               // closest line point past the end
        {NiVector3(-4, 3, 0.5f), NiVector3(8, 0, 0)},           // parallel to axis 0, beside the box
        {NiVector3(2, 3, 4), NiVector3(0, 0, 0)},               // zero length
        {NiVector3(2, 3, 0), NiVector3(0, 0, -1)},              // two axes zero
        {NiVector3(2, 3, 0), NiVector3(-1, 0, -1)},             // one axis zero
        {NiVector3(3, -4, 5), NiVector3(-2, 1, -3)},            // all axes, beside an edge
        {NiVector3(3, 4, 5), NiVector3(-0.5f, -1, -0.2f)},      // all axes, towards a corner
    };
    for (const SegmentCase& kC : kSegments)
    {
        ExpectSegmentBox(NiLineSegment{kC.O, kC.D}, kAligned);
        ExpectSegmentBox(NiLineSegment{kC.O, kC.D}, kTurned);
    }
    std::mt19937 kRng(7);
    for (int i = 0; i < 150; i++)
        ExpectSegmentBox(NiLineSegment{RandomVector(kRng, 5), RandomVector(kRng, 4)}, i % 2 ? kAligned : kTurned);

    // The Part's examples: through the box, past the end (u = 1 and the point-box distance of O + D), parallel
    // to axis 0 (u on the face plane x0 = e0), zero length (u = 0).
    float u;
    // The segment enters at x = -1 with u = 0.4 and leaves at x = 1 with u = 0.6. Every u between
    // has distance 0, so this pins the routine's choice of the leaving point.
    EXPECT_EQ(NiProximity::SegmentBox(NiLineSegment{NiVector3(-5, 0, 0), NiVector3(10, 0, 0)}, kAligned, u, s), 0.0f);
    EXPECT_FLOAT_EQ(u, 0.6f);
    // Starting at x = -0.5 with a step of 0.5, the line would leave the box at u = 1.5 / 0.5 = 3,
    // so the expected u is held at the segment's end.
    EXPECT_EQ(NiProximity::SegmentBox(NiLineSegment{NiVector3(-0.5f, 0, 0), NiVector3(0.5f, 0, 0)}, kAligned, u, s),
              0.0f);
    EXPECT_EQ(u, 1.0f);
    const float fPast =
        NiProximity::SegmentBox(NiLineSegment{NiVector3(8, 8, 8), NiVector3(-1, -1, -1)}, kAligned, u, s);
    EXPECT_EQ(u, 1.0f);
    // Compared for exact equality: the end point is (7, 7, 7), with squared distance 6^2 + 5^2 +
    // 4^2 = 77.
    EXPECT_EQ(fPast, NiProximity::PointBox(NiVector3(7, 7, 7), kAligned, s));
    // The segment runs 1 above the box in both y and z, so the squared distance is 2 for every u
    // from 3/8 to 5/8. The expected 5/8 is where x = -4 + 8 * 5/8 reaches the face at 1.
    EXPECT_FLOAT_EQ(NiProximity::SegmentBox(NiLineSegment{NiVector3(-4, 3, 4), NiVector3(8, 0, 0)}, kAligned, u, s),
                    2.0f);
    EXPECT_FLOAT_EQ(u, 5.0f / 8.0f);
    EXPECT_EQ(NiProximity::SegmentBox(NiLineSegment{NiVector3(2, 3, 4), NiVector3::ZERO}, kAligned, u, s),
              NiProximity::PointBox(NiVector3(2, 3, 4), kAligned, s));
    EXPECT_EQ(u, 0.0f);
}

TEST(NiProximityTest, PointSegmentAndSegmentSegmentMatchTheMinimiser)
{
    // G = k0's point minus k1's, with s and t each held to [0, 1].
    const auto Check = [](const NiLineSegment& k0, const NiLineSegment& k1)
    {
        float s, t;
        const float fSqr = NiProximity::SegmentSegment(k0, k1, s, t);
        Problem kPr;
        SetOffset(kPr, k0.m_kOrigin, k1.m_kOrigin);
        kPr.Add(k0.m_kDirection, 1.0, 0.0, 1.0);
        kPr.Add(k1.m_kDirection, -1.0, 0.0, 1.0);
        const double fExpect = kPr.Minimise();
        EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
        EXPECT_NEAR(Sqr(k0.PointAt(s), k1.PointAt(t)), fSqr, Tolerance(fSqr));
    };
    const NiLineSegment kX{NiVector3(0, 0, 0), NiVector3(4, 0, 0)};
    const std::vector<NiLineSegment> kOthers = {
        {NiVector3(2, -1, 0), NiVector3(0, 2, 0)},   // crossing at right angles
        {NiVector3(1, 1, 0), NiVector3(2, 0, 0)},    // parallel, same way, overlapping
        {NiVector3(5, 1, 0), NiVector3(-2, 0, 0)},   // parallel, opposite way
        {NiVector3(-3, 1, 0), NiVector3(-2, 0, 0)},  // parallel, behind the start
        {NiVector3(6, 2, 1), NiVector3(3, 0, 0)},    // parallel, past the end
        {NiVector3(6, 2, 1), NiVector3(1, 2, 3)},    // skew, ends nearest
        {NiVector3(1, 1, 1), NiVector3(0, 0, 0)},    // a point
        {NiVector3(-1, -1, -1), NiVector3(0, 5, 5)}, // skew beside the start
    };
    for (const NiLineSegment& kO : kOthers)
    {
        // Both orders are run, so each configuration also reaches the routine with the roles of s
        // and t exchanged.
        Check(kX, kO);
        Check(kO, kX);
    }
    std::mt19937 kRng(11);
    for (int i = 0; i < 200; i++)
        Check(NiLineSegment{RandomVector(kRng, 5), RandomVector(kRng, 4)},
              NiLineSegment{RandomVector(kRng, 5), RandomVector(kRng, 4)});

    // Parallel, same way, overlapping: t = 0 and s = -d / a, the start of segment 1 projected on segment 0.
    float s, t;
    // The nearest pairs run from s = 0.25, t = 0 to s = 0.75, t = 1, all at distance 1, so the
    // distance alone would not fix the parameters; the values below pin the first of them.
    EXPECT_FLOAT_EQ(NiProximity::SegmentSegment(kX, kOthers[1], s, t), 1.0f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(s, 0.25f);
    // Crossing at right angles: distance 0 at the crossing.
    EXPECT_EQ(NiProximity::SegmentSegment(kX, kOthers[0], s, t), 0.0f);
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    float u;
    EXPECT_FLOAT_EQ(NiProximity::PointSegment(NiVector3(2, 3, 0), kX, u), 9.0f);
    EXPECT_FLOAT_EQ(u, 0.5f);
    // The projection gives u = -1/4 here and 6/4 for the next point. Both are clamped, and the
    // squared distances 1 and 4 are measured to the segment's ends.
    EXPECT_FLOAT_EQ(NiProximity::PointSegment(NiVector3(-1, 0, 0), kX, u), 1.0f);
    EXPECT_EQ(u, 0.0f);
    EXPECT_FLOAT_EQ(NiProximity::PointSegment(NiVector3(6, 0, 0), kX, u), 4.0f);
    EXPECT_EQ(u, 1.0f);
    // A segment of zero length has no direction to project on. The expected answer is u = 0 and
    // the distance to its origin, 2^2 = 4.
    EXPECT_FLOAT_EQ(NiProximity::PointSegment(NiVector3(0, 2, 0), NiLineSegment{NiVector3::ZERO, NiVector3::ZERO}, u),
                    4.0f);
    EXPECT_EQ(u, 0.0f);
}

TEST(NiProximityTest, TriangleAndParallelogramRoutinesMatchTheMinimiser)
{
    const NiEdgeTriangle kTri{NiVector3(0, 0, 0), NiVector3(2, 0, 0), NiVector3(0, 2, 0)};
    const NiEdgeTriangle kTilted{NiVector3(1, -1, 0.5f), NiVector3(1, 2, 1), NiVector3(-2, 1, 2)};
    const NiEdgeParallelogram kQuad{NiVector3(0, 0, 0), NiVector3(2, 0, 0), NiVector3(0.5f, 2, 0)};
    const NiEdgeParallelogram kQuadTilted{NiVector3(-1, 0, 1), NiVector3(1, 1, -1), NiVector3(0, 2, 1)};

    const auto TriPoint = [](const NiEdgeTriangle& k, float a, float b)
    { return k.m_kOrigin + k.m_kEdge0 * a + k.m_kEdge1 * b; };
    const auto QuadPoint = [](const NiEdgeParallelogram& k, float a, float b)
    { return k.m_kOrigin + k.m_kEdge0 * a + k.m_kEdge1 * b; };
    // The pair's index is taken before the directions are added, so this works after other
    // parameters: iTriA is 0 for a point, 1 after a segment and 2 after a parallelogram. The sign
    // is fixed at -1, so the triangle must be the second shape given to SetOffset.
    const auto AddTri = [](Problem& kPr, const NiEdgeTriangle& k)
    {
        kPr.iTriA = static_cast<int>(kPr.g.size());
        kPr.iTriB = kPr.iTriA + 1;
        kPr.Add(k.m_kEdge0, -1.0, 0.0, 1.0);
        kPr.Add(k.m_kEdge1, -1.0, 0.0, 1.0);
    };
    // No pair is bound here, so both parameters reach 1 independently. The sign is passed in
    // because the parallelogram is the second shape against points and segments but the first
    // against triangles.
    const auto AddQuad = [](Problem& kPr, const NiEdgeParallelogram& k, double fSign)
    {
        kPr.Add(k.m_kEdge0, fSign, 0.0, 1.0);
        kPr.Add(k.m_kEdge1, fSign, 0.0, 1.0);
    };

    const auto CheckPoint = [&](const NiVector3& kP, const NiEdgeTriangle& kT, const NiEdgeParallelogram& kQ)
    {
        float a, b;
        float fSqr = NiProximity::PointTriangle(kP, kT, a, b);
        Problem kPr;
        SetOffset(kPr, kP, kT.m_kOrigin);
        AddTri(kPr, kT);
        double fExpect = kPr.Minimise();
        EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
        EXPECT_NEAR(Sqr(kP, TriPoint(kT, a, b)), fSqr, Tolerance(fSqr));
        // Rebuilding the distance does not prove that the point lies on the triangle, so the sum
        // is checked as well.
        EXPECT_LE(a + b, 1.0f + 1e-6f);

        fSqr = NiProximity::PointParallelogram(kP, kQ, a, b);
        // A fresh problem, because kPr still holds the triangle's directions and its bound pair.
        Problem kPq;
        SetOffset(kPq, kP, kQ.m_kOrigin);
        AddQuad(kPq, kQ, -1.0);
        fExpect = kPq.Minimise();
        EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
        EXPECT_NEAR(Sqr(kP, QuadPoint(kQ, a, b)), fSqr, Tolerance(fSqr));
    };
    const auto CheckSegment = [&](const NiLineSegment& kS, const NiEdgeTriangle& kT, const NiEdgeParallelogram& kQ)
    {
        float u, a, b;
        float fSqr = NiProximity::SegmentTriangle(kS, kT, u, a, b);
        Problem kPr;
        SetOffset(kPr, kS.m_kOrigin, kT.m_kOrigin);
        kPr.Add(kS.m_kDirection, 1.0, 0.0, 1.0);
        AddTri(kPr, kT);
        double fExpect = kPr.Minimise();
        EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
        EXPECT_NEAR(Sqr(kS.PointAt(u), TriPoint(kT, a, b)), fSqr, Tolerance(fSqr));

        fSqr = NiProximity::SegmentParallelogram(kS, kQ, u, a, b);
        Problem kPq;
        SetOffset(kPq, kS.m_kOrigin, kQ.m_kOrigin);
        kPq.Add(kS.m_kDirection, 1.0, 0.0, 1.0);
        AddQuad(kPq, kQ, -1.0);
        fExpect = kPq.Minimise();
        EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
        EXPECT_NEAR(Sqr(kS.PointAt(u), QuadPoint(kQ, a, b)), fSqr, Tolerance(fSqr));
    };
    const auto CheckShapes = [&](const NiEdgeTriangle& kT, const NiEdgeParallelogram& kQ)
    {
        float a, b, m, n;
        const float fSqr = NiProximity::ParallelogramTriangle(kT, kQ, a, b, m, n);
        Problem kPr;
        // The parallelogram comes first although the routine takes the triangle first, since
        // AddTri always subtracts.
        SetOffset(kPr, kQ.m_kOrigin, kT.m_kOrigin);
        AddQuad(kPr, kQ, 1.0);
        AddTri(kPr, kT);
        const double fExpect = kPr.Minimise();
        EXPECT_NEAR(fSqr, fExpect, Tolerance(fExpect));
        EXPECT_NEAR(Sqr(TriPoint(kT, a, b), QuadPoint(kQ, m, n)), fSqr, Tolerance(fSqr));
    };

    // Above the middle, beyond each vertex, beside each edge, below the plane.
    for (const NiVector3& kP :
         {NiVector3(0.5f, 0.5f, 1), NiVector3(3, -1, 1), NiVector3(-1, 3, -1), NiVector3(-1, -1, 2),
          NiVector3(1, -2, 0), NiVector3(-2, 1, 0), NiVector3(2, 2, 1), NiVector3(0.4f, 0.3f, -2)})
    {
        CheckPoint(kP, kTri, kQuad);
        CheckPoint(kP, kTilted, kQuadTilted);
    }
    // Piercing, above and parallel to the plane, beside an edge, ending short of the plane.
    const std::vector<NiLineSegment> kSegments = {
        {NiVector3(0.5f, 0.5f, 1), NiVector3(0, 0, -2)}, {NiVector3(-1, 0.5f, 1), NiVector3(3, 0.2f, 0)},
        {NiVector3(3, 3, -1), NiVector3(1, -1, 2)},      {NiVector3(0.3f, 0.3f, 3), NiVector3(0.1f, 0, -1)},
        {NiVector3(-3, -3, 1), NiVector3(1, 0, 0)},      {NiVector3(2, 2, 0.5f), NiVector3(0, 0, 0)},
    };
    for (const NiLineSegment& kS : kSegments)
    {
        CheckSegment(kS, kTri, kQuad);
        CheckSegment(kS, kTilted, kQuadTilted);
    }
    std::mt19937 kRng(5);
    for (int i = 0; i < 80; i++)
    {
        const NiEdgeTriangle kT{RandomVector(kRng, 3), RandomVector(kRng, 3), RandomVector(kRng, 3)};
        const NiEdgeParallelogram kQ{RandomVector(kRng, 3), RandomVector(kRng, 3), RandomVector(kRng, 3)};
        CheckPoint(RandomVector(kRng, 5), kT, kQ);
        CheckSegment(NiLineSegment{RandomVector(kRng, 5), RandomVector(kRng, 4)}, kT, kQ);
        // This check has four parameters and so the largest reference search; it runs in 20 of the
        // 80 rounds.
        if (i % 4 == 0)
            CheckShapes(kT, kQ);
    }
    // A parallelogram lying parallel to the triangle at height 1, then one that passes through its
    // plane at (0.5, 0.5, 0), inside the triangle, where the distance is 0.
    CheckShapes(kTri, NiEdgeParallelogram{NiVector3(0.2f, 0.2f, 1), NiVector3(1, 0, 0), NiVector3(0, 1, 0)});
    CheckShapes(kTri, NiEdgeParallelogram{NiVector3(0.5f, 0.5f, 1), NiVector3(0, 0, -2), NiVector3(0.5f, 0, 0)});

    // The Part's vertex regions and the inside region.
    float a, b;
    // The nearest vertex is (2, 0, 0), one unit away in x and in y, so the squared distance is 2
    // and the vertex is a = 1, b = 0. The next two points do the same for the vertices (0, 2, 0)
    // and the origin.
    EXPECT_FLOAT_EQ(NiProximity::PointTriangle(NiVector3(3, -1, 0), kTri, a, b), 2.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(NiProximity::PointTriangle(NiVector3(-1, 3, 0), kTri, a, b), 2.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(NiProximity::PointTriangle(NiVector3(-1, -1, 0), kTri, a, b), 2.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // The point stands 3 above the inside, so the squared distance is 9, and a = b = 0.5 / 2
    // because the edges have length 2.
    EXPECT_FLOAT_EQ(NiProximity::PointTriangle(NiVector3(0.5f, 0.5f, 3), kTri, a, b), 9.0f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);

    const NiEdgeTriangle kFlat{NiVector3::ZERO, NiVector3(2, 0, 0), NiVector3(4, 0, 0)};
    // The edges are parallel, so their cross product has no direction, and the expected normal is
    // the zero vector and not a division by zero length.
    EXPECT_EQ(NiEdgeTriangle(kFlat).GetUnitNormal(), NiVector3::ZERO);
    EXPECT_EQ(kTri.GetUnitNormal(), NiVector3::UNIT_Z);
}

namespace
{
// The squared distance from p to the segment o + u d, 0 <= u <= 1, in double.
double SegmentDistanceDouble(const Vec& p, const Vec& o, const Vec& d)
{
    Vec w{};
    double fWD = 0.0, fDD = 0.0;
    for (int c = 0; c < 3; c++)
    {
        w[c] = p[c] - o[c];
        fWD += w[c] * d[c];
        fDD += d[c] * d[c];
    }
    const double u = fDD > 0.0 ? std::clamp(fWD / fDD, 0.0, 1.0) : 0.0;
    double fSqr = 0.0;
    for (int c = 0; c < 3; c++)
        fSqr += (w[c] - u * d[c]) * (w[c] - u * d[c]);
    return fSqr;
}
} // namespace

TEST(NiProximityTest, TrianglesWithoutAreaAreMeasuredByTheirEdges)
{
    // A triangle without area is the longest of its three edges, so its exact distance is the smallest of the
    // three segment distances, computed here in double from the same float inputs. The routine's parameters must
    // lie on the triangle and rebuild the distance it returns, for zero edges, edges that are float multiples of
    // one another (whose determinant rounds to a tiny non-zero value) and collinear vertices far from the origin.
    const NiVector3 kSlant(0.3f, 0.7f, -0.2f);
    struct Case
    {
        const char* pcName;
        NiVector3 kPoint;
        NiEdgeTriangle kTriangle;
    };
    // In "edges along x" the vertices lie at x = 0, 2 and 4. From (3, 1, 0) the first edge gives 1
    // + 1 = 2, while the second edge and the side between the far vertices give 1, so a routine
    // that tried just the first edge would fail.
    const Case akCases[] = {
        {"second edge zero", NiVector3(5, 1, 0), {NiVector3::ZERO, NiVector3(1, 0, 0), NiVector3::ZERO}},
        {"first edge zero", NiVector3(-3, 2, 1), {NiVector3::ZERO, NiVector3::ZERO, NiVector3(0, 2, 0)}},
        {"a point", NiVector3(1, 2, 2), {NiVector3(1, 1, 1), NiVector3::ZERO, NiVector3::ZERO}},
        {"edges along x", NiVector3(3, 1, 0), {NiVector3::ZERO, NiVector3(2, 0, 0), NiVector3(4, 0, 0)}},
        {"opposite edges", NiVector3(-1.5f, 0.5f, 0), {NiVector3::ZERO, NiVector3(1, 0, 0), NiVector3(-2, 0, 0)}},
        {"slant times 3.3", NiVector3(4, -2, 5), {NiVector3(0.1f, 0.2f, 0.3f), kSlant, kSlant * 3.3f}},
        {"slant times 0.37", NiVector3(-1, 6, 2), {NiVector3(0.1f, 0.2f, 0.3f), kSlant * 7.1f, kSlant * 0.37f}},
        {"slant times -2.9", NiVector3(2, 2, 2), {NiVector3(-1, 0.5f, 0), kSlant * 1.9f, kSlant * -2.9f}},
        {"far collinear", NiVector3(1003, 1001, 999), {NiVector3(1000, 1000, 1000), kSlant * 11.0f, kSlant * 3.7f}},
        {"beyond the far end", NiVector3(40, 90, -20), {NiVector3::ZERO, kSlant * 0.77f, kSlant * 13.1f}},
        {"beside the middle", NiVector3(1, 3, 4), {NiVector3::ZERO, kSlant * 5.0f, kSlant * 10.0f}},
    };
    for (const Case& kCase : akCases)
    {
        const NiEdgeTriangle& kT = kCase.kTriangle;
        // Both start outside the valid range, so a parameter that the routine leaves unwritten
        // fails the checks below.
        float a = -1.0f, b = -1.0f;
        const float fSqr = NiProximity::PointTriangle(kCase.kPoint, kT, a, b);

        const Vec p = ToVec(kCase.kPoint), o = ToVec(kT.m_kOrigin), e0 = ToVec(kT.m_kEdge0), e1 = ToVec(kT.m_kEdge1);
        // The third side, from the second vertex to the third. It is formed in double, so the
        // reference does not pick up float rounding from it.
        Vec o1{}, e2{};
        for (int c = 0; c < 3; c++)
        {
            o1[c] = o[c] + e0[c];
            e2[c] = e1[c] - e0[c];
        }
        const double fExpect = std::min(
            {SegmentDistanceDouble(p, o, e0), SegmentDistanceDouble(p, o, e1), SegmentDistanceDouble(p, o1, e2)});
        // Tighter than Tolerance: 1e-5 in place of 2e-4, both absolute and relative.
        EXPECT_NEAR(fSqr, fExpect, 1e-5 * (1.0 + fExpect)) << kCase.pcName;

        EXPECT_GE(a, 0.0f) << kCase.pcName;
        EXPECT_GE(b, 0.0f) << kCase.pcName;
        EXPECT_LE(a + b, 1.0f + 1e-6f) << kCase.pcName;
        // The point is rebuilt in double. Near 1000, as in the "far collinear" case, neighbouring
        // floats are about 6e-5 apart, and float sums would add that error to the check.
        double fRebuilt = 0.0;
        for (int c = 0; c < 3; c++)
        {
            const double fDiff = p[c] - (o[c] + a * e0[c] + b * e1[c]);
            fRebuilt += fDiff * fDiff;
        }
        EXPECT_NEAR(fRebuilt, fSqr, 1e-5 * (1.0 + fSqr)) << kCase.pcName << " a " << a << " b " << b;
    }
}

TEST(NiProximityTest, ASphereMeetsATriangleWithoutAreaAtItsNearestPoint)
{
    // A unit sphere resting at (0.5, 0.5, 0) against the collinear vertices (0,0,0), (1,0,0), (2,0,0) touches at
    // (0.5, 0, 0).
    const NiSphereVolume kSphere(NiVector3(0.5f, 0.5f, 0), 1.0f);
    const NiVector3 akV[3] = {NiVector3(0, 0, 0), NiVector3(1, 0, 0), NiVector3(2, 0, 0)};
    // The time and point start at values the right answer cannot have, so the checks show that the
    // call wrote them.
    float fTime = -1.0f;
    NiVector3 kPoint(9, 9, 9), kNormalA, kNormalB;
    ASSERT_TRUE(NiVolumeTriFind(1.0f, &kSphere, &NiVector3::ZERO, &akV[0], &akV[1], &akV[2], &NiVector3::ZERO, &fTime,
                                &kPoint, false, &kNormalA, &kNormalB));
    // Nothing moves and the centre is 0.5 from the vertices' line, less than the radius of 1, so
    // the volumes already meet at time 0.
    EXPECT_EQ(fTime, 0.0f);
    EXPECT_NEAR(kPoint.x, 0.5f, 1e-6f);
    EXPECT_NEAR(kPoint.y, 0.0f, 1e-6f);
    EXPECT_NEAR(kPoint.z, 0.0f, 1e-6f);
}
