// The frame clock on a fake tick counter: its rates and the early, late and ahead deadlines.
#include <gtest/gtest.h>

#include <vector>

#include "core/clock.h"

namespace {
uint32_t now;
std::vector<uint32_t> sleeps;
uint32_t fake_ticks() { return now; }
void fake_sleep(uint32_t ms) {
  sleeps.push_back(ms);
  now += ms;
}

struct ClockTest : ::testing::Test {
  void SetUp() override {
    now = 1000;
    sleeps.clear();
    clock_set_source({fake_ticks, fake_sleep});
  }
  void TearDown() override { clock_set_source(clock_default_source()); }
};
} // namespace

TEST_F(ClockTest, RateIsDerivedFromThePeriodAndTruncated) {
  struct Case { int period, rate; };
  for (Case c : {Case{50, 20}, Case{33, 30}, Case{16, 62}, Case{1000, 1}}) {
    clock_set_period(c.period);
    EXPECT_EQ(clock_rate(), c.rate) << "period " << c.period;
  }
}

TEST_F(ClockTest, DeadlinesEarlyLateAndAhead) {
  struct Case {
    const char* name;
    int32_t work_ms;      // time the frame took, measured from its start
    uint32_t expected_sleep; // 0 = no sleep
    int32_t next_deadline_from_old; // next deadline minus the old one
    bool from_now;        // next deadline = now (after work) + period instead
  };
  const Case cases[] = {
      {"early by 10 ms sleeps 10 and keeps the grid", 40, 10, 50, false},
      {"exactly on time does not sleep", 50, 0, 0, true},
      {"30 ms late does not sleep and re-anchors", 80, 0, 0, true},
  };
  for (const Case& c : cases) {
    SetUp();
    clock_set_period(50);
    clock_start();
    uint32_t deadline = clock_deadline();
    now += static_cast<uint32_t>(c.work_ms);
    uint32_t at_check = now;
    clock_wait();
    if (c.expected_sleep == 0) {
      EXPECT_TRUE(sleeps.empty()) << c.name;
    } else {
      ASSERT_EQ(sleeps.size(), 1u) << c.name;
      EXPECT_EQ(sleeps[0], c.expected_sleep) << c.name;
    }
    if (c.from_now)
      EXPECT_EQ(clock_deadline(), at_check + 50) << c.name;
    else
      EXPECT_EQ(clock_deadline(), deadline + static_cast<uint32_t>(c.next_deadline_from_old)) << c.name;
  }
}

TEST_F(ClockTest, DeadlineFarAheadCostsOnePeriodAndRestartsTheGrid) {
  clock_set_period(50);
  clock_start();
  now -= 500; // the tick counter went backwards
  uint32_t at_check = now;
  clock_wait();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_EQ(sleeps[0], 50u);
  EXPECT_EQ(clock_deadline(), at_check + 50);
}

TEST_F(ClockTest, ShortFramesStayOnTheGrid) {
  clock_set_period(50);
  clock_start();
  uint32_t first = clock_deadline();
  for (int i = 0; i < 10; i++) {
    now += 7; // every frame does 7 ms of work
    clock_wait();
  }
  EXPECT_EQ(clock_deadline(), first + 10 * 50);
  EXPECT_EQ(now, first + 9 * 50);
}

// The millisecond counter wraps after 49.7 days: frames around the wrap keep the grid as any
// others do, neither skipping their sleep nor sleeping a whole period.
TEST_F(ClockTest, FramesAcrossTheCounterWrapStayOnTheGrid) {
  for (uint32_t start : {0xffffffc0u, 0xfffffff0u, 0xffffffffu}) {
    SetUp();
    now = start;
    clock_set_period(50);
    clock_start();
    const uint32_t first = clock_deadline();
    for (int i = 0; i < 10; i++) {
      now += 7;
      clock_wait();
      ASSERT_EQ(sleeps.size(), static_cast<size_t>(i + 1)) << std::hex << start << " frame " << i;
      EXPECT_EQ(sleeps.back(), 43u) << std::hex << start << " frame " << i;
    }
    EXPECT_EQ(clock_deadline(), first + 10 * 50);
  }
}
