/*
 * Runs HTTP transfers on one shared libcurl multi handle without blocking. Start checks the
 * address and headers, sets up an easy handle and adds it to the pool; libcurl then writes the
 * answer into a Transfer through callbacks. PumpAll hands each ended transfer to Finish, which
 * moves the answer into the request and sets its result, or sends a picture on to its next
 * redirect. The pool holds plain pointers, so a request has to leave it before it dies, which the
 * destructor does through Abort. Nothing here is locked.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include <curl/curl.h>

#include "engine/render/Texture2D.h"

namespace engine::net {

namespace {

// A plain char may be negative, which std::tolower does not accept, hence the casts. The size test
// comes first because std::equal would otherwise read past the end of a shorter b.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// Only http and https leave the game; everything else (file:, ftp:, javascript:, no scheme) is refused here
// and again by the transfer's protocol list, which also covers redirects.
bool SchemeAllowed(const std::string& url, std::string& scheme) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return false;
    bool allowed = false;
    // The flag lets a scheme libcurl does not support still parse, so Start can name it in the
    // error. An address without a scheme fails here and leaves scheme empty, which selects the
    // other message.
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part != nullptr) {
            scheme = part;
            allowed = EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https");
            curl_free(part);
        }
    }
    curl_url_cleanup(parsed);
    return allowed;
}

bool IsLoopbackHost(std::string_view host) {
    return EqualsNoCase(host, "localhost") || host == "127.0.0.1" || host == "[::1]" || host == "::1";
}

// A picture may move to https anywhere, or to plain http only on this machine.
bool PictureRedirectAllowed(const char* target) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return false;
    bool allowed = false;
    if (curl_url_set(parsed, CURLUPART_URL, target, 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* user = nullptr;
        const bool hasUser = curl_url_get(parsed, CURLUPART_USER, &user, 0) == CURLUE_OK;
        // A target that carries a user name is turned down even when its scheme and host would
        // pass.
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && !hasUser) {
            allowed = EqualsNoCase(scheme, "https") || (EqualsNoCase(scheme, "http") && IsLoopbackHost(host));
        }
        // Parts that could not be read are still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
        curl_free(user);
    }
    curl_url_cleanup(parsed);
    return allowed;
}

bool HeaderAcceptable(const std::pair<std::string, std::string>& header) {
    const auto& [name, value] = header;
    // A colon in the name would move the point where the value starts, and a line break in either
    // part would begin another header line. Blanks are allowed in the value only.
    if (name.empty() || name.find_first_of(":\r\n \t") != std::string::npos) return false;
    return value.find_first_of("\r\n") == std::string::npos;
}

bool HasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& h) { return EqualsNoCase(h.first, name); });
}

// live points at the requests whose easy handles are in multi and owns none of them. Code that
// adds or removes one must do the same to the other.
struct Pool {
    CURLM* multi = nullptr;
    std::vector<HttpRequest*> live;
};

// Never freed: a request kept in a static may outlive every other static at exit.
Pool& ThePool() {
    // Runs once, on first use. Start calls ThePool before it creates an easy handle, so the global
    // set-up comes first. multi may be null after a failure, which Start checks.
    static Pool* pool = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        auto* made = new Pool;
        made->multi = curl_multi_init();
        return made;
    }();
    return *pool;
}

}  // namespace

// What libcurl writes into while the transfer runs; moved into the request only when it finishes.
struct HttpRequest::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // The bytes of a POST. libcurl keeps only a pointer to them, so they must stay here unchanged
    // until the transfer ends.
    std::string body;
    std::size_t byteLimit = 0;
    bool overLimit = false;
    std::string statusLine;
    HttpHeaders headers;
    std::string received;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list.
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // Taking fewer bytes than offered makes libcurl fail the transfer, and overLimit tells
        // Finish why. With a limit of 100 and 90 bytes held, a chunk of 10 is kept, while one of
        // 11 is dropped whole and ends the transfer.
        if (transfer.received.size() + bytes > transfer.byteLimit) {
            transfer.overLimit = true;
            return 0;
        }
        transfer.received.append(data, bytes);
        return bytes;
    }

    // Each status line starts a new response (a redirect, an interim 100): only the final one is kept.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        const std::string_view line = Trim(std::string_view(data, bytes));
        if (line.rfind("HTTP/", 0) == 0) {
            transfer.statusLine = std::string(line);
            // It goes into error lines and logs: a stray control byte (a bare carriage return) is shown as
            // a blank rather than breaking the line it is written into.
            for (char& c : transfer.statusLine)
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';
            transfer.headers.clear();
        } else if (const auto colon = line.find(':');
                   colon != std::string_view::npos && colon > 0 &&
                   line.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos) {
            // Lines are split at line feeds only: a line with a bare carriage return or a NUL left inside
            // is malformed and dropped, so no header the game keeps can break a line it is written into.
            transfer.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                          std::string(Trim(line.substr(colon + 1))));
        }
        // Dropped lines are reported as handled too, since any other count would make libcurl end
        // the transfer.
        return bytes;
    }
};

HttpRequest::HttpRequest(Kind kind, std::string method, std::string url)
    : kind_(kind), method_(std::move(method)), url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
    if (transfer_ != nullptr) Abort();
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return Start(std::shared_ptr<HttpRequest>(new HttpRequest(Kind::Text, "GET", std::move(url))), {}, {});
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, HttpHeaders headers) {
    return Start(std::shared_ptr<HttpRequest>(new HttpRequest(Kind::Text, "POST", std::move(url))),
                 std::move(body), std::move(headers));
}

std::shared_ptr<HttpRequest> HttpRequest::GetPicture(std::string url, PictureLimits limits) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(Kind::Picture, "GET", std::move(url)));
    request->limits_ = limits;
    return Start(std::move(request), {}, {});
}

std::shared_ptr<HttpRequest> HttpRequest::Start(std::shared_ptr<HttpRequest> request, std::string body,
                                                HttpHeaders headers) {
    std::string scheme;
    // A refused request is still returned, already done, so the caller reads the reason from it
    // like any other result.
    if (!SchemeAllowed(request->url_, scheme)) {
        request->Complete(HttpResult::Refused,
                          scheme.empty() ? "refused: not an http or https address"
                                         : "refused: the scheme \"" + scheme + "\" is not http or https");
        return request;
    }
    for (const auto& header : headers) {
        if (!HeaderAcceptable(header)) {
            request->Complete(HttpResult::Refused,
                              "refused: the header \"" + header.first + "\" is malformed");
            return request;
        }
    }

    Pool& pool = ThePool();
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (pool.multi == nullptr || transfer->easy == nullptr) {
        request->Complete(HttpResult::TransportError, "the HTTP client could not be started");
        return request;
    }
    transfer->byteLimit = request->kind_ == Kind::Picture ? request->limits_.maxBytes : kMaxBodyBytes;
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are never left to libcurl: a picture's hops are checked one by one in Finish.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The first option checks the certificate chain, the second that the certificate belongs to
    // the host asked for.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, kHardCapSeconds);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectCapSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Wumpets");
    // Stops an answer early when the server announces a size over the limit; OnBody catches the
    // ones that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->byteLimit));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    // libcurl keeps these raw pointers. Moving the unique_ptr into the request later does not move
    // the Transfer itself, so they stay valid.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    // Messages from the multi handle name only the easy handle; PumpAll gets back to the request
    // through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());

    if (request->method_ == "POST") {
        // The body is sent exactly as given: no form content type, no 100-continue round trip.
        if (!HasHeader(headers, "Content-Type")) headers.emplace_back("Content-Type", "");
        if (!HasHeader(headers, "Expect")) headers.emplace_back("Expect", "");
        transfer->body = std::move(body);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The explicit size sends a body with a NUL byte in it whole, where libcurl would
        // otherwise measure it as a C string.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
    }
    for (const auto& [name, value] : headers) {
        // "Name:" removes a header libcurl would add; "Name;" sends one with an empty value.
        const bool removesDefault =
            value.empty() && (EqualsNoCase(name, "Content-Type") || EqualsNoCase(name, "Expect"));
        // For example, X-Note with the value 1 becomes "X-Note: 1", and with an empty value it
        // becomes "X-Note;".
        const std::string line = value.empty() ? name + (removesDefault ? ":" : ";") : name + ": " + value;
        // libcurl copies the line, so the local string may go; the list itself must last as long
        // as the transfer.
        transfer->headerList = curl_slist_append(transfer->headerList, line.c_str());
    }
    if (transfer->headerList != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    // On failure the request has not taken the transfer yet, so the local unique_ptr frees the
    // handle, and the request is done without ever joining the live list.
    if (curl_multi_add_handle(pool.multi, easy) != CURLM_OK) {
        request->Complete(HttpResult::TransportError, "the HTTP client refused the transfer");
        return request;
    }
    request->transfer_ = std::move(transfer);
    // This does not keep the request alive: when the caller drops the last reference, the
    // destructor takes it out again.
    pool.live.push_back(request.get());
    // Starts connecting now, so a request made during a frame leaves in that frame.
    int running = 0;
    // Messages about ended transfers are left unread here, so even one that fails at once stays
    // Pending until PumpAll.
    curl_multi_perform(pool.multi, &running);
    return request;
}

void HttpRequest::Complete(HttpResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
}

void HttpRequest::Abort() {
    // Without a transfer nothing happens, so a finished request keeps its result. Otherwise the
    // handle must leave the multi handle before reset cleans it up.
    if (transfer_ != nullptr) {
        Pool& pool = ThePool();
        curl_multi_remove_handle(pool.multi, transfer_->easy);
        std::erase(pool.live, this);
        transfer_.reset();
        Complete(HttpResult::Aborted, "aborted");
    }
}

bool HttpRequest::FollowPictureRedirect() {
    Transfer& transfer = *transfer_;
    char* target = nullptr;
    // The string belongs to the easy handle, so it is copied into url_ before the handle is set up
    // again.
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &target);
    // With the cap at 8, the eighth redirect is followed (the count is 7) and the ninth is not
    // (the count is 8).
    if (target == nullptr || redirectsFollowed_ >= kMaxPictureRedirects || !PictureRedirectAllowed(target))
        return false;
    Pool& pool = ThePool();
    ++redirectsFollowed_;
    url_ = target;
    // The Transfer is reused for the next hop; left in place, the redirect's own body would count
    // towards the limit and end up in front of the picture's bytes.
    transfer.received.clear();
    transfer.statusLine.clear();
    transfer.headers.clear();
    transfer.overLimit = false;
    curl_easy_setopt(transfer.easy, CURLOPT_URL, url_.c_str());
    // On failure Finish carries on with the status line already cleared, so a 302 then reads
    // "redirect not followed: HTTP 302".
    if (curl_multi_add_handle(pool.multi, transfer.easy) != CURLM_OK) return false;
    pool.live.push_back(this);
    return true;
}

// PumpAll must have taken the request out of the multi handle and the live list before this call:
// a redirect adds it to both again, and otherwise the easy handle is freed at the end.
void HttpRequest::Finish(int curlCode) {
    Transfer& transfer = *transfer_;
    long code = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &code);
    // When the next hop starts, the request stays Pending and keeps its transfer, so nothing below
    // may run yet.
    if (kind_ == Kind::Picture && curlCode == CURLE_OK && code >= 300 && code < 400 &&
        FollowPictureRedirect())
        return;
    // libcurl gives 0 when no response code arrived.
    responseCode_ = code > 0 ? code : -1;
    statusLine_ = std::move(transfer.statusLine);
    responseHeaders_ = std::move(transfer.headers);
    body_ = std::move(transfer.received);
    const auto result = static_cast<CURLcode>(curlCode);

    // Tested before the general failure branch, because the short count from OnBody also arrives
    // as a libcurl error and would be reported as a failed write. The partial body is dropped.
    if (transfer.overLimit || result == CURLE_FILESIZE_EXCEEDED) {
        const std::string limit = std::to_string(transfer.byteLimit);
        body_.clear();
        if (kind_ == Kind::Picture) {
            Complete(HttpResult::DataError, "the picture is larger than " + limit + " bytes");
        } else {
            Complete(HttpResult::TransportError, "the answer is larger than " + limit + " bytes");
        }
    } else if (result != CURLE_OK) {
        // The buffer may be empty, or repeat the general text; the detail is added only when it
        // says something more.
        std::string detail = transfer.errorBuffer;
        std::string message = curl_easy_strerror(result);
        if (!detail.empty() && detail != message) message += ": " + detail;
        Complete(HttpResult::TransportError, std::move(message));
    } else if (responseCode_ >= 300) {
        const std::string status =
            statusLine_.empty() ? "HTTP " + std::to_string(responseCode_) : statusLine_;
        // A 302 reads "redirect not followed: HTTP/1.1 302 Found", while a 404 gives its status
        // line alone.
        Complete(HttpResult::HttpError, responseCode_ < 400 ? "redirect not followed: " + status : status);
    } else if (kind_ == Kind::Picture) {
        std::string error;
        texture_ = DecodePicture(body_, limits_, error, url_);
        Complete(texture_ != nullptr ? HttpResult::Success : HttpResult::DataError, std::move(error));
    } else {
        Complete(HttpResult::Success, {});
    }
    // Comes last because transfer refers to this object. A null transfer_ also tells Abort and the
    // destructor that there is nothing left to stop.
    transfer_.reset();
}

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [key, value] : responseHeaders_) {
        if (EqualsNoCase(key, name)) return value;
    }
    return {};
}

void PumpAll() {
    Pool& pool = ThePool();
    if (pool.live.empty()) return;
    int running = 0;
    // The body and header callbacks run inside this call, but requests change only in the loop
    // below.
    curl_multi_perform(pool.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(pool.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message is no longer valid once its handle is removed, so the handle and the code
        // are copied out first.
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        char* owner = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
        curl_multi_remove_handle(pool.multi, easy);
        auto* request = reinterpret_cast<HttpRequest*>(owner);
        std::erase(pool.live, request);
        request->Finish(code);
    }
}

std::size_t ActiveTransferCount() {
    // A picture counts once however many redirects it follows, and an ended transfer still counts
    // until PumpAll has read its message.
    return ThePool().live.size();
}

}  // namespace engine::net
