#include "engine/net/HttpRequest.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/render/Texture2D.h"
#include "tests/engine/net/LocalHttpServer.h"

namespace engine::net {
namespace {

using namespace std::chrono_literals;

// A w x h PNG whose pixel (x, y) is (x, y, x + y, 255).
std::string Png(int width, int height) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts keep the low eight bits. The largest picture made here is 64x64, so the
            // biggest sum is 63 + 63 = 126 and nothing wraps.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                     static_cast<std::uint8_t>(x + y), 255});
        }
    }
    std::string png;
    // stb_image_write passes &png back to the callback as out, and appending works whether the
    // encoded bytes come in one piece or several. The last argument is the length of a row in
    // bytes, so 32 for a picture 8 pixels wide.
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

// Pumps like the frame loop does until the request is done; fails the test after ten seconds.
void PumpUntilDone(const HttpRequest& request) {
    // steady_clock does not jump when the system time is set, so the limit stays ten real seconds.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        PumpAll();
        std::this_thread::sleep_for(1ms);
    }
    // ASSERT_TRUE returns from this helper only. After a timeout the calling test still goes on to
    // its own checks.
    ASSERT_TRUE(request.isDone()) << request.url() << " did not finish";
}

class HttpRequestTest : public ::testing::Test {
protected:
    HttpRequestTest() {
        auto& routes = server.routes();
        routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello there", "text/plain");
        });
        routes.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // What the server saw goes back as response headers, so a test can check the sent
            // request from its answer. "(none)" tells a Content-Type that was not sent from one
            // sent empty.
            res.set_header("X-Seen-Token", req.get_header_value("X-Token"));
            res.set_header("X-Seen-Type", req.has_header("Content-Type")
                                              ? req.get_header_value("Content-Type")
                                              : std::string("(none)"));
            res.set_content(req.body, "application/octet-stream");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        routes.Get("/small.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(8, 4), "image/png");
        });
        routes.Get("/large.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(64, 64), "image/png");
        });
        // Chunked, so no length is known in advance and the limit must hold while the bytes arrive.
        routes.Get("/chunked.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("image/png", [](std::size_t, httplib::DataSink& sink) {
                const std::string png = Png(64, 64);
                sink.write(png.data(), png.size());
                sink.done();
                return true;
            });
        });
        routes.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
            // The type claims a PNG while the body is HTML, so a download that believed the header
            // alone would wrongly succeed.
            res.set_content("<html><body>not a picture</body></html>", "image/png");
        });
        // Comes last: the serving thread uses the routes as soon as it listens.
        server.Start();
    }
    // Runs after the test body's locals are gone, so a count above zero means that a transfer
    // outlived the request it belonged to.
    ~HttpRequestTest() override { EXPECT_EQ(ActiveTransferCount(), 0u); }

    testing::LocalHttpServer server;
};

TEST_F(HttpRequestTest, GetReadsStatusLineHeadersAndBody) {
    auto request = HttpRequest::Get(server.Url("/hello"));
    PumpUntilDone(*request);
    EXPECT_EQ(request->result(), HttpResult::Success);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->statusLine(), "HTTP/1.1 200 OK");
    // The route sets X-Reply and the test asks for x-reply: the lookup ignores case.
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->text(), "hello there");
}

