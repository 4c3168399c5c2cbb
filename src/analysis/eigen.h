#pragma once
// Step 4: closed-form eigen-analysis of the 2x2 covariance matrix and the choice of the
// principal component.

#include "analysis/mean_covariance.h"

namespace morvik {

// A unit eigenvector of the covariance matrix (the principal component is one), or (0, 0).
struct Eigenvector {
    double x = 0;
    double y = 0;
};

struct EigenAnalysis {
    // The eigenvalues, by the sign of the discriminant D.
    enum class Kind {
        Distinct,  // D > 0: two eigenvalues, each with its eigenvector
        Double,    // D = 0: one eigenvalue (Eigenvalue1), with an eigenvector or none
        None,      // D < 0: no real eigenvalue
    };
    Kind Eigenvalues = Kind::None;
    double Eigenvalue1 = 0, Eigenvalue2 = 0;
    Eigenvector Eigenvector1, Eigenvector2;
    Eigenvector PCVector;       // (0, 0) when no eigenvector was found
    int EigenvectorsFound = 0;  // 0, 1 or 2
    bool Succeeded() const { return EigenvectorsFound > 0; }
};

// Throws NumericError when D or an eigenvalue (or a quotient) overflows.
EigenAnalysis AnalyseEigenvectors(const CovarianceMatrix& m);

}  // namespace morvik
