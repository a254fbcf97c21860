/*
 * Compares two images pixel by pixel and turns the count of differing pixels into a gtest result.
 * Both public checks first require equal sizes, then pass through compare() and withinTolerance();
 * on a failure they save the images and the difference map and put the paths in the message. In
 * update mode matchesGolden() writes the reference and compares nothing.
 */
#include "support/GoldenImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace velun::test {

namespace fs = std::filesystem;

namespace {

// firstX and firstY stay -1 while no pixel differs. maxChannel covers every pixel, including those
// within the tolerance or forgiven by the shift, so it can be large while differing is 0.
struct Diff {
    long differing = 0;
    int maxChannel = 0;
    int firstX = -1, firstY = -1;
    engine::Image map;
};

// Takes the largest channel difference, not the sum: (10, 20, 30, 255) against (12, 15, 30, 255)
// gives 5. Alpha counts like the colours.
int channelDiff(const uint8_t* p, const uint8_t* q) {
    int worst = 0;
    for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
    return worst;
}

// Whether some pixel of `b` within `shift` of (x, y) is within `tolerance` of a's pixel there.
bool nearbyMatch(const engine::Image& a, const engine::Image& b, int x, int y, int tolerance, int shift) {
    for (int dy = -shift; dy <= shift; ++dy)
        for (int dx = -shift; dx <= shift; ++dx) {
            int bx = x + dx, by = y + dy;
            // Neighbours outside the image are skipped, so a corner pixel with a shift of 1 has
            // four candidates instead of nine.
            if (bx < 0 || by < 0 || bx >= b.width() || by >= b.height()) continue;
            if (channelDiff(a.at(x, y), b.at(bx, by)) <= tolerance) return true;
        }
    return false;
}

// Walks the coordinates of `a` and reads `b` at the same ones, so the caller must have checked
// that the sizes are equal.
Diff compare(const engine::Image& a, const engine::Image& b, int tolerance, int shift) {
    Diff d;
    d.map = engine::Image(a.width(), a.height(), 0x000000ff);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            int worst = channelDiff(p, q);
            d.maxChannel = std::max(d.maxChannel, worst);
            // Faint copy of the picture, with the differing pixels in red.
            uint8_t g = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 12);
            // Dividing the sum by 12 gives a quarter of the mean brightness, at most 765 / 12 =
            // 63, so the red pixels stand out.
            d.map.setPixel(x, y, g, g, g);
            // A difference equal to the tolerance still counts as equal: with 2, a channel may be
            // off by 2 but not by 3.
            bool differs = worst > tolerance;
            // Both ways round, so that a shape missing from either image is caught.
            if (differs && shift > 0)
                differs =
                    !nearbyMatch(a, b, x, y, tolerance, shift) || !nearbyMatch(b, a, x, y, tolerance, shift);
            if (differs) {
                // Rows are scanned from y = 0, so the first position is the one with the lowest y,
                // and the lowest x within that row.
                if (d.differing++ == 0) {
                    d.firstX = x;
                    d.firstY = y;
                }
                d.map.setPixel(x, y, 255, 0, 0);
            }
        }
    }
    return d;
}

// Returns text for the failure message either way: the path, or why saving failed. A failed save
// therefore does not hide the result of the comparison.
std::string save(const engine::Image& img, const std::string& name) {
    std::string path = goldenActualDir() + "/" + name + ".png";
    std::string err;
    if (!img.savePNG(path, &err)) return "(could not save " + path + ": " + err + ")";
    return path;
}

bool updating() {
    const char* v = std::getenv("VELUN_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

std::string describe(const Diff& d, const engine::Image& img, GoldenTolerance tol) {
    std::ostringstream os;
    os << d.differing << " of " << long(img.width()) * img.height() << " pixels differ by more than "
       << tol.channel << " (allowed fraction " << tol.maxDifferingFraction << ", largest channel difference "
       << d.maxChannel << ", first at " << d.firstX << "," << d.firstY << ")";
    return os.str();
}

bool withinTolerance(const Diff& d, const engine::Image& img, GoldenTolerance tol) {
    double total = double(img.width()) * img.height();
    // The cast rounds down: 1280 x 720 pixels with a fraction of 0.001 allow 921, not 921.6. The
    // default fraction of 0 allows none.
    return d.differing <= static_cast<long>(tol.maxDifferingFraction * total);
}

} // namespace

std::string goldenActualDir() {
    if (const char* dir = std::getenv("VELUN_GOLDEN_ACTUAL_DIR")) return dir;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Climbs from the executable's folder to the nearest one holding CMakeCache.txt, stopping
    // before the root. If the link cannot be read, the loop is skipped and the current folder is
    // used.
    for (fs::path p = exe.parent_path(); !ec && !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::exists(p / "CMakeCache.txt")) return (p / "golden-actual").string();
    return (fs::current_path(ec) / "golden-actual").string();
}

::testing::AssertionResult matchesGolden(const engine::Image& actual, const std::string& name,
                                         GoldenTolerance tol) {
    std::string goldenPath = std::string(VELUN_TEST_DATA) + "/golden/" + name + ".png";
    // Comes before loading, so that a missing reference, or one of another size, can be written
    // too.
    if (updating()) {
        std::string err;
        if (!actual.savePNG(goldenPath, &err))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath << ": " << err;
        std::printf("[golden] wrote %s\n", goldenPath.c_str());
        return ::testing::AssertionSuccess();
    }
    engine::Image golden;
    std::string err;
    if (!golden.loadPNG(goldenPath, &err)) {
        return ::testing::AssertionFailure()
               << "no reference " << goldenPath << " (" << err << "); actual saved to " << save(actual, name)
               << "; run with VELUN_UPDATE_GOLDEN=1 to create it";
    }
    if (golden.width() != actual.width() || golden.height() != actual.height()) {
        return ::testing::AssertionFailure()
               << name << ": size " << actual.width() << "x" << actual.height() << " but the reference is "
               << golden.width() << "x" << golden.height() << "; actual saved to " << save(actual, name);
    }
    Diff d = compare(actual, golden, tol.channel, tol.shift);
    if (withinTolerance(d, actual, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << ": " << describe(d, actual, tol) << "; actual saved to " << save(actual, name)
           << ", difference map " << save(d.map, name + ".diff");
}

::testing::AssertionResult imagesMatch(const engine::Image& a, const engine::Image& b,
                                       const std::string& name, GoldenTolerance tol) {
    if (a.width() != b.width() || a.height() != b.height())
        return ::testing::AssertionFailure() << name << ": sizes differ";
    Diff d = compare(a, b, tol.channel, tol.shift);
    if (withinTolerance(d, a, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << ": " << describe(d, a, tol) << "; saved " << save(a, name + ".a") << ", "
           << save(b, name + ".b") << ", difference map " << save(d.map, name + ".diff");
}

} // namespace velun::test
