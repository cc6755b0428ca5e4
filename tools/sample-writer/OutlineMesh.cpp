/*
 * Turns a picture into half a model in stages, each fed by the one before: ink cells, thickened,
 * filled, cut down to one piece, traced, simplified, triangulated, refined, evened out and given
 * depth. The stages up to simplifying work in cell units with y downwards; from triangulate on,
 * points are in model space with y upwards and triangles must be counter-clockwise. Triangles are
 * index triples into one point list, so later stages may move or append points but must not
 * reorder them. The cell grid is read a second time at the end, for depth.
 */
#include "OutlineMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

constexpr int kGridColumns = 256;       // cells across the drawing
constexpr int kPaperLevel = 200;        // a channel below this is ink, not paper
constexpr std::size_t kMaxOutline = 64; // points kept of the outline
constexpr int kSmoothingRounds = 3;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A grid of cells over the drawing, one flag per cell.
struct CellGrid {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> cells;

    // A cell off the grid reads as empty, so neighbour scans may step over the border. set makes
    // no such check; its callers pass only cells of the grid.
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < columns && y < rows &&
               cells[static_cast<std::size_t>(y) * columns + x] != 0;
    }
    void set(int x, int y, bool value) {
        cells[static_cast<std::size_t>(y) * columns + x] = value ? 1 : 0;
    }
};

CellGrid inkCells(const std::vector<std::uint8_t>& rgba, int width, int height) {
    CellGrid grid;
    // Whole pixels per cell, so there can be more columns than kGridColumns: 1024 pixels give
    // cells of 4 and 256 columns, 600 give cells of 2 and 300 columns. Below 256 each pixel is a
    // cell.
    const int cell = std::max(1, width / kGridColumns);
    grid.columns = width / cell;
    grid.rows = height / cell;
    grid.cells.assign(static_cast<std::size_t>(grid.columns) * grid.rows, 0);
    for (int y = 0; y < grid.rows * cell; ++y) {
        for (int x = 0; x < grid.columns * cell; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // One inked pixel marks its whole cell. The darkest channel decides, so bright yellow
            // (255, 255, 0) is ink, while light grey (210, 210, 210) is paper.
            if (p[3] > 128 && std::min({p[0], p[1], p[2]}) < kPaperLevel) {
                grid.set(x / cell, y / cell, true);
            }
        }
    }
    return grid;
}

// Thickens the ink by one cell so that hairline gaps close.
CellGrid dilate(const CellGrid& grid) {
    // Neighbours are read from grid and results go into the copy; in place, each new cell would
    // feed the next and ink would run on across the row. Both sides of a gap grow, so gaps up to
    // two cells wide close.
    CellGrid grown = grid;
    for (int y = 0; y < grid.rows; ++y) {
        for (int x = 0; x < grid.columns; ++x) {
            for (int dy = -1; dy <= 1 && !grown.at(x, y); ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (grid.at(x + dx, y + dy)) {
                        grown.set(x, y, true);
                        break;
                    }
                }
            }
        }
    }
    return grown;
}

// Everything the paper around the drawing cannot reach: the shape with its insides filled.
CellGrid fillShape(const CellGrid& ink) {
    CellGrid outside = ink;
    std::fill(outside.cells.begin(), outside.cells.end(), 0);
    std::vector<std::pair<int, int>> todo;
    const auto reach = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < ink.columns && y < ink.rows && !ink.at(x, y) &&
            !outside.at(x, y)) {
            outside.set(x, y, true);
            todo.emplace_back(x, y);
        }
    };
    // The fill starts from the whole border, since ink that reaches the edge can cut the paper
    // into several parts.
    for (int x = 0; x < ink.columns; ++x) {
        reach(x, 0);
        reach(x, ink.rows - 1);
    }
    for (int y = 0; y < ink.rows; ++y) {
        reach(0, y);
        reach(ink.columns - 1, y);
    }
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        reach(x + 1, y);
        reach(x - 1, y);
        reach(x, y + 1);
        reach(x, y - 1);
    }
    CellGrid shape = outside;
    for (std::uint8_t& cell : shape.cells) {
        cell = cell != 0 ? 0 : 1;
    }
    return shape;
}

