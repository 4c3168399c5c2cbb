#pragma once
// What the program sets up in its own process before the first window.

namespace morvik {

// Called once, first thing in main: freed large blocks go back to the system, and a write
// beyond a file size limit fails as a write (the save says so) instead of ending the program.
void PrepareProcess();

}  // namespace morvik
