#pragma once
// An SVG file opened with librsvg, for the build-time tools: its declared size and its drawing
// into any cairo context. Shared by the atlas builder, the document builder and the sample
// writer so that every picture of the program is read the same way.

#include <filesystem>
#include <string>

typedef struct _RsvgHandle RsvgHandle;
typedef struct _cairo cairo_t;

class SvgFile {
public:
    SvgFile() = default;
    SvgFile(const SvgFile&) = delete;
    SvgFile& operator=(const SvgFile&) = delete;
    ~SvgFile();

    // Reads and parses the file; false with the reason otherwise (callers name the file).
    bool open(const std::filesystem::path& path, std::string& error);

    // The root width and height when both are given as whole numbers of pixels up to
    // `maxSide`; false otherwise.
    bool wholePixelSize(int maxSide, int& width, int& height) const;
    // The size in pixels librsvg gives the document, or its viewBox's size; false when it has
    // neither.
    bool intrinsicSize(double& width, double& height) const;

    // Draws the document (or, with an element id such as "#road", only that element in its
    // place) scaled into the box at (x, y); false with the reason otherwise.
    bool draw(cairo_t* cairo, double x, double y, double boxWidth, double boxHeight,
              const std::string& elementId, std::string& error) const;

private:
    RsvgHandle* handle = nullptr; // owned
};
