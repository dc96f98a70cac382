#pragma once
#include <gtest/gtest.h>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"

namespace veldrox {

// Every test starts from a fresh program start on its own headless host.
class FreshProgram : public ::testing::Test {
  protected:
    void SetUp() override { resetProgram(host); }
    HeadlessHost host{43200.0};
};

}  // namespace veldrox
