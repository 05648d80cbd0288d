// The particle emitter (launch area, angle, speed, life, fading, emission rate) and the five
// burst slots that a destroyed cell sets off.
#include "game/particles.h"

#include <cmath>
#include <cstdlib>

#include "core/globals.h"
#include "core/settings.h"
#include "gfx/sprite.h"

particles bursts[5];
int burst_timer[5];

namespace {
const int slot_count = 5;

// rand() % n for a spread that applies; a zero or negative spread has nothing to pick from and
// costs no rand() call (the remainder by zero would end the program).
int pick_below(int n) { return n > 0 ? std::rand() % n : 0; }

// A fraction in 0 .. 0.9999 from one rand() call.
float unit_random() { return static_cast<float>(std::rand() % 10000) / 10000.0f; }
} // namespace

particles::~particles() { clear(); }

void particles::arm() {
  emit_acc = 0;
  age = 0;
  since_emit = 0;
  start_age = 0;
  end_age = 1;
  angle_steps = 0;
  angle_base = 0;
  angle_range = 0;
  life = 1;
  fade_frames = 0;
  drift_x = drift_y = 0;
  speed = 0;
  alpha = 1023;
  burst_size = 10;
  rate = 0;
  min_gap = 0;
  sprite_frames = 0;
  life_spread = 0;
  speed_spread = 0;
  alpha_spread = 0;
  rate_spread = 0;
  random_frame = 0;
  area_x = area_y = area_w = area_h = 0;
}

void particles::emit_one() {
  particle* p = new particle();
  // The rand() calls come in this order: x, y, (speed), alpha, angle, life, frame.
  p->x = static_cast<float>(area_x + pick_below(area_w));
  p->y = static_cast<float>(area_y + pick_below(area_h));
  p->speed = speed;
  // The game never spreads the speed; a spread here is centred on speed like the others.
  if (speed_spread != 0) p->speed = speed + speed_spread * unit_random() - speed_spread / 2.0f;
  p->alpha = alpha;
  if (alpha_spread != 0) p->alpha = alpha + pick_below(alpha_spread) - alpha_spread / 2;
  int a;
  if (angle_steps > 0)
    a = angle_base + (std::rand() % angle_steps + 1) * (angle_range / angle_steps);
  else if (angle_range > 0)
    a = angle_base + std::rand() % angle_range;
  else
    a = angle_base;
  float theta = static_cast<float>(a - angle_range / 2) * 0.017453292f;
  p->dir_x = std::sin(theta);
  p->dir_y = std::cos(theta);
  p->life = life;
  if (life_spread != 0) p->life = life + pick_below(life_spread) - life_spread / 2;
  p->fade_step = fade_frames == 0 ? 0.0f : static_cast<float>(p->alpha / fade_frames);
  p->frame = 0;
  if (sprite_frames > 0)
    p->frame = static_cast<float>(random_frame == 1 ? std::rand() % sprite_frames
                                                    : life / sprite_frames);
  p->next = list;
  list = p;
}

void particles::emit_burst() {
  for (int i = 0; i < burst_size; i++) emit_one();
}

void particles::update(int stop) {
  if (stop == 1) {
    clear();
    return;
  }
  if (end_age != -1 && age >= end_age + life) clear();
  if (age == start_age) emit_burst();
  if (age >= start_age && (age < end_age || end_age == -1)) {
    // u is drawn every frame of emission, also when the spread is 0.
    emit_acc += rate + rate_spread * unit_random();
    if (emit_acc >= 1.0f && since_emit >= min_gap) {
      int owed = static_cast<int>(std::floor(emit_acc));
      for (int i = 0; i < owed; i++) emit_one();
      emit_acc = 0; // the fraction is dropped
      since_emit = 0;
    }
  }
  move_all();
  cull();
  age += 1;
  since_emit += 1;
}

void particles::move_all() {
  for (particle* p = list; p; p = p->next) {
    p->dir_x += drift_x;
    p->dir_y += drift_y;
    p->x += p->dir_x * p->speed;
    p->y += p->dir_y * p->speed;
    p->life -= 1;
    if (p->life < fade_frames) p->alpha -= static_cast<int>(p->fade_step);
  }
}

void particles::cull() {
  particle** link = &list;
  while (*link) {
    particle* p = *link;
    if (p->life < 0) {
      *link = p->next;
      delete p;
    } else {
      link = &p->next;
    }
  }
}

void particles::clear() {
  while (list) {
    particle* p = list;
    list = p->next;
    delete p;
  }
}

void particles::draw(sprite& s) {
  if (alpha_spread == 0) s.Alpha(alpha / 4);
  for (particle* p = list; p; p = p->next) {
    s.x = p->x;
    s.y = p->y;
    // An emitter of our own with a large fade step could push the opacity below 0, which the
    // sprite would wrap round to nearly opaque; the game's bursts never get there.
    if (alpha_spread != 0 || p->fade_step != 0) s.Alpha(p->alpha > 0 ? p->alpha / 4 : 0);
    int frame_no = 0;
    if (sprite_frames <= 0)
      frame_no = 0;
    else if (random_frame == 1)
      frame_no = static_cast<int>(p->frame);
    else if (p->frame != 0) // a divisor of 0 (a life shorter than the sheet) shows frame 0
      frame_no = static_cast<int>(static_cast<float>(p->life) / p->frame);
    s.ChooseBlit(frame_no);
  }
}

int particles::live_count() const {
  int n = 0;
  for (const particle* p = list; p; p = p->next) n++;
  return n;
}

void spawn_burst(int x, int y) {
  int slot = -1;
  for (int i = 0; i < slot_count; i++) {
    if (burst_timer[i] == 0) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return; // five bursts live: this one is dropped
  particles& b = bursts[slot];
  const int f = fps > 0 ? fps : 20; // the rates below divide by it
  b.arm(); // particles left over from the slot's last burst stay and go on with this one
  b.life = f;
  b.end_age = f;
  b.life_spread = static_cast<int>(f * 0.5);
  b.area_x = board_origin_x + x;
  b.area_y = board_origin_y + y;
  b.area_w = b.area_h = 24 * scale;
  b.burst_size = 15;
  b.rate = 15.0f / static_cast<float>(f);
  b.alpha_spread = 500;
  b.alpha = 250;
  b.speed = 10.0f / static_cast<float>(f);
  b.angle_range = 360;
  b.angle_base = 0;
  b.random_frame = 1;
  b.fade_frames = static_cast<int>(f / 3.0);
  b.sprite_frames = 6;
  burst_timer[slot] = 2 * f;
}

void run_bursts() {
  for (int i = 0; i < slot_count; i++) {
    if (burst_timer[i] >= 1) {
      bursts[i].update(0);
      bursts[i].draw(pic_particle);
    }
  }
}

void tick_bursts() {
  for (int i = 0; i < slot_count; i++)
    if (burst_timer[i] > 0) burst_timer[i]--;
}

void clear_bursts() {
  for (int i = 0; i < slot_count; i++) {
    burst_timer[i] = 0;
    bursts[i].clear();
  }
}
