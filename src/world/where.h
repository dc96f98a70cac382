#pragma once
// The name of the loop that is running, for the simulator's reports.
#include <string_view>

namespace veldrox {

// The World's groups of these kinds, by the names the rules use (world.cpp).
extern std::string_view& whereNow;

// Names the running loop for as long as it lives.
class WhereScope {
  public:
    explicit WhereScope(const char* name) : saved_(whereNow) { whereNow = name; }
    ~WhereScope() { whereNow = saved_; }
    WhereScope(const WhereScope&) = delete;
    WhereScope& operator=(const WhereScope&) = delete;

  private:
    std::string_view saved_;
};

}  // namespace veldrox
