#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/GLContext.h"

namespace {

// The count goes to llvmpipe through LP_NUM_THREADS, unless the user set it himself (even to
// something Mesa will not understand: that is Mesa's to judge).
TEST(SoftwareRendererThreads, SetOnlyWhereTheUserSetNothing) {
  struct Case {
    const char* UserValue;  // null: not set
    int Threads;
    const char* Expected;   // null: still not set
  };
  const Case cases[] = {{nullptr, 1, "1"}, {nullptr, 0, "0"}, {nullptr, -1, nullptr}, {"6", 1, "6"},
                        {"6", 0, "6"},     {"many", 1, "many"}, {"", 1, ""}};
  for (const Case& c : cases) {
    if (c.UserValue) setenv("LP_NUM_THREADS", c.UserValue, 1);
    else unsetenv("LP_NUM_THREADS");
    platform::LimitSoftwareRendererThreads(c.Threads);
    const char* now = std::getenv("LP_NUM_THREADS");
    if (c.Expected) EXPECT_STREQ(now, c.Expected) << (c.UserValue ? c.UserValue : "unset") << ", " << c.Threads;
    else EXPECT_EQ(now, nullptr) << "unset, " << c.Threads;
  }
  unsetenv("LP_NUM_THREADS");
}

}  // namespace
