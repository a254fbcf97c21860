/*
 * Draws one line of text per language, plus four boxes that exercise wrapping, alignment, best fit
 * and fading, into a 1280x760 headless target. The target opens a render device and later copies
 * the finished picture into a surface. The test then counts bright pixels in each language row and
 * saves the surface as a PNG. The text renderer lives in an inner block, so it is gone before the
 * target and its device are.
 */
#include "platform/core/Log.h"
#include "platform/render/FontTable.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/TextRenderer.h"
#include "support/EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>

using namespace engine;

namespace {

// The picture a person checks by eye for boxes in place of glyphs; the test itself checks that every line
// left ink on its row.
std::string screenshotPath() {
    // A variable that is set but empty counts as unset, and the picture then goes to the test's
    // temporary directory.
    const char* env = std::getenv("VELUN_TEXT_SCREENSHOT");
    return env && *env ? env : (velun::test::tempDir("text") / "languages.png").string();
}

// An offscreen OpenGL window as the game's headless screenshots use, or a software surface where no GL
// driver is available.
struct Target {
    // Declared before the device, which is constructed from it; members are built in this order
    // and destroyed in reverse, so the log outlives the device.
    Log deviceLog;
    RenderDevice device{deviceLog};
    // Borrowed from the device, so it is not destroyed here. It stays null if the device did not
    // open, and the test checks that before drawing.
    SDL_Renderer* renderer = nullptr;
    std::string kind;

    Target(int w, int h) {
        if (device.open({RenderMode::Headless, w, h, "text"})) renderer = device.renderer();
        kind = device.driverName();
    }
    // Returns a new surface that the caller must free with SDL_FreeSurface, or null when reading
    // the pixels fails.
    SDL_Surface* read(int w, int h) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderFlush(renderer);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
            SDL_FreeSurface(out);
            return nullptr;
        }
        return out;
    }
};

int inkInRow(SDL_Surface* s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            // Both channels must exceed 160, which rules out the background, the box outlines and
            // the label colour (140, 160, 190).
            if (((p >> 16) & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160) ++n; // bright text on the dark ground
        }
    return n;
}

} // namespace

TEST(TextScreenshot, ElevenLanguagesRenderAndSaveAPicture) {
    constexpr int W = 1280, H = 760;
    Log log;
    FontTable table;
    ASSERT_TRUE(table.loadFile(std::string(VELUN_SOURCE_DIR) + "/assets/fonts/fonts.json", log))
        << table.lastError();
    std::ifstream in(std::string(VELUN_TEST_DATA) + "/fixtures/text/lines.json");
    auto lines = nlohmann::ordered_json::parse(in);

    Target target(W, H);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    // Declared outside the block because the picture is examined after the text renderer has been
    // destroyed.
    SDL_Surface* shot = nullptr;
    {
        TextRenderer text(log, target.renderer, table);
        SDL_SetRenderDrawColor(target.renderer, 18, 24, 40, 255);
        SDL_RenderClear(target.renderer);

        TextRenderer::Style title;
        title.bold = true;
        title.size = 26;
        title.color = Color::fromBytes(255, 230, 160);
        text.draw("Velun text check: one line per language (" + target.kind + ")", title, {20, 10, 1240, 40});

        TextRenderer::Style label;
        label.size = 20;
        label.color = Color::fromBytes(140, 160, 190);
        label.valign = TextRenderer::VAlign::Middle;
        TextRenderer::Style body;
        body.size = 26;
        body.valign = TextRenderer::VAlign::Middle;
        // Rows start at y 56, are 44 high and lie 46 apart; the pixel check at the end repeats
        // these numbers. The eleventh row ends at 56 + 10 * 46 + 44 = 560, just above the boxes at
        // 570.
        float y = 56;
        for (auto& [code, line] : lines.items()) {
            text.draw(code, label, {20, y, 80, 44});
            body.language = code;
            text.draw(line.get<std::string>(), body, {100, y, 1160, 44});
            y += 46;
        }

        // Layout features, in outlined boxes: wrapping without spaces, right and centre alignment, bold,
        // best fit, and a half-transparent fade step.
        auto outline = [&](SDL_FRect r) {
            SDL_SetRenderDrawColor(target.renderer, 70, 90, 120, 255);
            SDL_RenderDrawRectF(target.renderer, &r);
        };
        SDL_FRect jpBox{20, 570, 300, 170}, koBox{340, 570, 300, 170}, fitBox{660, 570, 280, 80},
            fadeBox{960, 570, 300, 170};
        for (auto r : {jpBox, koBox, fitBox, fadeBox})
            outline(r);
        TextRenderer::Style wrapped;
        wrapped.language = "JP";
        wrapped.size = 24;
        wrapped.wrap = true;
        wrapped.halign = TextRenderer::HAlign::Center;
        wrapped.valign = TextRenderer::VAlign::Middle;
        // The added newline forces a break on top of the automatic wrapping, so one box shows
        // both.
        text.draw(lines["JP"].get<std::string>() + "\n「灯台」は、ずっと待っている。", wrapped, jpBox);
        // The styles from here on are copies of the wrapped one and inherit its size, wrapping and
        // centring unless they override them.
        TextRenderer::Style ko = wrapped;
        ko.language = "KO";
        ko.bold = true;
        ko.halign = TextRenderer::HAlign::Right;
        ko.valign = TextRenderer::VAlign::Bottom;
        text.draw(lines["KO"].get<std::string>(), ko, koBox);
        TextRenderer::Style fit = wrapped;
        fit.language = "CHT";
        fit.bestFit = true;
        fit.minSize = 8;
        fit.maxSize = 60;
        text.draw(lines["CHT"].get<std::string>(), fit, fitBox);
        TextRenderer::Style fade = wrapped;
        fade.language = "RUSS";
        fade.color = Color(0.6f, 0.9f, 1, 0.5f);
        fade.lineSpacing = 0.65f;
        text.draw(lines["RUSS"].get<std::string>(), fade, fadeBox);

        shot = target.read(W, H);
        // A language without a font would leave a log line, so an empty log means no fallback was
        // reported. The streamed front() is evaluated only when the check fails, and then there is
        // at least one line.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    ASSERT_NE(shot, nullptr) << SDL_GetError();
    // Every language row holds text.
    for (int row = 0; row < 11; ++row) {
        int y0 = 56 + row * 46;
        // Counting starts at x 100, right of the label column, so that a language code cannot
        // stand in for a missing sample line.
        EXPECT_GT(inkInRow(shot, 100, y0, W, y0 + 44), 200) << "row " << row;
    }
    // This is an EXPECT and not an ASSERT, so a failed save still reaches the line that frees the
    // surface.
    EXPECT_EQ(IMG_SavePNG(shot, screenshotPath().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(shot);
}
