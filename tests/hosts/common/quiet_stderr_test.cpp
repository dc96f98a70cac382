// A library's notes while it starts go nowhere; the game's own lines around it stay.
#include "hosts/common/quiet_stderr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/child_process.h"

namespace veldrox {
namespace {

TEST(QuietStderr, HidesWhatIsWrittenWhileItLivesAndNothingElse) {
    const ChildEnd end = runInChild(
        [] {
            std::fputs("before\n", stderr);  // still in stdio's hands when the quiet starts
            {
                const QuietStderr quiet;
                std::fputs("a library's note\n", stderr);
                if (::write(STDERR_FILENO, "a note of its own\n", 18) < 0) return 1;
                {
                    const QuietStderr nested;
                    std::fputs("deeper\n", stderr);
                }
                std::fputs("still quiet\n", stderr);
            }
            std::fputs("after\n", stderr);
            return 0;
        },
        10);
    ASSERT_TRUE(end.ended);
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.errors, "before\nafter\n");
}

}  // namespace
}  // namespace veldrox
