/*
 * Plays an account platform: login, profile, game registration, badge events, token renewal,
 * certificate mail, ads and generated pictures. The accounts are loaded once into a PlatformState
 * that the POST handlers share, and a common wrapper records, delays or fails a request before
 * running its handler under the state mutex. Handlers read the body through Members, turn a token
 * into an account through Holder, and answer HTTP 200 with a numeric code that tells success from
 * refusal. A client logs in first, and registers a game before reporting events for it. Nothing
 * goes back to the accounts file, so tokens, badges and registrations last only as long as the
 * state.
 */
#include "app/devserver/PlatformEndpoints.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/devserver/DevServerContext.h"
#include "engine/resources/FileRead.h"

namespace devserver {

namespace {

// A handful of test accounts; a file far larger is a mistake, not a fixture.
constexpr std::size_t kMaxAccountsFileBytes = 1024u * 1024u;

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// The email finds an account at login; from then on tokens refer to it by zid. Both sets grow
// while the server runs.
struct Account {
    std::string email, password, firstName, lastName, zid, zip;
    std::set<std::string> badges;  // earned already: never awarded again
    std::set<std::string> registeredGames;
};

struct AccessToken {
    std::string zid;
    // Measured on the steady clock, so setting the system time neither ends a token early nor
    // prolongs it.
    Clock::time_point expires;
};

// The platform's state for one server run. Guarded by the context's state mutex.
struct PlatformState {
    // Filled before any handler is registered and not resized afterwards. Handlers hold Account
    // pointers into it, which adding an account during a request would leave dangling.
    std::vector<Account> accounts;
    // Expired entries stay: Holder refuses them, but refreshtoken must still find them to renew
    // them.
    std::map<std::string, AccessToken> accessTokens;
    std::map<std::string, std::string> refreshTokens;  // refresh token -> zid
    // The generator changes with every draw and is not thread-safe, so tokens are made under the
    // state mutex as well.
    std::mt19937_64 random{std::random_device{}()};

