// Particle emitters and the five burst slots that destroyed cells set off.
#pragma once

class sprite;

// Kept in a singly linked list through next; life drops by one each move, and cull deletes the
// particle once life is below 0.
struct particle {
  int life;
  float x, y;
  float dir_x, dir_y;
  float speed;
  int alpha;
  float fade_step;
  float frame;
  particle* next;
};

class particles {
public:
  particle* list = nullptr;
  // Gains rate each emitting frame; at 1 or more, and min_gap frames after the last emission, its
  // floor is emitted and the fraction dropped: 0.75 a frame emits one every second frame.
  float emit_acc = 0;
  int age = 0;
  int since_emit = 0;
  int start_age = 0;
  // -1 emits forever; otherwise emission stops at end_age and the list is cleared at end_age +
  // life.
  int end_age = 0;
  int angle_steps = 0;
  int angle_base = 0;
  int angle_range = 0;
  int life = 0;
  int fade_frames = 0;
  float drift_x = 0, drift_y = 0;
  float speed = 0;
  int alpha = 0;
  int burst_size = 0;
  float rate = 0;
  int min_gap = 0;
  int sprite_frames = 0;
  int life_spread = 0;
  float speed_spread = 0;
  int alpha_spread = 0;
  float rate_spread = 0;
  unsigned char random_frame = 0;
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;

  ~particles();
  void arm();
  void emit_one();
  void emit_burst();
  void update(int stop);
  void move_all();
  void cull();
  void clear();
  void draw(sprite& s);
  int live_count() const;
};

extern particles bursts[5];
// 0 marks a free slot; spawn_burst sets 2 * fps and tick_bursts counts it down.
extern int burst_timer[5];

void spawn_burst(int x, int y);
void run_bursts();
void tick_bursts();
void clear_bursts();
