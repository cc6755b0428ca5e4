#include "gfx/PaperCapture.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The sheet is looked for on a copy whose longest side is at most this; the same copy is
// handed back to show the corners over the photo.
constexpr int kFindSide = kPhotoCopySide;
// A find smaller than this share of the photo is not the sheet.
constexpr double kSmallestSheet = 0.25;
// A find at least this share of the picture is a scan: the page fills it.
constexpr double kFillingSheet = 0.9;
// Corners this close (a share of the copy's longest side) to a rectangle of the picture's own
// rows and columns belong to a picture made on the computer.
constexpr double kComputerEdge = 0.005;
// The sheet must be at least this many grey levels brighter than what lies around it.
constexpr double kSheetContrast = 40;
// The paper's light is estimated on a copy whose longest side is at most this.
constexpr int kLightSide = 256;
// Once the light is divided out, bare paper lies within this many levels below 255 (the
// grain of the photo and what the smooth light estimate misses); every colour is raised by the
// same factor so that such paper reaches 255.
constexpr double kPaperMargin = 20;
// The smallest sheet a child may mark with the corners, as a share of the photo.
constexpr double kSmallestGivenSheet = 0.01;

using Quad = std::array<cv::Point2f, 4>;

double longestSide(const cv::Mat& image) {
    return std::max(image.cols, image.rows);
}

cv::Mat shrunk(const cv::Mat& image, int side) {
    const double scale = std::min(1.0, side / longestSide(image));
    cv::Mat small;
    cv::resize(image, small, cv::Size(), scale, scale, cv::INTER_AREA);
    return small;
}

// The corners going round from the one nearest the buffer's first pixel, in the buffer's own
// row order, so that they meet the warp's target rectangle corner by corner.
Quad orderedCorners(const std::vector<cv::Point>& points) {
    cv::Point2f centre(0, 0);
    for (const cv::Point& p : points) {
        centre += cv::Point2f(p) * 0.25f;
    }
    Quad quad;
    std::transform(points.begin(), points.end(), quad.begin(),
                   [](const cv::Point& p) { return cv::Point2f(p); });
    std::sort(quad.begin(), quad.end(), [&](const cv::Point2f& a, const cv::Point2f& b) {
        return std::atan2(a.y - centre.y, a.x - centre.x) <
               std::atan2(b.y - centre.y, b.x - centre.x);
    });
    const auto first = std::min_element(quad.begin(), quad.end(),
                                        [](auto a, auto b) { return a.x + a.y < b.x + b.y; });
    std::rotate(quad.begin(), first, quad.end());
    return quad;
}

// The four corners of the largest bright region's outline, when it is one convex four-cornered
// shape; nothing otherwise.
std::optional<std::vector<cv::Point>> brightestQuad(const cv::Mat& grey) {
    cv::Mat bright;
    cv::threshold(grey, bright, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
    // Closing joins the paper across the lines drawn on it; opening drops the table's speckles.
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, {9, 9});
    cv::morphologyEx(bright, bright, cv::MORPH_CLOSE, kernel);
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, kernel);
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bright, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    if (contours.empty()) {
        return std::nullopt;
    }
    const auto largest =
        std::max_element(contours.begin(), contours.end(), [](const auto& a, const auto& b) {
            return cv::contourArea(a) < cv::contourArea(b);
        });
    std::vector<cv::Point> hull;
    cv::convexHull(*largest, hull);
    const double perimeter = cv::arcLength(hull, true);
    for (double tolerance : {0.02, 0.03, 0.045, 0.06}) {
        std::vector<cv::Point> corners;
        cv::approxPolyDP(hull, corners, tolerance * perimeter, true);
        if (corners.size() == 4) {
            return corners;
        }
    }
    return std::nullopt;
}

bool madeOnComputer(const std::vector<cv::Point>& corners, double side) {
    const cv::Rect box = cv::boundingRect(corners);
    const std::array<cv::Point, 4> boxCorners = {box.tl(), cv::Point(box.br().x - 1, box.y),
                                                 box.br() - cv::Point(1, 1),
                                                 cv::Point(box.x, box.br().y - 1)};
    return std::all_of(corners.begin(), corners.end(), [&](const cv::Point& p) {
        return std::any_of(boxCorners.begin(), boxCorners.end(), [&](const cv::Point& c) {
            return cv::norm(p - c) <= kComputerEdge * side + 1;
        });
    });
}

bool standsOut(const cv::Mat& grey, const std::vector<cv::Point>& corners) {
    cv::Mat inside = cv::Mat::zeros(grey.size(), CV_8U);
    cv::fillConvexPoly(inside, corners, 255);
    cv::Mat outside;
    cv::bitwise_not(inside, outside);
    return cv::mean(grey, inside)[0] - cv::mean(grey, outside)[0] >= kSheetContrast;
}

