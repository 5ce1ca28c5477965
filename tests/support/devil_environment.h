#pragma once
// DevIL and ILU initialised once per test program, as start-up does, for
// test programs that run the pipeline in-process. Include from one file of
// the program only.
#include <IL/il.h>
#include <IL/ilu.h>
#include <gtest/gtest.h>

namespace vantor::test {

class DevilEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ilInit();
        iluInit();
    }
};
inline const auto* const kDevilEnvironment =
    ::testing::AddGlobalTestEnvironment(new DevilEnvironment);

}  // namespace vantor::test
