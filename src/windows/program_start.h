#pragma once
// What the program sets up in its own process before the first window.

namespace morvik {

// Called once, first thing in main: freed large blocks go back to the system, and a write
// beyond a file size limit fails as a write (the save says so) instead of ending the program.
void PrepareProcess();

// The command line as QApplication gets it: the program name alone. The program takes no
// options, and Qt's own (-reverse, -stylesheet, -style, ...) would change how it looks and
// behaves. QApplication keeps references to both, so this outlives it.
class ProgramNameOnly {
  public:
    explicit ProgramNameOnly(char* programName) : values_{programName, nullptr} {}
    ProgramNameOnly(const ProgramNameOnly&) = delete;
    ProgramNameOnly& operator=(const ProgramNameOnly&) = delete;

    int& Count() { return count_; }
    char** Values() { return values_; }

  private:
    int count_ = 1;
    char* values_[2];
};

}  // namespace morvik
