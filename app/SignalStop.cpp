/*
 * Turns a stop signal into a stored number and a cancel call made on an ordinary thread. The
 * handler can reach only globals, so the constructor publishes the pipe's write end in g_wakeFd.
 * The handler writes byte 1 there; Watch sleeps on the read end and runs the cancel action under
 * the mutex. Byte 0, written by the destructor, ends the watcher.
 */
#include "SignalStop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace app {
namespace {

std::atomic<int> g_received{0};
std::atomic<int> g_wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction g_previous[std::size(kStopSignals)];
struct sigaction g_previousFileSize;

// Async-signal-safe only: an atomic, signal(), raise() and write().
void OnStopSignal(int signal) {
    // write() can change errno, which the interrupted code may be about to read.
    const int saved = errno;
    int none = 0;
    // Succeeds only from 0, so the first signal is the one reported: SIGINT followed by SIGTERM
    // keeps SIGINT, and the SIGTERM takes this branch.
    if (!g_received.compare_exchange_strong(none, signal)) {
        ::signal(signal, SIG_DFL);  // asked twice: stop now
        ::raise(signal);
    }
    const char wake = 1;
    if (const int fd = g_wakeFd.load(); fd >= 0) [[maybe_unused]]
        const auto n = ::write(fd, &wake, 1);
    errno = saved;
}

}  // namespace

SignalStop::SignalStop() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error(std::string("cannot create the signal pipe: ") + std::strerror(errno));
    // The flag, the write end and the watcher are ready before the handlers go in, so an early
    // signal is not lost.
    g_received.store(0);
    g_wakeFd.store(pipe_[1]);
    watcher_ = std::thread(&SignalStop::Watch, this);

    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    stop.sa_flags = SA_RESTART;
    sigemptyset(&stop.sa_mask);
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &stop, &g_previous[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
}

SignalStop::~SignalStop() {
    // Handlers are restored before the pipe is closed; a later signal would otherwise write to a
    // closed or reused descriptor.
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &g_previous[i], nullptr);
    ::sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
    g_wakeFd.store(-1);
    const char quit = 0;
    [[maybe_unused]] const auto n = ::write(pipe_[1], &quit, 1);
    watcher_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

int SignalStop::Received() const { return g_received.load(); }

void SignalStop::SetCancel(std::function<void()> cancel) {
    std::lock_guard lock(mutex_);
    cancel_ = std::move(cancel);
    // Covers a signal that came while cancel_ was empty: Watch then left cancelled_ false. The
    // action runs with mutex_ held, so it must not call SetCancel itself.
    if (cancel_ && Received() != 0 && !cancelled_) {
        cancelled_ = true;
        cancel_();
    }
}

void SignalStop::Watch() {
    for (;;) {
        pollfd p{pipe_[0], POLLIN, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
        char byte = 0;
        // The read end is non-blocking, so this drains the pipe and falls back to poll once it is
        // empty.
        while (::read(pipe_[0], &byte, 1) == 1) {
            if (byte == 0) return;
            std::lock_guard lock(mutex_);
            if (cancel_ && !cancelled_) {
                cancelled_ = true;
                cancel_();
            }
        }
    }
}

std::string SignalStop::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return std::to_string(signal);
    }
}

}  // namespace app