// A redirect could carry a login body or a key header to any host, or from https down to http: text calls
// stop at the 3xx and report it, and the other host hears nothing.
TEST_F(HttpRequestTest, TextRequestsFollowNoRedirect) {
    testing::LocalHttpServer elsewhere;
    int reached = 0;
    // Both methods are counted, because a client that follows a 301, 302 or 303 may turn a POST
    // into a GET, while 307 and 308 keep the method and body.
    elsewhere.routes().Post("/steal", [&](const httplib::Request&, httplib::Response&) { ++reached; });
    elsewhere.routes().Get("/steal", [&](const httplib::Request&, httplib::Response&) { ++reached; });
    elsewhere.Start();
    const std::string target = elsewhere.Url("/steal");
    testing::LocalHttpServer bouncer;
    const auto bounce = [&](const httplib::Request& req, httplib::Response& res) {
        // matches[1] is the number in the path, so /bounce/307 answers with status 307 and the
        // target as its Location.
        res.set_redirect(target, std::stoi(req.matches[1].str()));
    };
    bouncer.routes().Post(R"(/bounce/(\d+))", bounce);
    bouncer.routes().Get(R"(/bounce/(\d+))", bounce);
    bouncer.Start();
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        const std::string url = bouncer.Url("/bounce/" + std::to_string(status));
        // Both requests exist before the first is waited for, and PumpAll is not tied to one of
        // them, so the GET may already be done when its turn comes.
        for (auto request :
             {HttpRequest::Post(url, "{\"password\":\"pw\"}", {{"x-api-key", "k"}}), HttpRequest::Get(url)}) {
            PumpUntilDone(*request);
            EXPECT_EQ(request->result(), HttpResult::HttpError);
            EXPECT_EQ(request->responseCode(), status);
            EXPECT_NE(request->error().find("redirect not followed"), std::string::npos) << request->error();
        }
    }
    EXPECT_EQ(reached, 0);
}

TEST_F(HttpRequestTest, APictureFollowsRedirectsOnlyToSafeAddressesAndWithoutHeaders) {
    testing::LocalHttpServer pictures;
    // Starts as a marker that is not empty, so finding "" later proves both that the handler ran
    // and that no key header came with the redirected request.
    std::string seenKey = "(not reached)";
    pictures.routes().Get("/seen.png", [&](const httplib::Request& req, httplib::Response& res) {
        seenKey = req.get_header_value("x-api-key");
        res.set_content(Png(8, 4), "image/png");
    });
    pictures.routes().Get("/to-local.png", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/seen.png", 302);
    });
    pictures.routes().Get("/to-plain-http.png", [](const httplib::Request&, httplib::Response& res) {
        // Names under .invalid are reserved and never resolve, so no real host is contacted even
        // if the redirect were followed.
        res.set_redirect("http://pictures.example.invalid/a.png", 302);
    });
    pictures.routes().Get("/to-user-info.png", [&](const httplib::Request&, httplib::Response& res) {
        // Leads to a picture that would load if asked for directly. The user name and password in
        // the address are what must stop it.
        res.set_redirect("http://user:pw@127.0.0.1:" + std::to_string(pictures.port()) + "/seen.png", 302);
    });
    pictures.routes().Get("/loop.png", [](const httplib::Request&, httplib::Response& res) {
        // Leads back to itself and never to a picture, so the request has to give up by itself and
        // report the last 302.
        res.set_redirect("/loop.png", 302);
    });
    pictures.Start();

    auto followed = HttpRequest::GetPicture(pictures.Url("/to-local.png"));
    PumpUntilDone(*followed);
    EXPECT_EQ(followed->result(), HttpResult::Success) << followed->error();
    EXPECT_NE(followed->texture(), nullptr);
    EXPECT_EQ(seenKey, "");

    for (const char* path : {"/to-plain-http.png", "/to-user-info.png", "/loop.png"}) {
        SCOPED_TRACE(path);
        auto refused = HttpRequest::GetPicture(pictures.Url(path));
        PumpUntilDone(*refused);
        EXPECT_EQ(refused->result(), HttpResult::HttpError);
        // A refused redirect is reported with its own status, as an HTTP error and not as a
        // transport error.
        EXPECT_EQ(refused->responseCode(), 302);
        EXPECT_EQ(refused->texture(), nullptr);
    }
}

