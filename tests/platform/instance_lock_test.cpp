#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "test_support.h"

namespace vantor {
namespace {

// Whether a separate process could take the lock right now (util-linux flock).
bool OtherProcessCanClaim(const std::string& title) {
    return test::RunShell("flock -n -E 7 '" + InstanceLockPath(title) + "' true").exitCode == 0;
}

TEST(InstanceLockTest, HeldUntilReleasedAndScopedByRuntimeFolder) {
    test::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const std::string title = "Lock Test 1.0";
    EXPECT_EQ(InstanceLockPath(title), runtime.path() + title + ".lock");
    EXPECT_TRUE(OtherProcessCanClaim(title));
    ASSERT_TRUE(ClaimInstanceLock(title));
    EXPECT_FALSE(OtherProcessCanClaim(title));

    test::TempDir elsewhere;  // another runtime folder is another session
    setenv("XDG_RUNTIME_DIR", elsewhere.path().c_str(), 1);
    EXPECT_TRUE(OtherProcessCanClaim(title));
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);

    ReleaseInstanceLock();
    EXPECT_TRUE(OtherProcessCanClaim(title));
}

// Without a private runtime folder the lock goes to a cache folder only this
// user can write: never /tmp, where another user could plant and hold it.
TEST(InstanceLockTest, FallsBackToAPrivateCacheFolder) {
    test::TempDir cache;
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const std::string fallback = cache.path() + "Tarnwell/vantor/T.lock";
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLockPath("T"), fallback);
    setenv("XDG_RUNTIME_DIR", "/nonexistent/runtime", 1);
    EXPECT_EQ(InstanceLockPath("T"), fallback);
    setenv("XDG_RUNTIME_DIR", "/tmp", 1);  // others can write there
    EXPECT_EQ(InstanceLockPath("T"), fallback);
    struct stat st {};
    ASSERT_EQ(stat((cache.path() + "Tarnwell/vantor").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    test::TempDir shared;  // a folder others can write is passed over too
    chmod(shared.path().c_str(), 0777);
    setenv("XDG_RUNTIME_DIR", shared.path().c_str(), 1);
    EXPECT_EQ(InstanceLockPath("T"), fallback);
    unsetenv("XDG_CACHE_HOME");
}

// A lock that cannot be taken for a reason other than another instance
// holding it lets the program run.
TEST(InstanceLockTest, ALockThatCannotBeOpenedStillRuns) {
    test::TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ASSERT_EQ(mkdir((runtime.path() + "Blocked 1.0.lock").c_str(), 0700), 0);  // not a file
    EXPECT_TRUE(ClaimInstanceLock("Blocked 1.0"));
    ReleaseInstanceLock();
}

}  // namespace
}  // namespace vantor
