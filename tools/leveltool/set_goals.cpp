// The set's goals, measured on the exact figures of its levels, and the world table.
#include "set_goals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Takes the vector by value, so sorting leaves the caller's copy alone. An empty input gives 0. An
// even count averages the two middle values: {1, 3, 5, 7} gives (3 + 5) / 2 = 4.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Ranks 1..n, ties sharing their mean rank.
std::vector<double> ranks(const std::vector<double>& v) {
  // Builds the index order of v sorted by value. Each run of equal values from position i to j of
  // that order then receives the mean rank (i + j) / 2 + 1.
  std::vector<size_t> order(v.size());
  for (size_t i = 0; i < v.size(); i++) order[i] = i;
  std::sort(order.begin(), order.end(), [&v](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> r(v.size());
  for (size_t i = 0; i < order.size();) {
    size_t j = i;
    while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) j++;
    // Example: v = {5, 2, 5} sorts to order {1, 0, 2}. Index 1 gets rank 1, and indices 0 and 2
    // form the tie run i = 1, j = 2, so both get 2.5.
    for (size_t k = i; k <= j; k++) r[order[k]] = (i + j) / 2.0 + 1;
    i = j + 1;
  }
  return r;
}

// Spearman's rank correlation.
double rank_correlation(const std::vector<double>& a, const std::vector<double>& b) {
  // Spearman's coefficient is Pearson's correlation taken on the ranks. Both vectors must have the
  // same length, since b is read at every index of a.
  std::vector<double> ra = ranks(a), rb = ranks(b);
  double n = static_cast<double>(a.size()), ma = 0, mb = 0;
  // Builds the mean ranks by adding each rank already divided by n.
  for (size_t i = 0; i < a.size(); i++) ma += ra[i] / n, mb += rb[i] / n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < a.size(); i++) {
    sab += (ra[i] - ma) * (rb[i] - mb);
    saa += (ra[i] - ma) * (ra[i] - ma);
    sbb += (rb[i] - mb) * (rb[i] - mb);
  }
  // If either side has all-equal ranks, or the inputs are empty, a sum of squares is zero and the
  // result is 0 instead of a division by zero.
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// Gives the share of the solution's length that a wrong first move survives. A negative survival
// figure or a zero-move level counts as 0.
double survival_share(const level_analysis& a) {
  return a.survival < 0 || a.moves == 0 ? 0 : static_cast<double>(a.survival) / a.moves;
}

// Prints one goal line and returns 1 when it is unmet, so report_goals can add the results into
// its count.
int goal(bool met, const char* text) {
  std::printf("- %s: %s\n", text, met ? "met" : "NOT MET");
  return met ? 0 : 1;
}

} // namespace

