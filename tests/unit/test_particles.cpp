// The particle emitter (its rand() order, emission, fading, clearing) and the five burst slots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/globals.h"
#include "core/settings.h"
#include "game/particles.h"
#include "gfx/sprite.h"

#include <SDL/SDL.h>

namespace {

// A burst of the game, armed the way spawn_burst arms a slot.
particles& game_burst(int x, int y) {
  // Freeing every slot first makes slot 0 the first free one, so spawn_burst arms it and the
  // returned reference is the burst just made.
  clear_bursts();
  spawn_burst(x, y);
  return bursts[0];
}

// Copies each particle by value while following the next links from list, so later updates cannot
// change what was captured; the order is the list's own, newest particle first.
std::vector<particle> snapshot(const particles& e) {
  std::vector<particle> out;
  for (const particle* p = e.list; p; p = p->next) out.push_back(*p);
  return out;
}

class ParticlesTest : public ::testing::Test {
protected:
  // Bursts are armed from these globals, so fixing them keeps the expected numbers stable: a
  // 24-pixel area at scale 1, lives of 20 plus or minus 5, and areas placed relative to a board
  // origin of 0.
  void SetUp() override {
    fps = 20;
    scale = 1;
    board_origin_x = board_origin_y = 0;
    clear_bursts();
  }
  // Slots are global, so particles left from one test would otherwise be counted in the next.
  void TearDown() override { clear_bursts(); }
};

TEST_F(ParticlesTest, BurstParticleDrawsItsNumbersInTheFixedOrder) {
  board_origin_x = 60;
  board_origin_y = 60;
  particles& b = game_burst(48, 24);
  // Seeding just before emit_one and reading the next rand() afterwards pins down how many numbers
  // the emission draws.
  std::srand(1234);
  b.emit_one();
  particle got = *b.list;
  int next_after_emit = std::rand();

  // Replays the same seed, drawing in the order the emitter must use: x, y, alpha, angle, life,
  // frame. The arithmetic bounds each value; for example alpha = 250 + r % 500 - 250 lies in
  // 0..499 and life = 20 + r % 10 - 5 lies in 15..24.
  std::srand(1234);
  int x = 60 + 48 + std::rand() % 24;
  int y = 60 + 24 + std::rand() % 24;
  int alpha = 250 + std::rand() % 500 - 250;
  int angle = std::rand() % 360;
  int life = 20 + std::rand() % 10 - 5;
  int frame = std::rand() % 6;
  int after = std::rand();

  EXPECT_EQ(got.x, static_cast<float>(x));
  EXPECT_EQ(got.y, static_cast<float>(y));
  EXPECT_EQ(got.alpha, alpha);
  // The angle becomes radians after subtracting 180 degrees, and the direction is (sin, cos) of
  // that.
  float theta = static_cast<float>(angle - 180) * 0.017453292f;
  EXPECT_FLOAT_EQ(got.dir_x, std::sin(theta));
  EXPECT_FLOAT_EQ(got.dir_y, std::cos(theta));
  EXPECT_EQ(got.life, life);
  EXPECT_EQ(got.frame, static_cast<float>(frame));
  // fade_step is alpha divided by 6 in integer arithmetic; an alpha of 17 gives 2.
  EXPECT_EQ(got.fade_step, static_cast<float>(alpha / 6));
  EXPECT_EQ(got.speed, 0.5f);
  // Exactly six calls were made: the next number matches.
  EXPECT_EQ(next_after_emit, after);
  EXPECT_GE(got.alpha, 0);
  EXPECT_LE(got.alpha, 499);
  EXPECT_GE(got.life, 15);
  EXPECT_LE(got.life, 24);
}

TEST_F(ParticlesTest, SpreadsOfZeroCostNoRandomNumbers) {
  particles e;
  // Because nothing is drawn, the first rand() after reseeding must equal the first number of the
  // seed.
  e.arm(); // no area, no spreads, no frames: nothing to pick
  std::srand(99);
  int first = std::rand();
  std::srand(99);
  e.emit_one();
  EXPECT_EQ(std::rand(), first);
  EXPECT_EQ(e.list->alpha, 1023);
  EXPECT_EQ(e.list->life, 1);
  EXPECT_EQ(e.list->frame, 0.0f);
  // Angle base 0, range 0: straight down the y axis.
  EXPECT_FLOAT_EQ(e.list->dir_x, 0.0f);
  EXPECT_FLOAT_EQ(e.list->dir_y, 1.0f);
}

TEST_F(ParticlesTest, DiscreteAnglesAndLifeBoundFrames) {
  particles e;
  e.arm();
  e.angle_steps = 4;
  e.angle_base = 0;
  e.angle_range = 360;
  e.life = 12;
  e.sprite_frames = 3; // without random_frame the frame is the divisor life / sprite_frames
  std::srand(5);
  e.emit_one();
  std::srand(5);
  // Only one number is drawn: rand() % 4 + 1 steps of 90 degrees, giving 90, 180, 270 or 360.
  int a = (std::rand() % 4 + 1) * 90;
  float theta = static_cast<float>(a - 180) * 0.017453292f;
  EXPECT_FLOAT_EQ(e.list->dir_x, std::sin(theta));
  // 12 / 3 = 4.
  EXPECT_EQ(e.list->frame, 4.0f);
}

TEST_F(ParticlesTest, GameBurstMakesFifteenThenOneEverySecondFrame) {
  particles& b = game_burst(0, 0);
  std::vector<int> made;
  int total = 0;
  for (int age = 0; age < 20; age++) {
    int before = b.live_count();
    b.update(0);
    // Nobody dies before age 14 (the shortest life is 15 frames).
    int now = b.live_count();
    made.push_back(now - before);
    total += now - before;
  }
  EXPECT_EQ(made[0], 15);
  // Every second frame emits: ages 1, 3, 5 and so on each add one particle, and even ages add
  // none.
  for (int age = 1; age < 14; age++) EXPECT_EQ(made[age], age % 2 == 1 ? 1 : 0) << "age " << age;
  // With lives long enough that nobody dies, the whole emission is counted: 15 + 10, none
  // after end_age.
  particles& c = game_burst(0, 0);
  // Every new particle now lives about 1000 frames, so the count is pure emission: 15 at age 0
  // plus one at each odd age from 1 to 19.
  c.life = 1000;
  for (int age = 0; age < 40; age++) c.update(0);
  EXPECT_EQ(c.live_count(), 25);
}

TEST_F(ParticlesTest, ParticleOfOpacitySeventeenFadesInItsLastSixFrames) {
  particles e;
  e.arm();
  e.alpha = 17;
  e.fade_frames = 6;
  e.life = 8;
  e.emit_one();
  // 17 / 6 = 2 in integer division.
  ASSERT_EQ(e.list->fade_step, 2.0f);
  std::vector<int> drawn, sheet;
  while (e.list) {
    e.move_all();
    e.cull();
    if (e.list && e.list->life < 6) {
      drawn.push_back(e.list->alpha);
      sheet.push_back(e.list->alpha / 4);
    }
  }
  // Fading starts once life is below fade_frames. At life 5 the alpha is 17 - 2 = 15, then it
  // falls by 2 each frame down to 5.
  EXPECT_EQ(drawn, (std::vector<int>{15, 13, 11, 9, 7, 5}));
  // The sheet's opacity is the particle alpha divided by 4: 15 / 4 = 3, 13 / 4 = 3, 11 / 4 = 2,
  // and so on.
  EXPECT_EQ(sheet, (std::vector<int>{3, 3, 2, 2, 1, 1}));
}

// A particle sheet without the display: drawing sets its opacity, the blits are switched off.
struct sheet {
  sprite s;
  sheet() {
    // A 30 x 5 sheet with 5 x 5 frames holds six frames.
    s.surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 30, 5, 16, 0, 0, 0, 0);
    s.w = 30;
    s.h = 5;
    s.frame_w = s.frame_h = 5;
  }
  // SDL_SetAlpha stores the surface-wide opacity in format->alpha, so this reads what draw last
  // set.
  int opacity() const { return s.surface->format->alpha; }
};

