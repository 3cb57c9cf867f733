/*
 * Queues GET requests in a replaceable client and hands web addresses to the desktop's opener.
 * Until SetClient installs another client, requests wait in OfflineClient and Poll fails them.
 * Both services share one state object.
 */
#include "platform/services/Http.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {

namespace {
class OfflineClient final : public HttpClient {
public:
    void Get(std::string url, std::function<void(const HttpResponse&)> done) override {
        pending.push_back({std::move(url), std::move(done)});
    }
    struct Request {
        std::string url;
        std::function<void(const HttpResponse&)> done;
    };
    std::vector<Request> pending;
};

struct HttpState {
    std::unique_ptr<HttpClient> client = std::make_unique<OfflineClient>();
    bool recordOnly = true;
    std::string lastOpened;
};
HttpState& State() {
    static HttpState s;
    return s;
}

bool IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view p) { return url.substr(0, p.size()) == p; };
    if (!(starts("https://") || starts("http://"))) return false;
    // Refuses spaces, control characters and DEL. The cast keeps bytes of 128 and above from
    // turning negative and being refused too.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f') return false;
    return true;
}
} // namespace

void Http::Get(std::string url, std::function<void(const HttpResponse&)> done) {
    if (done) State().client->Get(std::move(url), std::move(done));
}

void Http::SetClient(std::unique_ptr<HttpClient> client) {
    // Null restores the offline client, so State().client is never empty.
    State().client = client ? std::move(client) : std::make_unique<OfflineClient>();
}

void Http::Poll() {
    auto* offline = dynamic_cast<OfflineClient*>(State().client.get());
    if (!offline || offline->pending.empty()) return;
    // Callbacks may call Http::Get again. Swapping the queue out first keeps this loop valid, and
    // such new requests wait for the next Poll.
    std::vector<OfflineClient::Request> work;
    work.swap(offline->pending);
    for (auto& r : work) {
        HttpResponse res;
        res.error = "no network";
        r.done(res);
    }
}

bool UrlOpener::Open(std::string_view url) {
    if (!IsWebAddress(url)) {
        Log::Error(Log::Str("Refusing to open '", url, "': not a web address"));
        return false;
    }
    // Stored before the mode is checked, so LastOpened also works when a browser is launched.
    State().lastOpened = std::string(url);
    if (State().recordOnly) return true;
    // The spawn call takes mutable, null-terminated strings, which a string_view doesn't provide.
    std::string arg(url);
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Error("Could not start xdg-open");
        return false;
    }
    return true;
}

void UrlOpener::SetRecordOnly(bool recordOnly) {
    State().recordOnly = recordOnly;
}
const std::string& UrlOpener::LastOpened() {
    return State().lastOpened;
}

} // namespace engine