// Keeps only the largest piece (cells touching at corners belong together), so stray marks
// beside the drawing do not become models of their own.
void keepLargestPiece(CellGrid& shape) {
    // -1 means not visited yet; otherwise this is the piece's index in sizes. Empty cells keep -1.
    std::vector<int> piece(shape.cells.size(), -1);
    std::vector<int> sizes;
    for (int start = 0; start < static_cast<int>(shape.cells.size()); ++start) {
        if (shape.cells[static_cast<std::size_t>(start)] == 0 ||
            piece[static_cast<std::size_t>(start)] >= 0) {
            continue;
        }
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        std::vector<int> todo{start};
        piece[static_cast<std::size_t>(start)] = id;
        while (!todo.empty()) {
            const int cell = todo.back();
            todo.pop_back();
            ++sizes.back();
            const int x = cell % shape.columns;
            const int y = cell / shape.columns;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!shape.at(x + dx, y + dy)) {
                        continue;
                    }
                    const int next = (y + dy) * shape.columns + x + dx;
                    if (piece[static_cast<std::size_t>(next)] < 0) {
                        piece[static_cast<std::size_t>(next)] = id;
                        todo.push_back(next);
                    }
                }
            }
        }
    }
    // On a tie the piece met first in row order wins. With no pieces at all this is 0, which
    // matches no cell, and the grid stays empty.
    const int largest =
        static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (std::size_t i = 0; i < shape.cells.size(); ++i) {
        shape.cells[i] = piece[i] == largest ? 1 : 0;
    }
}

// Walks the cell edges around the shape with the shape on the right-hand side (y downwards),
// returning the corners passed, in cell units.
std::vector<Point> traceOutline(const CellGrid& shape) {
    int startX = -1;
    int startY = -1;
    // The first cell in row order has nothing above it or to its left, so a step to the right from
    // its top-left corner is certainly on the outer outline.
    for (int y = 0; y < shape.rows && startX < 0; ++y) {
        for (int x = 0; x < shape.columns; ++x) {
            if (shape.at(x, y)) {
                startX = x;
                startY = y;
                break;
            }
        }
    }
    std::vector<Point> outline;
    if (startX < 0) {
        return outline;
    }
    int x = startX;
    int y = startY;
    int dx = 1;
    int dy = 0;
    // Four directions at each grid corner: no walk has more distinct steps than this, so the loop
    // is bounded.
    const int limit = 4 * (shape.columns + 1) * (shape.rows + 1);
    for (int step = 0; step < limit; ++step) {
        // The two cells ahead: left and right of the edge leaving (x, y) along (dx, dy).
        const int rx = -dy;
        // (rx, ry) is the walking direction turned right. The sums halved below are 0 or -2, so
        // the division is exact: heading right from (3, 5), the cells tested are (3, 4) and (3,
        // 5).
        const int ry = dx;
        const bool aheadLeft = shape.at(x + (dx - rx - 1) / 2, y + (dy - ry - 1) / 2);
        const bool aheadRight = shape.at(x + (dx + rx - 1) / 2, y + (dy + ry - 1) / 2);
        int nx = dx;
        int ny = dy;
        // Left is tried first so that cells touching only at a corner stay on one outline, in step
        // with the pieces of keepLargestPiece. With no shape on either side ahead the walk turns
        // right.
        if (aheadLeft) {
            nx = dy;
            ny = -dx;
        } else if (!aheadRight) {
            nx = -dy;
            ny = dx;
        }
        // Back at the start about to set off the same way: the loop is closed.
        if (step > 0 && x == startX && y == startY && nx == 1 && ny == 0) {
            break;
        }
        // Besides the start, corners are recorded only where the direction changes. A single cell
        // at (0, 0) gives (0, 0), (1, 0), (1, 1), (0, 1).
        if (nx != dx || ny != dy || outline.empty()) {
            outline.push_back({static_cast<double>(x), static_cast<double>(y)});
        }
        dx = nx;
        dy = ny;
        x += dx;
        y += dy;
    }
    return outline;
}

