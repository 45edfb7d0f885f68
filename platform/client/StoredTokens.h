#pragma once

#include <string>

namespace Corvane::Zentrio {

// The sign-in tokens kept for the next start, in the credential store under "accessToken" and
// "refreshToken" (never in stored settings or any file).
struct StoredTokens {
    std::string accessToken;
    std::string refreshToken;

    // Both, empty where absent.
    static StoredTokens Load();
    // Answers whether both are kept.
    static bool Save(const std::string& accessToken, const std::string& refreshToken);
    static void ClearAccessToken();
    static void Clear();
    // Whether stored tokens survive this run; when not, automatic sign-in is pointless.
    static bool Persistent();
};

}  // namespace Corvane::Zentrio
