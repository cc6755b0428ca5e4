#pragma once
// How many race views a track's race and vehicle pages show.
enum class SplitState {
    single,    // one view, player A's
    split,     // two views side by side, A left and B right
    splitting, // animating from one view to two
    joining,   // animating from two views to one
};
