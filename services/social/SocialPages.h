#pragma once

#include <string>

namespace Tavoro {

class FacebookManager;

// The maker's pages as the popups open them.
namespace SocialPages {

// Opens url, or logs one line naming `what` when no address is set for it.
void Open(const std::string& url, const std::string& what);

// Logs in through fb, then opens url whatever the outcome. A first successful login already opens
// the maker's page (FacebookManager), so that page is not opened a second time. Without a service
// on the screen the page opens at once, with one log line.
void LogInThenOpen(FacebookManager* fb, const std::string& url, const std::string& what);

}  // namespace SocialPages
}  // namespace Tavoro