// Clamping t measures a point beyond an end to that end: from (5, 3) to the segment (0, 0)-(4, 0),
// t is 1.25, becomes 1, and the distance is about 3.16. A segment of no length counts as the point
// a.
double distanceToSegment(Point p, Point a, Point b) {
    const double vx = b.x - a.x;
    const double vy = b.y - a.y;
    const double length2 = vx * vx + vy * vy;
    double t = length2 > 0.0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// Douglas-Peucker on the open run first..last, marking the points kept.
void simplifyRun(const std::vector<Point>& points, std::size_t first, std::size_t last,
                 double tolerance, std::vector<bool>& keep) {
    // The caller has already marked first and last. A chosen index lies strictly between them, so
    // both halves are shorter and the recursion ends.
    double farthest = 0.0;
    std::size_t index = first;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(points[i], points[first], points[last]);
        if (d > farthest) {
            farthest = d;
            index = i;
        }
    }
    if (farthest > tolerance) {
        keep[index] = true;
        simplifyRun(points, first, index, tolerance, keep);
        simplifyRun(points, index, last, tolerance, keep);
    }
}

// simplifyRun needs two fixed ends, which a closed loop lacks, so the loop is handled as two open
// runs. The outline must not be empty.
std::vector<Point> simplifyClosed(const std::vector<Point>& outline, double tolerance) {
    // Split the loop at its first point and the point farthest from it.
    std::size_t opposite = 0;
    double farthest = -1.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const double d = std::hypot(outline[i].x - outline[0].x, outline[i].y - outline[0].y);
        if (d > farthest) {
            farthest = d;
            opposite = i;
        }
    }
    std::vector<Point> loop = outline;
    // The first point is repeated so that the second run can lead back to it; the copy is left out
    // of the result.
    loop.push_back(outline[0]);
    std::vector<bool> keep(loop.size(), false);
    keep[0] = true;
    keep[opposite] = true;
    simplifyRun(loop, 0, opposite, tolerance, keep);
    simplifyRun(loop, opposite, loop.size() - 1, tolerance, keep);
    std::vector<Point> kept;
    for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
        if (keep[i]) {
            kept.push_back(loop[i]);
        }
    }
    return kept;
}

// Twice the signed area of the triangle o, a, b: positive for a left turn with y upwards, 0 when
// the three are in line. For (0, 0), (1, 0), (0, 1) it is 1.
double cross(Point o, Point a, Point b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a counter-clockwise triangle. Points on an edge or corner count as outside, so a corner
// the outline passes twice does not block an ear.
bool insideTriangle(Point p, Point a, Point b, Point c) {
    return cross(a, b, p) > 0.0 && cross(b, c, p) > 0.0 && cross(c, a, p) > 0.0;
}

// In radians. atan2 needs no division by side lengths, so a collapsed triangle gives 0 rather than
// an undefined value.
double smallestAngle(Point a, Point b, Point c) {
    const auto angle = [](Point o, Point p, Point q) {
        const double ux = p.x - o.x;
        const double uy = p.y - o.y;
        const double vx = q.x - o.x;
        const double vy = q.y - o.y;
        return std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy);
    };
    return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}

// Ear clipping of a counter-clockwise polygon, taking the best-shaped ear each time.
std::vector<std::array<int, 3>> triangulate(const std::vector<Point>& polygon) {
    std::vector<int> remaining(polygon.size());
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        remaining[i] = static_cast<int>(i);
    }
    std::vector<std::array<int, 3>> triangles;
    // Each round cuts off one corner, whichever is chosen, so the loop ends and n corners give n -
    // 2 triangles: 64 give 62.
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        std::size_t best = n;
        double bestAngle = -1.0;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = remaining[(i + n - 1) % n];
            const int b = remaining[i];
            const int c = remaining[(i + 1) % n];
            // Inward and flat corners are no ears: their triangle would lie outside the polygon or
            // have no area.
            if (cross(polygon[a], polygon[b], polygon[c]) <= 1e-12) {
                continue;
            }
            bool empty = true;
            for (int other : remaining) {
                if (other != a && other != b && other != c &&
                    insideTriangle(polygon[other], polygon[a], polygon[b], polygon[c])) {
                    empty = false;
                    break;
                }
            }
            const double quality = smallestAngle(polygon[a], polygon[b], polygon[c]);
            if (empty && quality > bestAngle) {
                bestAngle = quality;
                best = i;
            }
        }
        // A polygon the simplifier made slightly self-touching still gets closed off.
        if (best == n) {
            best = 0;
        }
        triangles.push_back(
            {remaining[(best + n - 1) % n], remaining[best], remaining[(best + 1) % n]});
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(best));
    }
    triangles.push_back({remaining[0], remaining[1], remaining[2]});
    return triangles;
}