// The sheet's corners in the whole picture's pixels, when a sheet is clearly there; `small` is
// the whole picture shrunk to kFindSide.
std::optional<Quad> findSheet(const cv::Mat& whole, const cv::Mat& small) {
    cv::Mat grey;
    cv::cvtColor(small, grey, cv::COLOR_RGBA2GRAY);
    cv::GaussianBlur(grey, grey, {5, 5}, 0);
    const std::optional<std::vector<cv::Point>> corners = brightestQuad(grey);
    if (!corners || !cv::isContourConvex(*corners)) {
        return std::nullopt;
    }
    const double share = cv::contourArea(*corners) / (double(small.cols) * small.rows);
    if (share < kSmallestSheet || share >= kFillingSheet ||
        madeOnComputer(*corners, longestSide(small)) || !standsOut(grey, *corners)) {
        return std::nullopt;
    }
    Quad quad = orderedCorners(*corners);
    const cv::Point2f scale(float(whole.cols) / small.cols, float(whole.rows) / small.rows);
    for (cv::Point2f& p : quad) {
        // Pixel centres of the copy to pixel centres of the whole.
        p = cv::Point2f((p.x + 0.5f) * scale.x - 0.5f, (p.y + 0.5f) * scale.y - 0.5f);
    }
    return quad;
}

// An A4 rectangle as large as the sheet looks in the photo, no more pixels than the photo has.
cv::Size sheetSize(const Quad& q, const cv::Mat& whole) {
    const double across = std::max(cv::norm(q[1] - q[0]), cv::norm(q[2] - q[3]));
    const double down = std::max(cv::norm(q[3] - q[0]), cv::norm(q[2] - q[1]));
    const double a4 = std::sqrt(2.0);
    const double longSide = std::min({std::max(across, down), longestSide(whole),
                                      std::sqrt(double(whole.cols) * whole.rows * a4)});
    const int longPixels = std::max(1, int(std::lround(longSide)));
    const int shortPixels = std::max(1, int(std::lround(longSide / a4)));
    return across >= down ? cv::Size(longPixels, shortPixels) : cv::Size(shortPixels, longPixels);
}

void straighten(DecodedPicture& picture, cv::Mat& whole, const Quad& quad) {
    const cv::Size size = sheetSize(quad, whole);
    const float w = float(size.width);
    const float h = float(size.height);
    const Quad target = {cv::Point2f(0, 0), cv::Point2f(w - 1, 0), cv::Point2f(w - 1, h - 1),
                         cv::Point2f(0, h - 1)};
    const cv::Mat warp = cv::getPerspectiveTransform(quad.data(), target.data());
    cv::Mat sheet;
    cv::warpPerspective(whole, sheet, warp, size, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    // The sheet has no more pixels than the photo: it goes back into the photo's own buffer.
    picture.width = size.width;
    picture.height = size.height;
    picture.pixels.resize(std::size_t(size.area()) * 4);
    std::memcpy(picture.pixels.data(), sheet.data, picture.pixels.size());
    whole = cv::Mat(size, CV_8UC4, picture.pixels.data());
}

// Which pixels of the small RGB copy show bare paper: every colour close to the paper's
// brightness around it, bright enough, and of the paper's own tint (a large coloured area is
// as bright as the paper in some colour, but not of its tint).
cv::Mat barePaper(const cv::Mat& rgb, const cv::Mat& around) {
    cv::Mat candidate(rgb.size(), CV_8U);
    double brightest = 0;
    for (int y = 0; y < rgb.rows; ++y) {
        for (int x = 0; x < rgb.cols; ++x) {
            const cv::Vec3f p = around.at<cv::Vec3f>(y, x);
            brightest = std::max(brightest, double(p[0] + p[1] + p[2]));
        }
    }
    cv::Vec3d tint(0, 0, 0);
    int count = 0;
    for (int y = 0; y < rgb.rows; ++y) {
        for (int x = 0; x < rgb.cols; ++x) {
            const cv::Vec3f p = rgb.at<cv::Vec3f>(y, x);
            const cv::Vec3f a = around.at<cv::Vec3f>(y, x);
            const float sum = p[0] + p[1] + p[2];
            const bool bare = sum >= 0.5 * brightest && p[0] >= 0.85f * a[0] &&
                              p[1] >= 0.85f * a[1] && p[2] >= 0.85f * a[2];
            candidate.at<std::uint8_t>(y, x) = bare ? 1 : 0;
            if (bare) {
                tint += cv::Vec3d(p[0], p[1], p[2]) / double(sum);
                ++count;
            }
        }
    }
    cv::Mat paper = cv::Mat::zeros(rgb.size(), CV_32F);
    if (count == 0) {
        return paper;
    }
    tint /= double(count);
    for (int y = 0; y < rgb.rows; ++y) {
        for (int x = 0; x < rgb.cols; ++x) {
            const cv::Vec3f p = rgb.at<cv::Vec3f>(y, x);
            const cv::Vec3d t =
                cv::Vec3d(p[0], p[1], p[2]) / std::max(1.0, double(p[0] + p[1] + p[2]));
            const double off = std::max(
                {std::abs(t[0] - tint[0]), std::abs(t[1] - tint[1]), std::abs(t[2] - tint[2])});
            if (candidate.at<std::uint8_t>(y, x) != 0 && off < 0.04) {
                paper.at<float>(y, x) = 1;
            }
        }
    }
    return paper;
}

// Divides the paper's light out of the sheet: the paper becomes an even white, and dividing
// each colour by the paper's own takes away the lamp's tint.
void evenOutLight(cv::Mat& sheet) {
    cv::Mat small;
    cv::cvtColor(shrunk(sheet, kLightSide), small, cv::COLOR_RGBA2RGB);
    cv::Mat rgb;
    small.convertTo(rgb, CV_32FC3);
    // The brightest colours nearby: the paper's level under thin lines and small marks.
    const int reach = std::max(3, int(longestSide(rgb)) / 8) | 1;
    cv::Mat around;
    cv::dilate(rgb, around, cv::getStructuringElement(cv::MORPH_RECT, {reach, reach}));
    const cv::Mat paper = barePaper(rgb, around);
    // The paper's light spread over the marks: a blur of the bare paper alone.
    cv::Mat paperLight;
    cv::Mat weight;
    const double sigma = longestSide(rgb) / 12;
    cv::Mat paperOnly;
    cv::Mat paper3;
    cv::merge(std::vector<cv::Mat>{paper, paper, paper}, paper3);
    cv::multiply(rgb, paper3, paperOnly);
    cv::GaussianBlur(paperOnly, paperLight, {0, 0}, sigma);
    cv::GaussianBlur(paper, weight, {0, 0}, sigma);
    cv::Mat light(rgb.size(), CV_8UC4);
    for (int y = 0; y < rgb.rows; ++y) {
        for (int x = 0; x < rgb.cols; ++x) {
            const float w = weight.at<float>(y, x);
            const cv::Vec3f level =
                w > 0.01f ? paperLight.at<cv::Vec3f>(y, x) / w : around.at<cv::Vec3f>(y, x);
            cv::Vec4b& out = light.at<cv::Vec4b>(y, x);
            for (int c = 0; c < 3; ++c) {
                out[c] = cv::saturate_cast<std::uint8_t>(std::max(1.0f, level[c]));
            }
            out[3] = 255;
        }
    }
    cv::Mat fullLight;
    cv::resize(light, fullLight, sheet.size(), 0, 0, cv::INTER_LINEAR);
    light.release();
    // One factor for all three colours keeps their hue; what passes 255 is paper.
    cv::divide(sheet, fullLight, sheet, 255.0 * 255.0 / (255.0 - kPaperMargin));
}

// The buffer's rows run bottom-up: its first corner is the photo's bottom left, and the quad
// goes round from there as the warp's target does.
SheetCorners photoCorners(const Quad& quad, int height) {
    SheetCorners corners;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f p = quad[3 - i];
        corners[i] = {p.x, float(height) - 1 - p.y};
    }
    return corners;
}