// Reads set[w * WORLD_LEVELS + i] without checking the size, so set must hold at least WORLDS *
// WORLD_LEVELS levels, world by world and in level order. The result runs from 0 to 8.
int report_goals(const std::vector<set_level>& set) {
  int unmet = 0;
  bool exact = true;
  // The exactness goal holds only if every level's figures are complete.
  for (const set_level& l : set) exact &= l.report.figures.complete;

  // Per world.
  std::printf("| World | Levels | Moves | Median | Solutions | Forced | Decisive | Free | Lost after (median) | Difficulty | Careful |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  bool solutions_ok = true, shares_ok = true, survival_ok = true, length_ok = true, order_ok = true;
  bool bands_ok = true;
  // The last_* values carry the previous world's figures. The bands check skips the first world
  // through w > 0, but last_moves starts at 0, so the first world's median length must still be
  // above 0.
  double last_min = -1, last_max = -1, last_median = -1, last_rest_max = -1, last_moves = 0;
  std::vector<double> all_d, all_careful, all_decisions, all_moves;
  std::vector<int> overlaps; // worlds whose levels 2-10 begin below the last world's hardest
  for (int w = 0; w < WORLDS; w++) {
    std::vector<double> moves, survival, d;
    double most_solutions = 0, forced = 0, decisive = 0, free_moves = 0;
    for (int i = 0; i < WORLD_LEVELS; i++) {
      const set_level& l = set[w * WORLD_LEVELS + i];
      const level_analysis& a = l.report.figures;
      moves.push_back(a.moves);
      survival.push_back(survival_share(a));
      d.push_back(a.difficulty);
      all_d.push_back(a.difficulty);
      all_careful.push_back(a.lookahead_difficulty);
      all_decisions.push_back(a.decisions);
      all_moves.push_back(a.moves);
      most_solutions = std::max(most_solutions, a.solutions);
      // Dividing each level's share by WORLD_LEVELS before adding gives the world's mean share,
      // which the table prints as a percentage.
      forced += a.forced / WORLD_LEVELS;
      decisive += a.decisive / WORLD_LEVELS;
      free_moves += a.free_moves / WORLD_LEVELS;
      int world = w + 1;
      // From world 5 on, both limits apply, so the stricter limit of 100 is the one that decides.
      if (world >= 3 && a.solutions > 1000) solutions_ok = false;
      if (world >= 5 && a.solutions > 100) solutions_ok = false;
      if (world >= 5 && (a.decisive < 0.35 || a.free_moves > 0.25)) shares_ok = false;
      if (a.moves > 150) length_ok = false;
      // Two levels whose random players win equally often are a tie: either order is right.
      if (i > 0 && a.difficulty < set[w * WORLD_LEVELS + i - 1].report.figures.difficulty - 1e-9) order_ok = false;
    }
    double median_moves = median(moves), median_survival = median(survival);
    for (double m : moves)
      if (m > 1.5 * median_moves) length_ok = false;
    // The median length must rise strictly, so two worlds with equal medians fail this goal.
    if (median_moves <= last_moves) length_ok = false;
    last_moves = median_moves;
    if (w + 1 >= 3 && median_survival > 0.6) survival_ok = false;
    // rest_min skips each world's first level, which gives the "levels 2-10" column. This needs
    // WORLD_LEVELS of at least 2, or the range is empty.
    double dmin = *std::min_element(d.begin(), d.end()), dmax = *std::max_element(d.begin(), d.end());
    double rest_min = *std::min_element(d.begin() + 1, d.end());
    double dmedian = median(d);
    // Every world's band lies above the last: lowest, median and highest. Bands may overlap (a
    // hard level of one world may beat an easy one of the next); the table shows by how much.
    if (w > 0 && (dmin <= last_min || dmax <= last_max || dmedian <= last_median)) bands_ok = false;
    // An overlap is only listed below the table and does not fail any goal.
    if (w > 0 && rest_min <= last_rest_max) overlaps.push_back(w + 1);
    // last_rest_max is the same value as the world's highest difficulty.
    last_min = dmin, last_max = dmax, last_median = dmedian, last_rest_max = dmax;
    // Starting the running minimum at 1e9 and the maximum at 0 assumes that lookahead difficulties
    // lie between these values.
    double careful_min = 1e9, careful_max = 0;
    for (int i = 0; i < WORLD_LEVELS; i++) {
      double c = set[w * WORLD_LEVELS + i].report.figures.lookahead_difficulty;
      careful_min = std::min(careful_min, c);
      careful_max = std::max(careful_max, c);
    }
    std::printf("| %d | %d-%d | %.0f-%.0f | %.1f | %.0f at most | %.0f %% | %.0f %% | %.0f %% | %.0f %% | %.1f-%.1f (levels 2-10 from %.1f) | %.1f-%.1f |\n",
                w + 1, w * WORLD_LEVELS + 1, (w + 1) * WORLD_LEVELS, *std::min_element(moves.begin(), moves.end()),
                *std::max_element(moves.begin(), moves.end()), median_moves, most_solutions, 100 * forced,
                100 * decisive, 100 * free_moves, 100 * median_survival, dmin, dmax, rest_min, careful_min,
                careful_max);
  }

  // The second measure against the first, over all levels and inside each world.
  std::printf("\nRank correlation of the difficulty with the looking-ahead player's difficulty: %.3f;"
              " with the real decisions: %.3f; with the length: %.3f\n",
              rank_correlation(all_d, all_careful), rank_correlation(all_d, all_decisions),
              rank_correlation(all_d, all_moves));
  std::printf("Inside each world (difficulty with the looking-ahead player's):");
  for (int w = 0; w < WORLDS; w++) {
    // These slices depend on all_d and all_careful having been filled world by world, in level
    // order, in the first loop.
    std::vector<double> d(all_d.begin() + w * WORLD_LEVELS, all_d.begin() + (w + 1) * WORLD_LEVELS);
    std::vector<double> c(all_careful.begin() + w * WORLD_LEVELS, all_careful.begin() + (w + 1) * WORLD_LEVELS);
    std::printf(" %.2f", rank_correlation(d, c));
  }
  // The gap turns negative when a level is easier than the one before it, which the order goal
  // already reports.
  double smallest_gap = 1e9;
  for (int w = 0; w < WORLDS; w++)
    for (int i = 1; i < WORLD_LEVELS; i++)
      smallest_gap = std::min(smallest_gap, set[w * WORLD_LEVELS + i].report.figures.difficulty -
                                                set[w * WORLD_LEVELS + i - 1].report.figures.difficulty);
  std::printf("\nSmallest gap between neighbours inside a world: %.3f bits (the figures are exact)\n",
              smallest_gap);
  std::string ties;
  for (int w = 0; w < WORLDS; w++)
    for (int i = 1; i < WORLD_LEVELS; i++) {
      const set_level& a = set[w * WORLD_LEVELS + i - 1];
      const set_level& b = set[w * WORLD_LEVELS + i];
      // Uses the same 1e-9 tolerance as the order check, so any pair listed here also passes that
      // check.
      if (std::fabs(b.report.figures.difficulty - a.report.figures.difficulty) < 1e-9)
        ties += " " + std::to_string(a.number) + "-" + std::to_string(b.number);
    }
  std::printf("Neighbours of equal difficulty:%s\n", ties.empty() ? " none" : ties.c_str());
  std::string overlapping;
  for (int w : overlaps) overlapping += " " + std::to_string(w);
  std::printf("Worlds whose levels 2-10 begin below the hardest level of the world before:%s\n",
              overlapping.empty() ? " none" : overlapping.c_str());

  // Near-copies.
  double most = 0;
  int pa = 0, pb = 0;
  // Compares every pair of levels once. Strict > keeps the first pair found among equal overlaps.
  // When no overlap is above 0, the printed pair stays 0 and 0.
  for (size_t i = 0; i < set.size(); i++)
    for (size_t j = i + 1; j < set.size(); j++) {
      double o = level_overlap(set[i].cells, set[j].cells);
      if (o > most) most = o, pa = set[i].number, pb = set[j].number;
    }
  std::printf("Nearest two levels: %d and %d share %.0f %% of the larger one's cells\n\n", pa, pb, 100 * most);

  // The goals print in this fixed order, after the tables, and each unmet one adds 1 to the
  // result.
  unmet += goal(exact, "every figure exact (no cap or budget reached)");
  unmet += goal(solutions_ok, "at most 1000 solutions from world 3 on, at most 100 from world 5 on");
  unmet += goal(shares_ok, "worlds 5-8: at least 35 % decisive and at most 25 % free moves in every level");
  unmet += goal(survival_ok, "from world 3 on, a wrong first move lasts at most 60 % of the solution (median per world)");
  unmet += goal(length_ok, "at most 150 moves, no level longer than 1.5 times its world's median, the median rising from world to world");
  unmet += goal(order_ok, "inside each world, no level easier than the one before");
  unmet += goal(bands_ok, "each world's band above the last (lowest, median and highest difficulty)");
  // An overlap of exactly half still meets the goal.
  unmet += goal(most <= 0.5, "no two levels share more than half their cells after a shift, turn or mirror");
  return unmet;
}
