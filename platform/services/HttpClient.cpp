/*
 * Runs one HTTP GET or HEAD to its end on the calling thread and reports the outcome in an
 * HttpResult. Request sets up an easy handle, drives it through a multi handle and sleeps in
 * curl_multi_poll between steps, because that wait can be woken from another thread by a
 * CancelSignal. Meanwhile libcurl hands body data to WriteBody, which appends it to the result
 * through a Sink. Handles are created per request, so calls share only the one-time global
 * initialisation.
 */
#include "services/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <optional>

namespace platform {
namespace {

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
    std::string* body;
    std::size_t cap;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // The whole chunk is refused, not trimmed: with a cap of 100 and 90 bytes held, 10 more fit
    // exactly, while 11 end the transfer with the body still at 90.
    if (sink->body->size() + n > sink->cap) return 0;  // aborts with CURLE_WRITE_ERROR
    sink->body->append(data, n);
    return n;
}

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

}  // namespace

HttpResult HttpClient::Request(Method method, const std::string& url, std::chrono::milliseconds timeout,
                               const CancelSignal* cancel, std::size_t maxBodyBytes) {
    GlobalInitOnce();
    HttpResult result;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        result.error = "libcurl could not be initialised";
        return result;
    }
    Sink sink{&result.body, maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = {0};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // required when several threads use libcurl
    // Bounds the whole transfer, redirects included; libcurl takes 0 as no limit.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
    if (method == Method::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);

    curl_multi_add_handle(multi.get(), e);
    // Dropped before the handles: a cancel arriving later has nothing to wake.
    std::optional<CancelSignal::Registration> wakeOnCancel;
    // With a signal already cancelled, the wake runs right here, and the loop's first check ends
    // the request before any transfer step.
    if (cancel) wakeOnCancel.emplace(cancel->OnCancel([m = multi.get()] { curl_multi_wakeup(m); }));
    CURLcode code = CURLE_OK;
    bool done = false;
    while (!done) {
        if (cancel && cancel->Cancelled()) {
            result.cancelled = true;
            result.error = "cancelled";
            break;
        }
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        // The message holds the transfer's final code, so the queue is drained before deciding
        // whether to wait again.
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                done = true;
            }
        }
        // A cancel wakes this wait; the bound only keeps the loop honest if a wake were lost.
        if (!done && running) curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
        if (!done && !running) done = true;  // finished without a message: treat as its own result
    }
    // Waits for a wake in progress, so none can touch the multi handle once it is destroyed.
    wakeOnCancel.reset();
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &result.status);
    curl_multi_remove_handle(multi.get(), e);
    // Leaves completed and timedOut false and keeps the "cancelled" text; body holds whatever had
    // arrived.
    if (result.cancelled) return result;
    result.completed = code == CURLE_OK;
    result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    // The buffer stays empty when libcurl wrote no detail, so the generic text for the code stands
    // in.
    if (!result.completed) result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    return result;
}

}  // namespace platform
