/*
 * Sets process-wide behaviour through the platform layer before any window exists.
 */
#include "windows/program_start.h"

#include "analysis/platform.h"
#include "analysis/platform_file.h"

namespace morvik {

void PrepareProcess() {
    platform::ReturnLargeBlocksToTheSystem();
    platform::IgnoreFileSizeSignal();
}

}  // namespace morvik
