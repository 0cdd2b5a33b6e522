#pragma once
// A vector whose memory is lent by a pool of its type and given back
// emptied when it goes, so that a walk that copies a list at every
// animation tick allocates nothing once the buffers have grown. A walk
// started inside another borrows a buffer of its own. UI thread only.
#include <utility>
#include <vector>

namespace Helvar {
namespace UI {

template <class Item>
class LoanedVector {
 public:
  LoanedVector() {
    std::vector<std::vector<Item>>& pool = Pool();
    if (!pool.empty()) {
      items_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~LoanedVector() {
    // Dropping an item may run code that borrows again.
    items_.clear();
    Pool().push_back(std::move(items_));
  }
  LoanedVector(const LoanedVector&) = delete;
  LoanedVector& operator=(const LoanedVector&) = delete;

  std::vector<Item>& operator*() { return items_; }
  std::vector<Item>* operator->() { return &items_; }

 private:
  // Never freed: a walk during the process's exit may still give back.
  static std::vector<std::vector<Item>>& Pool() {
    static auto* pool = new std::vector<std::vector<Item>>;
    return *pool;
  }
  std::vector<Item> items_;
};

}  // namespace UI
}  // namespace Helvar
