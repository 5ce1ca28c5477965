#pragma once
// Owning holder for a stdio stream: closed on every way out.
#include <cstdio>
#include <memory>

namespace vantor {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace vantor
