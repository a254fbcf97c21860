/*
 * Keeps the values that describe the display (pixel size, dpi), the chosen language, the
 * keep-awake setting and the quit request, and hands web links to the system through SDL. Setters
 * and window queries replace a stored value only with a usable one, so a bad reading leaves the
 * previous one in force. Languages arrive as a short code or a system locale, and both end as one
 * entry of a fixed code list. Headless mode keeps the same state but leaves the screen saver and
 * browser alone.
 */
#include "platform/services/Device.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// Holds every code languageCodeFor can return, so a new language needs an entry here and a branch
// there.
constexpr std::array<std::string_view, 11> kCodes = {"EN", "FR", "IT", "GER", "ES", "RUSS",
                                                     "PO", "KO", "CH", "CHT", "JP"};

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative char values, which bytes
    // above 0x7f can be.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool looksLikeLocale(std::string_view s) {
    if (s.size() < 2 || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '@';
    });
}

} // namespace

Device::Device(Log& log, bool headless) : log_(log), headless_(headless) {}

void Device::setScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        log_.warn("device: screen size refused: " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

void Device::setDpi(float dpi) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
    // isfinite then stops infinity.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) {
        log_.warn("device: dpi refused: " + std::to_string(dpi));
        return;
    }
    dpi_ = dpi;
}

void Device::updateFromWindow(SDL_Window* window) {
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window, &w, &h);
    // Both start at 0, so a failed query keeps the last known size.
    if (w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) dpi_ = ddpi;
    // The setting may have been made before video was up, when applying it did nothing, so it is
    // applied again here.
    applyNeverSleep();
}

bool Device::isLanguageCode(std::string_view code) {
    return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

std::string Device::languageCodeFor(std::string_view locale) {
    // "ll", "ll_CC", "ll-Script-CC", "ll_CC.UTF-8": the language, then the script or region that tells
    // the two written forms of Chinese apart.
    std::string s = lower(locale.substr(0, locale.find_first_of(".@")));
    std::replace(s.begin(), s.end(), '-', '_');
    std::string lang = s.substr(0, s.find('_'));
    if (lang == "en") return "EN";
    if (lang == "fr") return "FR";
    if (lang == "it") return "IT";
    if (lang == "de") return "GER";
    if (lang == "es") return "ES";
    if (lang == "ru") return "RUSS";
    if (lang == "pt") return "PO";
    if (lang == "ko") return "KO";
    if (lang == "ja") return "JP";
    if (lang == "zh") {
        // Underscores on both sides let each subtag match whole: "zh_TW" gives "_tw_" and so CHT,
        // while plain "zh" gives "__" and falls through to CH.
        std::string rest = "_" + (s.size() > lang.size() ? s.substr(lang.size() + 1) : std::string()) + "_";
        // The script is tested before the region, so "zh-Hans-HK" gives CH although "_hk_" is
        // present.
        if (rest.find("_hans_") != std::string::npos) return "CH";
        for (const char* t : {"_hant_", "_tw_", "_hk_", "_mo_"})
            if (rest.find(t) != std::string::npos) return "CHT";
        return "CH";
    }
    return "EN";
}

bool Device::isKnownLanguage(std::string_view codeOrLocale) {
    if (isLanguageCode(upper(codeOrLocale))) return true;
    if (!looksLikeLocale(codeOrLocale)) return false;
    std::string s = lower(codeOrLocale.substr(0, codeOrLocale.find_first_of("_-.@")));
    // EN is also the fallback for unlisted languages, so "en" is tested by itself: "de" passes
    // through GER, "sv" yields EN and is rejected.
    return s == "en" || languageCodeFor(s) != "EN";
}

std::string Device::languageCodeList() {
    std::string out;
    for (std::string_view c : kCodes)
        out += (out.empty() ? "" : ", ") + std::string(c);
    return out;
}

void Device::detectLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) {
        log_.info("device: no system language, using " + language_);
        return;
    }
    // Only the first preferred locale counts; "pt" with country "BR" becomes "pt_BR" and then PO.
    if (locales[0].language) {
        std::string locale = locales[0].language;
        if (locales[0].country) locale += std::string("_") + locales[0].country;
        language_ = languageCodeFor(locale);
        log_.info("device: system language " + locale + " -> " + language_);
    }
    SDL_free(locales);
}

bool Device::overrideLanguage(std::string_view codeOrLocale) {
    std::string code = upper(codeOrLocale);
    if (!isLanguageCode(code)) {
        if (!looksLikeLocale(codeOrLocale)) {
            log_.warn("device: unknown language: " + std::string(codeOrLocale));
            return false;
        }
        // A well-formed locale with no code of its own, such as "sv_SE", is accepted here and
        // selects EN, though isKnownLanguage answers false for it.
        code = languageCodeFor(codeOrLocale);
    }
    language_ = code;
    return true;
}

void Device::applyNeverSleep() const {
    // The screen saver belongs to SDL's video subsystem, so before that starts only neverSleep_
    // holds the choice.
    if (headless_ || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (neverSleep_)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void Device::setNeverSleep(bool on) {
    neverSleep_ = on;
    applyNeverSleep();
}

void Device::Quit() {
    // Repeated calls log once; the flag is never cleared here.
    if (!quitRequested_) log_.info("quit requested");
    quitRequested_ = true;
}

bool Device::OpenURL(std::string_view url) {
    std::string lowered = lower(url.substr(0, 8));
    bool web = lowered.rfind("http://", 0) == 0 || lowered.rfind("https://", 0) == 0;
    bool clean = std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == ' ' || c == 0x7f;
    });
    // Without "://" this wraps round to 2, which is harmless because the web test below fails
    // first and url[hostStart] is not read.
    size_t hostStart = url.find("://") + 3;
    if (!web || !clean || url.size() <= hostStart || url[hostStart] == '/') {
        std::string shown;
        // Control characters become '?' so a refused link cannot break the log line.
        for (char c : url)
            shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        log_.warn("open url refused: " + shown);
        return false;
    }
    const std::string u(url);
    log_.info("open url: " + u);
    // Recorded before the launch, so the list also holds links from headless runs and ones SDL
    // failed to open.
    openedURLs_.push_back(u);
    if (headless_) return true;
    if (SDL_OpenURL(u.c_str()) != 0) {
        log_.warn("open url failed: " + u + " (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}

} // namespace engine
