#pragma once
// SIGINT and SIGTERM end a run between frames instead of killing the process. The handler only notes
// the signal; a watcher thread then runs the cancel action (the services stop, so a request in flight
// ends at once rather than at its time-out), and the frame loop sees Received() and stops, so the store
// closes with every write on disk. A second signal while the run is stopping takes its default action.
// SIGXFSZ is ignored: a write past the file-size limit then fails like a write to a full disk, and the
// store keeps it in memory as it keeps any refused write.
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace app {

class SignalStop {
public:
    // Installs the handlers; one SignalStop at a time in a process.
    SignalStop();
    // Restores the handlers found and ends the watcher.
    ~SignalStop();
    SignalStop(const SignalStop&) = delete;
    SignalStop& operator=(const SignalStop&) = delete;

    // The signal that asked the run to end, or 0.
    int Received() const;
    // CANCEL runs on the watcher thread when a signal arrives, or at once if one already has. Set it to
    // nullptr before what it uses is destroyed: that waits for a cancel that is running.
    void SetCancel(std::function<void()> cancel);

    // "SIGINT", "SIGTERM"; other signals by number.
    static std::string Name(int signal);
    // The exit code of a run ended by SIGNAL: 128 + its number (130, 143).
    static int ExitCode(int signal) { return 128 + signal; }

private:
    void Watch();

    int pipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::function<void()> cancel_;
    bool cancelled_ = false;
    std::thread watcher_;
};

}  // namespace app