    // A linear search; of accounts sharing a zid the first one is found.
    Account* FindByZid(const std::string& zid) {
        for (Account& account : accounts) {
            if (account.zid == zid) return &account;
        }
        return nullptr;
    }
};

// The badges the platform knows, by the tag the game reports them with.
struct BadgeInfo {
    // Does triple duty: the member looked up in an event's data, the entry in Account::badges and
    // the picture's name. It must therefore keep to the characters the picture route accepts.
    const char* tag;
    const char* title;
    const char* description;
    const char* titleSp;
    const char* descriptionSp;
};
constexpr BadgeInfo kBadges[] = {
    {"helloWorldCompleted", "Hello, World!", "You wrote your first Wumpet program.", "¡Hola, mundo!",
     "Escribiste tu primer programa Wumpet."},
    {"youreOnFireCompleted", "You're on Fire!", "You put out the fires with clever programs.",
     "¡Estás que ardes!", "Apagaste los fuegos con programas ingeniosos."},
    {"lostButFoundCompleted", "Lost but Found", "You led every lost soul home.", "Perdidos pero encontrados",
     "Llevaste a casa a todas las almas perdidas."},
};

// All or nothing: one bad entry refuses the whole file.
std::optional<std::vector<Account>> LoadAccounts(const std::string& path, std::string& error) {
    std::vector<Account> accounts;
    // No file given is no error, just a platform without accounts.
    if (path.empty()) return accounts;
    std::string text;
    std::string why;
    // A pipe would keep the server from ever listening, a device or a padded file would fill the memory.
    if (!engine::ReadWholeFile(path, kMaxAccountsFileBytes, text, why)) {
        error = path + " " + why;
        return std::nullopt;
    }
    const json document = json::parse(text, nullptr, false);
    // Malformed JSON parses to a discarded value, so it gets this same message.
    if (!document.is_array()) {
        error = path + " is not a JSON array of accounts";
        return std::nullopt;
    }
    for (const json& entry : document) {
        Account account;
        // Ties a JSON name to a field of this round's account, which is why the list is built anew
        // for every entry.
        struct Member {
            const char* name;
            std::string* field;
        };
        for (const Member& member :
             {Member{"email", &account.email}, Member{"password", &account.password},
              Member{"firstName", &account.firstName}, Member{"lastName", &account.lastName},
              Member{"zid", &account.zid}, Member{"zip", &account.zip}}) {
            const auto found = entry.is_object() ? entry.find(member.name) : entry.end();
            // An entry that is no object, such as 42, is reported as lacking "email", the first
            // name tried. An empty text passes.
            if (!entry.is_object() || found == entry.end() || !found->is_string()) {
                error = path + ": an account has no text \"" + member.name + "\"";
                return std::nullopt;
            }
            *member.field = found->get<std::string>();
        }
        // Optional, unlike the members above. The entry is known to be an object here, since the
        // loop has returned for anything else.
        if (const auto badges = entry.find("badges"); badges != entry.end()) {
            if (!badges->is_array()) {
                error = path + ": \"badges\" of " + account.email + " is not an array";
                return std::nullopt;
            }
            for (const json& badge : *badges) {
                // Elements that are not texts are skipped without an error.
                if (badge.is_string()) account.badges.insert(badge.get<std::string>());
            }
        }
        accounts.push_back(std::move(account));
    }
    return accounts;
}

// Gives 40 hex digits, 160 bits. 16 divides the generator's range evenly, so no digit is favoured.
// The caller must hold the state mutex.
std::string NewToken(std::mt19937_64& random) {
    static const char* const kHex = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 40; ++i) token.push_back(kHex[random() % 16]);
    return token;
}

std::string UtcText(std::chrono::seconds fromNow) {
    // Clients need calendar time, hence the system clock here although expiry is checked on the
    // steady one. With 3600 seconds at 12:00:00 UTC the text ends in "T13:00:00Z".
    const std::time_t at = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() + fromNow);
    std::tm utc{};
    // gmtime_r fills the caller's own struct, where gmtime would share a static one between worker
    // threads.
    gmtime_r(&at, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void Answer(httplib::Response& response, int code, json data = nullptr) {
    json body{{"code", code}};
    // Null means no data: a refusal is just {"code":10603}. An empty array is not null and is sent
    // as "data":[].
    if (!data.is_null()) body["data"] = std::move(data);
    response.status = 200;
    response.set_content(body.dump(), "application/json");
}

// The texts of the body's members, or nothing when the body is not an object holding each as a text.
std::optional<std::map<std::string, std::string>> Members(const httplib::Request& request,
                                                          std::initializer_list<const char*> names) {
    // A body that does not parse becomes a discarded value and is turned away by the object test.
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    std::map<std::string, std::string> members;
    for (const char* name : names) {
        const auto found = body.find(name);
        if (found == body.end() || !found->is_string()) return std::nullopt;
        // Every requested name is present once this returns a map, so callers can use at() without
        // it throwing. Further members of the body are ignored.
        members[name] = found->get<std::string>();
    }
    return members;
}

// The account of a live access token, or null.
Account* Holder(PlatformState& state, const std::string& token) {
    const auto found = state.accessTokens.find(token);
    // A token is dead from its expiry instant on, so with --token-ttl 0 each one is refused from
    // the start.
    if (found == state.accessTokens.end() || found->second.expires <= Clock::now()) return nullptr;
    return state.FindByZid(found->second.zid);
}

std::string PictureUrl(const httplib::Request& request, const std::string& name) {
    // The port comes from the connection, because with --port 0 the number is not known from the
    // options. The path must keep the form of the picture route registered last.
    return "http://127.0.0.1:" + std::to_string(request.local_port) + kPlatformBasePath + "/pictures/" +
           name + ".png";
}

// A small square PNG in one colour drawn from the name, written without compression so the dev server
// needs no picture library.
std::string Png(const std::string& name) {
    // Only the low three bytes of the hash are used: 0x00332211 gives red 0x11, green 0x22 and
    // blue 0x33. std::hash promises equal results only within one run, so colours may change
    // between runs.
    const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>()(name));
    const std::uint8_t r = seed & 0xFF, g = (seed >> 8) & 0xFF, b = (seed >> 16) & 0xFF;
    constexpr int kSize = 32;
    std::string raw;
    for (int y = 0; y < kSize; ++y) {
        // Each PNG row starts with a filter byte, 0 for none. That makes 32 * (1 + 32 * 3) = 3104
        // bytes in all.
        raw.push_back('\0');
        for (int x = 0; x < kSize; ++x)
            raw += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
    }
    // The CRC-32 that PNG asks for, worked out bit by bit instead of with a table.
    auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFu;
        // Read as unsigned char, because a negative char would be sign-extended and spoil the
        // upper bits of c.
        for (unsigned char byte : bytes) {
            c ^= byte;
            // The bracket at the end is all ones when the low bit is set and zero otherwise, so
            // the polynomial is applied without a branch.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    // PNG stores numbers with the highest byte first: 32 becomes 00 00 00 20.
    auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    auto chunk = [&](const std::string& type, const std::string& data) {
        // The length counts the data alone, while the checksum covers type and data.
        return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    // Adler-32 over the uncompressed bytes, which ends a zlib stream. The first sum starts at 1,
    // and reducing at every byte keeps both sums far from overflow.
    std::uint32_t a = 1, bsum = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521u;
        bsum = (bsum + a) % 65521u;
    }
    // A stored deflate block has a 16-bit length. 3104 fits, and so would a kSize up to 147 (64974
    // bytes); 148 needs 65860 and would be cut off.
    const auto length = static_cast<std::uint16_t>(raw.size());
    // Two bytes of zlib header, a byte marking one final stored block, then the length and its
    // complement, lowest byte first: 3104 is 0x0C20, written as 20 0C DF F3.
    std::string zlib = {'\x78',
                        '\x01',
                        '\x01',
                        static_cast<char>(length & 0xFF),
                        static_cast<char>(length >> 8),
                        static_cast<char>(~length & 0xFF),
                        static_cast<char>((~length >> 8) & 0xFF)};
    // The checksum goes highest byte first, unlike the block length before it.
    zlib += raw + be32((bsum << 16) | a);
    // After width and height: 8 bits per channel, colour type 2 (RGB), and zeros for compression,
    // filter and interlace.
    const std::string header = be32(kSize) + be32(kSize) + std::string{'\x08', '\x02', '\0', '\0', '\0'};
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
           chunk("IEND", "");
}

}  // namespace

// Captures the context by reference, so it must outlive the server's handlers; the state is shared
// by the lambdas and needs no other owner.
void RegisterPlatformEndpoints(httplib::Server& server, DevServerContext& context) {
    std::string error;
    auto accounts = LoadAccounts(context.options().accountsFile, error);
    if (!accounts) {
        std::cerr << "zentrio-devserver: " << error << "; no accounts\n";
        // A bad accounts file does not stop the server: an empty list takes its place, and every
        // well-formed login then answers 10503.
        accounts.emplace();
    }
    auto state = std::make_shared<PlatformState>();
    state->accounts = std::move(*accounts);
    const auto ttl = std::chrono::seconds(context.options().tokenTtlSeconds);

    // The same steps as every JSON endpoint; the gates have checked the key and the content type.
    auto post = [&server, &context, state](const std::string& path, auto handler) {
        server.Post(std::string(kPlatformBasePath) + path,
                    [&context, state, handler](const httplib::Request& request, httplib::Response& response) {
                        // One call per connection, like the pictures: a client's idle pooled connection would
                        // otherwise hold up stopping the server for the whole keep-alive time.
                        response.set_header("Connection", "close");
                        // Comes after the header is set, so a refusal closes the connection as
                        // well.
                        if (!DevServerContext::CheckNesting(request, response)) {
                            context.Record(request, response.status);
                            return;
                        }
                        context.Record(request);
                        // Waits before the state mutex is taken, so delayed requests do not hold
                        // up one another.
                        context.Delay();
                        if (context.TakeFailure()) {
                            DevServerContext::AnswerError(response, 503, "failing on request (--fail-next)");
                            return;
                        }
                        // Held for the whole handler, which can thus check and then change the
                        // state as one step. A handler must not lock this mutex again, since
                        // std::mutex is not recursive.
                        std::lock_guard lock(context.stateMutex());
                        handler(*state, request, response);
                    });
    };

    post("/zentrians/login",
         [ttl](PlatformState& s, const httplib::Request& request, httplib::Response& response) {
             const auto members = Members(request, {"email", "password"});
             if (!members) return Answer(response, 10501);
             for (const Account& account : s.accounts) {
                 // Emails are compared exactly, including case. The first account with the email
                 // decides, and a wrong password ends the search with 10504.
                 if (account.email != members->at("email")) continue;
                 if (account.password != members->at("password")) return Answer(response, 10504);
                 // Every login adds a fresh pair and leaves earlier ones in place, so one account
                 // can be signed in several times.
                 const std::string access = NewToken(s.random), refresh = NewToken(s.random);
                 s.accessTokens[access] = {account.zid, Clock::now() + ttl};
                 s.refreshTokens[refresh] = account.zid;
                 return Answer(response, 10500,
                               {{"accessToken", access},
                                {"expireDate", UtcText(ttl)},
                                {"refreshToken", refresh},
                                {"refreshTokenExpireDate", UtcText(std::chrono::hours(24 * 30))}});
             }
             // Reached only when no account has the email, which keeps 10503 apart from the wrong
             // password's 10504.
             Answer(response, 10503);
         });

    // Answers 10601 when the body lacks the token text and 10603 when the token is unknown or
    // expired.
    post("/zentrians/getprofile",
         [](PlatformState& s, const httplib::Request& request, httplib::Response& response) {
             const auto members = Members(request, {"accessToken"});
             if (!members) return Answer(response, 10601);
             const Account* account = Holder(s, members->at("accessToken"));
             if (account == nullptr) return Answer(response, 10603);
             Answer(response, 10600,
                    {{"email", account->email},
                     {"firstName", account->firstName},
                     {"lastName", account->lastName},
                     {"zipCode", account->zip},
                     {"zid", account->zid}});
         });

    post("/zentrians/registergame",
         [](PlatformState& s, const httplib::Request& request, httplib::Response& response) {
             const auto members = Members(request, {"accessToken", "game"});
             if (!members) return Answer(response, 10701);
             Account* account = Holder(s, members->at("accessToken"));
             if (account == nullptr) return Answer(response, 10703);
             const std::string& game = members->at("game");
             // The prefix is 13 characters long, so a name of exactly that size has nothing after
             // the dot and is refused like a foreign one.
             if (game.rfind("corvanegames.", 0) != 0 || game.size() == 13) return Answer(response, 10704);
             // insert() tells a first registration (10700) from a repeated one (10705), which
             // changes nothing.
             Answer(response, account->registeredGames.insert(game).second ? 10700 : 10705);
         });

    // Awards each reported badge flag that is true and not earned yet, with a picture served here.
    post("/zentrians/event",
         [](PlatformState& s, const httplib::Request& request, httplib::Response& response) {
             // Parsed here as well as in Members, because Members hands back only texts and
             // "events" is an array.
             const json body = json::parse(request.body, nullptr, false);
             const auto members = Members(request, {"accessToken", "game"});
             // The order matters: once Members has succeeded the body is known to be an object,
             // and looking up "events" makes sense.
             if (!members || !body.contains("events")) return Answer(response, 10801);
             Account* account = Holder(s, members->at("accessToken"));
             if (account == nullptr) return Answer(response, 10804);
             // The name must be exactly the one given to registergame.
             if (!account->registeredGames.contains(members->at("game"))) return Answer(response, 10805);
             const json& events = body["events"];
             if (!events.is_array()) return Answer(response, 10802);
             json awarded = json::array();
             for (const json& event : events) {
                 if (!event.is_object() || !event.contains("event") || !event["event"].is_string() ||
                     !event.contains("data") || !event["data"].is_object())
                     return Answer(response, 10807);
                 for (const BadgeInfo& badge : kBadges) {
                     const auto flag = event["data"].find(badge.tag);
                     // Only the JSON value true counts, not 1 or "true". The end test has to come
                     // first, as an absent flag cannot be dereferenced.
                     if (flag == event["data"].end() || *flag != true || account->badges.contains(badge.tag))
                         continue;
                     // Marked at once, so the same flag in a later event of this request is not
                     // awarded a second time.
                     account->badges.insert(badge.tag);
                     awarded.push_back({{"badge",
                                         {{"title", badge.title},
                                          {"description", badge.description},
                                          {"title_sp", badge.titleSp},
                                          {"description_sp", badge.descriptionSp},
                                          {"image", PictureUrl(request, badge.tag)}}}});
                 }
             }
             // With nothing newly earned this sends an empty array, not an answer without data.
             Answer(response, 10800, awarded);
         });

    // Renews the presented access token; the client goes on with the tokens it has.
    post("/zentrians/refreshtoken",
         [ttl](PlatformState& s, const httplib::Request& request, httplib::Response& response) {
             const auto members = Members(request, {"accessToken", "refreshToken"});
             if (!members) return Answer(response, 10901);
             const auto refresh = s.refreshTokens.find(members->at("refreshToken"));
             if (refresh == s.refreshTokens.end()) return Answer(response, 10904);
             // Looked up directly and not through Holder, because an expired token must be
             // renewable.
             const auto access = s.accessTokens.find(members->at("accessToken"));
             // Both tokens must belong to the same zid, so a refresh token cannot prolong another
             // account's access.
             if (access == s.accessTokens.end() || access->second.zid != refresh->second)
                 return Answer(response, 10903);
             // Counted from now, not added to the old expiry: a token with 10 seconds left and a
             // ttl of 3600 has 3600 afterwards.
             access->second.expires = Clock::now() + ttl;
             Answer(response, 10900);
         });

    post("/zentrians/sendcertificateemail",
         [](PlatformState&, const httplib::Request& request, httplib::Response& response) {
             const auto members = Members(request, {"email", "firstName", "zid", "gameID"});
             // No mail is sent; the code only tells whether all four texts were there.
             Answer(response, members ? 12200 : 12201);
         });

    // Needs no token and builds the ad from the request alone. Slot "top" with zip "12345" gives
    // "Coding clubs near 12345" and the pictures ad-top.png and ad-top-zoom.png.
    post("/zentrians/getad", [](PlatformState&, const httplib::Request& request,
                                httplib::Response& response) {
        const auto members = Members(request, {"game", "adid", "zip"});
        if (!members) return Answer(response, 12301);
        const std::string& slot = members->at("adid");
        const std::string& zip = members->at("zip");
        Answer(response, 12300,
               {{"adid", slot},
                {"Text", zip == "default" ? "Learn to code with the Wumpets!" : "Coding clubs near " + zip},
                {"SponsorURL", "https://www.example.org/sponsor/" + slot},
                {"URL", PictureUrl(request, "ad-" + slot)},
                {"URL2", PictureUrl(request, "ad-" + slot + "-zoom")}});
    });

    // The gates look only at POST, so pictures need no key. They depend on the name alone and take
    // no state lock, and they never use up a --fail-next failure.
    server.Get(std::string(kPlatformBasePath) + R"(/pictures/([A-Za-z0-9_-]{1,64})\.png)",
               [&context](const httplib::Request& request, httplib::Response& response) {
                   context.Record(request);
                   context.Delay();
                   // The first capture is the name without ".png", the same text PictureUrl was
                   // given.
                   response.set_content(Png(request.matches[1].str()), "image/png");
                   response.set_header("Connection", "close");
               });
}

}  // namespace devserver
