#pragma once
// Single-instance guard: an exclusive flock on a file named after the product
// title, held until the process ends (the kernel drops it even after a crash).
// The file lives in a folder only this user can write ($XDG_RUNTIME_DIR, else
// $XDG_CACHE_HOME/Tarnwell/vantor/ or ~/.cache/Tarnwell/vantor/), so nobody
// else can plant or hold it.
#include <string>

namespace vantor {

// False only when another instance holds the lock. When the lock cannot be
// taken for any other reason (no private folder, a file that cannot be
// opened) the program runs without it rather than silently do nothing.
[[nodiscard]] bool ClaimInstanceLock(const std::string& title);
void ReleaseInstanceLock();
// Where the lock file lives for this title; empty when there is no folder
// only this user can write.
std::string InstanceLockPath(const std::string& title);

}  // namespace vantor
