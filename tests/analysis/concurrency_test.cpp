// Many threads running many different analyses at once get, record for
// record, what one thread gets alone: nothing is shared between calls.
#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "analysis_inputs.h"
#include "record_fields.h"
#include "test_util.h"

namespace {

using tarvex_test::Analyze;
using tarvex_test::RecordDifference;
using Record = Tarvex::LugBearTarvex::lug_data;

// Deterministic spread of lugs over the branches of the analysis.
std::vector<tarvex_lug_inputs> ManyLugs(int count) {
  std::vector<tarvex_lug_inputs> lugs;
  // The fixed start value makes the lugs the same on each run, so a reported lug index can be
  // reproduced.
  std::uint64_t state = 0x2385'0000'1304'0001ULL;
  auto uniform = [&state](double lo, double hi) {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the top 53 bits, which a double holds exactly, and scales them into 0 up to but not
    // including 1.
    const double unit = static_cast<double>(state >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
  };
  for (int i = 0; i < count; ++i) {
    tarvex_lug_inputs in = tarvex_test::WorkedLug();
    // The draws share one state, so adding, removing or reordering one changes the values of all
    // that follow.
    in.fty = uniform(50, 105);
    in.ductility_k2 = uniform(0.005, 0.2);
    in.head_radius = uniform(0.6, 2.0);
    in.hole_offset_axial = uniform(-0.4, 1.0);
    in.hole_offset_lateral = uniform(-0.2, 0.2);
    in.side_angle_1 = uniform(-25, 30);
    in.side_angle_2 = uniform(-25, 30);
    // The periods 3, 11 and 13 have no common factor, so 429 consecutive lugs meet all
    // combinations of load, geometry and override mode.
    in.load_mode = i % 3;
    in.load_magnitude_in = uniform(-10, 60);
    in.load_angle_in = uniform(-30, 120);
    in.load_axial_in = uniform(-10, 40);
    in.load_transverse_in = uniform(-10, 40);
    in.geometry_mode = (i % 11 == 0) ? 1 : 0;
    // Drawn even when geometry_mode is 0, so the sequence does not depend on the modes. The range
    // reaches below zero to include negative ligaments.
    in.user_ligament_1 = uniform(-0.1, 1);
    in.user_section_45_2 = uniform(0.1, 1);
    in.user_ligament_2 = uniform(0.1, 1);
    in.user_head_section = uniform(0.1, 1);
    in.user_section_45_1 = uniform(0.1, 1);
    in.user_a_dist = uniform(0.1, 1.5);
    in.user_e_dist = uniform(0.5, 2.5);
    in.user_width = uniform(1.2, 3);
    in.k_override_mode = (i % 13 == 0) ? 1 : 0;
    in.kbr_override = uniform(0.5, 2);
    in.kt_override = uniform(0.3, 1);
    in.ktr_override = uniform(0.3, 1.5);
    lugs.push_back(in);
  }
  return lugs;
}

TEST(Concurrency, ThreadsAgreeWithOneThreadAlone) {
  const std::vector<tarvex_lug_inputs> lugs = ManyLugs(4000);
  std::vector<Record> alone;
  alone.reserve(lugs.size());
  for (const tarvex_lug_inputs& in : lugs) alone.push_back(Analyze(in));

  // hardware_concurrency may return 0 when the count is unknown; the lower bound then still gives
  // four threads.
  const unsigned thread_count =
      std::max(4u, std::min(16u, std::thread::hardware_concurrency()));
  // Sized before the threads start, because they hold references to its elements and a later
  // reallocation would invalidate them.
  std::vector<std::vector<Record>> results(thread_count);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) {
    // t is copied because the loop changes it while threads run; the other captures outlive the
    // threads, which are joined below.
    threads.emplace_back([&, t] {
      std::vector<Record>& out = results[t];
      out.resize(lugs.size());
      // Each thread walks the lugs from a different start, so different
      // analyses overlap in time.
      const std::size_t start = t * lugs.size() / thread_count;
      for (std::size_t k = 0; k < lugs.size(); ++k) {
        // Wraps past the end, so a thread starting at lug 1000 of 4000 finishes with lug 999 and
        // still covers the full list.
        const std::size_t i = (start + k) % lugs.size();
        out[i] = Analyze(lugs[i]);
      }
    });
  }
  // Joining makes the threads' writes visible here, so results must not be read before it.
  for (std::thread& thread : threads) thread.join();

  for (unsigned t = 0; t < thread_count; ++t) {
    for (std::size_t i = 0; i < lugs.size(); ++i) {
      const std::string difference = RecordDifference(results[t][i], alone[i]);
      ASSERT_EQ(difference, "") << "thread " << t << ", lug " << i;
    }
  }
}

}  // namespace
