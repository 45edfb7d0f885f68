#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/net/PictureDecoder.h"

namespace engine {
class Texture2D;
}

namespace engine::net {

// Header lines in the order given or received; names may repeat.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpResult : std::uint8_t {
    Pending,         // still transferring
    Success,         // a 1xx or 2xx response (and, for pictures, a decoded texture)
    HttpError,       // the server answered with a status of 300 or above; headers and body are there
    TransportError,  // no usable response: refused, unresolved, TLS failure, cut off, hard cap reached
    Refused,         // never sent: not an http or https URL, or a bad header
    DataError,       // the response arrived but was not a usable picture or was too large
    Aborted,         // Abort() was called
};

// One HTTP transfer on the shared non-blocking transfer pool. Created started: it begins connecting within
// the call, so a request made in Update leaves in that frame. Results appear only inside PumpAll(), never
// behind the caller's back, so a request read in Update is stable for the whole frame; a refused request
// (see HttpResult::Refused) is done at once. Main thread only. Dropping the last reference abandons the
// transfer. Text requests follow no redirect: a 3xx answer is an HttpError with its status, so a body or a
// key header never travels to a host the caller did not name. Picture downloads follow up to 8 redirects,
// each only to https or to http on the loopback host, and carry no header of the caller's. TLS peers are
// always verified, with no way to turn that off; every transfer ends after a hard cap of kHardCapSeconds
// even when the caller keeps no time-out of its own.
class HttpRequest {
public:
    static constexpr long kHardCapSeconds = 120;
    static constexpr long kConnectCapSeconds = 30;
    static constexpr int kMaxPictureRedirects = 8;
    // Text bodies beyond this are cut off as a transport error.
    static constexpr std::size_t kMaxBodyBytes = 32u * 1024u * 1024u;

    // A GET without body; only http and https URLs are sent.
    static std::shared_ptr<HttpRequest> Get(std::string url);
    // A POST of the raw bytes of body (UTF-8 text) with exactly the given headers. No content type is added
    // when the headers carry none. A header whose name or value holds a line break refuses the request.
    static std::shared_ptr<HttpRequest> Post(std::string url, std::string body, HttpHeaders headers = {});
    // A GET whose body is decoded into an RGBA texture within the limits.
    static std::shared_ptr<HttpRequest> GetPicture(std::string url, PictureLimits limits = {});

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }

    bool isDone() const { return result_ != HttpResult::Pending; }
    HttpResult result() const { return result_; }
    // Empty on success; otherwise one line saying what went wrong (an HTTP error names its status line).
    const std::string& error() const { return error_; }
    bool hasError() const { return !error_.empty(); }

    // The final response's status code, or -1 when no status line arrived (time-out, no connection).
    long responseCode() const { return responseCode_; }
    // The final response's status line without its line break, e.g. "HTTP/1.1 200 OK"; empty when none.
    const std::string& statusLine() const { return statusLine_; }
    // The final response's header lines (after redirects and interim 1xx answers).
    const HttpHeaders& responseHeaders() const { return responseHeaders_; }
    // The first header of that name, compared without case; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;
    // The response body as received (UTF-8 text for the platform's answers).
    const std::string& text() const { return body_; }
    // Only for GetPicture: the decoded picture, or null while pending or after any failure.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

    // Stops the transfer now; it reads as done with HttpResult::Aborted. Harmless when already done.
    void Abort();

private:
    enum class Kind : std::uint8_t { Text, Picture };
    struct Transfer;
    friend struct Transfer;
    friend void PumpAll();

    HttpRequest(Kind kind, std::string method, std::string url);
    static std::shared_ptr<HttpRequest> Start(std::shared_ptr<HttpRequest> request, std::string body,
                                              HttpHeaders headers);
    void Finish(int curlCode);
    // For a picture answered by a redirect to an allowed address: starts the next hop and returns true.
    bool FollowPictureRedirect();
    void Complete(HttpResult result, std::string error);

    Kind kind_;
    std::string method_;
    std::string url_;
    PictureLimits limits_;
    HttpResult result_ = HttpResult::Pending;
    std::string error_;
    long responseCode_ = -1;
    std::string statusLine_;
    HttpHeaders responseHeaders_;
    std::string body_;
    std::shared_ptr<Texture2D> texture_;
    std::unique_ptr<Transfer> transfer_;
    int redirectsFollowed_ = 0;
};

// Moves every live transfer on without waiting and finishes those that ended. Called once per frame (the
// HttpPumpHook does it at the frame's read-input point); safe to call more often, and outside a frame.
void PumpAll();
// Transfers still in flight.
std::size_t ActiveTransferCount();

}  // namespace engine::net
