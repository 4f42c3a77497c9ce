// A bounded least-recently-used cache, safe to share between threads.
//
// Holds the display width measurements (width_cache.h). Every operation takes the cache's
// mutex; the hit and miss counters are atomic so they can be read without it.
#ifndef QUORVANE_TABLE_WIDTH_INTERNAL_LRU_H_
#define QUORVANE_TABLE_WIDTH_INTERNAL_LRU_H_

#include "base/cxx20.h"  // IWYU pragma: keep

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace quorvane::table::width::internal {

// The operations every cache offers.
template <typename K, typename V>
class Cache {
 public:
  virtual ~Cache() = default;
  // Stores `value` under `key`; true when an older entry had to be evicted to make room.
  virtual bool Add(K key, V value) = 0;
  virtual std::optional<V> Get(const K& key) = 0;
  // Removes every entry.
  virtual void Purge() = 0;
};

template <typename K, typename V>
using EvictCallback = std::function<void(const K& key, const V& value)>;

// `Hash` and `Eq` may be transparent (declare `is_transparent`); then `Get` also accepts any
// type they compare with K, so a lookup need not build a K.
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class LRU final : public Cache<K, V> {
 public:
  // `size` below 1 makes a cache that stores nothing and never hits.
  explicit LRU(int size, EvictCallback<K, V> onEvict = nullptr)
      : size_(size), onEvict_(std::move(onEvict)) {}
  LRU(const LRU&) = delete;
  LRU& operator=(const LRU&) = delete;

  // Marks the entry most recently used.
  std::optional<V> Get(const K& key) override { return Find(key); }

  template <typename Q>
  std::optional<V> Get(const Q& key) {
    return Find(key);
  }

  bool Add(K key, V value) override {
    if (size_ < 1) return false;
    bool didEvict = false;
    std::optional<std::pair<K, V>> evicted;
    {
      std::lock_guard lock(mu_);
      if (auto it = items_.find(key); it != items_.end()) {
        it->second.value = std::move(value);
        MoveToHead(&*it);
        return false;
      }
      if (static_cast<int64_t>(items_.size()) < size_) {
        PushHead(&*items_.try_emplace(std::move(key), Entry{std::move(value)}).first);
      } else {
        Node* old = tail_;
        Unlink(old);
        auto handle = items_.extract(old->first);
        didEvict = true;
        if (onEvict_) evicted.emplace(std::move(handle.key()), std::move(handle.mapped().value));
        // The evicted entry's node carries the new one: a full cache then allocates nothing
        // for its bookkeeping.
        handle.key() = std::move(key);
        handle.mapped() = Entry{std::move(value)};
        PushHead(&*items_.insert(std::move(handle)).position);
      }
    }
    // The callback runs outside the lock so that it may use the cache itself.
    if (evicted) onEvict_(evicted->first, evicted->second);
    return didEvict;
  }

  // Removes every entry, passing each to the eviction callback.
  void Purge() override {
    std::unordered_map<K, Entry, Hash, Eq> old;
    {
      std::lock_guard lock(mu_);
      old.swap(items_);
      head_ = tail_ = nullptr;
    }
    if (onEvict_) {
      for (const auto& [key, entry] : old) onEvict_(key, entry.value);
    }
  }

  int Len() const {
    std::lock_guard lock(mu_);
    return static_cast<int>(items_.size());
  }

  uint64_t Hits() const { return hits_.load(std::memory_order_relaxed); }
  uint64_t Misses() const { return misses_.load(std::memory_order_relaxed); }

 private:
  struct Entry;
  using Node = std::pair<const K, Entry>;  // map nodes never move, so they link in place
  struct Entry {
    V value;
    Node* prev = nullptr;  // towards head (more recent)
    Node* next = nullptr;  // towards tail (less recent)
  };

  template <typename Q>
  std::optional<V> Find(const Q& key) {
    if (size_ >= 1) {
      std::lock_guard lock(mu_);
      if (auto it = items_.find(key); it != items_.end()) {
        hits_.fetch_add(1, std::memory_order_relaxed);
        MoveToHead(&*it);
        return it->second.value;
      }
    }
    misses_.fetch_add(1, std::memory_order_relaxed);
    return std::nullopt;
  }

  void Unlink(Node* n) {
    Entry& e = n->second;
    (e.prev ? e.prev->second.next : head_) = e.next;
    (e.next ? e.next->second.prev : tail_) = e.prev;
    e.prev = e.next = nullptr;
  }

  void PushHead(Node* n) {
    n->second.next = head_;
    if (head_) head_->second.prev = n;
    head_ = n;
    if (!tail_) tail_ = n;
  }

  void MoveToHead(Node* n) {
    if (head_ == n) return;
    Unlink(n);
    PushHead(n);
  }

  const int64_t size_;
  std::unordered_map<K, Entry, Hash, Eq> items_;
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  EvictCallback<K, V> onEvict_;
  mutable std::mutex mu_;
  std::atomic<uint64_t> hits_{0};
  std::atomic<uint64_t> misses_{0};
};

// An empty cache of `size` entries.
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
std::unique_ptr<LRU<K, V, Hash, Eq>> NewLRU(int size) {
  return std::make_unique<LRU<K, V, Hash, Eq>>(size);
}

// An empty cache of `size` entries that hands each evicted entry to `onEvict`.
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
std::unique_ptr<LRU<K, V, Hash, Eq>> NewLRUEvict(int size, EvictCallback<K, V> onEvict) {
  return std::make_unique<LRU<K, V, Hash, Eq>>(size, std::move(onEvict));
}

}  // namespace quorvane::table::width::internal

#endif  // QUORVANE_TABLE_WIDTH_INTERNAL_LRU_H_
