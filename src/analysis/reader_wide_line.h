#pragma once
// Reads a whole common line of a data file at once with 64-byte vector instructions, where
// the processor has them (x86-64 with AVX-512 VBMI). Private to the data file reader.
//
// Almost every line of a data file is "X blanks Y blanks LF" with plain decimal numbers, with
// or without an exponent. Classifying its 64 bytes in one go and converting both numbers'
// digits together takes about a third of the instructions of the byte-by-byte scan. Any other line
// is left to that scan, which stays the one definition of the syntax: this reading gives exactly
// its vectors.

#include <cstddef>

#include "analysis/vectors.h"

namespace morvik::reader {

// True when this processor (and this build) can read lines wide.
bool WideLineReadingAvailable();

// Bytes that must be readable from the start of a line to read it wide.
inline constexpr int kWideLineBytes = 64;

// Reads the plain lines that follow one another from the non-blank byte p into out, at most
// room of them, while more than 64 bytes remain before end (the end of data), and returns how
// many. A plain line: X and Y each an optional sign, 1 to 19 digits with at most one point
// among them and optionally an exponent of 1 to 4 digits, each ended by a blank, and a LF after
// Y within the line's first 64 bytes; whatever follows Y up to that LF is skipped, as the
// byte-by-byte scan skips it. p is left after the last line read and the blanks that follow
// it: at the first line that is not plain or too near end, or at end. Only to be called when
// WideLineReadingAvailable().
std::size_t ReadPlainLinesWide(const char*& p, const char* end, DataVector* out, std::size_t room);

}  // namespace morvik::reader
