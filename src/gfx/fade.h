// Screen transitions: nine types painted one step per frame from the back buffers.
#pragma once

class fade {
public:
  int step = 0;
  float alpha_step = 0;
  float move_step_1 = 0, move_step_2 = 0;
  float zoom_step_x = 0, zoom_step_y = 0;
  float size_step = 0;
  int red = 0, green = 0, blue = 0;
  int zoom_alpha = 0;
  int finished = 0;
  int frames = 1;
  int type = 1;
  int direction = 1;
  int distance_1 = 1, distance_2 = 1;
  double zoom_start_x = 1.0, zoom_start_y = 1.0;

  void set_color(int r, int g, int b);
  void start();
  void maluj();

private:
  bool position(int& px, int& py) const; // corner of the moving picture; false: not drawn
  int opacity() const;                   // the new picture's opacity in this step
  void paint_cross_fade(const char* alpha_message);
  void paint_slide(bool repaint_old, const char* alpha_message);
  void paint_zoom();
  void paint_wipe();
  void paint_lines();
  void paint_blinds();
};
