#pragma once
// Start of the benchmarks that drive the real main window: offscreen unless a platform is
// set, and the C allocator set up as the program sets it up (see src/main.cpp).

#include <QByteArray>
#include <QtGlobal>

#include "analysis/platform.h"

namespace morvik::bench {

// Call first thing in main, before the QApplication is made.
inline void PrepareLikeTheProgram() {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ReturnLargeBlocksToTheSystem();
}

}  // namespace morvik::bench