TEST_F(HttpRequestTest, PostSendsTheRawBodyAndExactlyTheGivenHeaders) {
    struct Case {
        HttpHeaders headers;
        std::string seenType;
    };
    // The letter a is written \x61 because a hex escape takes in every hex digit after it: \x91
    // followed by a plain a would be read as one longer escape. The bytes above 127 show that the
    // body is sent without conversion.
    const std::string body = "{\"name\":\"\xC3\x91\x61nd\xC3\xBA\",\"n\":1}";
    // The second case gives no Content-Type and expects the server to see none, so a default added
    // on the way out would fail it.
    for (const Case& c :
         {Case{{{"Content-Type", "application/json"}, {"X-Token", "t0k"}}, "application/json"},
          Case{{{"X-Token", "t0k"}}, "(none)"}}) {
        SCOPED_TRACE(c.seenType);
        auto request = HttpRequest::Post(server.Url("/echo"), body, c.headers);
        EXPECT_EQ(request->method(), "POST");
        PumpUntilDone(*request);
        EXPECT_EQ(request->result(), HttpResult::Success);
        EXPECT_EQ(request->text(), body);
        EXPECT_EQ(request->GetResponseHeader("X-Seen-Token"), "t0k");
        EXPECT_EQ(request->GetResponseHeader("X-Seen-Type"), c.seenType);
    }
}

TEST_F(HttpRequestTest, AnErrorStatusIsAnAnswerWithErrorText) {
    auto request = HttpRequest::Get(server.Url("/missing"));
    PumpUntilDone(*request);
    EXPECT_EQ(request->result(), HttpResult::HttpError);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->statusLine(), "HTTP/1.1 404 Not Found");
    // The error text is the status line itself, and the body of the error page stays readable
    // through text().
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->text(), "nope");
}

TEST_F(HttpRequestTest, NoServerGivesATransportErrorWithoutStatus) {
    auto request =
        HttpRequest::Post("http://127.0.0.1:" + std::to_string(testing::UnusedLocalPort()) + "/x", "{}");
    PumpUntilDone(*request);
    EXPECT_EQ(request->result(), HttpResult::TransportError);
    EXPECT_TRUE(request->hasError());
    // The connection fails before any answer, so -1 stands for "no status" and cannot be mistaken
    // for a real code.
    EXPECT_EQ(request->responseCode(), -1);
    EXPECT_EQ(request->statusLine(), "");
    EXPECT_TRUE(request->responseHeaders().empty());
    EXPECT_EQ(request->text(), "");
}

TEST_F(HttpRequestTest, OnlyHttpAndHttpsAreSent) {
    // The last two have no scheme at all; an address without one is refused, not completed to
    // http.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "javascript:alert(1)", "gopher://h/",
                            "127.0.0.1/hello", ""}) {
        SCOPED_TRACE(url);
        auto request = HttpRequest::Get(url);
        // Nothing has been pumped yet: a refusal is decided inside Get, and no transfer is started
        // for it.
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), HttpResult::Refused);
        EXPECT_TRUE(request->hasError());
        EXPECT_EQ(request->responseCode(), -1);
        EXPECT_EQ(ActiveTransferCount(), 0u);
    }
}

TEST_F(HttpRequestTest, AHeaderWithALineBreakRefusesTheRequest) {
    // In HTTP a line break ends a header, so the first value would reach the server as a second
    // header, X-Injected. A break in the name and an empty name are refused too.
    for (const auto& header : {std::pair<std::string, std::string>{"X-Token", "a\r\nX-Injected: b"},
                               {"X-Bad\nName", "v"},
                               {"", "v"}}) {
        auto request = HttpRequest::Post(server.Url("/echo"), "{}", {header});
        EXPECT_EQ(request->result(), HttpResult::Refused);
    }
}

TEST_F(HttpRequestTest, ResultsAppearOnlyWhenPumped) {
    auto request = HttpRequest::Get(server.Url("/hello"));
    // Leaves a local server ample time to answer, so the request is still unfinished below because
    // nobody pumped, not because the reply is late.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(ActiveTransferCount(), 1u);
    PumpUntilDone(*request);
    EXPECT_EQ(request->text(), "hello there");
}