Quad bufferQuad(const SheetCorners& corners, int height) {
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        const PicturePoint p = corners[3 - i];
        quad[i] = cv::Point2f(p.x, float(height) - 1 - p.y);
    }
    return quad;
}

DecodedPicture photoCopy(const cv::Mat& small) {
    DecodedPicture copy;
    copy.width = small.cols;
    copy.height = small.rows;
    copy.pixels.assign(small.data, small.data + small.total() * small.elemSize());
    return copy;
}

} // namespace

bool isSheetShape(const SheetCorners& corners, int width, int height) {
    std::vector<cv::Point2f> points;
    for (const PicturePoint& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < -1 || p.y < -1 ||
            p.x > float(width) || p.y > float(height)) {
            return false;
        }
        points.emplace_back(p.x, p.y);
    }
    // Twice the area, positive when the corners go round clockwise on the screen (y down) as
    // they are listed: listed the other way round they would mirror the drawing.
    double twiceArea = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const cv::Point2f& a = points[i];
        const cv::Point2f& b = points[(i + 1) % points.size()];
        twiceArea += double(a.x) * b.y - double(b.x) * a.y;
    }
    return cv::isContourConvex(points) &&
           twiceArea >= 2 * kSmallestGivenSheet * double(width) * height;
}

PaperCaptureResult capturePaper(DecodedPicture& picture, const PaperRequest& request) {
    PaperCaptureResult result;
    if (picture.bytesPerPixel != 4 || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < std::size_t(picture.width) * picture.height * 4) {
        return result;
    }
    result.photoWidth = picture.width;
    result.photoHeight = picture.height;
    cv::Mat whole(picture.height, picture.width, CV_8UC4, picture.pixels.data());
    Quad quad;
    if (request.corners) {
        if (!isSheetShape(*request.corners, picture.width, picture.height)) {
            return result;
        }
        result.corners = *request.corners;
        quad = bufferQuad(result.corners, picture.height);
    } else {
        cv::Mat small = shrunk(whole, kFindSide);
        const std::optional<Quad> found = findSheet(whole, small);
        if (!found) {
            return result;
        }
        quad = *found;
        result.corners = photoCorners(quad, picture.height);
        result.photo = photoCopy(small);
    }
    result.found = true;
    if (request.treatment == PaperTreatment::keep) {
        return result;
    }
    straighten(picture, whole, quad);
    evenOutLight(whole);
    result.changed = true;
    return result;
}
