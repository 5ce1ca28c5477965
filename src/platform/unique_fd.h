#pragma once
// Owning holder for a file descriptor: closed on every way out.
#include <unistd.h>

namespace vantor {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : mFd(fd) {}
    ~UniqueFd() {
        if (mFd >= 0) ::close(mFd);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int get() const { return mFd; }
    // Hands the descriptor over; the holder no longer closes it.
    int release() {
        const int fd = mFd;
        mFd = -1;
        return fd;
    }

private:
    int mFd;
};

}  // namespace vantor
