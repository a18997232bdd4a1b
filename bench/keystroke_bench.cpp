// CPU cost of a keystroke in the program logic: a session of menu round
// trips (each "8" redraws the list selection, each ENTER the whole main
// menu with its overview and window) on the scripted backend. The items
// per second are keys per second; the goal is well under a millisecond of
// CPU per key. The terminal backend's own cost (writing the changed cells,
// looking for typed keys) comes on top and is measured on a real
// pseudo-terminal by bench/pty_bench.sh.
#include <benchmark/benchmark.h>

#include "session/list_load_save.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace {

using namespace tarvex::testing;

void BM_MenuRoundTripKeys(benchmark::State& state) {
  const int trips = 500;
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    s.rs->list.AllListsMode = true;
    FillRichList(s.rs->list, 30, 52);
    s.rs->list.CurrentList = 1;
    tarvex::WriteList(*s.rs);
    s.rs->list = tarvex::StockList{};
    s.Keys({"1"});
    for (int i = 0; i < trips; ++i) s.Keys({"8", tarvex::testing::ENTER});
    state.ResumeTiming();
    s.Run();
  }
  state.SetItemsProcessed(state.iterations() * (2 * trips + 1));
}
BENCHMARK(BM_MenuRoundTripKeys)->Unit(benchmark::kMillisecond);

void BM_LoadListOfThirtyStocks(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Session s;
    s.rs->list.AllListsMode = true;
    FillRichList(s.rs->list, 30, 52);
    s.rs->list.CurrentList = 1;
    tarvex::WriteList(*s.rs);
    state.ResumeTiming();
    tarvex::LoadList(*s.rs);
  }
}
BENCHMARK(BM_LoadListOfThirtyStocks)->Unit(benchmark::kMicrosecond);

}  // namespace
