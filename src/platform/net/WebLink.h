#pragma once
// Opens a web page in the device's browser through SDL (never a shell). Only http and https
// addresses are opened; anything else is refused with a log line. Without a window (headless
// runs, tests) nothing is opened: the address that would have been is logged instead.
#include <functional>
#include <string>

namespace hantu {

enum class WebLinkResult { Opened, Logged, Refused, Failed };

WebLinkResult openWebLink(const std::string& url);

// Replaces the browser for the rest of the process (tests, a runner that records links);
// an empty function restores the default.
void setWebLinkOpener(std::function<bool(const std::string& url)> opener);

}  // namespace hantu