// Chamfer distance (in cells) of every shape cell to the nearest cell outside the shape.
std::vector<double> distanceInside(const CellGrid& shape) {
    const double far = 1e9;
    std::vector<double> d(shape.cells.size());
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Outside cells start at 0 and shape cells at a value no real distance reaches; the passes
        // only lower it. Off the grid counts as outside, so a shape at the picture's edge slopes
        // down there too.
        d[i] = shape.cells[i] != 0 ? far : 0.0;
    }
    const auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= shape.columns || y >= shape.rows
                   ? 0.0
                   : d[static_cast<std::size_t>(y) * shape.columns + x];
    };
    constexpr double straight = 1.0;
    constexpr double diagonal = 1.41421356;
    // Distances spread from the top left in this pass and from the bottom right in the next.
    // Across a strip three cells thick the first gives 1, 2, 3 and the second lowers that to 1, 2,
    // 1.
    for (int y = 0; y < shape.rows; ++y) {
        for (int x = 0; x < shape.columns; ++x) {
            double& here = d[static_cast<std::size_t>(y) * shape.columns + x];
            here = std::min({here, at(x - 1, y) + straight, at(x, y - 1) + straight,
                             at(x - 1, y - 1) + diagonal, at(x + 1, y - 1) + diagonal});
        }
    }
    for (int y = shape.rows - 1; y >= 0; --y) {
        for (int x = shape.columns - 1; x >= 0; --x) {
            double& here = d[static_cast<std::size_t>(y) * shape.columns + x];
            here = std::min({here, at(x + 1, y) + straight, at(x, y + 1) + straight,
                             at(x + 1, y + 1) + diagonal, at(x - 1, y + 1) + diagonal});
        }
    }
    return d;
}

