/*
 * Checks an address, then sends it to the replacement opener if one is set, to the log when there
 * is no window, or else to SDL. The address check comes first, so a replacement never receives a
 * refused address.
 */
#include "platform/net/WebLink.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace hantu {

namespace {
std::function<bool(const std::string&)>& opener() {
  static std::function<bool(const std::string&)> fn;
  return fn;
}

// No window a player looks at: video never started, or SDL's drivers for screenshots and tests.
bool headless() {
  // Asked first because without video there is no driver name to compare.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}
}  // namespace

void setWebLinkOpener(std::function<bool(const std::string& url)> fn) { opener() = std::move(fn); }

WebLinkResult openWebLink(const std::string& url) {
  std::string why;
  if (!isWebAddress(url, &why)) {
    Log::warning("web link refused (" + why + "): '" + redactUrl(url) + "'");
    return WebLinkResult::Refused;
  }
  // Comes before the headless test, so a replacement also gets links in runs without a window.
  if (opener()) return opener()(url) ? WebLinkResult::Opened : WebLinkResult::Failed;
  if (headless()) {
    Log::developer("web link (no window): would open " + redactUrl(url));
    return WebLinkResult::Logged;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning("web link: the browser did not open " + redactUrl(url) + " (" + SDL_GetError() + ")");
    return WebLinkResult::Failed;
  }
  return WebLinkResult::Opened;
}

}  // namespace hantu
