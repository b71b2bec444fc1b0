/*
 * Copies a screen rectangle into a block charged to the heap budget, which passes between owners
 * by move and is freed once.
 */
#include "platform/heap_image.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/graphics.h"
#include "platform/heap.h"

// Corners (50, 40) and (10, 20) give left 10, top 20.
HeapImage::HeapImage(int x1, int y1, int x2, int y2)
    : size_(ImageSize(x1, y1, x2, y2)), left_(std::min(x1, x2)), top_(std::min(y1, y2)) {
  data_ = GetMem(size_);
  GetImage(x1, y1, x2, y2, data_);
}

HeapImage::~HeapImage() {
  Release();
}

HeapImage::HeapImage(HeapImage&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0u)),
      left_(other.left_),
      top_(other.top_) {}

HeapImage& HeapImage::operator=(HeapImage&& other) noexcept {
  // Without this test, a self-move would free the very image it should keep.
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0u);
    left_ = other.left_;
    top_ = other.top_;
  }
  return *this;
}

void HeapImage::PutAt(int x, int y, int mode) const {
  assert(Held() && "putting an image that is not held");
  PutImage(x, y, data_, mode);
}

void HeapImage::PutBack(int mode) const {
  PutAt(left_, top_, mode);
}

void HeapImage::Release() {
  if (data_ == nullptr) return;
  // The budget drops by size_, so it is cleared only afterwards.
  FreeMem(data_, size_);
  data_ = nullptr;
  size_ = 0;
}
