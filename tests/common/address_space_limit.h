#pragma once
// Running code where memory runs out: in a child process whose address space may grow by only
// so many bytes more than it has when the child starts (a fork of the test, so everything the
// test set up is there already). Systems without fork or address-space limits say why not.

#include <cstddef>
#include <functional>

namespace morvik::test {

// Why the limit cannot be tested here, or nullptr when it can.
const char* WhyNoAddressSpaceLimit();

// Runs body() in such a child; returns the child's exit code (body's result, an int below
// 100), or -1 when it did not exit normally.
int RunWithAddressSpaceHeadroom(std::size_t headroom, const std::function<int()>& body);

}  // namespace morvik::test
