/*
 * Runs one background thread that accepts connections in turn, notes the request line and then
 * acts as last configured. The constructor binds and starts the thread; the destructor stops and
 * joins it. Tests change the behaviour and read the counters from their own thread, with a mutex
 * or atomics guarding what both sides touch. A change of behaviour applies to connections accepted
 * after it, not to one already being served.
 */
#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests: answers every request with a fixed reply (a
// status with optional body, raw bytes, a close without an answer, or silence until it stops).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

class LoopbackHttpServer {
public:
    enum class Behaviour { Answer, CloseAtOnce, Silent };

    LoopbackHttpServer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, so several servers can run side by side;
        // getsockname below reads the choice back.
        addr.sin_port = 0;
        ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        // Started last, when the socket is already listening, so a client may connect as soon as
        // the constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }
    // The thread must end before the socket is closed, since Serve still polls it. It notices
    // stop_ within about one 20 ms poll.
    ~LoopbackHttpServer() {
        stop_ = true;
        thread_.join();
        ::close(listen_);
    }

    // A full reply for a status code, with an empty body unless given.
    void AnswerStatus(int status, const std::string& body = "",
                      const std::string& contentType = "text/plain") {
        std::string reason = status < 400 ? "OK" : "Error";
        Answer("HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + contentType +
               "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    void Answer(std::string raw) {
        std::lock_guard lock(mutex_);
        // Set under the same lock as the reply, so Serve cannot pair a new reply with an old
        // behaviour.
        behaviour_ = Behaviour::Answer;
        reply_ = std::move(raw);
    }
    void SetBehaviour(Behaviour b) {
        std::lock_guard lock(mutex_);
        behaviour_ = b;
    }

    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int Connections() const { return connections_.load(); }
    // The request lines seen ("HEAD / HTTP/1.1").
    std::vector<std::string> RequestLines() const {
        std::lock_guard lock(mutex_);
        return requestLines_;
    }

private:
    void Serve() {
        std::vector<int> held;  // silent connections stay open until the server stops
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // The short time-out brings the loop back to check stop_; a blocking accept could hold
            // up the destructor for good.
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            // Counted before anything is read, so connections closed at once count too.
            connections_.fetch_add(1);
            Behaviour b;
            std::string reply;
            {
                // Takes a copy and releases the lock before any socket work, so a slow client
                // cannot block a test that calls a setter.
                std::lock_guard lock(mutex_);
                b = behaviour_;
                reply = reply_;
            }
            if (b == Behaviour::CloseAtOnce) {
                ::close(fd);
                continue;
            }
            ReadRequest(fd);
            if (b == Behaviour::Silent) {
                held.push_back(fd);
                continue;
            }
            ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
        for (int fd : held) ::close(fd);
    }
    void ReadRequest(int fd) {
        std::string request;
        char buf[1024];
        // Stops at the blank line that ends the headers, when the peer closes, or when the server
        // stops. A body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        std::lock_guard lock(mutex_);
        // Recorded before the reply goes out, so a client holding an answer can already find its
        // line here. Without a line break, find gives npos and whatever arrived is kept.
        requestLines_.push_back(request.substr(0, request.find("\r\n")));
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    Behaviour behaviour_ = Behaviour::Answer;
    std::string reply_ = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    std::vector<std::string> requestLines_;
    std::thread thread_;
};

}  // namespace testkit