TEST_F(ParticlesTest, SheetOpacityFollowsTheFadingParticle) {
  sheet dots;
  particles e;
  e.arm();
  e.alpha = 17;
  e.fade_frames = 6;
  e.life = 8;
  // With end_age -1 and a burst of one, the single particle is followed until it dies without the
  // emitter clearing itself.
  e.end_age = -1;
  e.burst_size = 1;
  std::vector<int> seen;
  for (int age = 0; age < 9; age++) {
    e.update(0);
    e.draw(dots.s);
    if (e.list && e.list->life < 6) seen.push_back(dots.opacity());
  }
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 2, 2, 1, 1}));
}

TEST_F(ParticlesTest, WithoutSpreadOrFadeTheSheetGetsTheEmitterOpacityOnce) {
  sheet dots;
  particles e;
  e.arm();
  e.alpha = 400;
  e.emit_one();
  e.list->alpha = 1000; // not looked at: no spread, no fade
  e.draw(dots.s);
  // 400 / 4 = 100. The particle's own alpha of 1000 would have given 250.
  EXPECT_EQ(dots.opacity(), 100);
}

TEST_F(ParticlesTest, MoveAddsDriftThenTravelsAlongTheDirection) {
  particles e;
  e.arm();
  e.speed = 2.0f;
  e.drift_x = 0.5f;
  e.life = 5;
  e.emit_one(); // heading (0, 1)
  e.move_all();
  // The numbers fit (direction + drift) * speed: x is (0 + 0.5) * 2 = 1 and y is 1 * 2 = 2.
  EXPECT_FLOAT_EQ(e.list->x, 1.0f);
  EXPECT_FLOAT_EQ(e.list->y, 2.0f);
  EXPECT_EQ(e.list->life, 4);
}