// True when d lies inside the circle through the counter-clockwise triangle a, b, c.
bool inCircle(Point a, Point b, Point c, Point d) {
    // With d as the origin the test is the sign of one determinant, which holds only for
    // counter-clockwise a, b, c. The small margin keeps four points on one circle, such as a
    // square's corners, from being flipped back and forth.
    const double ax = a.x - d.x;
    const double ay = a.y - d.y;
    const double bx = b.x - d.x;
    const double by = b.y - d.y;
    const double cx = c.x - d.x;
    const double cy = c.y - d.y;
    return (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
               (cx * cx + cy * cy) * (ax * by - bx * ay) >
           1e-12;
}

// Flips inner edges until every pair of neighbouring triangles is Delaunay, which turns the
// long slivers of ear clipping into well-shaped triangles. Outline edges are never flipped.
void makeDelaunay(const std::vector<Point>& points, std::vector<std::array<int, 3>>& triangles) {
    for (int pass = 0; pass < 100; ++pass) {
        std::map<std::pair<int, int>, std::pair<int, int>> owners; // edge a->b: triangle, corner
        for (int t = 0; t < static_cast<int>(triangles.size()); ++t) {
            for (int k = 0; k < 3; ++k) {
                owners[{triangles[t][k], triangles[t][(k + 1) % 3]}] = {t, k};
            }
        }
        bool flipped = false;
        // A triangle flipped in this pass no longer matches its entries in owners, so it is left
        // alone until the next pass builds the table anew.
        std::vector<bool> changed(triangles.size(), false);
        for (const auto& [edge, owner] : owners) {
            // Neighbours run along a shared edge in opposite directions, so the reversed pair
            // finds the other triangle. An edge without one is on the outline; an inner edge is
            // handled only in its a < b direction.
            const auto twin = owners.find({edge.second, edge.first});
            const int t1 = owner.first;
            if (twin == owners.end() || edge.first > edge.second) {
                continue;
            }
            const int t2 = twin->second.first;
            if (changed[t1] || changed[t2]) {
                continue;
            }
            // t1 = (a, b, c) and t2 = (b, a, d), both counter-clockwise.
            const int a = edge.first;
            const int b = edge.second;
            const int c = triangles[t1][(owner.second + 2) % 3];
            const int d = triangles[t2][(twin->second.second + 2) % 3];
            // A flip swaps edge a-b for c-d. The two cross tests require both new triangles to be
            // counter-clockwise with real area, which fails where the four corners form a dented
            // shape.
            if (!inCircle(points[a], points[b], points[c], points[d]) ||
                cross(points[c], points[a], points[d]) <= 1e-12 ||
                cross(points[d], points[b], points[c]) <= 1e-12) {
                continue;
            }
            triangles[t1] = {c, a, d};
            triangles[t2] = {d, b, c};
            changed[t1] = true;
            changed[t2] = true;
            flipped = true;
        }
        if (!flipped) {
            return;
        }
    }
}

// Splits every triangle into four at its edge midpoints. Returns which vertices lie on the
// outline (those of the outline and the midpoints of its edges).
std::vector<bool> subdivide(std::vector<Point>& points, std::vector<std::array<int, 3>>& triangles,
                            std::size_t outlineCount) {
    // Counts the triangles at each edge, whatever its direction: one for an outline edge, two for
    // an inner one.
    std::map<std::pair<int, int>, int> uses;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            ++uses[std::minmax(t[k], t[(k + 1) % 3])];
        }
    }
    std::vector<bool> onOutline(points.size(), false);
    std::fill(onOutline.begin(), onOutline.begin() + static_cast<std::ptrdiff_t>(outlineCount),
              true);
    std::map<std::pair<int, int>, int> midpoints;
    const auto midpoint = [&](int a, int b) {
        // key refers to the parameters, so it must not outlive this call; the maps store copies.
        // The lookup gives both triangles at an edge the same midpoint, without which the mesh
        // would come apart there.
        const auto key = std::minmax(a, b);
        const auto found = midpoints.find(key);
        if (found != midpoints.end()) {
            return found->second;
        }
        const int index = static_cast<int>(points.size());
        points.push_back({(points[a].x + points[b].x) / 2, (points[a].y + points[b].y) / 2});
        onOutline.push_back(uses[key] == 1);
        midpoints[key] = index;
        return index;
    };
    std::vector<std::array<int, 3>> finer;
    for (const auto& t : triangles) {
        const int ab = midpoint(t[0], t[1]);
        const int bc = midpoint(t[1], t[2]);
        const int ca = midpoint(t[2], t[0]);
        // All four turn the same way as t. With 64 outline points, 62 triangles become 248, and
        // 125 midpoints bring the points to 189.
        finer.push_back({t[0], ab, ca});
        finer.push_back({ab, t[1], bc});
        finer.push_back({ca, bc, t[2]});
        finer.push_back({ab, bc, ca});
    }
    triangles = std::move(finer);
    return onOutline;
}

// Moves inner vertices towards the middle of their neighbours for rounder triangles; a round
// that would turn any triangle over is undone.
void relax(std::vector<Point>& points, const std::vector<std::array<int, 3>>& triangles,
           const std::vector<bool>& fixed) {
    // An inner vertex meets each neighbour in two triangles and so lists it twice, which leaves
    // the mean unchanged.
    std::vector<std::vector<int>> neighbours(points.size());
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            neighbours[static_cast<std::size_t>(t[k])].push_back(t[(k + 1) % 3]);
            neighbours[static_cast<std::size_t>(t[k])].push_back(t[(k + 2) % 3]);
        }
    }
    for (int round = 0; round < kSmoothingRounds; ++round) {
        // Means are taken from the old positions, so the order of the vertices does not matter.
        std::vector<Point> moved = points;
        for (std::size_t v = 0; v < points.size(); ++v) {
            if (fixed[v] || neighbours[v].empty()) {
                continue;
            }
            Point mean;
            for (int n : neighbours[v]) {
                mean.x += points[static_cast<std::size_t>(n)].x;
                mean.y += points[static_cast<std::size_t>(n)].y;
            }
            const double count = static_cast<double>(neighbours[v].size());
            moved[v] = {(points[v].x + mean.x / count) / 2, (points[v].y + mean.y / count) / 2};
        }
        // Earlier rounds stay in place. A further round would start from the same points and fail
        // the same way, so smoothing ends here.
        const bool turned = std::any_of(triangles.begin(), triangles.end(), [&](const auto& t) {
            return cross(moved[t[0]], moved[t[1]], moved[t[2]]) <= 0.0;
        });
        if (turned) {
            return;
        }
        points = std::move(moved);
    }
}

} // namespace

