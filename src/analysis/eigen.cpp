#include "analysis/eigen.h"

#include <cmath>
#include <optional>

#include "analysis/extended.h"
#include "analysis/extended_store.h"

namespace morvik {

namespace {

// Scales v to unit length: the squares and their sum in extended precision, the norm stored.
Eigenvector Normalised(double x, double y) {
    const Extended q = Extended(x) * x + Extended(y) * y;
    const double norm = StoreChecked(Sqrt(q));
    return {StoreChecked(x / Extended(norm)), StoreChecked(y / Extended(norm))};
}

// The eigenvector of eigenvalue lambda, normalised; none when every coefficient of both rows
// of (C - lambda I) v = 0 is zero. The first case whose test holds decides, so the result
// (including the sign of a zero component) depends on this order and on the negations being
// applied to the numerators.
std::optional<Eigenvector> EigenvectorFor(const CovarianceMatrix& m, double lambda) {
    const Extended l = lambda;
    const Extended c11 = m.c11;
    const Extended c12 = m.c12;
    const Extended c21 = m.c21;
    const Extended c22 = m.c22;
    if (c12 != 0) return Normalised(1, StoreChecked(-(c11 - l) / c12));
    if (c22 - l != 0) return Normalised(1, StoreChecked(-c21 / (c22 - l)));
    if (c21 != 0) return Normalised(StoreChecked(-(c22 - l) / c21), 1);
    if (c11 - l != 0) return Normalised(StoreChecked(-c12 / (c11 - l)), 1);
    return std::nullopt;
}

}  // namespace

EigenAnalysis AnalyseEigenvectors(const CovarianceMatrix& m) {
    EigenAnalysis result;
    const Extended c11 = m.c11;
    const Extended c22 = m.c22;
    const Extended trace = c11 + c22;
    const double d = StoreChecked(trace * trace / 4 - (c11 * c22 - Extended(m.c12) * m.c21));
    if (d > 0) {
        const Extended r = Sqrt(Extended(d));
        const Extended h = trace / 2;
        result.Eigenvalues = EigenAnalysis::Kind::Distinct;
        result.Eigenvalue1 = StoreChecked(r + h);
        result.Eigenvalue2 = StoreChecked(h - r);
        // With D > 0 the matrix is not a multiple of the identity, so some coefficient of
        // (C - lambda I) is non-zero and both constructions yield a vector.
        result.Eigenvector1 = EigenvectorFor(m, result.Eigenvalue1).value();
        result.Eigenvector2 = EigenvectorFor(m, result.Eigenvalue2).value();
        result.EigenvectorsFound = 2;
        result.PCVector =
            result.Eigenvalue1 < result.Eigenvalue2 ? result.Eigenvector2 : result.Eigenvector1;
    } else if (d == 0) {
        result.Eigenvalues = EigenAnalysis::Kind::Double;
        result.Eigenvalue1 = StoreChecked(trace / 2);
        if (const std::optional<Eigenvector> v = EigenvectorFor(m, result.Eigenvalue1)) {
            result.Eigenvector1 = *v;
            result.EigenvectorsFound = 1;
            result.PCVector = *v;
        }
    }
    return result;
}

}  // namespace morvik
