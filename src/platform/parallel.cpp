/*
 * Runs numbered parts on newly started threads and on the calling thread, and joins every started
 * thread before returning.
 */
#include "platform/parallel.h"

#include <system_error>
#include <thread>
#include <vector>

namespace vantor {

void RunParts(unsigned parts, const std::function<void(unsigned)>& part) {
    std::vector<std::thread> helpers;
    std::vector<unsigned> leftOver;
    for (unsigned i = 1; i < parts; ++i) {
        try {
            helpers.emplace_back(part, i);
        } catch (const std::system_error&) {
            // A part whose thread failed to start runs later on the calling thread, after part 0.
            leftOver.push_back(i);
        }
    }
    if (parts > 0) part(0);
    for (unsigned i : leftOver) part(i);
    for (std::thread& helper : helpers) helper.join();
}

unsigned ProcessorCount() {
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace vantor