// Failure shows as a non-empty error and a mesh without vertices or triangles.
OutlineMesh buildOutlineMesh(const std::vector<std::uint8_t>& rgba, int width, int height,
                             float halfDepth) {
    OutlineMesh mesh;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        mesh.error = "no drawing";
        return mesh;
    }
    // Thickening comes before filling, or paper would pour in through a hairline gap. The piece
    // filter comes before tracing, because traceOutline follows only the first piece it meets,
    // which could be a stray mark.
    CellGrid shape = fillShape(dilate(inkCells(rgba, width, height)));
    keepLargestPiece(shape);
    const std::vector<Point> outline = traceOutline(shape);
    if (outline.size() < 3) {
        mesh.error = "the drawing has no shape";
        return mesh;
    }
    std::vector<Point> polygon;
    // The tolerance is in cells and rises by a quarter: 1, 1.25, 1.5625 and so on. Each try starts
    // from the full outline, so errors do not add up.
    for (double tolerance = 1.0; polygon.empty() || polygon.size() > kMaxOutline;
         tolerance *= 1.25) {
        polygon = simplifyClosed(outline, tolerance);
    }
    // Cells to model space: y goes up, the drawing's width is 1.
    const double columns = static_cast<double>(shape.columns);
    // Both axes are divided by columns because cells are square. At 1024 x 512 the grid is 256 x
    // 128 and a is 0.25, so cell corner (64, 32) becomes (-0.25, 0.125).
    const double a = static_cast<double>(height) / (2.0 * width);
    std::vector<Point> points;
    for (const Point& p : polygon) {
        points.push_back({p.x / columns - 0.5, a - p.y / columns});
    }
    // The shoelace sum, twice the signed area. The trace runs clockwise as seen, which is negative
    // with y upwards, while triangulate, inCircle and relax need counter-clockwise order.
    double area = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        const Point& q = points[(i + 1) % points.size()];
        area += p.x * q.y - q.x * p.y;
    }
    if (area < 0.0) {
        std::reverse(points.begin(), points.end());
    }
    std::vector<std::array<int, 3>> triangles = triangulate(points);
    // Flips come before subdividing because small triangles inherit their parent's shape, and
    // again afterwards because the midpoints allow better edges. They leave points and outline
    // edges alone, so onOutline stays right.
    makeDelaunay(points, triangles);
    const std::vector<bool> onOutline = subdivide(points, triangles, points.size());
    makeDelaunay(points, triangles);
    relax(points, triangles, onOutline);

    const std::vector<double> inside = distanceInside(shape);
    const double deepest = std::max(1.0, *std::max_element(inside.begin(), inside.end()));
    for (std::size_t v = 0; v < points.size(); ++v) {
        float z = 0.0f;
        if (!onOutline[v]) {
            // Undoes the mapping from cells to model space. The clamps catch a value exactly on
            // the far edge, where the index would be one too many.
            const int cx =
                std::clamp(static_cast<int>((points[v].x + 0.5) * columns), 0, shape.columns - 1);
            const int cy =
                std::clamp(static_cast<int>((a - points[v].y) * columns), 0, shape.rows - 1);
            // The share of the greatest depth, from 0 to 1. At 0.5 the round profile gives sqrt(1
            // - 0.25), about 0.87 of halfDepth; outline vertices skip this and keep z at 0.
            const double t =
                std::min(1.0, inside[static_cast<std::size_t>(cy) * shape.columns + cx] / deepest);
            // A round profile: steep at the outline, flat across the middle.
            z = halfDepth * static_cast<float>(std::sqrt(1.0 - (1.0 - t) * (1.0 - t)));
        }
        mesh.vertices.push_back(
            {static_cast<float>(points[v].x), static_cast<float>(points[v].y), z});
    }
    mesh.triangles = std::move(triangles);
    return mesh;
}
