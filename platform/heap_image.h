// A rectangle of the screen kept as an image on the heap budget: taken when the owner is
// made, given back when the owner lets it go, so that the free heap comes back with it.
#pragma once

// The one owner of screen images on the heap. Move-only: a moved-from owner holds nothing.
class HeapImage {
 public:
  // No image.
  HeapImage() = default;
  // Take the rectangle (x1, y1)-(x2, y2) of the active page (viewport-relative, as
  // GetImage takes it), its bytes from the heap budget.
  HeapImage(int x1, int y1, int x2, int y2);
  ~HeapImage();
  HeapImage(HeapImage&& other) noexcept;
  HeapImage& operator=(HeapImage&& other) noexcept;
  HeapImage(const HeapImage&) = delete;
  HeapImage& operator=(const HeapImage&) = delete;

  // Whether an image is held.
  bool Held() const { return data_ != nullptr; }
  // The top-left corner of the rectangle it was taken from.
  int Left() const { return left_; }
  int Top() const { return top_; }
  // Put the image with its top-left corner at (x, y), in a PutImage mode.
  void PutAt(int x, int y, int mode) const;
  // Put the image where it was taken, in a PutImage mode.
  void PutBack(int mode) const;
  // Give the bytes back to the heap budget; nothing is held afterwards.
  void Release();

 private:
  void* data_ = nullptr;
  unsigned size_ = 0;
  int left_ = 0;
  int top_ = 0;
};
