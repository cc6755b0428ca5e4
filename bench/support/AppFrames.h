#pragma once
// Frames of the whole application as the program steps them, for benchmarks that compare the
// CPU a page's frame takes with another's in the same run.

#include <memory>
#include <vector>

class BenchBaseFolder;
class GApplication;

// The application over `base`, with the built sample projects copied into its Projects/, laid
// out over the benchmark window and one frame drawn.
std::unique_ptr<GApplication> startWithSampleProjects(const BenchBaseFolder& base);

// One frame of 20 ms, updated and drawn, and waited for on the card.
void stepFrame(GApplication& app);
// The CPU of the whole process per frame, in milliseconds, over `frames` frames of the page as
// it stands: the software renderer's threads included.
double spanFrameMs(GApplication& app, int frames);
// The middle of `values`, which are not empty: steadier than a mean when the machine's load
// changes during a run.
double median(std::vector<double> values);
