/*
 * Keeps the two sign-in tokens in the engine's credential store, one entry per token. Nothing is
 * cached here, so each call goes to the store.
 */
#include "platform/client/StoredTokens.h"

#include "engine/storage/CredentialStore.h"

namespace Corvane::Zentrio {

namespace {
constexpr const char* kAccess = "accessToken";
constexpr const char* kRefresh = "refreshToken";
}  // namespace

StoredTokens StoredTokens::Load() {
    return {engine::CredentialStore::Get(kAccess).value_or(""),
            engine::CredentialStore::Get(kRefresh).value_or("")};
}

// Both writes are attempted even when the first fails, so false can also mean that one token was
// stored.
bool StoredTokens::Save(const std::string& accessToken, const std::string& refreshToken) {
    const bool access = engine::CredentialStore::Set(kAccess, accessToken);
    const bool refresh = engine::CredentialStore::Set(kRefresh, refreshToken);
    return access && refresh;
}

// Leaves the refresh token in place.
void StoredTokens::ClearAccessToken() {
    engine::CredentialStore::Delete(kAccess);
}

void StoredTokens::Clear() {
    engine::CredentialStore::Delete(kAccess);
    engine::CredentialStore::Delete(kRefresh);
}

bool StoredTokens::Persistent() {
    return engine::CredentialStore::IsPersistent();
}

}  // namespace Corvane::Zentrio
