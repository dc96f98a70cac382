#pragma once
#include <gtest/gtest.h>

#include "flow/program_reset.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"

namespace veldrox {

// The host's clock moves on to `t` and a frame takes it in: the rules see the clock as
// the frame they run in read it.
inline void moveClockTo(HeadlessHost& host, double t) {
    host.sleepUntil(t);
    frameTick();
}

// Every test starts from a fresh program start on its own headless host.
class FreshProgram : public ::testing::Test {
  protected:
    void SetUp() override { resetProgram(host); }
    HeadlessHost host{43200.0};
};

}  // namespace veldrox
