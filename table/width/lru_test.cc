/*
 * Checks the bounded cache through its public calls: eviction order, tiny capacities, purging,
 * callbacks and threads. The tests expect `Add` to return true when it pushes out another entry,
 * and `Get` to count a hit or a miss and refresh what it finds, so the order of calls decides the
 * expected values.
 */
#include "table/width/internal/lru.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvane::table::width::internal {
namespace {

TEST(LRUTest, EvictsTheLeastRecentlyUsed) {
  std::vector<std::pair<std::string, int>> evicted;
  auto cache = NewLRUEvict<std::string, int>(
      2, [&](const std::string& k, const int& v) { evicted.emplace_back(k, v); });
  EXPECT_FALSE(cache->Add("a", 1));
  EXPECT_FALSE(cache->Add("b", 2));
  EXPECT_EQ(cache->Get("a"), 1);  // "b" is now the least recently used
  EXPECT_TRUE(cache->Add("c", 3));
  EXPECT_EQ(evicted, (std::vector<std::pair<std::string, int>>{{"b", 2}}));
  EXPECT_EQ(cache->Get("b"), std::nullopt);
  EXPECT_FALSE(cache->Add("a", 10));  // replacing moves "a" to the front
  EXPECT_TRUE(cache->Add("d", 4));
  EXPECT_EQ(evicted.back(), (std::pair<std::string, int>{"c", 3}));
  EXPECT_EQ(cache->Get("a"), 10);
  EXPECT_EQ(cache->Len(), 2);
  // The hits are the two lookups of "a" and the miss is "b" after its eviction; `Add` counts as
  // neither.
  EXPECT_EQ(cache->Hits(), 2u);
  EXPECT_EQ(cache->Misses(), 1u);
}

TEST(LRUTest, CapacityOneAndBelow) {
  auto one = NewLRU<int, int>(1);
  one->Add(1, 1);
  EXPECT_TRUE(one->Add(2, 2));
  EXPECT_EQ(one->Get(1), std::nullopt);
  EXPECT_EQ(one->Get(2), 2);
  // With no room nothing is stored, so nothing is evicted either and `Add` returns false.
  for (int size : {0, -1}) {
    auto none = NewLRU<int, int>(size);
    EXPECT_FALSE(none->Add(1, 1));
    EXPECT_EQ(none->Get(1), std::nullopt);
    EXPECT_EQ(none->Len(), 0);
  }
}

TEST(LRUTest, PurgeEmptiesAndReportsEachEntry) {
  int evicted = 0;
  auto cache = NewLRUEvict<int, int>(4, [&](const int&, const int&) { ++evicted; });
  for (int i = 0; i < 3; ++i) cache->Add(i, i);
  cache->Purge();
  EXPECT_EQ(cache->Len(), 0);
  EXPECT_EQ(evicted, 3);
  cache->Add(7, 7);  // still usable afterwards
  EXPECT_EQ(cache->Get(7), 7);
}

TEST(LRUTest, CallbackMayUseTheCache) {
  std::unique_ptr<LRU<int, int>> cache;
  cache = NewLRUEvict<int, int>(1, [&](const int& k, const int&) { cache->Get(k); });
  cache->Add(1, 1);
  EXPECT_TRUE(cache->Add(2, 2));  // would deadlock if the callback ran under the lock
}

TEST(LRUTest, ConcurrentUseKeepsTheBound) {
  auto cache = NewLRU<int, int>(64);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // 7 and 200 share no factor, so each thread adds all 200 keys; that is more than 64, so
        // the cache must end full.
        cache->Add((i * 7 + t) % 200, i);
        cache->Get(i % 200);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(cache->Len(), 64);
  // Four threads make 2000 lookups each; the split into hits and misses varies with scheduling,
  // but the sum does not.
  EXPECT_EQ(cache->Hits() + cache->Misses(), 8000u);
}

}  // namespace
}  // namespace quorvane::table::width::internal
