#pragma once
// The syntax of a data file, defined once: the bytes that separate numbers, the line end, the
// end of data and the number grammar. The byte-by-byte scan (reader_scanner.h,
// reader_number.h), the wide-line reading (reader_wide_line.cpp), the file source and the
// two-part reading's split all take their rules from here. Private to the data file reader.
//
// A data file: vectors of two numbers, X then Y. Before each number any blanks are skipped
// (empty lines included); after Y the rest of its line is skipped up to and including the line
// end. A number is a run of at most kMaxNumberLength non-blank bytes; in a longer run the next
// byte starts the next number. Its grammar:
//
//   number   = [sign] mantissa [exponent]          (never empty, never a sign alone)
//   mantissa = digits ["." digits]                 (either run of digits may be empty; a
//                                                   mantissa without digits is 0: ".", "e5")
//   exponent = ("E" | "e") [sign] digit {digit}
//
// Any other byte in the run makes the number invalid. Its value is the decimal value rounded
// to the nearest double; beyond the double range it is invalid.

#include <string_view>

namespace morvik::reader {

// Every rule that a reading of a data file depends on, as one constant.
struct DataSyntax {
    // Blanks separate numbers: every byte with a code from 0 up to this one (space, tab, CR,
    // LF and the other control codes) ...
    unsigned char highestControlBlank = ' ';
    // ... and these further bytes. None today: a "," or ";" in a run makes its number
    // invalid. (A "," here would let it separate X and Y.)
    std::string_view otherBlanks = "";
    // Ends a line (the LF of a CR LF too); a CR alone is only a blank.
    char lineEnd = '\n';
    // The data end at the first byte of this code, or at the physical end before it.
    char endOfData = 26;
    // The longest run of non-blank bytes that forms one number.
    int maxNumberLength = 64;
    char decimalPoint = '.';
};

inline constexpr DataSyntax kDataSyntax{};

inline constexpr int kMaxNumberLength = kDataSyntax.maxNumberLength;

constexpr bool IsBlank(char c) {
    if (static_cast<unsigned char>(c) <= kDataSyntax.highestControlBlank) return true;
    for (const char other : kDataSyntax.otherBlanks) {
        if (c == other) return true;
    }
    return false;
}

constexpr bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

constexpr bool IsSign(char c) {
    return c == '+' || c == '-';
}

constexpr bool IsMinus(char c) {
    return c == '-';
}

constexpr bool IsDecimalPoint(char c) {
    return c == kDataSyntax.decimalPoint;
}

constexpr bool IsExponentMark(char c) {
    return c == 'e' || c == 'E';
}

// A number ends at a blank, and a line end must end the number before it.
static_assert(IsBlank(kDataSyntax.lineEnd));
// A byte is one thing only: a blank never continues a number.
static_assert(!IsBlank('0') && !IsBlank(kDataSyntax.decimalPoint) && !IsBlank('+') &&
              !IsBlank('-') && !IsBlank('e') && !IsBlank('E'));

}  // namespace morvik::reader
