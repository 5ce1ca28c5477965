/*
 * Serves one scripted HTTP exchange on an ephemeral loopback port. The constructor binds, listens
 * and starts a thread running Serve. Serve accepts one client, gathers its request until the blank
 * line, sends each piece after its delay, and then closes, stays silent or drips a byte every 500
 * ms as After says. The recorded request is shared with the test thread under a mutex; the stop
 * flag and connection count are atomics. Every wait in Serve polls or sleeps in short steps and
 * checks Alive, so the destructor's join returns quickly.
 */
#pragma once
// A one-connection HTTP stand-in on 127.0.0.1 for the update-check tests:
// it records the request and answers from a script. It lives on a thread of
// the test process and never runs longer than kLifeMs. Header-only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vantor::test {

class LoopbackServer {
public:
    enum class After { Close, StaySilent, DripForever };
    struct Piece {
        std::string bytes;
        int delayMs = 0;  // pause before sending it
    };
    static constexpr int kLifeMs = 40000;

    explicit LoopbackServer(std::vector<Piece> pieces, After after = After::Close)
        : mPieces(std::move(pieces)), mAfter(after) {
        mListener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port, which getsockname then reads back into the
        // same address structure.
        address.sin_port = 0;
        bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // A backlog of one is enough for the single connection Serve accepts.
        listen(mListener, 1);
        socklen_t length = sizeof address;
        getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length);
        mPort = ntohs(address.sin_port);
        // The thread starts last, after the listener and port are ready for Serve to use.
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // Setting mStop makes Alive false, so Serve's loops end within one poll or sleep step and
        // join can return.
        mStop = true;
        mThread.join();
        close(mListener);
    }

    int port() const { return mPort; }
    std::string url(const std::string& path = "/files/vantor.dat") const {
        return "http://127.0.0.1:" + std::to_string(mPort) + path;
    }
    // What the client sent, up to its blank line.
    std::string request() {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequest;
    }
    int connections() const { return mConnections; }

private:
    using Clock = std::chrono::steady_clock;

    bool Alive() const {
        // Alive turns false once stopped, or kLifeMs (40 s) after construction, whichever comes
        // first.
        return !mStop && Clock::now() - mStart < std::chrono::milliseconds(kLifeMs);
    }
    // Sleeps in small steps so the destructor never waits long.
    bool Pause(int ms) {
        // A delay of 0 returns true at once. Pause returns false as soon as Alive fails, which
        // cuts the script short.
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < until) {
            if (!Alive()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void Serve() {
        int client = -1;
        // The 20 ms poll timeout lets the loop recheck Alive while waiting for a client.
        while (Alive() && client < 0) {
            pollfd p{mListener, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) client = accept(mListener, nullptr, nullptr);
        }
        if (client < 0) return;
        ++mConnections;
        std::string received;
        // mRequest is refreshed after each chunk, so request() can see a request that is still
        // arriving.
        while (Alive() && received.find("\r\n\r\n") == std::string::npos) {
            pollfd p{client, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            char chunk[512];
            const ssize_t got = recv(client, chunk, sizeof chunk, 0);
            // recv returning 0 means the client closed, and an error ends reading too.
            if (got <= 0) break;
            received.append(chunk, static_cast<size_t>(got));
            std::lock_guard<std::mutex> lock(mMutex);
            mRequest = received;
        }
        bool open = true;
        for (const Piece& piece : mPieces) {
            if (!(open = Pause(piece.delayMs))) break;
            if (send(client, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL) < 0)
                open = false;
        }
        if (open && mAfter == After::StaySilent) {
            while (Alive()) Pause(20);
        } else if (open && mAfter == After::DripForever) {
            // Sends one byte every 500 ms until a send fails, for example once the client closes,
            // or the server stops.
            while (Pause(500) && send(client, "a", 1, MSG_NOSIGNAL) == 1) {
            }
        }
        // Closing the client socket marks the end of the reply for After::Close.
        close(client);
    }

    std::vector<Piece> mPieces;
    After mAfter;
    int mListener = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    // Atomic because the count is written on the server thread and read from the test thread.
    std::atomic<int> mConnections{0};
    // Member initialisers run before the constructor body, so the 40 s life counts from
    // construction.
    const Clock::time_point mStart = Clock::now();
    std::mutex mMutex;
    std::string mRequest;
    std::thread mThread;
};

}  // namespace vantor::test
