#include "NiEigenSolveSymmetric.h"

#include "NiMath.h"
#include "NiMatrix3x3.h"

#include <cmath>

namespace
{
// The tridiagonal matrix (diagonal d, off-diagonal e) and the accumulated orthogonal matrix Q of the solver.
struct NiEigenTridiagonal
{
    float afDiag[3];
    float afSub[3]; // afSub[i] couples afDiag[i] and afDiag[i + 1]; afSub[2] is scratch for the QL step
    float aafQ[3][3];

    // |e| is negligible beside |a| + |b| when adding it changes nothing in single precision.
    static bool IsNegligible(float fA, float fB, float fE)
    {
        const float fSum = std::fabs(fA) + std::fabs(fB);
        return fSum + std::fabs(fE) == fSum;
    }

    // Diagonalises the 2x2 block at rows uiI, uiI + 1 in closed form: the smaller eigenvalue goes first.
    void SolveBlock(int iI)
    {
        const float fA = afDiag[iI];
        const float fB = afDiag[iI + 1];
        const float fE = afSub[iI];
        const float fRoot = std::sqrt(4.0f * fE * fE + (fA - fB) * (fA - fB));
        const float fSmall = 0.5f * (fA + fB - fRoot);
        const float fLarge = 0.5f * (fA + fB + fRoot);

        // (fCos, fSin) is the eigenvector of the larger eigenvalue, taken from the better-conditioned row.
        float fCos, fSin;
        if (fA - fB >= 0.0f)
        {
            fCos = fA - fSmall;
            fSin = fE;
        }
        else
        {
            fCos = fE;
            fSin = fB - fSmall;
        }
        const float fLength = std::sqrt(fCos * fCos + fSin * fSin);
        if (fLength > 0.0f)
        {
            fCos /= fLength;
            fSin /= fLength;
        }
        else
        {
            fCos = 0.0f;
            fSin = 1.0f;
        }

        // Columns iI, iI + 1 of Q times the rotation ((s, c), (-c, s)): the smaller eigenvalue's vector is
        // (s, -c), the larger's (c, s), and the determinant stays 1.
        for (int k = 0; k < 3; k++)
        {
            const float fQi = aafQ[k][iI];
            const float fQj = aafQ[k][iI + 1];
            aafQ[k][iI] = fSin * fQi - fCos * fQj;
            aafQ[k][iI + 1] = fCos * fQi + fSin * fQj;
        }
        afDiag[iI] = fSmall;
        afDiag[iI + 1] = fLarge;
        afSub[iI] = 0.0f;
    }

    // One implicit QL step on the whole 3x3 tridiagonal matrix (the classic tql form).
    void QLStep()
    {
        float fG = (afDiag[1] - afDiag[0]) / (2.0f * afSub[0]);
        float fR = std::sqrt(fG * fG + 1.0f);
        fG = afDiag[2] - afDiag[0] + afSub[0] / (fG + (fG >= 0.0f ? fR : -fR));
        float fSin = 1.0f;
        float fCos = 1.0f;
        float fP = 0.0f;
        for (int i = 1; i >= 0; i--)
        {
            const float fF = fSin * afSub[i];
            const float fB = fCos * afSub[i];
            fR = std::sqrt(fF * fF + fG * fG);
            afSub[i + 1] = fR;
            if (fR == 0.0f)
            {
                // Underflow: the matrix split; the convergence test of the next iteration takes over.
                afDiag[i + 1] -= fP;
                afSub[2] = 0.0f;
                return;
            }
            fSin = fF / fR;
            fCos = fG / fR;
            fG = afDiag[i + 1] - fP;
            fR = (afDiag[i] - fG) * fSin + 2.0f * fCos * fB;
            fP = fSin * fR;
            afDiag[i + 1] = fG + fP;
            fG = fCos * fR - fB;
            for (int k = 0; k < 3; k++)
            {
                const float fQ = aafQ[k][i + 1];
                aafQ[k][i + 1] = fSin * aafQ[k][i] + fCos * fQ;
                aafQ[k][i] = fCos * aafQ[k][i] - fSin * fQ;
            }
        }
        afDiag[0] -= fP;
        afSub[0] = fG;
        afSub[2] = 0.0f;
    }

    // Returns true once the matrix is diagonal.
    bool TryFinish()
    {
        if (IsNegligible(afDiag[0], afDiag[1], afSub[0]))
        {
            afSub[0] = 0.0f;
            if (!IsNegligible(afDiag[1], afDiag[2], afSub[1]))
                SolveBlock(1);
            afSub[1] = 0.0f;
            return true;
        }
        if (IsNegligible(afDiag[1], afDiag[2], afSub[1]))
        {
            afSub[1] = 0.0f;
            if (!IsNegligible(afDiag[0], afDiag[1], afSub[0]))
                SolveBlock(0);
            afSub[0] = 0.0f;
            return true;
        }
        return false;
    }
};
} // namespace

bool NiEigenSolveSymmetric(const NiMatrix3x3& kA, float afEigenvalues[3], NiMatrix3x3& kEigenvectors)
{
    const float fA00 = kA.GetEntry(0, 0);
    const float fA01 = kA.GetEntry(0, 1);
    const float fA02 = kA.GetEntry(0, 2);
    const float fA11 = kA.GetEntry(1, 1);
    const float fA12 = kA.GetEntry(1, 2);
    const float fA22 = kA.GetEntry(2, 2);

    NiEigenTridiagonal kT;
    bool bReflection = false;
    if (std::fabs(fA02) >= NI_SNAP_EPSILON)
    {
        // The reflection ((1, 0, 0), (0, u, v), (0, v, -u)) zeroes a02.
        const float fLength = std::sqrt(fA01 * fA01 + fA02 * fA02);
        const float fU = fA01 / fLength;
        const float fV = fA02 / fLength;
        const float fQ = 2.0f * fU * fA12 + fV * (fA22 - fA11);
        kT.afDiag[0] = fA00;
        kT.afDiag[1] = fA11 + fV * fQ;
        kT.afDiag[2] = fA22 - fV * fQ;
        kT.afSub[0] = fLength;
        kT.afSub[1] = fA12 - fU * fQ;
        const float afQ[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, fU, fV}, {0.0f, fV, -fU}};
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                kT.aafQ[i][j] = afQ[i][j];
        bReflection = true;
    }
    else
    {
        kT.afDiag[0] = fA00;
        kT.afDiag[1] = fA11;
        kT.afDiag[2] = fA22;
        kT.afSub[0] = fA01;
        kT.afSub[1] = fA12;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                kT.aafQ[i][j] = i == j ? 1.0f : 0.0f;
    }
    kT.afSub[2] = 0.0f;

    bool bConverged = false;
    for (int iIteration = 0; iIteration < 32; iIteration++)
    {
        if (kT.TryFinish())
        {
            bConverged = true;
            break;
        }
        kT.QLStep();
    }

    for (int i = 0; i < 3; i++)
    {
        afEigenvalues[i] = kT.afDiag[i];
        for (int j = 0; j < 3; j++)
            kEigenvectors.SetEntry(i, j, kT.aafQ[j][i]);
    }
    if (bReflection)
    {
        // The reflection has determinant -1; flipping one eigenvector makes the rows a rotation again.
        for (int j = 0; j < 3; j++)
            kEigenvectors.SetEntry(2, j, -kEigenvectors.GetEntry(2, j));
    }
    return bConverged;
}