TEST_F(ParticlesTest, CullKeepsTheOrderOfTheLiving) {
  particles e;
  e.arm();
  for (int life : {0, 3, 0, 5, 0}) {
    e.life = life;
    e.emit_one();
  }
  e.move_all(); // lives -1, 4, -1, 2, -1 from the newest
  e.cull();
  std::vector<int> lives;
  for (const particle& p : snapshot(e)) lives.push_back(p.life);
  // Particles whose life dropped below 0 are unlinked, and the survivors keep their newest-first
  // order.
  EXPECT_EQ(lives, (std::vector<int>{4, 2}));
}

TEST_F(ParticlesTest, StopFreesEverythingAndEmitsNothing) {
  particles& b = game_burst(0, 0);
  b.update(0);
  ASSERT_GT(b.live_count(), 0);
  int age = b.age;
  // update(1) frees every particle without emitting and without advancing the age.
  b.update(1);
  EXPECT_EQ(b.live_count(), 0);
  EXPECT_EQ(b.age, age);
}

TEST_F(ParticlesTest, EndlessEmitterKeepsEmittingAndNeverClears) {
  particles e;
  e.arm();
  e.end_age = -1;
  e.burst_size = 0;
  e.rate = 1.0f;
  e.life = 1000;
  for (int i = 0; i < 300; i++) e.update(0);
  // The burst size is 0 and the rate is 1, so each update adds exactly one particle. No end age
  // means none is ever cleared.
  EXPECT_EQ(e.live_count(), 300);
}

TEST_F(ParticlesTest, EmitterClearsItselfAtEndAgePlusLife) {
  particles e;
  e.arm();
  e.end_age = 3;
  e.life = 100;
  e.rate = 1.0f;
  for (int i = 0; i < 3; i++) e.update(0);
  // Raising the particles' lives shows the clearing comes from the emitter's age, not from the
  // particles dying.
  for (particle* p = e.list; p; p = p->next) p->life = 1000; // outlive the emitter
  for (int i = 3; i < 103; i++) e.update(0);
  EXPECT_GT(e.live_count(), 0);
  e.update(0); // age 103 = end_age + life
  EXPECT_EQ(e.live_count(), 0);
}

