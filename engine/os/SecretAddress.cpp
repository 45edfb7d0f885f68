/*
 * Decides whether an address may carry a secret by cutting it into scheme, authority and host and
 * refusing at the first broken rule. Each refusal builds its reason from the caller's name for the
 * address, never from its text; on success the reason is left as it was.
 */
#include "engine/os/SecretAddress.h"

#include <algorithm>
#include <cctype>

namespace engine::os {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

bool IsSecretSafeAddress(std::string_view url, std::string_view what, std::string& why) {
    const std::string name(what);
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        why = name + " is not a web address";
        return false;
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    const std::string_view rest = url.substr(schemeEnd + 3);
    // The authority ends at the first '/', '?' or '#', so an '@' later in the path or query is not
    // taken for a user name.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; })) {
        why = name + " holds spaces or control characters";
        return false;
    }
    if (authority.find('@') != std::string_view::npos) {
        why = name + " carries a user name or password";
        return false;
    }
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        // Keeps the brackets and drops the port: "[::1]:8080" gives "[::1]". Without a ']', npos +
        // 1 wraps to 0 and the empty host is refused below.
        host = Lower(authority.substr(0, authority.find(']') + 1));
    } else {
        host = Lower(authority.substr(0, authority.find(':')));
    }
    if (host.empty()) {
        why = name + " names no host";
        return false;
    }
    if (scheme == "https") return true;
    if (scheme == "http" && (host == "127.0.0.1" || host == "localhost")) return true;
    why = scheme == "http" ? name + " is not https (plain http is only for 127.0.0.1 and localhost)"
                           : name + " is neither https nor http";
    return false;
}

}  // namespace engine::os
