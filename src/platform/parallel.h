#pragma once
// Running independent parts of one job on several threads at once. The
// calling thread does a part itself and returns only when every part is done;
// no part outlives the call. Parts must not touch each other's data.
#include <functional>

namespace vantor {

// Calls part(0) ... part(parts - 1), each exactly once, on up to `parts`
// threads (the calling thread among them). A thread that cannot be started
// leaves its part to the calling thread: the work is done either way.
void RunParts(unsigned parts, const std::function<void(unsigned)>& part);

// The processors this machine offers (std::thread::hardware_concurrency),
// at least 1.
unsigned ProcessorCount();

}  // namespace vantor