TEST_F(ParticlesTest, FiveSlotsAndASixthBurstDropped) {
  for (int i = 0; i < 5; i++) spawn_burst(24 * i, 0);
  for (int i = 0; i < 5; i++) {
    // Each armed slot gets a 40-frame timer.
    EXPECT_EQ(burst_timer[i], 40);
    EXPECT_EQ(bursts[i].area_x, 24 * i);
  }
  spawn_burst(200, 200);
  // No slot is free for the sixth burst, so it is dropped and no slot is overwritten.
  for (int i = 0; i < 5; i++) EXPECT_EQ(bursts[i].area_x, 24 * i);
  run_bursts();
  for (int i = 0; i < 5; i++) EXPECT_EQ(bursts[i].live_count(), 15);
}

TEST_F(ParticlesTest, WalkingWithoutPauseNeedsExactlyFiveSlots) {
  // A step arrives every 8 frames; its burst starts before the frame's run and tick.
  std::vector<int> slot_of_step;
  for (int frame = 0; frame < 8 * 7; frame++) {
    // A slot is busy for 40 frames and steps come every 8, so a slot frees just as the sixth step
    // arrives and slot 0 is reused.
    if (frame % 8 == 0) {
      int free_slot = -1;
      for (int i = 0; i < 5; i++)
        if (burst_timer[i] == 0 && free_slot < 0) free_slot = i;
      spawn_burst(0, 0);
      slot_of_step.push_back(free_slot);
    }
    run_bursts();
    tick_bursts();
  }
  EXPECT_EQ(slot_of_step, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
}

TEST_F(ParticlesTest, ParticlesOutlivingTheSlotStayAndGoOnWhenItIsReused) {
  spawn_burst(0, 0);
  for (int frame = 0; frame < 40; frame++) {
    run_bursts();
    tick_bursts();
  }
  ASSERT_EQ(burst_timer[0], 0);
  std::vector<particle> left = snapshot(bursts[0]);
  ASSERT_FALSE(left.empty()); // particles emitted late live past the slot's 40 frames
  run_bursts();
  tick_bursts();
  std::vector<particle> still = snapshot(bursts[0]);
  ASSERT_EQ(still.size(), left.size()); // a free slot is neither moved nor aged
  for (size_t i = 0; i < left.size(); i++) {
    EXPECT_EQ(still[i].x, left[i].x);
    EXPECT_EQ(still[i].life, left[i].life);
  }
  spawn_burst(100, 100);
  run_bursts();
  // The old ones follow the 15 new ones, moved and aged one frame on from where they were.
  std::vector<particle> reused = snapshot(bursts[0]);
  std::vector<particle> expected_old;
  for (particle p : left) {
    // Burst drift is 0 here, so one frame moves x by dir_x * speed. Particles whose life falls
    // below 0 are culled.
    p.x += p.dir_x * p.speed;
    p.life -= 1;
    if (p.life >= 0) expected_old.push_back(p);
  }
  ASSERT_EQ(reused.size(), 15 + expected_old.size());
  for (size_t i = 0; i < expected_old.size(); i++) {
    // spawn_burst re-arms the slot without freeing its list. The 15 new particles go in front, and
    // the old ones follow in their old order.
    EXPECT_EQ(reused[15 + i].life, expected_old[i].life);
    EXPECT_FLOAT_EQ(reused[15 + i].x, expected_old[i].x);
  }
  clear_bursts();
  // clear_bursts both frees the slots' timers and releases all their particles.
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(burst_timer[i], 0);
    EXPECT_EQ(bursts[i].live_count(), 0);
  }
}

TEST_F(ParticlesTest, BurstSizesFollowTheScale) {
  scale = 2;
  board_origin_x = 60;
  spawn_burst(48, 0);
  // The 24-pixel area doubles to 48, and area_x is origin 60 + 48.
  EXPECT_EQ(bursts[0].area_w, 48);
  EXPECT_EQ(bursts[0].area_h, 48);
  EXPECT_EQ(bursts[0].area_x, 108);
  // Fade, life spread and end age are frame counts and stay unchanged at scale 2.
  EXPECT_EQ(bursts[0].fade_frames, 6);
  EXPECT_EQ(bursts[0].life_spread, 10);
  EXPECT_EQ(bursts[0].end_age, 20);
}

} // namespace
