#pragma once
// How long the animations of steps 5 and 6 take: their frame counts and pauses, in one place.
// The window pauses after drawing each frame; the tests and benchmarks read the same values.

namespace morvik {

struct AnimationTiming {
    int frames;   // frames drawn, one after another
    int pauseMs;  // the pause after each frame is drawn, in milliseconds
};

// Step 5: the data points move onto their projections in 30 frames of 33 ms. The frame count
// is also the fraction's divisor (FrameFraction): frame k shows the points k/30 of the way.
inline constexpr AnimationTiming kProjectionTiming{30, 33};

// Step 5 shows the projection lines this long before the data points start to move.
inline constexpr int kProjectionLinesShownMs = 1000;

// Step 6 draws a frame per whole degree of the principal component's angle (FrameCount in
// rotation.h), each followed by this pause.
inline constexpr int kRotationFramePauseMs = 30;

}  // namespace morvik
