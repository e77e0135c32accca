/*
 * Decides whether an address may be opened, running the cheap whole-string checks first, then the
 * scheme, then the host. Every refusal sets `why` in the same return expression; on success `why`
 * is left as it was.
 */
#include "platform/device/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

constexpr size_t kMaxUrlLength = 2048;

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

} // namespace

bool isOpenableUrl(std::string_view url, std::string& why) {
    if (url.empty()) return why = "empty address", false;
    if (url.size() > kMaxUrlLength) return why = "address longer than 2048 characters", false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Spaces and control characters never occur in a well-formed address;
        // refusing them keeps the launcher from seeing a second argument or a line break.
        if (u <= 0x20 || u == 0x7f) return why = "space or control character in the address", false;
    }
    size_t rest = 0;
    if (startsWithNoCase(url, "https://")) rest = 8;
    else if (startsWithNoCase(url, "http://")) rest = 7;
    else return why = "only http and https addresses are opened", false;
    std::string_view authority = url.substr(rest, url.find_first_of("/?#", rest) - rest);
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host[0] == ':') return why = "no host in the address", false;
    return true;
}

} // namespace engine
