#pragma once
// One SVG illustration of the guide, drawn by librsvg straight into the PDF as vectors.

#include "SvgFile.h"

#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class Illustration {
public:
    // Reads the file and its size; fails on a file that is missing, is no SVG, or has no size.
    bool open(const std::filesystem::path& path, std::string& error);

    double aspect() const { return width / height; } // width over height

    // Draws the whole picture scaled into the box whose top-left corner is (x, y).
    bool draw(cairo_t* cairo, double x, double y, double boxWidth, double boxHeight,
              std::string& error) const;

private:
    SvgFile file;
    std::string name; // file name, for messages
    double width = 0; // intrinsic size, in any unit
    double height = 0;
};

// Every picture the guide names, by file name, each read once.
using IllustrationSet = std::map<std::string, std::unique_ptr<Illustration>>;
