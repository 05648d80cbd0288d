// The replay text format: what it accepts, what it refuses, and that writing reads back the same.
#include <gtest/gtest.h>

#include "replay.h"

using kelvaro_test::format_replay;
using kelvaro_test::parse_replay;
using kelvaro_test::replay;

// The text covers a leading # comment line, the version header, each setting line (media, options,
// cont, levels, seed), key, mouse and button events, a # comment trailing an event, a check, a
// screen line and the end frame.
TEST(ReplayFormat, RoundTrip) {
  const char* text =
      "# a level solved by keys\n"
      "kelvaro-replay 2\n"
      "media console\n"
      "options 5 8 0 1 1\n"
      "cont 12\n"
      "levels 0badf00d\n"
      "seed 7\n"
      "event 3 key_down 13\n"
      "event 4 key_up 13\n"
      "event 9 mouse_down 620 20   # the restart button\n"
      "event 10 mouse_up 620 20\n"
      "event 11 button_down 12\n"
      "check 50 deadbeef\n"
      "screen 1234abcd 50 0badcafe\n"
      "end 60\n";
  replay r;
  std::string error;
  ASSERT_TRUE(parse_replay(text, r, error)) << error;
  EXPECT_EQ(r.media, "console");
  EXPECT_EQ(r.options, "5 8 0 1 1");
  EXPECT_EQ(r.cont, "12");
  // Checksum-like fields are read as hex, so "0badf00d" becomes 0x0badf00d, while the screen's
  // frame field stays decimal: "50" is checked as 50.
  EXPECT_EQ(r.levels, 0x0badf00du);
  EXPECT_EQ(r.seed, 7u);
  ASSERT_EQ(r.events.size(), 5u);
  // Index 2 is the mouse_down line, so its trailing "# the restart button" must be dropped for x
  // and y to come out as 620 and 20.
  EXPECT_EQ(r.events[2].kind, "mouse_down");
  EXPECT_EQ(r.events[2].a, 620);
  EXPECT_EQ(r.events[2].b, 20);
  ASSERT_EQ(r.checks.size(), 1u);
  EXPECT_EQ(r.checks[0].checksum, 0xdeadbeefu);
  ASSERT_EQ(r.screens.size(), 1u);
  EXPECT_EQ(r.screens[0].drawing, 0x1234abcdu);
  EXPECT_EQ(r.screens[0].frame, 50);
  EXPECT_EQ(r.screens[0].checksum, 0x0badcafeu);
  EXPECT_EQ(r.end, 60);
  replay again;
  // The comparison is on formatted text, not on fields: parse, format, parse that output and
  // format again. The two texts must match, so the formatter has to write back every field the
  // parser reads.
  ASSERT_TRUE(parse_replay(format_replay(r), again, error)) << error;
  EXPECT_EQ(format_replay(again), format_replay(r));
}

TEST(ReplayFormat, RefusesWhatItCannotPlay) {
  struct Case { const char* text; const char* error_part; };
  const Case cases[] = {
      {"", "not a replay"},
      {"kelvaro-replay 1\n", "kelvaro-replay 2"},
      {"kelvaro-replay 2\nevent 3 key_down\n", "needs a number"},
      {"kelvaro-replay 2\nevent 3 mouse_down 5\n", "need x and y"},
      {"kelvaro-replay 2\nteleport 3\n", "unknown word"},
      {"kelvaro-replay 2\nseed many\n", "seed"},
      {"kelvaro-replay 2\nscreen 12ab 40\n", "screen needs"},
  };
  // Each case must be refused, and its error must contain the given fragment. For example, a
  // version 1 header has to produce a message that names "kelvaro-replay 2".
  for (const Case& c : cases) {
    replay r;
    std::string error;
    EXPECT_FALSE(parse_replay(c.text, r, error)) << c.text;
    EXPECT_NE(error.find(c.error_part), std::string::npos) << c.text << " -> " << error;
  }
}
