#pragma once
// HTTP requests and opening web pages. This build talks to no network: GET
// requests complete with an error on the next frame, which the game treats as
// "no connection". A platform backend can replace the client.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct HttpResponse {
    bool ok = false;
    int status = 0;
    std::string error;
    std::string body;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Calls done exactly once, never synchronously.
    virtual void Get(std::string url, std::function<void(const HttpResponse&)> done) = 0;
};

class Http {
public:
    static void Get(std::string url, std::function<void(const HttpResponse&)> done);
    static void SetClient(std::unique_ptr<HttpClient> client);
    // Delivers completed requests; the host calls it once per frame.
    static void Poll();
};

class UrlOpener {
public:
    // Opens an http(s) address in the system browser; anything else is refused
    // and logged. The address goes to the opener as one argument, never through a shell.
    static bool Open(std::string_view url);
    // Tests and headless hosts record instead of launching a browser.
    static void SetRecordOnly(bool recordOnly);
    static const std::string& LastOpened();
};

} // namespace engine
