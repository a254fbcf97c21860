#pragma once
// What the game may ask of the device it runs on: screen size and DPI, language, frame rate, screen sleep,
// quitting and opening web pages. Headless runs set these from the command line; the window updates them
// from SDL.
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace engine {

class Log;

class Device {
public:
    explicit Device(Log& log, bool headless = true);

    bool headless() const { return headless_; }
    void setHeadless(bool on) { headless_ = on; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float dpi() const { return dpi_; }
    void setScreenSize(int width, int height); // sizes below 1 are refused with a log line
    void setDpi(float dpi);                    // a DPI that is not a positive number is refused
    // Takes the drawable size in pixels and the display's DPI from the window (windowed runs, on resize).
    void updateFromWindow(SDL_Window* window);

    // The game's language code: "EN", "FR", "IT", "GER", "ES", "RUSS", "PO", "KO", "CH", "CHT" or "JP".
    // English until detectLanguage() or overrideLanguage() says otherwise.
    const std::string& language() const { return language_; }
    // Reads the system's first preferred locale (windowed runs; headless ones stay reproducible).
    void detectLanguage();
    // A game code in any case ("cht") or a locale ("fr_FR", "zh-TW", "ca"); false, with a log line and
    // no change, for anything that is neither.
    bool overrideLanguage(std::string_view codeOrLocale);
    // Maps a locale ("zh_TW", "pt-BR", "de") to a game code; languages the game lacks give "EN".
    static std::string languageCodeFor(std::string_view locale);
    // Whether a code or a locale names one of the game's languages ("fr_CA" does, "xx" does not).
    static bool isKnownLanguage(std::string_view codeOrLocale);
    // The game's codes, comma separated, for messages.
    static std::string languageCodeList();
    static bool isLanguageCode(std::string_view code);

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Keeps the screen awake while the game runs; applied to the window when there is one.
    bool neverSleep() const { return neverSleep_; }
    void setNeverSleep(bool on);

    // The engine ends the frame loop once this is set.
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Opens an http(s) page in the system browser; headless runs only log it. Other schemes are refused.
    bool OpenURL(std::string_view url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

private:
    void applyNeverSleep() const;

    Log& log_;
    bool headless_;
    int width_ = 1280;
    int height_ = 720;
    float dpi_ = 96.0f;
    std::string language_ = "EN";
    int targetFrameRate_ = 30;
    bool neverSleep_ = false;
    bool quitRequested_ = false;
    std::vector<std::string> openedURLs_;
};

} // namespace engine