TEST_F(HttpRequestTest, DroppingOrAbortingARequestEndsItsTransfer) {
    {
        auto dropped = HttpRequest::Get(server.Url("/hello"));
        // The transfer counts from the moment Get returns, before any pump.
        EXPECT_EQ(ActiveTransferCount(), 1u);
    }
    // Leaving the block dropped the only handle, and that alone ends the transfer without a pump.
    EXPECT_EQ(ActiveTransferCount(), 0u);
    auto aborted = HttpRequest::Get(server.Url("/hello"));
    aborted->Abort();
    EXPECT_EQ(aborted->result(), HttpResult::Aborted);
    EXPECT_EQ(ActiveTransferCount(), 0u);
    // A later pump must not turn the aborted request into a success or another error.
    PumpAll();
    EXPECT_EQ(aborted->result(), HttpResult::Aborted);
}

TEST_F(HttpRequestTest, APictureDownloadGivesAnRgbaTexture) {
    auto request = HttpRequest::GetPicture(server.Url("/small.png"));
    PumpUntilDone(*request);
    EXPECT_EQ(request->result(), HttpResult::Success) << request->error();
    ASSERT_NE(request->texture(), nullptr);
    const Texture2D& texture = *request->texture();
    EXPECT_EQ(texture.width(), 8);
    EXPECT_EQ(texture.height(), 4);
    // 8 x 4 pixels of four bytes make 128. This stops the test before the indexing below if the
    // buffer has another size.
    ASSERT_EQ(texture.pixels().size(), 8u * 4u * 4u);
    // Row 3, column 5 (rows top to bottom).
    const std::size_t at = (3u * 8u + 5u) * 4u;
    // The index is (3 * 8 + 5) * 4 = 116. Red is x = 5, green is y = 3, blue is 5 + 3 = 8. A
    // picture turned upside down would give green 0, and swapped channels would show as well,
    // since the values differ.
    EXPECT_EQ(texture.pixels()[at], 5);
    EXPECT_EQ(texture.pixels()[at + 1], 3);
    EXPECT_EQ(texture.pixels()[at + 2], 8);
    EXPECT_EQ(texture.pixels()[at + 3], 255);
}

TEST_F(HttpRequestTest, AFailedPictureDownloadGivesNoTextureAndAnError) {
    struct Case {
        const char* path;
        PictureLimits limits;
        HttpResult result;
        const char* errorFragment;
    };
    // The limits are a byte count, then the two dimensions. The first /large.png case allows
    // 1,048,576 bytes but only 32x32, so the dimensions fail. The next two allow 4096x4096 but
    // only 200 bytes, once with the length announced and once chunked. Empty braces take the
    // default limits.
    const Case cases[] = {
        {"/page.html", {}, HttpResult::DataError, "not a picture"},
        {"/large.png", {1u << 20, 32, 32}, HttpResult::DataError, "64x64"},
        {"/large.png", {200, 4096, 4096}, HttpResult::DataError, "larger than 200 bytes"},
        {"/chunked.png", {200, 4096, 4096}, HttpResult::DataError, "larger than 200 bytes"},
        {"/missing", {}, HttpResult::HttpError, "404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto request = HttpRequest::GetPicture(server.Url(c.path), c.limits);
        PumpUntilDone(*request);
        EXPECT_EQ(request->result(), c.result);
        EXPECT_EQ(request->texture(), nullptr);
        EXPECT_NE(request->error().find(c.errorFragment), std::string::npos) << request->error();
    }
}

// No option turns verification off, so a server whose certificate nobody vouches for is never talked to.
TEST(HttpRequestTlsTest, AnUntrustedCertificateIsRefused) {
    // The scheme only changes what Url builds; the TLS itself comes from the server object passed
    // in.
    testing::LocalHttpServer server(testing::MakeUntrustedTlsServer(), "https");
    server.routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello there", "text/plain");
    });
    server.Start();
    auto request = HttpRequest::Get(server.Url("/hello"));
    PumpUntilDone(*request);
    EXPECT_EQ(request->result(), HttpResult::TransportError);
    // A server that cannot be reached gives TransportError too, so the text must name the
    // certificate to show why this one failed.
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
}

}  // namespace
}  // namespace engine::net
